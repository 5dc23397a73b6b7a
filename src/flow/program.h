#pragma once
#include "state/flow_state.h"
#include "state/global_state.h"

namespace kestrix {

// The whole run under the program-wide error trap: start-up, then the main
// flow. Returns the exit status.
int RunProgram(GlobalState& g);

// Runs `body` under the program-wide trap: a HostError that reaches it ends
// the program through the error screen. Returns the exit status, 0 on every
// ending, also when the error screen itself fails.
template <class Body>
int UnderProgramTrap(GlobalState& g, Body&& body);

}  // namespace kestrix

#include "flow/error_trap.h"
#include "platform/seam/error_codes.h"

namespace kestrix {

template <class Body>
int UnderProgramTrap(GlobalState& g, Body&& body) {
    try {
        try {
            body();
        } catch (const HostError& e) {
            g.ErrorNumber = e.Code();
            AbortProgram(g);
        }
    } catch (const ProgramExit& exit) {
        return exit.status;
    } catch (const HostError&) {
        // Raised while the error screen was being shown: the program ends all the same.
        return 0;
    }
    return 0;
}

}  // namespace kestrix

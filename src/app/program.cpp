/*
 * Runs start-up and then the screen loop inside one error trap.
 */
#include "app/program.h"

#include "app/main_flow.h"
#include "app/start_up.h"

namespace kestrix {

int RunProgram(GlobalState& g) {
    return UnderProgramTrap(g, [&] {
        StartUp(g);
        MainFlow(g);
    });
}

}  // namespace kestrix

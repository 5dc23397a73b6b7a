#include "flow/program.h"

#include "flow/main_flow.h"
#include "flow/start_up.h"

namespace kestrix {

// Start-up runs inside the trap too, so its HostErrors also reach the error screen.
int RunProgram(GlobalState& g) {
    return UnderProgramTrap(g, [&] {
        StartUp(g);
        MainFlow(g);
    });
}

}  // namespace kestrix

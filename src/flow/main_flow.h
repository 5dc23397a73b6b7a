#pragma once
#include "state/flow_state.h"
#include "state/global_state.h"

namespace kestrix {

// The loop of screens from the drive selection on; it leaves only through the
// termination sequence or the error trap.
void MainFlow(GlobalState& g, FlowState first = FlowState::DriveSelect);

}  // namespace kestrix

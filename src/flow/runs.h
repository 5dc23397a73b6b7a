#pragma once
#include "state/flow_state.h"
#include "state/global_state.h"

namespace kestrix {

// The group run over MatchTable (after "Y"); returns the next screen.
FlowState GroupRun(GlobalState& g);
// The file-by-file run; returns the next screen.
FlowState IndividualRun(GlobalState& g);
// The screen that follows a run which met read-only files.
FlowState ReadOnlyScreen(GlobalState& g);
// The end of a cancelled run: no operation, no destination, back to the
// start drive; then the read-only screen or the list.
FlowState EndOfRun(GlobalState& g);

}  // namespace kestrix

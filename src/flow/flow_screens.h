#pragma once
// The screens of the main flow, each run from its entry to the key that leaves
// it; each returns the screen that follows.
#include "platform/seam/key_codes.h"
#include "state/flow_state.h"
#include "state/global_state.h"

namespace kestrix {

FlowState DriveSelectScreen(GlobalState& g);
FlowState ExtensionSelectScreen(GlobalState& g);
FlowState FileDispositionScreen(GlobalState& g);
FlowState GroupMenuScreen(GlobalState& g);
FlowState GroupDestinationMenuScreen(GlobalState& g);
FlowState GroupConfirmationScreen(GlobalState& g);

}  // namespace kestrix

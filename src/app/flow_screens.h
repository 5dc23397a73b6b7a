#pragma once
// The screens of the main flow, each run from its entry to the key that leaves
// it; each returns the screen that follows.
#include <string>

#include "app/flow_state.h"
#include "app/global_state.h"

namespace kestrix {

inline const std::string kEscapeKey = "\x1b";
inline const std::string kEnterKey = "\r";

FlowState DriveSelectScreen(GlobalState& g);
FlowState ExtensionSelectScreen(GlobalState& g);
FlowState FileDispositionScreen(GlobalState& g);
FlowState GroupMenuScreen(GlobalState& g);
FlowState GroupDestinationMenuScreen(GlobalState& g);
FlowState GroupConfirmationScreen(GlobalState& g);

}  // namespace kestrix

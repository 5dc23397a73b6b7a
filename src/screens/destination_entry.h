#pragma once
#include "state/global_state.h"

namespace kestrix {

// The destination line editor. True when a destination was accepted into
// DestinationPath; false when it was left with Escape, after which the caller
// ends the current run (EndOfRun).
bool EnterDestination(GlobalState& g);

}  // namespace kestrix

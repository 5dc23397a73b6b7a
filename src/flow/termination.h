#pragma once
#include "state/global_state.h"

namespace kestrix {

// The orderly end chosen on the statistics screen.
[[noreturn]] void TerminateProgram(GlobalState& g);

}  // namespace kestrix

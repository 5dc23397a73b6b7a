#pragma once
#include "state/global_state.h"

namespace kestrix {

// The error screen for g.ErrorNumber, a key, then the end of the program.
[[noreturn]] void AbortProgram(GlobalState& g);

}  // namespace kestrix

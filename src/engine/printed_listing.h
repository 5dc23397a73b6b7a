#pragma once
#include "state/global_state.h"

namespace kestrix {

// Prints the entries of the current view; CancelFlag 1 when the printer failed.
void PrintMatchList(GlobalState& g);

}  // namespace kestrix

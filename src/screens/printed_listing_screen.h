#pragma once
// The screen side of the printed listing: its notice before, the printer's
// failure after, and the words of each line.

#include "state/global_state.h"

namespace kestrix {

// Prints the entries of the current view; CancelFlag Abandon when the
// printer failed.
void PrintListing(GlobalState& g);

}  // namespace kestrix

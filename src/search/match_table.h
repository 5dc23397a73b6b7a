#pragma once
#include "app/global_state.h"

namespace kestrix {

// The start-up sizing of MatchTable against the memory budget: sets
// MatchCapacity and StartCapacity.
void SizeMatchTable(GlobalState& g);
// freeNow of every searched drive, just before the statistics screen.
void RefreshFreeSpace(GlobalState& g);

}  // namespace kestrix

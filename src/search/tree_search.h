#pragma once
#include "app/global_state.h"

namespace kestrix {

// Walks every selected drive and fills MatchTable.
void SearchDrives(GlobalState& g);

}  // namespace kestrix

#pragma once

#include "engine/search_progress.h"
#include "state/global_state.h"

namespace kestrix {

// Walks every selected drive and fills MatchTable, telling `progress` what it sees.
void SearchDrives(GlobalState& g, SearchProgress& progress);

}  // namespace kestrix

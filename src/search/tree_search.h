#pragma once

#include "app/global_state.h"
#include "search/search_progress.h"

namespace kestrix {

// Walks every selected drive and fills MatchTable, telling `progress` what it sees.
void SearchDrives(GlobalState& g, SearchProgress& progress);

}  // namespace kestrix

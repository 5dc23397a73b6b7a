#pragma once
#include "state/global_state.h"

namespace kestrix {

// The list of matches, page by page; leaves its result in ListReturn.
void ShowMatchList(GlobalState& g);
struct ListCounts {
    int processed = 0;  // deleted, moved away or kept as read-only
    int readOnly = 0;   // kept as read-only, counted in the read-only list only
};

// Recounts MatchCount, and the entries the list leaves out or shows apart.
ListCounts RecountMatches(GlobalState& g);

}  // namespace kestrix

#pragma once
#include "state/global_state.h"

namespace kestrix {

// The list of matches, page by page; leaves its result in ListReturn.
void ShowMatchList(GlobalState& g);
// Recounts MatchCount, ProcessedCount and ReadOnlyCount.
void RecountMatches(GlobalState& g);

}  // namespace kestrix

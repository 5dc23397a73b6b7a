#pragma once
#include <string_view>

#include "state/global_state.h"

namespace kestrix {

// The list of matches, page by page; leaves its result in ListReturn.
void ShowMatchList(GlobalState& g);
// The key that switches the lists between DOS paths and host paths.
inline constexpr std::string_view kSwitchPathsKey = "H";
// Switches the lists between DOS paths and host paths and writes the rows of
// the page shown again in the new form; the page and its counts stay.
void SwitchListPaths(GlobalState& g);
struct ListCounts {
    int processed = 0;  // deleted, moved away or kept as read-only
    int readOnly = 0;   // kept as read-only, counted in the read-only list only
};

// Recounts MatchCount, and the entries the list leaves out or shows apart.
ListCounts RecountMatches(GlobalState& g);

}  // namespace kestrix

#pragma once
#include <cstddef>

#include "app/global_state.h"

namespace kestrix {

// Walks every selected drive and fills MatchTable.
void SearchDrives(GlobalState& g);

struct SearchTuning {
    // Files (of names some pattern accepts) kept from a directory's first
    // reading for its scan; past this many, directories are read again.
    size_t keptFiles = 50'000;
};
void SearchDrives(GlobalState& g, const SearchTuning& tuning);

}  // namespace kestrix

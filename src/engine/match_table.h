#pragma once
#include <cstdint>

#include "state/global_state.h"

namespace kestrix {

// The start-up sizing of MatchTable against the memory budget: sets
// MatchCapacity and StartCapacity.
void SizeMatchTable(GlobalState& g);
// The smallest memory budget whose sizing leaves room for one match; a
// smaller one would make every search find nothing.
int64_t SmallestMemoryBudget();
// freeNow of every searched drive, just before the statistics screen. A drive
// whose free space can no longer be measured is marked unavailable.
void RefreshFreeSpace(GlobalState& g);

enum class AddResult { Stored, Full };

// True when AddMatch would report full: the table keeps one slot spare.
bool MatchTableFull(const GlobalState& g);

// Stores `entry` as the next match, with the identity of the file beside it,
// unless the table is full.
AddResult AddMatch(GlobalState& g, MatchEntry entry, const MatchIdentity& identity);

}  // namespace kestrix

#pragma once
#include <cstdint>
#include <string_view>

#include "engine/drive_notice.h"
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
void RefreshFreeSpace(GlobalState& g, DriveNotice& notice);

// What this program's own work did to the drive `path` lies on: `bytes`
// taken (a copy put there) or, negative, freed (a file removed).
void CountOwnChange(GlobalState& g, std::string_view path, int64_t bytes);
// The bytes that removing the file `status` describes frees: none while it
// has other names.
int64_t FreedByRemoval(const FileStatus& status);

enum class AddResult { Stored, Full };

// True when AddMatch would report full: the table keeps one slot spare.
bool MatchTableFull(const GlobalState& g);

// Stores `entry` as the next match, with the identity of the file beside it,
// unless the table is full.
AddResult AddMatch(GlobalState& g, MatchEntry entry, const MatchIdentity& identity);

}  // namespace kestrix

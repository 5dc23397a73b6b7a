#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/seam/disk.h"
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

// The date texts of one match: " 05 ", "Mar", " 1991".
struct MatchDate {
    std::string_view dayText;
    std::string_view monthName;
    std::string_view yearText;
};

// Stores the listing record as the next match (path = directory + "\" + name),
// with the identity of the file beside it, unless the table is full.
AddResult AddMatch(GlobalState& g, const ListingEntry& record, std::string_view directory,
                   const MatchDate& date, const MatchIdentity& identity);

// The 8-character size text: a blank and the digits below 10,000,000 bytes;
// "%" and blanks for a size too wide for the cell, whose true figure is kept
// in MatchIdentities (see MatchSizeText).
std::string SizeCellText(uint64_t size);

// The size of match `slot` as the screens show it: a blank and the digits when
// the size fits the 8-character cell, otherwise "%" and all the true digits
// (the program's notation for a number wider than its field).
std::string MatchSizeText(const GlobalState& g, int slot);

}  // namespace kestrix

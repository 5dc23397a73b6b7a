/*
 * Rebuilds the match tables and answers for their memory and slots. ResetTables goes through
 * RecreateMatchTable, which gives entries and identities the same length, so one slot number
 * serves both.
 */
#include "state/global_state.h"

#include <algorithm>

namespace kestrix {

void RecreateMatchTable(GlobalState& g, int upper) {
    // Rows run from 0 to upper: 50 gives 51 rows, and a negative upper still leaves row 0.
    const size_t rows = static_cast<size_t>(std::max(upper, 0)) + 1;
    g.MatchTable.assign(rows, MatchEntry{});
    g.MatchIdentities.assign(rows, MatchIdentity{});
}

void ResetTables(GlobalState& g, int upper) {
    g.EntryPosition = 0;
    g.ExtensionCount = 0;
    g.ExtensionList = ExtensionTables{};
    RecreateMatchTable(g, upper);
}

int64_t LargestFreeBlock(const GlobalState& g) {
    // Turns negative once the rows cost more than the budget.
    return g.host.memory.budget - kMatchRowBytes * static_cast<int64_t>(g.MatchTable.size());
}

const MatchIdentity* RecordedIdentity(const GlobalState& g, int slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= g.MatchIdentities.size()) return nullptr;
    const MatchIdentity& id = g.MatchIdentities[static_cast<size_t>(slot)];
    // A real file never has inode 0: such a slot was not filled by a search.
    return id.inode == 0 ? nullptr : &id;
}

void ReturnToDrive(GlobalState& g, const std::string& directory) {
    if (directory.size() >= 2) g.host.disk.ChangeDrive(directory.substr(0, 2));
}

}  // namespace kestrix

#include "state/global_state.h"

#include <algorithm>

namespace kestrix {

void RecreateMatchTable(GlobalState& g, int upper) {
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
    return g.host.memory.budget - int64_t{128} * static_cast<int64_t>(g.MatchTable.size());
}

}  // namespace kestrix

#pragma once
// The search the benchmarks time: drive C: alone, for .BAK files not newer
// than the date given (MM, DD and YYYY, or "??" and "19??" for any date).

#include <string_view>

#include "engine/match_table.h"
#include "state/global_state.h"

namespace kestrix::bench {

inline void PrepareBakSearch(GlobalState& g, std::string_view month, std::string_view day,
                             std::string_view year) {
    SizeMatchTable(g);
    ResetTables(g, g.StartCapacity);
    g.DriveSelection[3] = 1;
    g.ExtensionCount = 1;
    g.ExtensionList.pattern[1][1] = 'B';
    g.ExtensionList.pattern[1][2] = 'A';
    g.ExtensionList.pattern[1][3] = 'K';
    Assign(g.ExtensionList.limitMonth[1], month);
    Assign(g.ExtensionList.limitDay[1], day);
    Assign(g.ExtensionList.limitYear[1], year);
}

}  // namespace kestrix::bench

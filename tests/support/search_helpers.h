#pragma once
// Small helpers for the search tests: drive maps over temporary trees,
// extension entries and file dates.

#include <sys/stat.h>
#include <sys/time.h>

#include <ctime>
#include <string>
#include <vector>

#include "engine/tree_search.h"
#include "platform/disk/host_disk.h"
#include "screens/search_progress_screen.h"
#include "state/global_state.h"
#include "support/fakes.h"

namespace kestrix::testing {

// Adds an extension entry: three pattern places and the date limit texts.
inline void AddExtension(GlobalState& g, const std::string& pattern,
                         const std::string& month = "??", const std::string& day = "??",
                         const std::string& year = "19??") {
    const int x = ++g.ExtensionCount;
    for (int p = 0; p < 3; ++p)
        g.ExtensionList.pattern[x][p + 1] = p < static_cast<int>(pattern.size()) ? pattern[p] : ' ';
    Assign(g.ExtensionList.limitMonth[x], month);
    Assign(g.ExtensionList.limitDay[x], day);
    Assign(g.ExtensionList.limitYear[x], year);
}

// Sets the modification time to noon, local time, of the day.
inline void SetDate(const std::string& path, int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    const timeval times[2] = {{t, 0}, {t, 0}};
    utimes(path.c_str(), times);
}

inline void SelectOnly(GlobalState& g, int drive) {
    g.DriveSelection.fill(0);
    g.DriveSelection[static_cast<size_t>(drive)] = 1;
}

// Table of a given capacity, as the start-up sizing and the criteria reset leave it.
inline void GiveCapacity(GlobalState& g, int capacity) {
    g.MatchCapacity = g.StartCapacity = capacity;
    RecreateMatchTable(g, capacity);
}

// A search as the program runs it, drawing its progress on the test console.
inline void SearchOnScreen(GlobalState& g) {
    SearchProgressScreen screen(g);
    SearchDrives(g, screen);
}

inline std::string PathOf(const GlobalState& g, int slot) {
    return g.MatchTable[static_cast<size_t>(slot)].path;
}

inline std::vector<std::string> MatchPaths(const GlobalState& g) {
    std::vector<std::string> paths;
    for (int i = 1; i <= g.MatchCount; ++i) paths.push_back(PathOf(g, i));
    return paths;
}

}  // namespace kestrix::testing

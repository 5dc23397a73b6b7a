// Placeholders for the search, the match table and the list view.
#include "search/match_table.h"
#include "search/tree_search.h"
#include "ui/list_view.h"
#include "ui/progress_gauges.h"

namespace kestrix {

// Sets a fixed capacity without measuring memory or touching the table itself.
void SizeMatchTable(GlobalState& g) {
    g.MatchCapacity = 300;
    g.StartCapacity = 300;
}
void RefreshFreeSpace(GlobalState&) {}
void SearchDrives(GlobalState& g) { g.MatchCount = 0; }
// Relies on StartCapacity having been set by SizeMatchTable, resets the tables to that size and
// returns at once with ListReturn 1; the entry is left unchanged.
void ShowMatchList(GlobalState& g, MatchEntry&) {
    ResetTables(g, g.StartCapacity);
    g.ListReturn = 1;
}
void RecountMatches(GlobalState&, MatchEntry&) {}
void DrawProgressPanel(GlobalState&) {}
void LabelSearchGauge(GlobalState&) {}
void StepSearchGauge(GlobalState&) {}
void LabelMatchGauge(GlobalState&) {}
void StepMatchGauge(GlobalState&) {}

}  // namespace kestrix

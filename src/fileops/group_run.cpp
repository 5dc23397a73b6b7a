/*
 * Applies the chosen delete, move or copy to the match table from entry 1 upward, until an entry
 * has an empty path or a helper returns false; however the loop ends, EndOfRun resets the
 * operation and supplies the next state.
 */
#include "fileops/entry_text.h"
#include "fileops/run_steps.h"
#include "fileops/runs.h"
#include "ui/messages.h"
#include "ui/toolkit.h"

namespace kestrix {

namespace {

constexpr int kTitleDelete = 7;
constexpr int kTitleMove = 10;
constexpr int kTitleCopy = 15;
constexpr int kMessageDeleting = 31;
constexpr int kMessageTransferring = 64;

void ShowRunHeading(GlobalState& g) {
    if (g.FileOperation == 0) {
        ShowScreenTitle(g, kTitleDelete);
        ShowMessage(g, kMessageDeleting);
        return;
    }
    ShowScreenTitle(g, g.FileOperation == 1 ? kTitleMove : kTitleCopy);
    ShowMessage(g, kMessageTransferring);
}

}  // namespace

FlowState GroupRun(GlobalState& g) {
    ClearDestinationEditor(g);
    ShowRunHeading(g);
    const int last = std::min(g.MatchCount, MatchTableUpper(g));
    for (int i = 1; i <= last; ++i) {
        const MatchEntry& entry = g.MatchTable[static_cast<size_t>(i)];
        if (EntryPath(entry).empty()) break;
        if (g.FileOperation == 2) {
            // A copy passes over an entry marked "**" and goes on; a false from CopyEntry ends the
            // whole run.
            if (EntryAttr(entry) != "**" && !CopyEntry(g, i)) break;
        } else if (!DisposeEntry(g, i)) {
            break;
        }
    }
    return EndOfRun(g);
}

}  // namespace kestrix

#include "engine/new_names.h"
#include "flow/run_steps.h"
#include "flow/runs.h"
#include "screens/messages.h"
#include "screens/toolkit.h"

namespace kestrix {

namespace {

void ShowRunHeading(GlobalState& g) {
    if (g.FileOperation == Operation::Move || g.FileOperation == Operation::Copy) {
        ShowScreenTitle(
            g, g.FileOperation == Operation::Move ? ScreenTitle::FileMove : ScreenTitle::FileCopy);
        ShowMessage(g, MessageId::TransferHeading);
        return;
    }
    ShowScreenTitle(g, ScreenTitle::FileDelete);
    ShowMessage(g, MessageId::Deleting);
}

}  // namespace

FlowState GroupRun(GlobalState& g) {
    ClearDestinationEditor(g);
    g.WrittenThisRun.clear();
    ShowRunHeading(g);
    const RunOfFiles run(g.host.disk);
    const int last = std::min(g.MatchCount, MatchTableUpper(g));
    for (int i = 1; i <= last; ++i) {
        const MatchEntry& entry = g.MatchTable[static_cast<size_t>(i)];
        if (entry.path.empty()) break;
        if (g.FileOperation == Operation::Copy) {
            if (entry.state != EntryState::Done && !CopyEntry(g, i)) break;
        } else if (!DisposeEntry(g, i)) {
            break;
        }
    }
    FlushNewNames(g);
    return EndOfRun(g);
}

}  // namespace kestrix

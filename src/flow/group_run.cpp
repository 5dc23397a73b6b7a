#include <vector>

#include "engine/delete_file.h"
#include "engine/new_names.h"
#include "flow/run_steps.h"
#include "flow/runs.h"
#include "screens/messages.h"
#include "screens/run_prompts_screen.h"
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

const MatchEntry& EntryAt(const GlobalState& g, int slot) {
    return g.MatchTable[static_cast<size_t>(slot)];
}

// Deletes the entries from `first` up to (not including) `end`, which lie on
// one drive, as one batch; read-only ones are kept as the run reaches them.
// False when the user gave up at the drive's check.
bool DeleteOnOneDrive(GlobalState& g, int first, int end) {
    std::vector<DeleteJob> jobs;
    std::vector<int> slots;
    std::vector<int> readOnlyAfterFirst;
    for (int i = first; i < end; ++i) {
        const MatchEntry& entry = EntryAt(g, i);
        if (IsReadOnlyEntry(entry)) {
            // Those before the first delete are kept whatever the check says.
            if (jobs.empty())
                KeepReadOnly(g, i);
            else
                readOnlyAfterFirst.push_back(i);
        } else if (IsWritableEntry(entry)) {
            jobs.push_back({entry.path, RecordedIdentity(g, i)});
            slots.push_back(i);
        }
    }
    bool cancelled = false;
    RunPromptsScreen prompts(g);
    DeleteFiles(g, jobs, prompts, [&](size_t job, DeleteOutcome outcome) {
        if (outcome == DeleteOutcome::Cancelled)
            cancelled = true;
        else
            MarkDisposed(g, slots[job], OutcomeOfDelete(outcome));
    });
    if (cancelled) return false;
    for (const int slot : readOnlyAfterFirst) KeepReadOnly(g, slot);
    return true;
}

// The group delete: the entries of each drive in table order as one batch.
void DeleteGroup(GlobalState& g, int last) {
    int first = 1;
    while (first <= last && !EntryAt(g, first).path.empty()) {
        const char drive = EntryAt(g, first).path[0];
        int end = first + 1;
        while (end <= last && !EntryAt(g, end).path.empty() && EntryAt(g, end).path[0] == drive)
            ++end;
        if (!DeleteOnOneDrive(g, first, end)) return;
        first = end;
    }
}

// A group move or copy, one entry after another in table order.
void TransferGroup(GlobalState& g, int last) {
    for (int i = 1; i <= last; ++i) {
        const MatchEntry& entry = EntryAt(g, i);
        if (entry.path.empty()) return;
        if (g.FileOperation == Operation::Copy) {
            if (entry.state != EntryState::Done && !CopyEntry(g, i)) return;
        } else if (!DisposeEntry(g, i)) {
            return;
        }
    }
}

}  // namespace

FlowState GroupRun(GlobalState& g) {
    ClearDestinationEditor(g);
    g.WrittenThisRun.clear();
    ShowRunHeading(g);
    const RunOfFiles run(g.host.disk);
    const int last = std::min(g.MatchCount, MatchTableUpper(g));
    if (g.FileOperation == Operation::Move || g.FileOperation == Operation::Copy)
        TransferGroup(g, last);
    else
        DeleteGroup(g, last);
    FlushNewNames(g);
    return EndOfRun(g);
}

}  // namespace kestrix

#include <optional>
#include <string>

#include "engine/new_names.h"
#include "flow/run_steps.h"
#include "flow/runs.h"
#include "platform/seam/key_codes.h"
#include "screens/colour_scheme.h"
#include "screens/destination_entry.h"
#include "screens/fitted_path.h"
#include "screens/key_wait.h"
#include "screens/label_figures.h"
#include "screens/list_view.h"
#include "screens/match_row.h"
#include "screens/messages.h"
#include "screens/toolkit.h"

namespace kestrix {

namespace {

constexpr int kEntryRow = 10;

enum class Step { Next, Restart, EndByCancel, Leave, LeaveForDestination };

// In monochrome the label boxes draw nothing, so a shorter figure would leave
// digits of the longer one before it: blank the box row first.
void BlankMonochromeLabelRow(GlobalState& g, int firstColumn) {
    if (!g.MonochromeMode) return;
    SetColourEntry(g, ColourEntry::LabelCount);
    g.host.console.SetCursor(3, firstColumn);
    g.host.console.WriteText(std::string(26, ' '));
}

void ShowEntry(GlobalState& g, int slot) {
    BlankMonochromeLabelRow(g, 3);
    const MatchEntry& entry = g.MatchTable[static_cast<size_t>(slot)];
    const int after = g.MatchCount - slot;
    WriteLabelCount(g, LabelBox::Left, after, "##,### ");

    ClearWorkArea(g);  // a longer path of the entry before may still stand there
    WriteMatchRow(g, kEntryRow, entry);
    // The file the choice is about, by its host name: aliases alone do not
    // tell two files apart.
    if (const std::optional<std::string> host = ShownHostPath(g, entry)) {
        SetColourEntry(g, ColourEntry::WorkText);
        g.host.console.SetCursor(kEntryRow + 1, 3);
        g.host.console.WriteText("   Host Path   " + FittedPath(*host, kRowPathWidth, '/'));
    }

    ShowMessage(g, MessageId::FileSizeCaption);
    BlankMonochromeLabelRow(g, 52);
    WriteLabelBytes(g, LabelBox::Right, static_cast<int64_t>(entry.size), "##,###,###  ");
}

// Move or copy of the entry; none while no destination is set.
std::optional<Step> TransferEntry(GlobalState& g, int slot, const std::string& key) {
    g.LastDeletePath.clear();
    g.FileOperation = key == "M" ? Operation::Move : Operation::Copy;
    if (g.DestinationPath.empty()) {
        ShowMessage(g, MessageId::NoDestination);
        g.FileOperation = Operation::None;
        return std::nullopt;
    }
    const bool goOn = key == "M" ? DisposeEntry(g, slot) : CopyEntry(g, slot);
    return goOn ? Step::Next : Step::EndByCancel;
}

// A new destination, then the run starts again from the first entry left.
Step NewDestination(GlobalState& g) {
    g.DestinationPath.clear();
    if (!EnterDestination(g)) return Step::LeaveForDestination;
    ShowMessage(g, MessageId::IndividualPrompt);
    ShowMessage(g, MessageId::ReturnToMatchingFiles);
    return Step::Restart;
}

// What a key does to the entry; none when the entry waits for another key.
std::optional<Step> ActOnKey(GlobalState& g, int slot, const std::string& key) {
    if (key == "D") {
        g.FileOperation = Operation::Delete;
        g.LastDeletePath.clear();
        return DisposeEntry(g, slot) ? Step::Next : Step::EndByCancel;
    }
    if (key == "M" || key == "C") return TransferEntry(g, slot, key);
    if (key == " ") {
        g.FileOperation = Operation::None;
        return Step::Next;
    }
    if (key == "P") return NewDestination(g);
    if (key == kEscapeKey) return Step::Leave;
    ShowMessage(g, MessageId::FileSizeCaption);
    return std::nullopt;
}

// One entry's key wait and what the key does.
Step HandleEntry(GlobalState& g, int slot) {
    ShowEntry(g, slot);
    for (;;) {
        if (const std::optional<Step> step = ActOnKey(g, slot, WaitKey(g, KeyWait::Plain)))
            return *step;
    }
}

FlowState Leave(GlobalState& g) {
    ReturnToDrive(g, g.StartDirectory);
    if (g.ReadOnlyFound == ListMode::ReadOnly) g.ReadOnlyFound = ListMode::Remaining;
    g.IndividualMode = false;
    g.FileOperation = Operation::None;
    ClearDestinationEditor(g);
    return FlowState::MatchList;
}

}  // namespace

FlowState IndividualRun(GlobalState& g) {
    g.WrittenThisRun.clear();
    for (bool restart = true; restart;) {
        restart = false;
        RecountMatches(g);
        const int last = std::min(g.MatchCount, MatchTableUpper(g));
        for (int i = 1; i <= last && !restart; ++i) {
            const MatchEntry& entry = g.MatchTable[static_cast<size_t>(i)];
            if (IsProcessed(entry)) continue;
            if (entry.path.empty()) break;
            const Step step = HandleEntry(g, i);
            // A copy is on the device before the next key is awaited.
            FlushNewNames(g);
            switch (step) {
                case Step::Next:
                    break;
                case Step::Restart:
                    restart = true;
                    break;
                case Step::EndByCancel:
                case Step::LeaveForDestination:
                    return EndOfRun(g);
                case Step::Leave:
                    return Leave(g);
            }
        }
    }
    // The last entry was reached. No operation is left chosen, as after any
    // run, so that the group menu never inherits the last key's operation.
    g.FileOperation = Operation::None;
    ReturnToDrive(g, g.StartDirectory);
    return AfterRun(g);
}

}  // namespace kestrix

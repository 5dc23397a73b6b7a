// The file-disposition menu and the group menus that lead to a run.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "flow/flow_screens.h"
#include "flow/runs.h"
#include "platform/seam/number_picture.h"
#include "screens/colour_scheme.h"
#include "screens/destination_entry.h"
#include "screens/key_wait.h"
#include "screens/list_view.h"
#include "screens/messages.h"
#include "screens/printed_listing_screen.h"
#include "screens/toolkit.h"

namespace kestrix {

namespace {

constexpr int kScopeRow = 16;  // below the destination box, above the prompt bar

// What the group run will take: the entries it acts on and their bytes. A
// copy takes every entry not yet gone, read-only ones too; a delete or move
// only the pending ones that may be written.
struct RunScope {
    int64_t files = 0;
    uint64_t bytes = 0;
};
// FileOperation must be set before the call, since it decides which entries count; the menus set
// it before they ask for the confirmation.
RunScope ScopeOfRun(const GlobalState& g) {
    RunScope scope;
    // The same bound as in GroupRun, so the figures cover the rows the run will walk: 500 matches
    // in a table whose upper bound is 400 give rows 1 to 400.
    const int last = std::min(g.MatchCount, MatchTableUpper(g));
    for (int i = 1; i <= last; ++i) {
        const MatchEntry& entry = g.MatchTable[static_cast<size_t>(i)];
        // The first empty path ends the table, as it does in the loops of the group run.
        if (entry.path.empty()) break;
        // With one writable and one read-only file pending, a copy counts two files and a delete
        // or move counts one.
        const bool taken = g.FileOperation == Operation::Copy ? entry.state != EntryState::Done
                                                              : IsWritableEntry(entry);
        if (!taken) continue;
        ++scope.files;
        scope.bytes += entry.size;
    }
    return scope;
}

// The confirmation, and under it on the work area what it would act on.
void AskConfirmation(GlobalState& g) {
    ShowMessage(g, MessageId::ConfirmOperation);
    const RunScope scope = ScopeOfRun(g);
    // The byte total is unsigned but is passed on as a signed value, so a sum above the signed
    // maximum is held there instead of turning negative.
    const std::string text = " " + GroupedText(scope.files) +
                             (scope.files == 1 ? " File, " : " Files, ") +
                             GroupedText(static_cast<int64_t>(std::min<uint64_t>(
                                 scope.bytes, std::numeric_limits<int64_t>::max()))) +
                             (scope.bytes == 1 ? " Byte " : " Bytes ");
    SetColourEntry(g, ColourEntry::WorkText);
    // Centres the text around columns 40 and 41: 22 characters give 41 - 11 = 30 and fill columns
    // 30 to 51; 21 start at 30 too and end at 50.
    g.host.console.SetCursor(kScopeRow, 41 - static_cast<int>(text.size() + 1) / 2);
    g.host.console.WriteText(text);
}

// The confirmation answered: its figures go with it.
void ClearScope(GlobalState& g) {
    ClearWorkRow(g, kScopeRow);
}

// Shown wherever the destination menu is to wait next: after a destination is entered and after a
// refused confirmation.
void ShowDestinationChoice(GlobalState& g) {
    ShowMessage(g, MessageId::GroupChoicePrompt);
    ShowMessage(g, MessageId::ReturnToDestination);
}

}  // namespace

// Handles one key per call. A key without an action returns this same state, so the main loop runs
// the screen again and renews the prompt.
FlowState FileDispositionScreen(GlobalState& g) {
    ShowMessage(g, MessageId::ReturnToExtensions);
    // Leaving an individual run turns ReadOnly into Remaining on the way to the match list; this
    // turns it back once the list has been shown.
    if (g.ReadOnlyFound == ListMode::Remaining) g.ReadOnlyFound = ListMode::ReadOnly;
    if (g.MonochromeMode) EraseRightLabelBox(g);
    const std::string key = WaitKey(g, KeyWait::WithClock);
    if (key == kEscapeKey) {
        ClearWorkArea(g);
        ResetTables(g, g.StartCapacity);
        return FlowState::ExtensionSelect;
    }
    if (key == "G") {
        g.IndividualMode = false;
        ClearWorkArea(g);
        EraseLeftLabelBox(g);
        ShowScreenTitle(g, ScreenTitle::GroupProcess);
        ShowMessage(g, MessageId::GroupChoicePrompt);
        ShowMessage(g, MessageId::ReturnToMatchingFiles);
        return FlowState::GroupMenu;
    }
    if (key == "I") {
        g.IndividualMode = true;
        ClearWorkArea(g);
        EraseRightLabelBox(g);
        DrawRightLabelBox(g);
        ShowScreenTitle(g, ScreenTitle::IndividualFile);
        ShowMessage(g, MessageId::IndividualPrompt);
        ShowMessage(g, MessageId::ReturnToMatchingFiles);
        ShowMessage(g, MessageId::ToBeProcessedCaption);
        return FlowState::IndividualRun;
    }
    if (key == "P") {
        ClearWorkArea(g);
        PrintListing(g);
        // The work area was cleared for the printing, so the list has to be shown again.
        return FlowState::MatchList;
    }
    if (key == "R") return FlowState::MatchList;
    if (key == kSwitchPathsKey) SwitchListPaths(g);
    return FlowState::FileDisposition;
}

FlowState GroupMenuScreen(GlobalState& g) {
    for (;;) {
        const std::string key = WaitKey(g, KeyWait::WithClock);
        if (key == kEscapeKey) return FlowState::MatchList;
        if (key == "D") {
            g.FileOperation = Operation::Delete;
            // A delete needs no destination. With the old one dropped, answering N and then
            // choosing C or M on the destination menu asks for a new one.
            g.DestinationPath.clear();
            AskConfirmation(g);
            return FlowState::GroupConfirmation;
        }
        if (key == "C" || key == "M") {
            // Only the destination here: the operation is chosen on the next menu.
            if (!EnterDestination(g)) return EndOfRun(g);
            EraseLeftLabelBox(g);
            ShowDestinationChoice(g);
            return FlowState::GroupDestinationMenu;
        }
    }
}

FlowState GroupDestinationMenuScreen(GlobalState& g) {
    for (;;) {
        const std::string key = WaitKey(g, KeyWait::WithClock);
        if (key == kEscapeKey) {
            // Escape does not go back a menu here: it asks for another destination and then offers
            // the same choice again.
            g.ReadOnlyFound = ListMode::Normal;
            ClearWorkArea(g);
            g.PathChars.fill('\0');
            if (!EnterDestination(g)) return EndOfRun(g);
            ShowDestinationChoice(g);
            continue;
        }
        if (key == "C" || key == "M") {
            g.FileOperation = key == "C" ? Operation::Copy : Operation::Move;
            // The path can be empty here when the user came by D on the group menu and then
            // refused the confirmation.
            if (g.DestinationPath.empty() && !EnterDestination(g)) return EndOfRun(g);
            AskConfirmation(g);
            return FlowState::GroupConfirmation;
        }
        if (key == "D") {
            // Unlike D on the group menu, this keeps DestinationPath, so after an N a copy or move
            // can go on without a new entry.
            g.FileOperation = Operation::Delete;
            AskConfirmation(g);
            return FlowState::GroupConfirmation;
        }
    }
}

// Only Y and N are answers; any other key, Escape included, keeps the question waiting.
FlowState GroupConfirmationScreen(GlobalState& g) {
    for (;;) {
        const std::string key = WaitKey(g, KeyWait::WithClock);
        if (key == "Y") {
            ClearScope(g);
            return FlowState::GroupRun;
        }
        if (key == "N") {
            ClearScope(g);
            // N takes back the operation and leaves DestinationPath alone. It leads to the
            // destination menu even when the delete was chosen on the group menu.
            g.FileOperation = Operation::None;
            ClearPromptArea(g);
            ShowScreenTitle(g, ScreenTitle::ValidPath);
            ShowDestinationChoice(g);
            return FlowState::GroupDestinationMenu;
        }
    }
}

}  // namespace kestrix

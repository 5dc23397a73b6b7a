// The file-disposition menu and the group menus that lead to a run.
#include <string>

#include "engine/printed_listing.h"
#include "flow/flow_screens.h"
#include "flow/runs.h"
#include "screens/destination_entry.h"
#include "screens/key_wait.h"
#include "screens/messages.h"
#include "screens/toolkit.h"

namespace kestrix {

namespace {

void ShowDestinationChoice(GlobalState& g) {
    ShowMessage(g, MessageId::GroupChoicePrompt);
    ShowMessage(g, MessageId::ReturnToDestination);
}

}  // namespace

FlowState FileDispositionScreen(GlobalState& g) {
    ShowMessage(g, MessageId::ReturnToExtensions);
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
        PrintMatchList(g);
        return FlowState::MatchList;
    }
    if (key == "R") return FlowState::MatchList;
    return FlowState::FileDisposition;
}

FlowState GroupMenuScreen(GlobalState& g) {
    for (;;) {
        const std::string key = WaitKey(g, KeyWait::WithClock);
        if (key == kEscapeKey) return FlowState::MatchList;
        if (key == "D") {
            g.FileOperation = Operation::Delete;
            g.DestinationPath.clear();
            ShowMessage(g, MessageId::ConfirmOperation);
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
            g.ReadOnlyFound = ListMode::Normal;
            ClearWorkArea(g);
            g.PathChars.fill('\0');
            if (!EnterDestination(g)) return EndOfRun(g);
            ShowDestinationChoice(g);
            continue;
        }
        if (key == "C" || key == "M") {
            g.FileOperation = key == "C" ? Operation::Copy : Operation::Move;
            if (g.DestinationPath.empty() && !EnterDestination(g)) return EndOfRun(g);
            ShowMessage(g, MessageId::ConfirmOperation);
            return FlowState::GroupConfirmation;
        }
        if (key == "D") {
            g.FileOperation = Operation::Delete;
            ShowMessage(g, MessageId::ConfirmOperation);
            return FlowState::GroupConfirmation;
        }
    }
}

FlowState GroupConfirmationScreen(GlobalState& g) {
    for (;;) {
        const std::string key = WaitKey(g, KeyWait::WithClock);
        if (key == "Y") return FlowState::GroupRun;
        if (key == "N") {
            g.FileOperation = Operation::None;
            ClearPromptArea(g);
            ShowScreenTitle(g, ScreenTitle::ValidPath);
            ShowDestinationChoice(g);
            return FlowState::GroupDestinationMenu;
        }
    }
}

}  // namespace kestrix

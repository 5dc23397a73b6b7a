/*
 * Shows the notice that follows a run which kept read-only files, then loops on keys until Escape
 * or a return from the list picks the next state. ReadOnlyFound carries the list mode: viewing or
 * printing sets it to ReadOnly before ShowMatchList, and Escape puts it back to Normal. EndOfRun
 * clears the operation and destination, then lets AfterRun choose between this screen and the
 * list.
 */
#include "flow/run_steps.h"
#include "flow/runs.h"
#include "platform/seam/key_codes.h"
#include "screens/key_wait.h"
#include "screens/list_view.h"
#include "screens/messages.h"
#include "screens/printed_listing_screen.h"
#include "screens/toolkit.h"

namespace kestrix {

namespace {

void ShowReadOnlyNotice(GlobalState& g) {
    ClearWorkArea(g);
    ShowMessage(g, MessageId::ViewOrPrintPrompt);
    ShowMessage(g, MessageId::ReturnToMatchingFiles);
    EraseLeftLabelBox(g);
    g.IndividualMode = false;
    ShowMessage(g, MessageId::ReadOnlyNotice);
}

}  // namespace

FlowState EndOfRun(GlobalState& g) {
    g.FileOperation = Operation::None;
    g.DestinationPath.clear();
    ReturnToDrive(g, g.StartDirectory);
    return AfterRun(g);
}

FlowState ReadOnlyScreen(GlobalState& g) {
    ShowReadOnlyNotice(g);
    for (;;) {
        const std::string key = WaitKey(g, KeyWait::WithClock);
        if (key == kEscapeKey) {
            ClearWorkArea(g);
            g.IndividualMode = false;
            ShowScreenTitle(g, ScreenTitle::MatchingFiles);
            g.ReadOnlyFound = ListMode::Normal;
            return FlowState::MatchList;
        }
        if (key == "V") {
            g.ReadOnlyFound = ListMode::ReadOnly;
        } else if (key == "P") {
            PrintListing(g);
            // A cancelled print leaves the mode as it was; the list is shown either way.
            if (g.CancelFlag == Cancel::GoOn) g.ReadOnlyFound = ListMode::ReadOnly;
        } else if (key == kSwitchPathsKey) {
            SwitchListPaths(g);
            continue;
        } else {
            continue;
        }
        ShowMatchList(g);
        if (g.ListReturn) return FlowState::ExtensionSelect;
    }
}

}  // namespace kestrix

/*
 * Closes a run by resetting its operation and destination before AfterRun picks the next state,
 * and runs the key loop of the read-only notice, where V views the list, P prints it first and
 * Escape goes back to the matches.
 */
#include "fileops/entry_text.h"
#include "fileops/printed_listing.h"
#include "fileops/run_steps.h"
#include "fileops/runs.h"
#include "platform/key_codes.h"
#include "ui/key_wait.h"
#include "ui/list_view.h"
#include "ui/messages.h"
#include "ui/toolkit.h"

namespace kestrix {

namespace {

void ShowReadOnlyNotice(GlobalState& g) {
    ClearWorkArea(g);
    ShowMessage(g, MessageId::ViewOrPrintPrompt);
    ShowMessage(g, MessageId::ReturnToMatchingFiles);
    EraseLeftLabelBox(g);
    g.IndividualMode = 0;
    ShowMessage(g, MessageId::ReadOnlyNotice);
}

}  // namespace

FlowState EndOfRun(GlobalState& g) {
    g.FileOperation = 0;
    g.DestinationPath.clear();
    ReturnToDrive(g, g.StartDirectory);
    return AfterRun(g);
}

FlowState ReadOnlyScreen(GlobalState& g) {
    ShowReadOnlyNotice(g);
    for (;;) {
        const std::string key = WaitKey(g, 1);
        if (key == kEscapeKey) {
            ClearWorkArea(g);
            g.IndividualMode = 0;
            ShowScreenTitle(g, ScreenTitle::MatchingFiles);
            g.ReadOnlyFound = 0;
            return FlowState::MatchList;
        }
        if (key == "V") {
            g.ReadOnlyFound = 1;
        } else if (key == "P") {
            PrintMatchList(g, g.MatchRecord);
            // A print that leaves CancelFlag nonzero keeps ReadOnlyFound as it was, yet the list
            // is still shown below.
            if (g.CancelFlag == 0) g.ReadOnlyFound = 1;
        } else {
            continue;
        }
        ShowMatchList(g, g.MatchRecord);
        // Any other ListReturn stays in this loop and waits for the next key.
        if (g.ListReturn == 1) return FlowState::ExtensionSelect;
    }
}

}  // namespace kestrix

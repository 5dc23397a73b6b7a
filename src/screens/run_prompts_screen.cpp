/*
 * Puts a run's questions and notices in the message box and turns the reply into an answer. Show
 * only draws, and Answer then blocks for one key, so a caller shows first and asks second.
 */
#include "screens/run_prompts_screen.h"

#include <string>

#include "platform/seam/key_codes.h"
#include "screens/key_wait.h"
#include "screens/messages.h"

namespace kestrix {

namespace {

MessageId MessageOf(RunPrompt prompt) {
    switch (prompt) {
        case RunPrompt::WriteProtected:
            return MessageId::WriteProtectedPrompt;
        case RunPrompt::NotReady:
            return MessageId::NotReadyPrompt;
        case RunPrompt::NoSpace:
            return MessageId::NoSpacePrompt;
    }
    return MessageId::NotReadyPrompt;
}

}  // namespace

void RunPromptsScreen::Show(RunPrompt prompt) {
    ShowMessage(g_, MessageOf(prompt));
}

PromptAnswer RunPromptsScreen::Answer() {
    const std::string key = WaitKey(g_, KeyWait::WithClock);
    if (key == kEscapeKey) return PromptAnswer::Quit;
    if (key != kEnterKey) return PromptAnswer::Other;
    // Enter alone wipes the box here; after Escape or another key the prompt is left standing, so
    // Answer can be called again without a new Show.
    WipeMessageBox(g_, 5);
    return PromptAnswer::Continue;
}

void RunPromptsScreen::Tell(RunNotice notice) {
    switch (notice) {
        case RunNotice::NoDestination:
            ShowMessage(g_, MessageId::NoDestination);
            return;
        case RunNotice::VerificationError:
            ShowMessage(g_, MessageId::VerificationError);
            return;
        case RunNotice::SourceChanged:
            ShowMessage(g_, MessageId::SourceChanged);
            return;
    }
}

// The drive number is dropped, as the prompt names no drive.
void RunPromptsScreen::DriveCannotBeWritten(int) {
    Show(RunPrompt::WriteProtected);
}

}  // namespace kestrix

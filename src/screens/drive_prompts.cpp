/*
 * Chooses the message for a drive prompt and draws the write-protected one on request.
 */
#include "screens/drive_prompts.h"

#include "screens/messages.h"

namespace kestrix {

MessageId PromptMessage(DrivePromptKind kind) {
    return kind == DrivePromptKind::WriteProtected ? MessageId::WriteProtectedPrompt
                                                   : MessageId::NotReadyPrompt;
}

// The drive number is not used here.
void DriveNoticeScreen::DriveCannotBeWritten(int) {
    ShowMessage(g_, PromptMessage(DrivePromptKind::WriteProtected));
}

}  // namespace kestrix

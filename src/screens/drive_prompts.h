#pragma once
// The screen side of the drive probe: the words of its prompts.

#include "engine/drive_check.h"
#include "screens/message_ids.h"
#include "state/global_state.h"

namespace kestrix {

// The "DISK DRIVE x: ..." prompt of each kind, with its Enter and ESC choice.
MessageId PromptMessage(DrivePromptKind kind);

// Draws the write-protected prompt of a drive whose space was asked for.
class DriveNoticeScreen : public DriveNotice {
  public:
    explicit DriveNoticeScreen(GlobalState& g) : g_(g) {}
    void DriveCannotBeWritten(int drive) override;

  private:
    GlobalState& g_;
};

}  // namespace kestrix

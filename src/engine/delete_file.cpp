#include "engine/delete_file.h"

#include "engine/drive_check.h"
#include "engine/match_table.h"
#include "platform/seam/dos_attributes.h"
#include "platform/seam/drive_letters.h"
#include "platform/seam/error_codes.h"
#include "platform/seam/key_codes.h"
#include "screens/key_wait.h"
#include "screens/messages.h"

namespace kestrix {

namespace {

// The write check of the path's drive, asked again until it passes or the
// user gives up with Escape. True when the drive can be written.
bool ConfirmWritable(GlobalState& g, const std::string& path) {
    for (;;) {
        const DriveCheckResult code =
            DriveCheck(g, g.StartDirectory, path, DriveCheckMode::Writable);
        g.CurrentDrive = DriveNumberOfPath(path).value_or(0);
        if (code == DriveCheckResult::Ok) return true;
        if (const std::optional<MessageId> prompt = DrivePrompt(code)) ShowMessage(g, *prompt);
        // The prompt waits with the clock, as every prompt but the list's and the
        // individual run's own.
        const std::string key = WaitKey(g, KeyWait::WithClock);
        if (key == kEscapeKey) return false;
        if (key == kEnterKey) {
            WipeMessageBox(g, 5);
        }
    }
}

}  // namespace

DeleteOutcome DeleteFile(GlobalState& g, const std::string& path, const MatchIdentity* expected) {
    g.host.console.PresentNow();  // a delete may block: what it says is seen first
    g.CancelFlag = Cancel::GoOn;
    const bool sameDrive =
        !path.empty() && !g.LastDeletePath.empty() && path[0] == g.LastDeletePath[0];
    if (!sameDrive && !ConfirmWritable(g, path)) {
        g.LastDeletePath.clear();
        g.CancelFlag = Cancel::Abandon;
        return DeleteOutcome::Cancelled;
    }
    g.LastDeletePath = path;

    FileStatus removed;
    const DeleteOutcome outcome = DeleteIfUnchanged(g.host.disk, path, expected, &removed);
    if (outcome == DeleteOutcome::Deleted) CountOwnChange(g, path, -FreedByRemoval(removed));
    return outcome;
}

}  // namespace kestrix

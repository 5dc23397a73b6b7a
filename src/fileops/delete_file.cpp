#include "fileops/delete_file.h"

#include "fileops/drive_check.h"
#include "fileops/entry_text.h"
#include "platform/dos_attributes.h"
#include "platform/drive_letters.h"
#include "platform/error_codes.h"
#include "platform/key_codes.h"
#include "ui/key_wait.h"
#include "ui/messages.h"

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
            g.BoxRowOffset = 5;
            ShowMessage(g, MessageId::Wipe);
        }
    }
}

}  // namespace

MatchLookup LookUpMatch(Disk& disk, const std::string& path, const MatchIdentity* expected) {
    std::optional<FileStatus> status;
    try {
        status = disk.Status(path);
    } catch (const HostError& e) {
        // Its directory is gone, or is no directory now: the path names nothing found.
        if (!e.Is(ErrorCode::PathNotFound)) throw;
        return {MatchState::Replaced, {}};
    }
    if (!status) return {MatchState::Gone, {}};
    const bool other = status->isDirectory || IsSystem(status->attribute) ||
                       (expected && !IsSameFile(*expected, *status));
    return {other ? MatchState::Replaced : MatchState::Present, *status};
}

DeleteOutcome DeleteMatchFile(GlobalState& g, const std::string& path,
                              const MatchIdentity* expected) {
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

    // The table may be stale: look at the file itself just before deleting.
    const MatchLookup found = LookUpMatch(g.host.disk, path, expected);
    if (found.state == MatchState::Gone) return DeleteOutcome::Gone;
    if (found.state == MatchState::Replaced) return DeleteOutcome::Replaced;
    if (IsReadOnly(found.status.attribute)) return DeleteOutcome::ReadOnly;
    try {
        g.host.disk.Delete(path);
    } catch (const HostError& e) {
        // Removed meanwhile (or listed twice): what the user wanted is done.
        if (e.Is(ErrorCode::FileNotFound)) return DeleteOutcome::Gone;
        // The host will not let it go (a read-only directory or file system
        // inside a writable drive): it is kept as a read-only file is.
        if (e.Is(ErrorCode::PermissionDenied)) return DeleteOutcome::ReadOnly;
        throw;
    }
    return DeleteOutcome::Deleted;
}

void DeleteFile(GlobalState& g, const std::string& path) {
    DeleteMatchFile(g, path, nullptr);
}

}  // namespace kestrix

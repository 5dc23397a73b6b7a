#include "fileops/delete_file.h"

#include "fileops/drive_check.h"
#include "fileops/entry_text.h"
#include "platform/error_codes.h"
#include "ui/key_wait.h"
#include "ui/messages.h"

namespace kestrix {

namespace {

constexpr int kMessageWipe = 29;
constexpr int kMessageWriteProtected = 54;
constexpr int kMessageNotReady = 55;

// The write check of the path's drive, asked again until it passes or the
// user gives up with Escape. True when the drive can be written.
bool ConfirmWritable(GlobalState& g, const std::string& path) {
    for (;;) {
        const int code = DriveCheck(g, g.StartDirectory, path, 2);
        g.CurrentDrive = DriveNumberOf(path);
        if (code == kDriveOk) return true;
        if (code == kDriveNotReady) ShowMessage(g, kMessageNotReady);
        if (code == kDriveWriteProtected || code == kDriveAccessError) {
            ShowMessage(g, kMessageWriteProtected);
        }
        // The prompt waits with the clock, as every prompt but the list's and the
        // individual run's own.
        const std::string key = WaitKey(g, 1);
        if (key == "\x1b") return false;
        if (key == "\r") {
            g.BoxRowOffset = 5;
            ShowMessage(g, kMessageWipe);
        }
    }
}

bool IsReadOnly(const FileStatus& status) {
    return (status.attribute & 1) != 0;
}

}  // namespace

DeleteOutcome DeleteMatchFile(GlobalState& g, const std::string& path,
                              const MatchIdentity* expected) {
    g.CancelFlag = 0;
    const bool sameDrive =
        !path.empty() && !g.LastDeletePath.empty() && path[0] == g.LastDeletePath[0];
    if (!sameDrive && !ConfirmWritable(g, path)) {
        g.LastDeletePath.clear();
        g.CancelFlag = 1;
        return DeleteOutcome::Cancelled;
    }
    g.LastDeletePath = path;

    // The table may be stale: look at the file itself just before deleting.
    const std::optional<FileStatus> status = g.host.disk.Status(path);
    if (!status) return DeleteOutcome::Gone;
    if (status->isDirectory ||
        (expected && (status->device != expected->device || status->inode != expected->inode))) {
        return DeleteOutcome::Replaced;
    }
    if (IsReadOnly(*status)) return DeleteOutcome::ReadOnly;
    try {
        g.host.disk.Delete(path);
    } catch (const HostError& e) {
        // Removed meanwhile (or listed twice): what the user wanted is done.
        if (!e.Is(ErrorCode::FileNotFound)) throw;
        return DeleteOutcome::Gone;
    }
    return DeleteOutcome::Deleted;
}

void DeleteFile(GlobalState& g, const std::string& path) {
    DeleteMatchFile(g, path, nullptr);
}

}  // namespace kestrix

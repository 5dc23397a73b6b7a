#include "fileops/transfer.h"

#include <algorithm>
#include <optional>

#include "fileops/delete_file.h"
#include "fileops/drive_check.h"
#include "fileops/entry_text.h"
#include "platform/ascii.h"
#include "platform/dos_attributes.h"
#include "platform/drive_letters.h"
#include "platform/error_codes.h"
#include "platform/key_codes.h"
#include "platform/services.h"
#include "ui/key_wait.h"
#include "ui/messages.h"

namespace kestrix {

namespace {

constexpr int64_t kTransferCap = 32767;
constexpr int64_t kVerifyCap = 16382;

// The files one transfer opens, closed on every way out, and its temporary
// copy, removed unless it was put in place.
class TransferFiles {
  public:
    explicit TransferFiles(Disk& disk) : disk_(disk) {}
    TransferFiles(const TransferFiles&) = delete;
    TransferFiles& operator=(const TransferFiles&) = delete;
    ~TransferFiles() {
        try {
            CloseAll();
        } catch (...) {
        }
        DiscardTemporary();
    }

    int Open(const std::string& path, OpenMode mode = OpenMode::Binary) {
        const int number = disk_.FreeFileNumber();
        disk_.Open(path, mode, number);
        open_.push_back(number);
        return number;
    }
    void Close(int number) {
        open_.erase(std::remove(open_.begin(), open_.end(), number), open_.end());
        disk_.Close(number);
    }
    void CloseAll() {
        while (!open_.empty()) Close(open_.back());
    }
    const std::string& CreateTemporary(const std::string& directory) {
        temporary_ = disk_.CreateTemporary(directory);
        return temporary_;
    }
    void Kept() { temporary_.clear(); }
    void DiscardTemporary() {
        if (temporary_.empty()) return;
        try {
            disk_.SetAttributes(temporary_, 0);
        } catch (...) {
        }
        try {
            disk_.Delete(temporary_);
        } catch (...) {
        }
        temporary_.clear();
    }

  private:
    Disk& disk_;
    std::vector<int> open_;
    std::string temporary_;
};

// A directory path as Status takes it: no final backslash but on a root.
std::string DirectoryForStatus(const std::string& directory) {
    if (directory.size() > 3 && directory.back() == '\\')
        return directory.substr(0, directory.size() - 1);
    return directory;
}

bool SameDirectory(Disk& disk, const std::string& a, const std::string& b) {
    if (AsciiUpper(a) == AsciiUpper(b)) return true;
    const std::optional<FileStatus> sa = disk.Status(DirectoryForStatus(a));
    const std::optional<FileStatus> sb = disk.Status(DirectoryForStatus(b));
    return sa && sb && sa->SameFile(*sb);
}

bool Matches(const FileStatus& status, const MatchIdentity& id) {
    return IsSameFile(id, status);
}

// The space prompt: true when the user asks to try again, false on Escape.
bool AskForSpace(GlobalState& g) {
    ShowMessage(g, MessageId::NoSpacePrompt);
    for (;;) {
        const std::string key =
            WaitKey(g, KeyWait::WithClock);  // with the clock, as the prompts are
        if (key == kEscapeKey) return false;
        if (key != kEnterKey) continue;
        g.BoxRowOffset = 5;
        ShowMessage(g, MessageId::Wipe);
        const DriveCheckResult code =
            DriveCheck(g, g.StartDirectory, g.DestinationPath, DriveCheckMode::Writable);
        g.CurrentDrive = DriveNumberOfPath(g.DestinationPath).value_or(0);
        if (code == DriveCheckResult::Ok) return true;
        // A drive or directory that went away is reported as not ready.
        ShowMessage(g, DrivePrompt(code).value_or(MessageId::NotReadyPrompt));
    }
}

void CopyBytes(Disk& disk, int from, int to, int64_t length, int64_t bufferSize) {
    for (int64_t copied = 0; copied < length;) {
        const auto count = static_cast<size_t>(std::min(bufferSize, length - copied));
        const std::string bytes = disk.ReadBytes(from, count);
        if (bytes.empty()) return;  // the source shrank: the read-back will tell
        disk.WriteBytes(to, bytes);
        copied += static_cast<int64_t>(bytes.size());
    }
}

bool SameBytes(Disk& disk, int source, int copy, int64_t bufferSize) {
    const int64_t length = disk.Length(source);
    if (disk.Length(copy) != length) return false;
    for (int64_t done = 0; done < length;) {
        const auto count = static_cast<size_t>(std::min(bufferSize, length - done));
        const std::string a = disk.ReadBytes(source, count);
        const std::string b = disk.ReadBytes(copy, count);
        if (a.size() != count || a != b) return false;
        done += static_cast<int64_t>(count);
    }
    return true;
}

// A regular file, which a copy may replace; never a directory, a link or a device.
bool IsPlainFile(const FileStatus& status) {
    return !status.isDirectory && !IsSystem(status.attribute);
}

// A file an earlier move put here is the only copy of its source: never replace it.
bool WasMovedHere(const GlobalState& g, const FileStatus& status) {
    return std::any_of(g.MovedIntoPlace.begin(), g.MovedIntoPlace.end(),
                       [&](const MatchIdentity& id) { return Matches(status, id); });
}

// One of the matches itself (the destination lies in the searched tree): a
// move must not put another file of that name over it.
bool IsListedMatch(const GlobalState& g, const FileStatus& status) {
    const auto end = std::min(g.MatchIdentities.size(), static_cast<size_t>(g.MatchCount) + 1);
    return std::any_of(g.MatchIdentities.begin(), g.MatchIdentities.begin() + end,
                       [&](const MatchIdentity& id) { return Matches(status, id); });
}

TransferOutcome MoveOutcome(DeleteOutcome deleted) {
    switch (deleted) {
        case DeleteOutcome::Deleted:
        case DeleteOutcome::Gone:
            return TransferOutcome::Done;
        case DeleteOutcome::Cancelled:
            return TransferOutcome::Cancelled;
        case DeleteOutcome::ReadOnly:
            return TransferOutcome::ReadOnly;
        case DeleteOutcome::Replaced:
            return TransferOutcome::Replaced;
    }
    return TransferOutcome::Done;
}

}  // namespace

TransferOutcome TransferMatchFile(GlobalState& g, const std::string& sourcePath,
                                  const std::string& startDirectory, char attrChar,
                                  const MatchIdentity* expected) {
    Disk& disk = g.host.disk;
    g.host.console.PresentNow();  // the copy may take long: its message is seen first
    g.CancelFlag = Cancel::GoOn;
    const bool move = g.FileOperation == Operation::Move;
    const auto c = static_cast<unsigned char>(attrChar);
    // An entry marked "RO" is a read-only file too: its copy stays read-only.
    const bool readOnlySource =
        c == Bit(DosAttribute::ReadOnly) || c == kArchiveReadOnly || c == 'R';
    const int copyAttributes = !move && readOnlySource ? kArchiveReadOnly : kArchiveOnly;

    if (g.DestinationPath.empty()) {
        // Nowhere to put the file: never mark it moved.
        ShowMessage(g, MessageId::NoDestination);
        g.CancelFlag = Cancel::Abandon;
        return TransferOutcome::Cancelled;
    }
    const size_t slash = sourcePath.rfind('\\');
    const std::string sourceDirectory =
        sourcePath.substr(0, slash == std::string::npos ? 0 : slash + 1);

    for (;;) {
        if (SameDirectory(disk, sourceDirectory, g.DestinationPath))
            return TransferOutcome::SameFile;
        const MatchLookup found = LookUpMatch(disk, sourcePath, expected);
        if (found.state == MatchState::Gone) return TransferOutcome::Gone;
        if (found.state == MatchState::Replaced) return TransferOutcome::Replaced;
        const FileStatus* source = &found.status;
        const std::string destination = disk.JoinHostName(g.DestinationPath, sourcePath);
        // Another name of the source itself (a hard link): writing it would destroy the source.
        if (const auto existing = disk.Status(destination);
            existing && existing->SameFile(*source)) {
            return TransferOutcome::SameFile;
        } else if (existing && (!IsPlainFile(*existing) || WasMovedHere(g, *existing) ||
                                (move && IsListedMatch(g, *existing)))) {
            return TransferOutcome::Occupied;
        }
        if (move && IsReadOnly(source->attribute)) return TransferOutcome::ReadOnly;

        TransferFiles files(disk);
        const int from = files.Open(sourcePath, OpenMode::BinaryRead);
        const int64_t length = disk.Length(from);
        g.CurrentDrive = DriveNumberOfPath(g.DestinationPath).value_or(0);
        if (length > DiskSpace(g, g.CurrentDrive, SpaceFigure::Free)) {
            files.CloseAll();
            if (AskForSpace(g)) continue;  // the user may have changed the disk
            g.CancelFlag = Cancel::Abandon;
            ReturnToDrive(g, startDirectory);
            return TransferOutcome::Cancelled;
        }

        // The copy is made under a temporary name, so that an earlier file of
        // the destination's name stays as it was until the copy is proven good.
        const std::string temporary = files.CreateTemporary(g.DestinationPath);
        int to = files.Open(temporary);
        const int64_t freeText = FreeTextSpace(g.host);
        CopyBytes(disk, from, to, length, std::max<int64_t>(1, std::min(freeText, kTransferCap)));
        disk.Flush(to);  // the read-back must see the device, not the cache
        files.CloseAll();

        to = files.Open(temporary);
        const int reread = files.Open(sourcePath, OpenMode::BinaryRead);
        const int64_t verifySize =
            freeText > kVerifyCap ? kVerifyCap : std::max<int64_t>(1, freeText / 2);
        if (!SameBytes(disk, reread, to, verifySize)) {
            files.CloseAll();
            files.DiscardTemporary();
            ShowMessage(g, MessageId::VerificationError);
            g.CancelFlag = Cancel::Abandon;
            return TransferOutcome::VerifyFailed;
        }
        const PackedStamp stamp = disk.GetFileTime(disk.HostHandle(reread));
        files.Close(reread);
        disk.SetFileTime(disk.HostHandle(to), stamp);
        files.Close(to);
        disk.SetAttributes(temporary, copyAttributes);
        disk.Rename(temporary, destination);
        files.Kept();
        disk.FlushDirectory(g.DestinationPath);

        if (!move) return TransferOutcome::Done;
        const std::optional<FileStatus> placed = disk.Status(destination);
        const MatchIdentity copied = IdentityOf(*source);
        const DeleteOutcome deleted = DeleteMatchFile(g, sourcePath, &copied);
        // Unless its source is surely still there (kept at the prompt or as
        // read-only), the copy may be the only one left: no later transfer
        // may replace it.
        if (placed && deleted != DeleteOutcome::Cancelled && deleted != DeleteOutcome::ReadOnly)
            g.MovedIntoPlace.push_back(IdentityOf(*placed));
        return MoveOutcome(deleted);
    }
}

void TransferFile(GlobalState& g, const std::string& sourcePath, const std::string& startDirectory,
                  char attrChar) {
    TransferMatchFile(g, sourcePath, startDirectory, attrChar, nullptr);
}

}  // namespace kestrix

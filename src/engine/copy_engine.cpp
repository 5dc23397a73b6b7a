#include "engine/copy_engine.h"

#include <algorithm>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/seam/ascii.h"
#include "platform/seam/dos_attributes.h"
#include "platform/seam/drive_letters.h"
#include "platform/seam/error_codes.h"

namespace kestrix {

namespace {

constexpr int64_t kTransferCap = 32767;
constexpr int64_t kVerifyCap = 16382;
// Where the free space holds a MiB, the copy moves whole aligned MiBs and the
// read-back compares two halves of one: writes of 32,767 bytes cut every page
// of the cache at another place, which left the copy in small pages that took
// several times longer to write out, drop and read back from the device, and
// 16 KiB reads kept the device waiting. The progress figure follows the
// pieces; only speed changes. In less space the designed pieces stay.
constexpr int64_t kHostPiece = int64_t{1} << 20;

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
    // The new temporary file, open under the number given back.
    int CreateTemporary(const std::string& directory) {
        const int number = disk_.FreeFileNumber();
        temporary_ = disk_.CreateOpenTemporary(directory, number);
        open_.push_back(number);
        return number;
    }
    const std::string& Temporary() const { return temporary_; }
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

std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('\\');
    return path.substr(0, slash == std::string::npos ? 0 : slash + 1);
}

bool SameDirectory(SafeTransfer& disk, const std::string& a, const std::string& b) {
    if (AsciiUpper(a) == AsciiUpper(b)) return true;
    const std::optional<FileStatus> sa = disk.DirectoryStatus(a);
    const std::optional<FileStatus> sb = disk.DirectoryStatus(b);
    return sa && sb && sa->SameFile(*sb);
}

// Reads of a file longer than a window ask for one to two windows ahead of
// them: the device then serves many requests at once rather than the few
// that the cache's own read-ahead keeps in flight, which left a loaded disk
// idle between them. Shorter files are read as they come.
class ReadAheadWindows {
  public:
    static constexpr int64_t kWindow = int64_t{128} << 20;

    ReadAheadWindows(NumberedFiles& disk, int file, int64_t length)
        : disk_(disk), file_(file), next_(length > kWindow ? kWindow : length + 1) {
        if (length > kWindow) disk_.WillRead(file_, 0, 2 * kWindow);
    }
    // The reading has come to `done`.
    void At(int64_t done) {
        if (done < next_) return;
        disk_.WillRead(file_, next_ + kWindow, kWindow);
        next_ += kWindow;
    }

  private:
    NumberedFiles& disk_;
    int file_;
    int64_t next_;
};

// Room for pieces: every byte used is read into it first, so it is not
// cleared (which cost as much as a small copy's own reading).
std::unique_ptr<char[]> PieceRoom(int64_t bytes) {
    return std::make_unique_for_overwrite<char[]>(static_cast<size_t>(bytes));
}

void CopyBytes(NumberedFiles& disk, int from, int to, int64_t length, int64_t bufferSize,
               const CopyProgress& progress) {
    const std::unique_ptr<char[]> buffer = PieceRoom(std::min(bufferSize, length));
    ReadAheadWindows ahead(disk, from, length);
    for (int64_t copied = 0; copied < length;) {
        ahead.At(copied);
        const auto count = static_cast<size_t>(std::min(bufferSize, length - copied));
        const size_t read = disk.ReadInto(from, std::span(buffer.get(), count));
        if (read == 0) return;  // the source shrank: the read-back will tell
        disk.WriteBytes(to, std::string_view(buffer.get(), read));
        copied += static_cast<int64_t>(read);
        if (progress) progress(copied, length);
    }
}

bool SameBytes(NumberedFiles& disk, int source, int copy, int64_t bufferSize) {
    const int64_t length = disk.Length(source);
    if (disk.Length(copy) != length) return false;
    const int64_t size = std::min(bufferSize, length);
    const std::unique_ptr<char[]> a = PieceRoom(size);
    const std::unique_ptr<char[]> b = PieceRoom(size);
    ReadAheadWindows sourceAhead(disk, source, length);
    ReadAheadWindows copyAhead(disk, copy, length);
    for (int64_t done = 0; done < length;) {
        sourceAhead.At(done);
        copyAhead.At(done);
        const auto count = static_cast<size_t>(std::min(bufferSize, length - done));
        if (disk.ReadInto(source, std::span(a.get(), count)) != count ||
            disk.ReadInto(copy, std::span(b.get(), count)) != count ||
            !std::equal(a.get(), a.get() + count, b.get()))
            return false;
        done += static_cast<int64_t>(count);
    }
    return true;
}

// A regular file, which a copy may replace; never a directory, a link or a device.
bool IsPlainFile(const FileStatus& status) {
    return !status.isDirectory && !IsSystem(status.attribute);
}

// What stands at the destination name: nothing in the way, the source itself
// under another name (a hard link: writing it would destroy the source), or
// something that must not be replaced.
CopyResult CheckDestination(SafeTransfer& disk, const CopyRequest& request,
                            const FileStatus& source, const std::string& destination,
                            std::optional<FileStatus>& existing) {
    existing = disk.Status(destination);
    if (!existing) return CopyResult::Ready;
    if (existing->SameFile(source)) return CopyResult::SameFile;
    if (!IsPlainFile(*existing) || (request.keep && request.keep(*existing)))
        return CopyResult::Occupied;
    return CopyResult::Ready;
}

struct Buffers {
    int64_t copy;
    int64_t verify;
};
Buffers BuffersFor(int64_t freeMemory) {
    if (freeMemory >= kHostPiece) return {kHostPiece, kHostPiece / 2};
    return {std::max<int64_t>(1, std::min(freeMemory, kTransferCap)),
            freeMemory > kVerifyCap ? kVerifyCap : std::max<int64_t>(1, freeMemory / 2)};
}

// Renames the verified copy to the destination name, replacing only the file
// that stood there when the transfer was planned: a file put there since (by
// another program, say) may be the only copy of something, and is kept.
bool PutInPlace(SafeTransfer& disk, const std::string& temporary, const CopyPlan& plan) {
    if (!plan.existing) return disk.RenameIfFree(temporary, plan.destination);
    // The file to be replaced is looked at in the directory the path names
    // now, as the rename will be.
    disk.RecheckDirectories();
    const std::optional<FileStatus> now = disk.Status(plan.destination);
    if (!now) return disk.RenameIfFree(temporary, plan.destination);
    const MatchIdentity seen = IdentityOf(*plan.existing);
    if (!IsSameFile(seen, *now) || !IsUnchanged(seen, *now)) return false;
    disk.Rename(temporary, plan.destination);
    return true;
}

// A read-back that differs may be the source's doing: a file written to
// while it was copied is no fault of the destination's.
CopyResult ReadBackFailure(Disk& disk, const std::string& source, const FileStatus& planned) {
    const MatchIdentity copied = ExactIdentityOf(planned);
    const bool same = LookUpMatch(disk, source, &copied).state == MatchState::Present;
    return same ? CopyResult::VerifyFailed : CopyResult::SourceChanged;
}

CopyPlan Stopped(CopyResult result) {
    CopyPlan plan;
    plan.result = result;
    return plan;
}

CopyOutcome Ended(CopyResult result) {
    CopyOutcome outcome;
    outcome.result = result;
    return outcome;
}

// What a status seen at a match's path says of the file `expected` was taken from.
MatchState StateOf(const FileStatus& status, const MatchIdentity* expected) {
    const bool other = status.isDirectory || IsSystem(status.attribute) ||
                       (expected && !IsSameFile(*expected, status));
    if (other) return MatchState::Replaced;
    if (expected && !IsUnchanged(*expected, status)) return MatchState::Changed;
    return MatchState::Present;
}

}  // namespace

MatchLookup LookUpMatch(SafeTransfer& disk, const std::string& path,
                        const MatchIdentity* expected) {
    std::optional<FileStatus> status;
    try {
        status = disk.Status(path);
    } catch (const HostError& e) {
        // Its directory is gone, or is no directory now: the path names nothing found.
        if (!e.Is(ErrorCode::PathNotFound)) throw;
        return {MatchState::Replaced, {}};
    }
    if (!status) return {MatchState::Gone, {}};
    return {StateOf(*status, expected), *status};
}

bool DeletableAsSeen(const FileStatus& status, const MatchIdentity* expected) {
    return StateOf(status, expected) == MatchState::Present && !IsReadOnly(status.attribute);
}

DeleteOutcome OutcomeOfAttempt(const DeleteAttempt& attempt, const MatchIdentity* expected) {
    if (attempt.error) {
        const HostError& e = *attempt.error;
        // Before the look: its directory is gone, or is no directory now, so
        // the path names nothing found.
        if (!attempt.seen) {
            if (e.Is(ErrorCode::PathNotFound)) return DeleteOutcome::Replaced;
            throw e;
        }
        // Removed meanwhile (or listed twice): what the user wanted is done.
        if (e.Is(ErrorCode::FileNotFound)) return DeleteOutcome::Gone;
        // The host will not let it go (a read-only directory or file system
        // inside a writable drive): it is kept as a read-only file is.
        if (e.Is(ErrorCode::PermissionDenied)) return DeleteOutcome::ReadOnly;
        throw e;
    }
    if (!attempt.seen) return DeleteOutcome::Gone;
    // A file written to since it was seen is not the file the user chose.
    if (StateOf(*attempt.seen, expected) != MatchState::Present) return DeleteOutcome::Replaced;
    return IsReadOnly(attempt.seen->attribute) ? DeleteOutcome::ReadOnly : DeleteOutcome::Deleted;
}

DeleteOutcome DeleteIfUnchanged(SafeTransfer& disk, const std::string& path,
                                const MatchIdentity* expected, FileStatus* removed) {
    // The table may be stale: the file itself is looked at just before it is deleted.
    DeleteAttempt attempt;
    try {
        disk.DeleteIf(path, [&](const FileStatus& status) {
            attempt.seen = status;
            attempt.deleted = DeletableAsSeen(status, expected);
            return attempt.deleted;
        });
    } catch (const HostError& e) {
        attempt.deleted = false;
        attempt.error = e;
    }
    if (removed && attempt.seen) *removed = *attempt.seen;
    return OutcomeOfAttempt(attempt, expected);
}

CopyPlan CopyEngine::Plan(const CopyRequest& request) {
    const FileStep step(disk_);
    if (SameDirectory(disk_, DirectoryOf(request.source), request.destination))
        return Stopped(CopyResult::SameFile);
    const MatchLookup found = LookUpMatch(disk_, request.source, request.expected);
    if (found.state == MatchState::Gone) return Stopped(CopyResult::Gone);
    // A copy may take a file written to since the search; a move would
    // remove what the user never saw.
    if (found.state == MatchState::Replaced ||
        (found.state == MatchState::Changed && request.kind == CopyKind::Move))
        return Stopped(CopyResult::Replaced);
    CopyPlan plan;
    plan.source = found.status;
    plan.destination = disk_.JoinHostName(request.destination, request.source);
    plan.result = CheckDestination(disk_, request, plan.source, plan.destination, plan.existing);
    if (plan.result != CopyResult::Ready) return plan;
    // A move whose source could not be removed afterwards would leave a
    // duplicate: it is read-only before anything is copied.
    if (request.kind == CopyKind::Move &&
        (IsReadOnly(plan.source.attribute) || !disk_.MayRemove(request.source)))
        return Stopped(CopyResult::ReadOnly);
    plan.length = static_cast<int64_t>(plan.source.size);
    return plan;
}

CopyOutcome CopyEngine::Carry(const CopyRequest& request, const CopyPlan& plan,
                              const CopyProgress& progress) {
    const Buffers buffers = BuffersFor(request.freeMemory);
    const FileStep step(disk_);
    TransferFiles files(disk_);
    const int from = files.Open(request.source, OpenMode::BinaryRead);
    // The copy is made under a temporary name, so that an earlier file of
    // the destination's name stays as it was until the copy is proven good.
    const int to = files.CreateTemporary(request.destination);
    const std::string& temporary = files.Temporary();
    CopyBytes(disk_, from, to, disk_.Length(from), buffers.copy, progress);
    disk_.Flush(to);  // the read-back must see the device, not the cache

    // Read back through the same handles: the copy from the device, compared
    // with the very file it was made from.
    disk_.Rewind(from);
    disk_.Rewind(to);
    if (!SameBytes(disk_, from, to, buffers.verify))
        return Ended(ReadBackFailure(disk_, request.source, plan.source));
    // The exact time, owner and permission bits; the DOS read-only attribute
    // then sets the owner's write bit on top.
    disk_.KeepSourceMetadata(from, to, request.attributes);
    files.CloseAll();
    if (!PutInPlace(disk_, temporary, plan)) return Ended(CopyResult::Occupied);
    files.Kept();
    // A move's source is removed next, so its copy's name must be on the
    // device first; a copy's directory is flushed once for all the copies
    // put there (FlushNewNames), as nothing depends on the name till then.
    if (request.kind == CopyKind::Move) disk_.FlushDirectory(request.destination);
    CopyOutcome outcome;
    outcome.placed = disk_.Status(plan.destination);
    return outcome;
}

CopyOutcome CopyEngine::Transfer(const CopyRequest& request, const CopyProgress& progress) {
    CopyPlan plan;
    CopyOutcome outcome;
    {
        const FileStep step(disk_);
        plan = Plan(request);
        if (plan.result != CopyResult::Ready) return Ended(plan.result);
        const std::optional<int> drive = DriveNumberOfPath(request.destination);
        const uint64_t free = drive ? disk_.DriveSpace(*drive).free : 0;
        if (static_cast<uint64_t>(plan.length) > free) return Ended(CopyResult::NoSpace);
        outcome = Carry(request, plan, progress);
        if (outcome.result == CopyResult::Copied && request.kind == CopyKind::Copy)
            disk_.FlushDirectory(request.destination);
    }
    // The removal checks the source's directories afresh.
    if (outcome.result != CopyResult::Copied || request.kind != CopyKind::Move) return outcome;
    // The source must still be as it was when the copy began.
    const MatchIdentity copied = ExactIdentityOf(plan.source);
    outcome.removal = DeleteIfUnchanged(disk_, request.source, &copied);
    return outcome;
}

}  // namespace kestrix

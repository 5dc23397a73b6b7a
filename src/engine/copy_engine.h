#pragma once
// The data path of a copy or a move, without screens, keys or clock: it looks
// at the source and the destination, writes the copy under a temporary name,
// flushes and reads it back, gives it the source's time stamp and the chosen
// attributes, renames it into place, and for a move removes the source. Every
// outcome is returned; the runs turn it into messages and markers.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/seam/disk.h"
#include "state/global_state.h"

namespace kestrix {

// What a match's path names just before a run acts on it: the file found
// (Present, with its status), nothing (Gone), something else: another
// file than `expected`, a directory, a link or a device, or a path whose
// directories no longer lead there (Replaced), or the file found but no
// longer as `expected` saw it: written to since (Changed, with its status).
enum class MatchState { Present, Gone, Replaced, Changed };
struct MatchLookup {
    MatchState state;
    FileStatus status;
};
MatchLookup LookUpMatch(SafeTransfer& disk, const std::string& path, const MatchIdentity* expected);

// What became of a file a run asked to delete.
enum class DeleteOutcome {
    Deleted,
    Cancelled,  // Escape at the drive prompt: nothing deleted (never from the engine)
    Gone,       // no file of that name any more: nothing left to delete
    ReadOnly,   // the file itself is read-only now, or the host would not delete it: kept
    Replaced,   // another file stands at the path: kept
};

// Whether a run may delete the file it sees at a match's path: the file
// `expected` (when given) was taken from, as it saw it, and not read-only.
bool DeletableAsSeen(const FileStatus& status, const MatchIdentity* expected);
// What became of a file a run tried to delete when DeletableAsSeen decided;
// raises the attempt's error where it says nothing of the file.
DeleteOutcome OutcomeOfAttempt(const DeleteAttempt& attempt, const MatchIdentity* expected);

// Deletes the file at `path` once it has been looked at: a read-only file, or
// one that is not `expected` (when given) or no longer as it saw it, is kept.
// `removed`, when given, receives the status of the file as it was deleted.
DeleteOutcome DeleteIfUnchanged(SafeTransfer& disk, const std::string& path,
                                const MatchIdentity* expected, FileStatus* removed = nullptr);

enum class CopyKind { Copy, Move };

struct CopyRequest {
    std::string source;       // DOS path of the file
    std::string destination;  // DOS directory, ending with a backslash
    CopyKind kind = CopyKind::Copy;
    int attributes = 0;                       // what the copy is given
    const MatchIdentity* expected = nullptr;  // the file the source must still be
    // A file at the destination name that must not be replaced (one moved
    // there earlier, or a match itself); none when empty.
    std::function<bool(const FileStatus&)> keep;
    int64_t freeMemory = 1 << 20;  // the buffers are sized from it
};

enum class CopyResult {
    Ready,          // Plan only: the checks passed, Carry may go on
    Copied,         // the copy is in place
    SameFile,       // the destination is the source itself: nothing done
    Gone,           // the source no longer exists
    Replaced,       // another file stands at the source path: nothing done
    Occupied,       // the destination name holds what must not be replaced (or, after
                    // the copy, what was not there when it began): nothing done
    ReadOnly,       // a move met a read-only source: nothing done
    NoSpace,        // Transfer only: longer than the destination's free space
    VerifyFailed,   // the copy read back differently: removed, nothing else changed
    SourceChanged,  // the source was written to while it was copied: the copy
                    // removed, the source as the writer left it
};

// The checks of a transfer, before anything is written.
struct CopyPlan {
    CopyResult result = CopyResult::Ready;
    FileStatus source;        // when Ready
    std::string destination;  // the path the copy is renamed to, when Ready
    // What stood at that path then (the only file the copy may replace).
    std::optional<FileStatus> existing;
    int64_t length = 0;  // the source's length, when Ready
};

// Called after each piece written with the bytes done and the bytes in all.
using CopyProgress = std::function<void(int64_t done, int64_t total)>;

struct CopyOutcome {
    CopyResult result = CopyResult::Copied;
    std::optional<FileStatus> placed;  // the copy in place, when Copied
    // For a move, what became of its source (Deleted when nothing was asked).
    DeleteOutcome removal = DeleteOutcome::Deleted;
};

class CopyEngine {
  public:
    explicit CopyEngine(Disk& disk) : disk_(disk) {}

    // The checks, in order: same directory, the source as expected, the
    // destination name, a move's read-only source.
    CopyPlan Plan(const CopyRequest& request);
    // Writes, verifies and places the copy of a Ready plan: Copied,
    // VerifyFailed, SourceChanged or Occupied. The copy's bytes are on the
    // device when it is Copied; so is its name for a move, while a copy's
    // directory is left for the caller to flush.
    CopyOutcome Carry(const CopyRequest& request, const CopyPlan& plan,
                      const CopyProgress& progress = {});
    // The whole transfer with no one to ask: Plan, the free space of the
    // destination drive, Carry, the copy's directory flushed, and for a move
    // the source's removal.
    CopyOutcome Transfer(const CopyRequest& request, const CopyProgress& progress = {});

  private:
    Disk& disk_;
};

}  // namespace kestrix

#include "engine/transfer.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "engine/copy_engine.h"
#include "engine/delete_file.h"
#include "engine/drive_check.h"
#include "engine/drive_retry.h"
#include "engine/match_table.h"
#include "engine/new_names.h"
#include "platform/seam/dos_attributes.h"
#include "platform/seam/drive_letters.h"
#include "platform/seam/error_codes.h"
#include "platform/seam/services.h"

namespace kestrix {

namespace {

bool Matches(const FileStatus& status, const MatchIdentity& id) {
    return IsSameFile(id, status);
}

// The space prompt waits first and re-checks only after Enter; a drive or
// directory that went away is reported as not ready.
constexpr RetryRule kSpaceRetry{false, false, true};

// True when the user asks to try again (the disk may have been changed),
// false on Escape.
bool AskForSpace(GlobalState& g, RunPrompts& prompts) {
    prompts.Show(RunPrompt::NoSpace);
    return RetryUntilWritable(g, g.DestinationPath, prompts, kSpaceRetry);
}

// A destination directory that went away while a copy was written (renamed,
// removed, a link or another file in its place) is a drive that is not
// ready: its prompt until it is back, with Enter, or Escape.
constexpr RetryRule kDestinationRetry{false, false, true, true};

bool AskForDestination(GlobalState& g, RunPrompts& prompts) {
    g.CurrentDrive = DriveNumberOfPath(g.DestinationPath).value_or(0);
    prompts.Show(RunPrompt::NotReady);
    return RetryUntilWritable(g, g.DestinationPath, prompts, kDestinationRetry);
}

// Ends the sink's report on every way out of the copy.
class ProgressReport {
  public:
    ProgressReport(TransferSink& sink, int64_t length) : sink_(sink) { sink_.CopyStarted(length); }
    ~ProgressReport() { sink_.CopyEnded(); }
    ProgressReport(const ProgressReport&) = delete;
    ProgressReport& operator=(const ProgressReport&) = delete;

  private:
    TransferSink& sink_;
};

// A file an earlier move put here is the only copy of its source: never replace it.
bool WasMovedHere(const GlobalState& g, const FileStatus& status) {
    return std::any_of(g.MovedIntoPlace.begin(), g.MovedIntoPlace.end(),
                       [&](const MatchIdentity& id) { return Matches(status, id); });
}

// A file this run copied or moved here for another match of the same name.
bool WrittenByThisRun(const GlobalState& g, const FileStatus& status) {
    return std::any_of(g.WrittenThisRun.begin(), g.WrittenThisRun.end(),
                       [&](const MatchIdentity& id) { return Matches(status, id); });
}

// One of the matches itself (the destination lies in the searched tree): a
// move must not put another file of that name over it.
bool IsListedMatch(const GlobalState& g, const FileStatus& status) {
    const auto end = std::min(g.MatchIdentities.size(), static_cast<size_t>(g.MatchCount) + 1);
    return std::any_of(g.MatchIdentities.begin(),
                       g.MatchIdentities.begin() + static_cast<std::ptrdiff_t>(end),
                       [&](const MatchIdentity& id) { return Matches(status, id); });
}

CopyRequest RequestFor(const GlobalState& g, const std::string& sourcePath, bool readOnlySource,
                       const MatchIdentity* expected) {
    const bool move = g.FileOperation == Operation::Move;
    CopyRequest request;
    request.source = sourcePath;
    request.destination = g.DestinationPath;
    request.kind = move ? CopyKind::Move : CopyKind::Copy;
    request.attributes = !move && readOnlySource ? kArchiveReadOnly : kArchiveOnly;
    request.expected = expected;
    request.keep = [&g, move](const FileStatus& existing) {
        return WasMovedHere(g, existing) || WrittenByThisRun(g, existing) ||
               (move && IsListedMatch(g, existing));
    };
    request.freeMemory = FreeTextSpace(g.host);
    return request;
}

TransferOutcome OutcomeOf(CopyResult result) {
    switch (result) {
        case CopyResult::SameFile:
            return TransferOutcome::SameFile;
        case CopyResult::Gone:
            return TransferOutcome::Gone;
        case CopyResult::Replaced:
            return TransferOutcome::Replaced;
        case CopyResult::Occupied:
            return TransferOutcome::Occupied;
        case CopyResult::ReadOnly:
            return TransferOutcome::ReadOnly;
        case CopyResult::VerifyFailed:
            return TransferOutcome::VerifyFailed;
        case CopyResult::SourceChanged:
            return TransferOutcome::SourceChanged;
        case CopyResult::NoSpace:
            return TransferOutcome::Cancelled;
        default:
            return TransferOutcome::Done;
    }
}

}  // namespace

TransferOutcome OutcomeOfDelete(DeleteOutcome deleted) {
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

namespace {

// The second half of a move, once its copy is in place: the source deleted
// after the write check of its drive.
TransferOutcome FinishMove(GlobalState& g, const std::string& sourcePath, const CopyPlan& plan,
                           const std::optional<FileStatus>& placed, RunPrompts& prompts) {
    // The source must still be as it was when the copy began: a write since
    // would be lost with it.
    const MatchIdentity copied = ExactIdentityOf(plan.source);
    const DeleteOutcome deleted = DeleteFile(g, sourcePath, &copied, prompts);
    // Unless its source is surely still there (kept at the prompt or as
    // read-only), the copy may be the only one left: no later transfer
    // may replace it.
    if (placed && deleted != DeleteOutcome::Cancelled && deleted != DeleteOutcome::ReadOnly)
        g.MovedIntoPlace.push_back(IdentityOf(*placed));
    return OutcomeOfDelete(deleted);
}

// What a copy put in place took on its drive, less the file it replaced.
void CountCopy(GlobalState& g, const CopyPlan& plan, const CopyOutcome& copied) {
    int64_t bytes = copied.placed ? static_cast<int64_t>(copied.placed->allocated) : 0;
    if (plan.existing) bytes -= FreedByRemoval(*plan.existing);
    CountOwnChange(g, g.DestinationPath, bytes);
}

// The copy itself, reported to `sink` as it goes; none when the destination
// directory went away meanwhile (the copy's temporary file is gone with it).
std::optional<CopyOutcome> Carry(Disk& disk, CopyEngine& engine, const CopyRequest& request,
                                 const CopyPlan& plan, TransferSink& sink) {
    try {
        const ProgressReport report(sink, plan.length);
        return engine.Carry(request, plan, [&sink](int64_t done, int64_t total) {
            sink.CopyAdvanced(done, total);
        });
    } catch (const HostError&) {
        if (disk.DirectoryStatus(request.destination)) throw;
        return std::nullopt;
    }
}

}  // namespace

TransferOutcome TransferMatchFile(GlobalState& g, const std::string& sourcePath,
                                  const std::string& startDirectory, bool readOnlySource,
                                  const MatchIdentity* expected, RunPrompts& prompts,
                                  TransferSink& progress) {
    g.host.console.PresentNow();  // the copy may take long: its message is seen first
    g.CancelFlag = Cancel::GoOn;
    if (g.DestinationPath.empty()) {
        // Nowhere to put the file: never mark it moved.
        prompts.Tell(RunNotice::NoDestination);
        g.CancelFlag = Cancel::Abandon;
        return TransferOutcome::Cancelled;
    }
    CopyEngine engine(g.host.disk);
    const CopyRequest request = RequestFor(g, sourcePath, readOnlySource, expected);
    for (;;) {
        // The directories are checked once for the file, not at every call;
        // never across a prompt, nor for the removal of a move's source.
        std::optional<FileStep> step(std::in_place, g.host.disk);
        const CopyPlan plan = engine.Plan(request);
        if (plan.result != CopyResult::Ready) return OutcomeOf(plan.result);
        g.CurrentDrive = DriveNumberOfPath(g.DestinationPath).value_or(0);
        if (plan.length > DiskSpace(g, g.CurrentDrive, SpaceFigure::Free, prompts)) {
            step.reset();
            if (AskForSpace(g, prompts)) continue;  // the user may have changed the disk
            g.CancelFlag = Cancel::Abandon;
            ReturnToDrive(g, startDirectory);
            return TransferOutcome::Cancelled;
        }
        const std::optional<CopyOutcome> copied =
            Carry(g.host.disk, engine, request, plan, progress);
        step.reset();
        if (!copied) {
            if (AskForDestination(g, prompts)) continue;
            g.CancelFlag = Cancel::Abandon;
            ReturnToDrive(g, startDirectory);
            return TransferOutcome::Cancelled;
        }
        if (copied->result == CopyResult::VerifyFailed) {
            prompts.Tell(RunNotice::VerificationError);
            g.CancelFlag = Cancel::Abandon;
            return TransferOutcome::VerifyFailed;
        }
        if (copied->result == CopyResult::SourceChanged) {
            prompts.Tell(RunNotice::SourceChanged);
            return TransferOutcome::SourceChanged;
        }
        // A file that took the destination name meanwhile: nothing placed.
        if (copied->result != CopyResult::Copied) return OutcomeOf(copied->result);
        CountCopy(g, plan, *copied);
        if (copied->placed) g.WrittenThisRun.push_back(IdentityOf(*copied->placed));
        if (request.kind == CopyKind::Copy) {
            NoteNewName(g, request.destination);
            return TransferOutcome::Done;
        }
        return FinishMove(g, sourcePath, plan, copied->placed, prompts);
    }
}

void TransferFile(GlobalState& g, const std::string& sourcePath, const std::string& startDirectory,
                  bool readOnlySource, RunPrompts& prompts, TransferSink& progress) {
    TransferMatchFile(g, sourcePath, startDirectory, readOnlySource, nullptr, prompts, progress);
}

}  // namespace kestrix

#pragma once
#include <string>

#include "app/global_state.h"

namespace kestrix {

// What became of a file a run asked to delete.
enum class DeleteOutcome {
    Deleted,
    Cancelled,  // Escape at the drive prompt: CancelFlag 1, nothing deleted
    Gone,       // no file of that name any more: nothing left to delete
    ReadOnly,   // the file itself is read-only now: kept
    Replaced,   // another file stands at the path: kept
};

// Deletes one file after the write check of its drive (skipped when the
// drive letter is that of LastDeletePath). Escape at the prompt: CancelFlag 1.
void DeleteFile(GlobalState& g, const std::string& path);

// What a match's path names just before a run acts on it: the file found
// (Present, with its status), nothing (Gone), or something else: another
// file than `expected`, a directory, a link or a device, or a path whose
// directories no longer lead there (Replaced).
enum class MatchState { Present, Gone, Replaced };
struct MatchLookup {
    MatchState state;
    FileStatus status;
};
MatchLookup LookUpMatch(Disk& disk, const std::string& path, const MatchIdentity* expected);

// DeleteFile for a run: just before the delete the file itself is looked at,
// and a read-only file, or one that is not `expected` (when given), is kept.
// A file the host refuses to delete for want of permission counts as read-only.
DeleteOutcome DeleteMatchFile(GlobalState& g, const std::string& path,
                              const MatchIdentity* expected);

}  // namespace kestrix

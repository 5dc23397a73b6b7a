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

// DeleteFile for a run: just before the delete the file itself is looked at,
// and a read-only file, or one that is not `expected` (when given), is kept.
DeleteOutcome DeleteMatchFile(GlobalState& g, const std::string& path,
                              const MatchIdentity* expected);

}  // namespace kestrix

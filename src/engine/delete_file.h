#pragma once
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/copy_engine.h"
#include "engine/run_prompts.h"
#include "state/global_state.h"

namespace kestrix {

// Deletes one file after the write check of its drive (skipped when the
// drive letter is that of LastDeletePath), asking through `prompts` while the
// check fails; Escape at the prompt: CancelFlag Abandon. Just before the
// delete the file itself is looked at, and a read-only file, or one that is
// not `expected` (when given), is kept. A file the host refuses to delete for
// want of permission counts as read-only.
DeleteOutcome DeleteFile(GlobalState& g, const std::string& path, const MatchIdentity* expected,
                         RunPrompts& prompts);

// One file of a group delete: its DOS path and the file found there (both
// held by the caller).
struct DeleteJob {
    std::string_view path;
    const MatchIdentity* expected = nullptr;
};

// DeleteFile for each of `jobs`, which lie on one drive: the write check
// where DeleteFile would make it for the first, then the files looked at and
// deleted in one batch of the disk's, several at once where it can.
// `done(i, outcome)` hears of each job in order; Cancelled for the first,
// and nothing else, when the user gave up at the check. An error that would
// have ended the run at one file is raised once every other has been heard of:
// files after it may have gone too.
void DeleteFiles(GlobalState& g, std::span<const DeleteJob> jobs, RunPrompts& prompts,
                 const std::function<void(size_t, DeleteOutcome)>& done);

}  // namespace kestrix

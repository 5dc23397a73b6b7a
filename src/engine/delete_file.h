#pragma once
#include <string>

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

}  // namespace kestrix

#pragma once
// The loop behind a write-check prompt: the check, the prompt, the answer,
// again until the drive can be written or the user gives up.

#include <string>

#include "engine/run_prompts.h"
#include "state/global_state.h"

namespace kestrix {

// Where the delete's loop and the space prompt's loop differ.
struct RetryRule {
    bool checkFirst;            // the check runs before the first answer is awaited
    bool otherKeyChecks;        // a key but Enter or Escape runs the check again
    bool unexplainedNotReady;   // a failure with no prompt of its own shows "not ready"
    bool directoryToo = false;  // the path's directory must be there as well
};

// The write check of the drive of `path` (which CurrentDrive then names),
// asked again after each Enter. True once it passes, false on Escape. A
// directory that must be there and is not counts as a drive not ready.
bool RetryUntilWritable(GlobalState& g, const std::string& path, RunPrompts& prompts,
                        const RetryRule& rule);

}  // namespace kestrix

#include "engine/delete_file.h"

#include "engine/drive_retry.h"
#include "engine/match_table.h"
#include "engine/new_names.h"

namespace kestrix {

namespace {

// The check runs first, and any key but Escape runs it again; a failure with
// no prompt of its own waits for the key all the same.
constexpr RetryRule kDeleteRetry{true, true, false};

}  // namespace

DeleteOutcome DeleteFile(GlobalState& g, const std::string& path, const MatchIdentity* expected,
                         RunPrompts& prompts) {
    g.host.console.PresentNow();  // a delete may block: what it says is seen first
    g.CancelFlag = Cancel::GoOn;
    const bool sameDrive =
        !path.empty() && !g.LastDeletePath.empty() && path[0] == g.LastDeletePath[0];
    if (!sameDrive && !RetryUntilWritable(g, path, prompts, kDeleteRetry)) {
        g.LastDeletePath.clear();
        g.CancelFlag = Cancel::Abandon;
        return DeleteOutcome::Cancelled;
    }
    g.LastDeletePath = path;

    // The file may be the source of a copy this run made.
    FlushNewNames(g);
    FileStatus removed;
    const DeleteOutcome outcome = DeleteIfUnchanged(g.host.disk, path, expected, &removed);
    if (outcome == DeleteOutcome::Deleted) CountOwnChange(g, path, -FreedByRemoval(removed));
    return outcome;
}

}  // namespace kestrix

#include "engine/delete_file.h"

#include <optional>
#include <vector>

#include "engine/drive_retry.h"
#include "engine/match_table.h"
#include "engine/new_names.h"

namespace kestrix {

namespace {

// The check runs first, and any key but Escape runs it again; a failure with
// no prompt of its own waits for the key all the same.
constexpr RetryRule kDeleteRetry{true, true, false};

// What comes before a delete of `path`: false when the user gave up.
bool ReadyToDelete(GlobalState& g, std::string_view path, RunPrompts& prompts) {
    g.host.console.PresentNow();  // a delete may block: what it says is seen first
    g.CancelFlag = Cancel::GoOn;
    const bool sameDrive =
        !path.empty() && !g.LastDeletePath.empty() && path[0] == g.LastDeletePath[0];
    if (!sameDrive && !RetryUntilWritable(g, std::string(path), prompts, kDeleteRetry)) {
        g.LastDeletePath.clear();
        g.CancelFlag = Cancel::Abandon;
        return false;
    }
    g.LastDeletePath = path;
    // The file may be the source of a copy this run made.
    FlushNewNames(g);
    return true;
}

}  // namespace

DeleteOutcome DeleteFile(GlobalState& g, const std::string& path, const MatchIdentity* expected,
                         RunPrompts& prompts) {
    if (!ReadyToDelete(g, path, prompts)) return DeleteOutcome::Cancelled;
    FileStatus removed;
    const DeleteOutcome outcome = DeleteIfUnchanged(g.host.disk, path, expected, &removed);
    if (outcome == DeleteOutcome::Deleted) CountOwnChange(g, path, -FreedByRemoval(removed));
    return outcome;
}

void DeleteFiles(GlobalState& g, std::span<const DeleteJob> jobs, RunPrompts& prompts,
                 const std::function<void(size_t, DeleteOutcome)>& done) {
    if (jobs.empty()) return;
    if (!ReadyToDelete(g, jobs.front().path, prompts)) {
        done(0, DeleteOutcome::Cancelled);
        return;
    }
    std::vector<std::string_view> paths;
    paths.reserve(jobs.size());
    for (const DeleteJob& job : jobs) paths.push_back(job.path);
    // The table may be stale: each file is looked at just before it is deleted.
    const std::vector<DeleteAttempt> attempts =
        g.host.disk.DeleteEachIf(paths, [jobs](size_t i, const FileStatus& status) {
            return DeletableAsSeen(status, jobs[i].expected);
        });
    std::optional<HostError> failure;
    for (size_t i = 0; i < jobs.size(); ++i) {
        DeleteOutcome outcome{};
        try {
            outcome = OutcomeOfAttempt(attempts[i], jobs[i].expected);
        } catch (const HostError& e) {
            if (!failure) failure = e;
            continue;
        }
        if (outcome == DeleteOutcome::Deleted)
            CountOwnChange(g, jobs[i].path, -FreedByRemoval(*attempts[i].seen));
        done(i, outcome);
    }
    if (failure) throw *failure;
}

}  // namespace kestrix

/*
 * Deletes a list of files with one DeleteIf after another, keeping each path's outcome in its own
 * slot so that a HostError on one does not stop the rest.
 */
#include "platform/seam/disk.h"

namespace kestrix {

std::vector<DeleteAttempt> SafeTransfer::DeleteEachIf(
    std::span<const std::string_view> paths,
    const std::function<bool(size_t, const FileStatus&)>& wanted) {
    return DeleteOneAfterAnother(*this, paths, wanted);
}

std::vector<DeleteAttempt> DeleteOneAfterAnother(
    SafeTransfer& disk, std::span<const std::string_view> paths,
    const std::function<bool(size_t, const FileStatus&)>& wanted) {
    std::vector<DeleteAttempt> attempts(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        DeleteAttempt& attempt = attempts[i];
        try {
            disk.DeleteIf(paths[i], [&](const FileStatus& status) {
                attempt.seen = status;
                attempt.deleted = wanted(i, status);
                return attempt.deleted;
            });
        } catch (const HostError& e) {
            // The callback set this before the delete itself was tried, so a failure after
            // acceptance must take it back; `seen` stays.
            attempt.deleted = false;
            attempt.error = e;
        }
    }
    return attempts;
}

}  // namespace kestrix

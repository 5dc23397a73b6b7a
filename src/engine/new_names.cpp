/*
 * Collects the directories that received new names, each spelling once, and later flushes them
 * together.
 */
#include "engine/new_names.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/seam/error_codes.h"

namespace kestrix {

void NoteNewName(GlobalState& g, const std::string& directory) {
    std::vector<std::string>& noted = g.UnflushedDirectories;
    if (std::find(noted.begin(), noted.end(), directory) == noted.end()) noted.push_back(directory);
}

void FlushNewNames(GlobalState& g) {
    // The list is emptied before flushing starts; directories noted afterwards wait for the next
    // flush.
    const std::vector<std::string> noted = std::exchange(g.UnflushedDirectories, {});
    for (const std::string& directory : noted) {
        try {
            g.host.disk.FlushDirectory(directory);
        } catch (const HostError& e) {
            // Other host errors go on to the caller.
            if (!e.Is(ErrorCode::PathNotFound)) throw;
        }
    }
}

}  // namespace kestrix

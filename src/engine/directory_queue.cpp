/*
 * Queues directories first in, first out, with short names inside the entry and longer ones in a
 * parallel queue.
 */
#include "engine/directory_queue.h"

#include <algorithm>

namespace kestrix {

void DirectoryQueue::Push(int parent, std::string_view name) {
    Waiting& w = queue_.emplace_back();
    w.parent = parent;
    if (name.size() > kInline) {
        // 13 only marks a long name, whose real length might not fit a uint8_t.
        w.length = kInline + 1;
        longNames_.emplace_back(name);
        return;
    }
    w.length = static_cast<uint8_t>(name.size());
    std::copy(name.begin(), name.end(), w.name.begin());
}

int DirectoryQueue::Pop(std::string& name) {
    // The caller makes sure the queue is not empty: front() does not check.
    const Waiting w = queue_.front();
    queue_.pop_front();
    if (w.length > kInline) {
        name = std::move(longNames_.front());
        longNames_.pop_front();
    } else {
        name.assign(w.name.data(), w.length);
    }
    return w.parent;
}

}  // namespace kestrix

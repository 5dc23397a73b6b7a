#include "screens/fitted_path.h"

#include <algorithm>

namespace kestrix {

namespace {

// The end of the first part ("C:\"), or 0 for a path without a separator.
size_t HeadEnd(std::string_view path, char separator) {
    const size_t first = path.find(separator);
    return first == std::string_view::npos ? 0 : first + 1;
}

// Where the kept end begins: `start`, then up to `most` whole directories
// before it while the end stays within `room` and clear of the head.
size_t TailStart(std::string_view path, char separator, size_t headEnd, size_t start, size_t room,
                 size_t most = std::string_view::npos) {
    for (size_t taken = 0; taken < most && start > headEnd + 1; ++taken) {
        const size_t before = path.rfind(separator, start - 2);
        if (before == std::string_view::npos || before + 1 <= headEnd) break;
        if (path.size() - (before + 1) > room) break;
        start = before + 1;
    }
    return start;
}

// The end of the kept head: the first part, then whole directories after it
// while the head stays within `room` and before the tail.
size_t HeadStop(std::string_view path, char separator, size_t headEnd, size_t room,
                size_t tailStart) {
    size_t stop = headEnd;
    for (;;) {
        const size_t next = path.find(separator, stop);
        if (next == std::string_view::npos || next + 1 > room || next + 1 >= tailStart) break;
        stop = next + 1;
    }
    return stop;
}

}  // namespace

std::string FittedPath(std::string_view path, int width, char separator) {
    const size_t cells = static_cast<size_t>(std::max(width, 0));
    if (path.size() <= cells) return std::string(path);
    if (cells <= kPathGap.size()) return std::string(path.substr(path.size() - cells));
    const size_t budget = cells - kPathGap.size();
    size_t headEnd = HeadEnd(path, separator);
    if (headEnd >= budget) headEnd = 0;  // a first part wider than the row: the end alone

    const size_t last = path.rfind(separator);
    const size_t nameStart = last == std::string_view::npos ? 0 : last + 1;
    const std::string_view head = path.substr(0, headEnd);
    if (path.size() - nameStart + 1 > budget - headEnd) {
        // The file name alone is too long: its end, after the drive.
        const size_t keep = budget - headEnd;
        return std::string(head).append(kPathGap).append(path.substr(path.size() - keep));
    }
    // The gap stands between separators, as a directory would. The end takes
    // the file's own directory and up to half the room, the head what the
    // end leaves, and the end the rest.
    const size_t room = budget - 1;
    size_t tailStart = TailStart(path, separator, headEnd, nameStart, room - headEnd, 1);
    const size_t half = std::min(std::max(path.size() - tailStart, room / 2), room - headEnd);
    tailStart = TailStart(path, separator, headEnd, tailStart, half);
    const size_t headStop =
        HeadStop(path, separator, headEnd, room - (path.size() - tailStart), tailStart);
    tailStart = TailStart(path, separator, headStop, tailStart, room - headStop);
    return std::string(path.substr(0, headStop))
        .append(kPathGap)
        .append(1, separator)
        .append(path.substr(tailStart));
}

}  // namespace kestrix

#pragma once
// Whether a drive's host directory can serve as its root right now, asked
// without taking the screen (for the help's drive map).

#include <string>

namespace kestrix {

struct DriveRootState {
    bool ready = false;
    std::string problem;  // why not, when not ready
};

// Ready when the directory opens for reading, as the disk adapter opens a root.
DriveRootState ProbeDriveRoot(const std::string& hostDirectory);

}  // namespace kestrix

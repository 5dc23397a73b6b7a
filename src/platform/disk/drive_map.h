#pragma once
// Which host directories are the drives A: to F:.

#include <array>
#include <optional>
#include <string>

#include "platform/seam/drive_letters.h"

namespace kestrix {

struct DriveMap {
    // Host directory that is the root of drive A..F; nullopt = no such drive.
    std::array<std::optional<std::string>, kDriveCount> roots;
    // Host directory that is current at start (inside one of the drives).
    std::string startDirectory;
};

// KESTRIX_DRIVE_A .. KESTRIX_DRIVE_F; C: is the current directory when none is set.
DriveMap DriveMapFromEnvironment();

// Where the run starts: the drive whose root holds the start directory most
// closely (0: none) and the host path below that root.
struct StartPlace {
    int drive = 0;          // 1 for A
    std::string relative;   // "" or "/SUB/DIR"
    std::string directory;  // the start directory, resolved where it can be
};
StartPlace StartPlaceOf(const DriveMap& map);

}  // namespace kestrix

#pragma once
// The real disk adapter: drives A: to F: over host directories.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/disk.h"

namespace kestrix {

struct DriveMap {
    // Host directory that is the root of drive A..F; nullopt = no such drive.
    std::array<std::optional<std::string>, 6> roots;
    // Host directory that is current at start (inside one of the drives).
    std::string startDirectory;
};

// KESTRIX_DRIVE_A .. KESTRIX_DRIVE_F; C: is the current directory when none is set.
DriveMap DriveMapFromEnvironment();

// Throws std::runtime_error (naming the settings) when the start directory
// lies on no drive.
std::unique_ptr<Disk> MakeHostDisk(const DriveMap& map);

}  // namespace kestrix

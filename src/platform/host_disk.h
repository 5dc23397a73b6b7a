#pragma once
// The real disk adapter: drives A: to F: over host directories.

#include <memory>

#include "platform/disk.h"
#include "platform/drive_map.h"

namespace kestrix {

// Throws std::runtime_error (naming the settings) when the start directory
// lies on no drive.
std::unique_ptr<Disk> MakeHostDisk(const DriveMap& map);

}  // namespace kestrix

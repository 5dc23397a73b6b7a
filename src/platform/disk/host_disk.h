#pragma once
// The real disk adapter: drives A: to F: over host directories.

#include <memory>

#include "platform/disk/drive_map.h"
#include "platform/disk/read_ahead.h"
#include "platform/seam/disk.h"

namespace kestrix {

struct HostDiskTuning {
    // Threads reading ahead of a breadth-first walk; 0: none.
    unsigned readAheadThreads = ReadAheadThreads();
};

// Throws std::runtime_error (naming the settings) when the start directory
// lies on no drive.
std::unique_ptr<Disk> MakeHostDisk(const DriveMap& map, const HostDiskTuning& tuning = {});

}  // namespace kestrix

#pragma once
// The real disk adapter: drives A: to F: over host directories.

#include <memory>

#include "platform/disk/directory_names.h"
#include "platform/disk/drive_map.h"
#include "platform/disk/read_ahead.h"
#include "platform/seam/disk.h"

namespace kestrix {

struct HostDiskTuning {
    // Threads reading ahead of a breadth-first walk; 0: none.
    unsigned readAheadThreads = ReadAheadThreads();
    // Threads deleting the files of a batch, a directory each at a time;
    // 1: one file after another on the caller's. Unlinks in different
    // directories take different locks, so a few at once go faster.
    unsigned deleteThreads = 4;
    // The host's real time, by which a directory read well after its last
    // change is known to hold no name it did not list (tests set the clock).
    RealTimeSource realTime = HostRealTime;
};

// Throws std::runtime_error (naming the settings) when the start directory
// lies on no drive.
std::unique_ptr<Disk> MakeHostDisk(const DriveMap& map, const HostDiskTuning& tuning = {});

}  // namespace kestrix

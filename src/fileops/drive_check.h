#pragma once
#include <cstdint>
#include <string>

#include "app/global_state.h"

namespace kestrix {

// Result codes of DriveCheck.
enum DriveCheckResult : int {
    kDriveOk = 0,
    kDriveUnavailable = 1,     // 68, or the directory not found in mode 3
    kDriveNotReady = 2,        // 71
    kDriveWriteProtected = 3,  // 70
    kDrivePathNotFound = 4,    // 76
    kDriveAccessError = 5,     // 75
};

// Mode 1 readiness, 2 write test (TESTDIR), 3 directory exists. The drive of
// `home` is current again at the end (an empty home leaves it where the test put it).
int DriveCheck(GlobalState& g, const std::string& home, const std::string& path, int mode);
// what = 1 the capacity, 2 the free bytes, of drive 1..6.
int64_t DiskSpace(GlobalState& g, int drive, int what);

}  // namespace kestrix

#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/drive_notice.h"
#include "state/global_state.h"

namespace kestrix {

// What DriveCheck tests.
enum class DriveCheckMode {
    Ready = 1,            // the drive can be made current
    Writable = 2,         // entries could be made in its current directory
    DirectoryExists = 3,  // the path names a directory
};

// What DriveCheck found; the device error each stands for in the comment.
enum class DriveCheckResult {
    Ok = 0,
    Unavailable = 1,     // 68, or the directory not found by DirectoryExists
    NotReady = 2,        // 71
    WriteProtected = 3,  // 70
    PathNotFound = 4,    // 76
    AccessError = 5,     // 75
};

// The drive is there but cannot be written.
constexpr bool CannotWrite(DriveCheckResult r) {
    return r == DriveCheckResult::WriteProtected || r == DriveCheckResult::AccessError;
}

// The drive of `home` is current again at the end (an empty home leaves it
// where the test put it).
DriveCheckResult DriveCheck(GlobalState& g, const std::string& home, const std::string& path,
                            DriveCheckMode mode);

// The two prompts a failed write check can lead to; the screens word them.
enum class DrivePromptKind { WriteProtected, NotReady };

// The drive prompt for a failed write check: write-protected for a drive that
// cannot be written, not ready for one that is not ready, none otherwise.
std::optional<DrivePromptKind> DrivePrompt(DriveCheckResult r);

enum class SpaceFigure { Capacity = 1, Free = 2 };
// The capacity or the free bytes of drive 1..6.
int64_t DiskSpace(GlobalState& g, int drive, SpaceFigure what, DriveNotice& notice);

}  // namespace kestrix

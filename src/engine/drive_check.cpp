#include "engine/drive_check.h"

#include <limits>

#include "platform/seam/disk.h"
#include "platform/seam/dos_attributes.h"
#include "platform/seam/drive_letters.h"
#include "platform/seam/error_codes.h"

namespace kestrix {

namespace {

std::string DrivePart(const std::string& path) {
    return path.substr(0, 2);
}

// The device errors a drive test expects, as its results; Ok for any other.
DriveCheckResult ExpectedCode(const HostError& e) {
    switch (static_cast<ErrorCode>(e.Code())) {
        case ErrorCode::DeviceUnavailable:
            return DriveCheckResult::Unavailable;
        case ErrorCode::DiskNotReady:
            return DriveCheckResult::NotReady;
        case ErrorCode::PermissionDenied:
            return DriveCheckResult::WriteProtected;
        case ErrorCode::PathNotFound:
            return DriveCheckResult::PathNotFound;
        case ErrorCode::PathFileAccessError:
            return DriveCheckResult::AccessError;
        default:
            return DriveCheckResult::Ok;
    }
}

bool IsRootPath(const std::string& path) {
    return path.size() == 3 && path[1] == ':' && path[2] == '\\';
}

DriveCheckResult RunTest(Drives& disk, const std::string& home, const std::string& path,
                         DriveCheckMode mode) {
    switch (mode) {
        case DriveCheckMode::Ready:
            disk.ChangeDrive(DrivePart(path));
            disk.ChangeDrive(DrivePart(home));
            return DriveCheckResult::Ok;
        case DriveCheckMode::Writable:
            disk.ChangeDrive(DrivePart(path));
            disk.CheckWritable();
            return DriveCheckResult::Ok;
        case DriveCheckMode::DirectoryExists: {
            if (IsRootPath(path)) {
                // A letter past F names no drive: the answer would be the invalid one.
                const std::optional<int> drive = DriveNumber(path[0]);
                if (!drive) return DriveCheckResult::Unavailable;
                return disk.DriveAllocation(*drive) == 255 ? DriveCheckResult::Unavailable
                                                           : DriveCheckResult::Ok;
            }
            // The search listing of the directory itself: an existing one has
            // at least its "." entry.
            DirectoryEntry record;
            disk.SetTransferArea(&record);
            const bool found = disk.FindFirst(path + "*.*", Bit(DosAttribute::Directory));
            disk.SetTransferArea(nullptr);
            return found ? DriveCheckResult::Ok : DriveCheckResult::Unavailable;
        }
    }
    return DriveCheckResult::Ok;
}

}  // namespace

DriveCheckResult DriveCheck(GlobalState& g, const std::string& home, const std::string& path,
                            DriveCheckMode mode) {
    Drives& disk = g.host.disk;
    g.host.console.PresentNow();  // a drive may take long to answer
    DriveCheckResult result = DriveCheckResult::Ok;
    try {
        result = RunTest(disk, home, path, mode);
    } catch (const HostError& e) {
        result = ExpectedCode(e);
        if (result == DriveCheckResult::Ok) throw;
    }
    // Back to the home drive, under the same trap; a failure here is kept
    // only when the test itself passed.
    try {
        disk.ChangeDrive(DrivePart(home));
    } catch (const HostError& e) {
        const DriveCheckResult code = ExpectedCode(e);
        if (code == DriveCheckResult::Ok) throw;
        if (result == DriveCheckResult::Ok) result = code;
    }
    return result;
}

std::optional<DrivePromptKind> DrivePrompt(DriveCheckResult r) {
    if (CannotWrite(r)) return DrivePromptKind::WriteProtected;
    if (r == DriveCheckResult::NotReady) return DrivePromptKind::NotReady;
    return std::nullopt;
}

int64_t DiskSpace(GlobalState& g, int drive, SpaceFigure what, DriveNotice& notice) {
    g.host.console.PresentNow();  // a drive may take long to answer
    if (drive == 1 || drive == 2) {
        const std::string letter(1, DriveLetter(drive));
        const DriveCheckResult code =
            DriveCheck(g, g.StartDirectory, letter + ":", DriveCheckMode::Writable);
        // A drive not ready has no figures, and says nothing about it.
        if (code == DriveCheckResult::NotReady) return 0;
        if (CannotWrite(code)) {
            g.CurrentDrive = drive;  // the letter the prompt names
            notice.DriveCannotBeWritten(drive);
            return 0;
        }
    }
    const DriveBytes bytes = g.host.disk.DriveSpace(drive);
    const uint64_t value = what == SpaceFigure::Capacity ? bytes.capacity : bytes.free;
    constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    return static_cast<int64_t>(value > kMax ? kMax : value);
}

}  // namespace kestrix

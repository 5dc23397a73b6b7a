#include "fileops/drive_check.h"

#include <limits>

#include "platform/disk.h"
#include "platform/dos_attributes.h"
#include "platform/drive_letters.h"
#include "platform/error_codes.h"
#include "ui/messages.h"

namespace kestrix {

namespace {

std::string DrivePart(const std::string& path) {
    return path.substr(0, 2);
}

// The device errors a drive test expects, as its result codes; 0 for any other.
int ExpectedCode(const HostError& e) {
    switch (static_cast<ErrorCode>(e.Code())) {
        case ErrorCode::DeviceUnavailable:
            return kDriveUnavailable;
        case ErrorCode::DiskNotReady:
            return kDriveNotReady;
        case ErrorCode::PermissionDenied:
            return kDriveWriteProtected;
        case ErrorCode::PathNotFound:
            return kDrivePathNotFound;
        case ErrorCode::PathFileAccessError:
            return kDriveAccessError;
        default:
            return 0;
    }
}

bool IsRootPath(const std::string& path) {
    return path.size() == 3 && path[1] == ':' && path[2] == '\\';
}

int RunTest(Disk& disk, const std::string& home, const std::string& path, int mode) {
    switch (mode) {
        case 1:
            disk.ChangeDrive(DrivePart(path));
            disk.ChangeDrive(DrivePart(home));
            return kDriveOk;
        case 2:
            disk.ChangeDrive(DrivePart(path));
            disk.MakeDirectory("TESTDIR");
            disk.RemoveDirectory("TESTDIR");
            return kDriveOk;
        case 3: {
            if (IsRootPath(path)) {
                // A letter past F names no drive: the answer would be the invalid one.
                const std::optional<int> drive = DriveNumber(path[0]);
                if (!drive) return kDriveUnavailable;
                return disk.DriveAllocation(*drive) == 255 ? kDriveUnavailable : kDriveOk;
            }
            // The search listing of the directory itself: an existing one has
            // at least its "." entry.
            DirectoryEntry record;
            disk.SetTransferArea(&record);
            const bool found = disk.FindFirst(path + "*.*", Bit(DosAttribute::Directory));
            disk.SetTransferArea(nullptr);
            return found ? kDriveOk : kDriveUnavailable;
        }
        default:
            return kDriveOk;
    }
}

}  // namespace

int DriveCheck(GlobalState& g, const std::string& home, const std::string& path, int mode) {
    Disk& disk = g.host.disk;
    int result = kDriveOk;
    try {
        result = RunTest(disk, home, path, mode);
    } catch (const HostError& e) {
        result = ExpectedCode(e);
        if (result == kDriveOk) throw;
    }
    // Back to the home drive, under the same trap; a failure here is kept
    // only when the test itself passed.
    try {
        disk.ChangeDrive(DrivePart(home));
    } catch (const HostError& e) {
        const int code = ExpectedCode(e);
        if (code == kDriveOk) throw;
        if (result == kDriveOk) result = code;
    }
    return result;
}

int64_t DiskSpace(GlobalState& g, int drive, int what) {
    if (drive == 1 || drive == 2) {
        const std::string letter(1, DriveLetter(drive));
        const int code = DriveCheck(g, g.StartDirectory, letter + ":", 2);
        if (code == kDriveNotReady) return 0;
        if (code == kDriveWriteProtected || code == kDriveAccessError) {
            g.CurrentDrive = drive;  // the letter message 54 names
            ShowMessage(g, MessageId::WriteProtectedPrompt);
            return 0;
        }
    }
    const DriveBytes bytes = g.host.disk.DriveSpace(drive);
    const uint64_t value = what == 1 ? bytes.capacity : bytes.free;
    constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    return static_cast<int64_t>(value > kMax ? kMax : value);
}

}  // namespace kestrix

/*
 * Maps a failed host call's errno to one of the program's error codes, and raises that code with
 * the host's message as text.
 */
#include "platform/posix/errno_codes.h"

#include <cerrno>
#include <cstring>

namespace kestrix {

// Only ENOENT depends on the action: it is FileNotFound for File and PathNotFound for the three
// directory actions.
ErrorCode CodeForErrno(int error, HostAction action) {
    switch (error) {
        case ENOENT:
            return action == HostAction::File ? ErrorCode::FileNotFound : ErrorCode::PathNotFound;
        case ENOTDIR:
            return ErrorCode::PathNotFound;
        case EROFS:
        case EACCES:
        case EPERM:
            return ErrorCode::PermissionDenied;
        case EEXIST:
        case ENOTEMPTY:
        case EBUSY:
            return ErrorCode::PathFileAccessError;
        case ENOSPC:
        case EDQUOT:
            return ErrorCode::DiskFull;
        case ENAMETOOLONG:
        case EINVAL:
            return ErrorCode::BadFileName;
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
            return ErrorCode::DiskNotReady;
        default:
            return ErrorCode::DeviceIoError;
    }
}

void RaiseErrno(int error, HostAction action, const std::string& detail) {
    // An empty detail leaves the host's message alone, without a leading ": ".
    const std::string text =
        detail.empty() ? std::strerror(error) : detail + ": " + std::strerror(error);
    Raise(CodeForErrno(error, action), text);
}

}  // namespace kestrix

#pragma once
// The host's errno values turned into the program's numbered failures.

#include <string>

#include "platform/seam/error_codes.h"

namespace kestrix {

// What the failing host call was doing: ENOENT and EEXIST mean different
// things for a file, for a directory on the way to it, and for mkdir/rmdir.
enum class HostAction {
    File,           // opening, reading, writing or removing a file
    PathDirectory,  // a directory on the way to the entry
    MakeDirectory,
    RemoveDirectory,
};

ErrorCode CodeForErrno(int error, HostAction action);

[[noreturn]] void RaiseErrno(int error, HostAction action, const std::string& detail = {});

}  // namespace kestrix

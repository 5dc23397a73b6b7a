#pragma once
// A directory reached from a drive's root: the handle it is read and entered
// through, and the DOS path that names it.

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/disk/dos_path.h"
#include "platform/posix/fd.h"

namespace kestrix {

struct Place {
    int drive = 0;                        // 1 for A
    std::vector<std::string> components;  // DOS names from the root
    Fd fd;
    std::shared_ptr<const Fd> hold;  // keeps a borrowed fd open while the place lives
    struct stat st {};               // taken when it was reached, before any reading of it
    dev_t rootDevice = 0;
    uint64_t rootMount = 0;           // the mount id of the drive's root; 0: not known
    mutable bool streamUsed = false;  // its entries were read through fd

    std::string DosPath() const { return DosPathOf(drive, components); }
};

}  // namespace kestrix

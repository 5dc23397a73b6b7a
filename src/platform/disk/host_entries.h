#pragma once
// Reading the visible entries of a host directory through its handle, as
// every listing of the program sees them.

#include <vector>

#include "platform/disk/directory_names.h"

namespace kestrix {

// Appends the directory's regular files and directories to `out` in the
// order the host gives them, without DOS names; hidden entries (and "." and
// "..") and system entries are left out. 0, or the errno of a failed read.
int ReadHostEntries(int directory, std::vector<char>& buffer, HostListing& out);

}  // namespace kestrix

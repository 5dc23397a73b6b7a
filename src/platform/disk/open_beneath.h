#pragma once
// Opening a directory by its host path below a held directory in one call
// that follows no link and crosses no mount.

#include <string>

#include "platform/posix/fd.h"

namespace kestrix {

// The directory `relativePath` names below `directory` now ("" or "." for
// itself); invalid with errno set where it is not there, not a directory,
// reached through a link or on another mount. ENOSYS or EPERM: the host has
// no such opening, or a filter refuses it.
Fd OpenBeneath(int directory, const std::string& relativePath);

}  // namespace kestrix

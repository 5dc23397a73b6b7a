// Placeholder for the host disk adapter.
#include <stdexcept>

#include "platform/host_disk.h"

namespace kestrix {

DriveMap DriveMapFromEnvironment() { return {}; }
std::unique_ptr<Disk> MakeHostDisk(const DriveMap&) { throw std::runtime_error("disk adapter not built yet"); }

}  // namespace kestrix

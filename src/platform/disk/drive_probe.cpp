/*
 * Tests a root by opening it as a directory and closing it at once; when that fails, the errno
 * text becomes the problem.
 */
#include "platform/disk/drive_probe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kestrix {

DriveRootState ProbeDriveRoot(const std::string& hostDirectory) {
    DriveRootState state;
    const int fd = ::open(hostDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        state.problem = std::strerror(errno);
        return state;
    }
    ::close(fd);
    state.ready = true;
    return state;
}

}  // namespace kestrix

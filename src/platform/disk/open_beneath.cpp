/*
 * Makes one openat2 call through syscall and hands its result to an Fd, so a refusal by the kernel
 * leaves errno for the caller to read.
 */
#include "platform/disk/open_beneath.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kestrix {

Fd OpenBeneath(int directory, const std::string& relativePath) {
    open_how how{};
    how.flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    // The resolve flags bind every component of the path, while O_NOFOLLOW covers only the last.
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_XDEV | RESOLVE_NO_MAGICLINKS;
    const char* path = relativePath.empty() ? "." : relativePath.c_str();
    return Fd(static_cast<int>(::syscall(SYS_openat2, directory, path, &how, sizeof how)));
}

}  // namespace kestrix

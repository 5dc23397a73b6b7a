#include "platform/posix/temporary_file_guard.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace kestrix {

namespace {

// A signal handler can reach nothing but static data: this is the one
// process-wide record of the file, complete before `held` is set.
struct HeldFile {
    int directory = -1;
    char name[256]{};
    volatile sig_atomic_t held = 0;
};
HeldFile file;

}  // namespace

void HoldTemporaryFile(int directoryFd, std::string_view name) {
    ReleaseTemporaryFile();
    if (name.empty() || name.size() >= sizeof file.name) return;
    const int copy = ::fcntl(directoryFd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return;
    file.directory = copy;
    std::memcpy(file.name, name.data(), name.size());
    file.name[name.size()] = '\0';
    // The record is complete before a handler can see it held.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    file.held = 1;
}

void ReleaseTemporaryFile() {
    if (file.directory < 0) return;
    file.held = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    ::close(file.directory);
    file.directory = -1;
}

void RemoveHeldTemporaryFile() {
    if (!file.held) return;
    file.held = 0;
    ::unlinkat(file.directory, file.name, 0);
}

}  // namespace kestrix

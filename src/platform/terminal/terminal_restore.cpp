#include "platform/terminal/terminal_restore.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/posix/temporary_file_guard.h"

namespace kestrix {

namespace {

// Every signal whose default action ends the process and that is not the
// program's own business (SIGPIPE is the printer's), so that none of them
// leaves a temporary copy or a raw terminal behind.
constexpr std::array kSignals = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                                 SIGXCPU, SIGXFSZ, SIGSEGV, SIGABRT, SIGBUS,  SIGFPE,  SIGILL};

// A signal handler can reach nothing but static data: this is the one
// process-wide record, written before the handlers are armed.
struct RestoreRecord {
    int fd = -1;
    termios saved{};
    char reset[512]{};
    size_t resetLength = 0;
    volatile sig_atomic_t armed = 0;
};
RestoreRecord record;

void Restore(int sig) {
    RemoveHeldTemporaryFile();  // a half-written copy never outlives the program
    if (record.armed) {
        record.armed = 0;
        ssize_t ignored = write(record.fd, record.reset, record.resetLength);
        (void)ignored;
        tcsetattr(record.fd, TCSANOW, &record.saved);
    }
    signal(sig, SIG_DFL);
    raise(sig);  // delivered when the handler returns: the default action ends the process
}

}  // namespace

void ArmTerminalRestore(int fd, const termios& saved, std::string_view resetSequence) {
    record.armed = 0;
    record.fd = fd;
    record.saved = saved;
    record.resetLength = std::min(resetSequence.size(), sizeof record.reset);
    std::memcpy(record.reset, resetSequence.data(), record.resetLength);
    record.armed = 1;
    struct sigaction action {};
    action.sa_handler = Restore;
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals) sigaddset(&action.sa_mask, sig);
    action.sa_flags = SA_RESETHAND;
    for (int sig : kSignals) sigaction(sig, &action, nullptr);
}

void DisarmTerminalRestore() {
    record.armed = 0;
    for (int sig : kSignals) signal(sig, SIG_DFL);
}

}  // namespace kestrix

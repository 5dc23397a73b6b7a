#include "platform/terminal/terminal_restore.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/posix/signal_mask.h"
#include "platform/posix/temporary_file_guard.h"

namespace kestrix {

namespace {

// A signal handler can reach nothing but static data: this is the one
// process-wide record, written before the handlers are armed.
struct RestoreRecord {
    int fd = -1;
    termios saved{};
    termios taken{};
    char reset[512]{};
    size_t resetLength = 0;
    char take[512]{};
    size_t takeLength = 0;
    volatile sig_atomic_t armed = 0;
    volatile sig_atomic_t suspendArmed = 0;
    volatile sig_atomic_t takenAgain = 0;  // by SIGCONT, since the last stop
    volatile sig_atomic_t resumed = 0;     // not yet seen by the front end
};
RestoreRecord record;

void WriteAll(const char* bytes, size_t length) {
    while (length > 0) {
        const ssize_t n = write(record.fd, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        length -= static_cast<size_t>(n);
    }
}

void GiveBack() {
    WriteAll(record.reset, record.resetLength);
    tcsetattr(record.fd, TCSANOW, &record.saved);
}

void TakeAgain() {
    tcsetattr(record.fd, TCSANOW, &record.taken);
    WriteAll(record.take, record.takeLength);
    record.takenAgain = 1;
    record.resumed = 1;
}

void Restore(int sig) {
    const int savedErrno = errno;
    RemoveHeldTemporaryFile();  // a half-written copy never outlives the program
    if (record.armed) {
        record.armed = 0;
        GiveBack();
    }
    signal(sig, SIG_DFL);
    raise(sig);  // delivered when the handler returns: the default action ends the process
    errno = savedErrno;
}

void OnStop(int);

void InstallStop() {
    struct sigaction action {};
    action.sa_handler = OnStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTSTP, &action, nullptr);
}

void OnStop(int) {
    const int savedErrno = errno;
    if (record.armed && record.suspendArmed) {
        GiveBack();
        record.takenAgain = 0;
    }
    // Stop as the default action does: raised while blocked in this
    // handler, it takes effect when unblocked, and the process goes on here
    // once it is continued.
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    InstallStop();
    // A process group without a parent shell is never stopped, and then no
    // SIGCONT comes: the terminal is taken again here.
    if (record.armed && record.suspendArmed && !record.takenAgain) TakeAgain();
    errno = savedErrno;
}

void OnContinue(int) {
    const int savedErrno = errno;
    if (record.armed && record.suspendArmed) TakeAgain();
    errno = savedErrno;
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
    for (const int sig : kEndingSignals) sigaddset(&action.sa_mask, sig);
    for (const int sig : kFaultSignals) sigaddset(&action.sa_mask, sig);
    action.sa_flags = SA_RESETHAND;
    for (const int sig : kEndingSignals) sigaction(sig, &action, nullptr);
    for (const int sig : kFaultSignals) sigaction(sig, &action, nullptr);
}

void ArmTerminalSuspend(const termios& taken, std::string_view takeSequence) {
    record.suspendArmed = 0;
    record.taken = taken;
    record.takeLength = std::min(takeSequence.size(), sizeof record.take);
    std::memcpy(record.take, takeSequence.data(), record.takeLength);
    record.suspendArmed = 1;
    InstallStop();
    struct sigaction action {};
    action.sa_handler = OnContinue;  // no SA_RESTART: the wait for keys wakes to repaint
    sigemptyset(&action.sa_mask);
    sigaction(SIGCONT, &action, nullptr);
}

void DisarmTerminalRestore() {
    record.armed = 0;
    record.suspendArmed = 0;
    for (const int sig : kEndingSignals) signal(sig, SIG_DFL);
    for (const int sig : kFaultSignals) signal(sig, SIG_DFL);
    signal(SIGTSTP, SIG_DFL);
    signal(SIGCONT, SIG_DFL);
}

void SuspendProcess() {
    if (record.armed && record.suspendArmed) raise(SIGTSTP);
}

void EndProcessHungUp() {
    kill(getpid(), SIGHUP);
}

bool TakeTerminalResumed() {
    if (!record.resumed) return false;
    record.resumed = 0;
    return true;
}

}  // namespace kestrix

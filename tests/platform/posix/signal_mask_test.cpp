#include "platform/posix/signal_mask.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstring>
#include <system_error>
#include <thread>

namespace kestrix {
namespace {

sigset_t CurrentMask() {
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    return mask;
}

bool SameMask(const sigset_t& a, const sigset_t& b) {
    for (int sig = 1; sig < NSIG; ++sig)
        if (sigismember(&a, sig) != sigismember(&b, sig)) return false;
    return true;
}

// A helper thread holds back what comes from outside and takes its own
// faults; the caller's mask is left as it was.
TEST(SignalMask, AHelperThreadHoldsBackOnlyTheSignalsFromOutside) {
    const sigset_t before = CurrentMask();
    sigset_t inThread;
    StartHelperThread<std::thread>([&] { inThread = CurrentMask(); }).join();
    EXPECT_TRUE(SameMask(CurrentMask(), before));
    for (const int sig : {SIGTERM, SIGHUP, SIGINT, SIGTSTP, SIGCONT, SIGWINCH})
        EXPECT_TRUE(sigismember(&inThread, sig)) << ::strsignal(sig);
    for (const int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        EXPECT_FALSE(sigismember(&inThread, sig)) << ::strsignal(sig);
}

// What std::thread does when the host gives no more threads.
struct NoThreadLeft {
    explicit NoThreadLeft(int) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
};

TEST(SignalMask, AThreadThatCannotStartLeavesTheMaskAsItWas) {
    const sigset_t before = CurrentMask();
    EXPECT_THROW(StartHelperThread<NoThreadLeft>(0), std::system_error);
    EXPECT_TRUE(SameMask(CurrentMask(), before));
}

}  // namespace
}  // namespace kestrix

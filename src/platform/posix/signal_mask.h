#pragma once
// Which thread takes which signal. The signals sent to the process from
// outside (to end it, stop it, resume it, tell it of a new window size) are
// for the program's own thread, where the handlers and the wait for keys
// are; helper threads hold them back. A fault is raised in the thread that
// made it, so every thread takes the fault signals and their handler runs
// wherever the fault happens.

#include <signal.h>

#include <array>
#include <utility>

namespace kestrix {

// The signals whose default action ends the process and that come from
// outside it (SIGPIPE is the printer's business, and per write).
inline constexpr std::array kEndingSignals = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT, SIGUSR1,
                                              SIGUSR2, SIGALRM, SIGXCPU, SIGXFSZ};
// A thread's own fault, or abort.
inline constexpr std::array kFaultSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Job control and the window: the terminal's business.
inline constexpr std::array kTerminalSignals = {SIGTSTP, SIGCONT, SIGTTIN, SIGTTOU, SIGWINCH};

// The ending signals, as a set: what a copy holds back while it starts.
sigset_t EndingSignals();
// The ending and terminal signals: what a helper thread holds back.
sigset_t AsynchronousSignals();

// Blocks `signals` in the calling thread while it lives; the mask before is
// put back however the scope is left.
class SignalsBlocked {
  public:
    explicit SignalsBlocked(const sigset_t& signals);
    ~SignalsBlocked();
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

  private:
    sigset_t before_{};
};

// Starts a helper thread (std::thread, std::jthread) that holds back the
// asynchronous signals from its first instruction on. The caller's mask is
// as it was afterwards, also when the thread cannot be started (the
// constructor's std::system_error goes on to the caller).
template <class Thread, class... Args>
Thread StartHelperThread(Args&&... args) {
    const SignalsBlocked blocked(AsynchronousSignals());
    return Thread(std::forward<Args>(args)...);
}

}  // namespace kestrix

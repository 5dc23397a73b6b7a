/*
 * Builds the signal sets that threads hold back, and blocks a set for the length of a scope.
 */
#include "platform/posix/signal_mask.h"

#include <pthread.h>

namespace kestrix {

sigset_t EndingSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int sig : kEndingSignals) sigaddset(&set, sig);
    return set;
}

sigset_t AsynchronousSignals() {
    sigset_t set = EndingSignals();
    for (const int sig : kTerminalSignals) sigaddset(&set, sig);
    return set;
}

SignalsBlocked::SignalsBlocked(const sigset_t& signals) {
    pthread_sigmask(SIG_BLOCK, &signals, &before_);
}

SignalsBlocked::~SignalsBlocked() {
    // Restoring the whole mask, not unblocking the set, keeps signals blocked that already were.
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

}  // namespace kestrix

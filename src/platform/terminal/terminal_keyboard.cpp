/*
 * Turns the bytes of a file descriptor into a queue of decoded keys. PollKey and WaitForKey take
 * the same path: ReadAvailable feeds the decoder, Decode passes finished keys through Take into
 * keys_, and KeysSeen decides last whether they may be given out. An unfinished sequence is timed
 * from pendingSince_ and taken as it stands when escapeMs_ has run out. Once closed_ is set it
 * stays set, and nothing more is read.
 */
#include "platform/terminal/terminal_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace kestrix {

namespace {

constexpr std::string_view kSuspendKey = "\x1a";  // Ctrl-Z

int MsUntil(std::chrono::steady_clock::time_point t) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(t - std::chrono::steady_clock::now())
            .count();
    // A moment already past gives 0, because poll takes a negative timeout as a wait without end.
    return ms < 0 ? 0 : static_cast<int>(ms);
}

}  // namespace

bool TerminalKeyboard::WaitForBytes(int timeoutMs) {
    if (closed_) {
        // Nothing more will come: sleep instead of spinning on the hung-up descriptor.
        if (timeoutMs > 0) poll(nullptr, 0, timeoutMs);
        return false;
    }
    pollfd p{fd_, POLLIN, 0};
    const int n = poll(&p, 1, timeoutMs);
    if (n <= 0) return false;  // timeout, or a signal: the caller looks again
    // POLLIN is looked at first: bytes still waiting when the terminal hangs up are read before it
    // counts as closed.
    if ((p.revents & POLLIN) == 0) {
        MarkClosed();
        return false;
    }
    return true;
}

void TerminalKeyboard::ReadAvailable() {
    while (WaitForBytes(0)) {
        char buf[256];
        const ssize_t n = read(fd_, buf, sizeof buf);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) break;
        if (n <= 0) {
            MarkClosed();
            break;
        }
        decoder_.Feed(std::string_view(buf, static_cast<size_t>(n)));
    }
}

void TerminalKeyboard::MarkClosed() {
    if (closed_) return;
    closed_ = true;
    if (hangUp_) hangUp_();
}

int TerminalKeyboard::EscapeMsLeft() const {
    return MsUntil(pendingSince_ + std::chrono::milliseconds(escapeMs_));
}

void TerminalKeyboard::Take(const std::string& key) {
    if (suspend_ && key == kSuspendKey)
        suspend_();
    else
        keys_.push_back(key);
}

void TerminalKeyboard::Decode() {
    while (auto key = decoder_.Next()) Take(*key);
    if (!decoder_.Pending()) {
        pendingTracked_ = false;
        return;
    }
    // Later calls keep this start while the sequence stays unfinished: with 25 ms allowed, a byte
    // that comes after 20 ms without finishing it leaves 5 ms.
    if (!pendingTracked_) {  // an unfinished sequence starts its wait now
        pendingTracked_ = true;
        pendingSince_ = SteadyClock::now();
    }
    if (EscapeMsLeft() == 0 || closed_) {
        while (auto key = decoder_.Next(true)) Take(*key);
        pendingTracked_ = false;
    }
}

bool TerminalKeyboard::KeysSeen() {
    if (!screenShown_ || screenShown_()) return true;
    keys_.clear();
    return false;
}

std::string TerminalKeyboard::PollKey() {
    ReadAvailable();
    Decode();
    // An ESC alone: give the rest of a sequence its moment to arrive.
    while (keys_.empty() && decoder_.Pending()) {
        WaitForBytes(EscapeMsLeft());
        ReadAvailable();
        Decode();
    }
    if (keys_.empty() || !KeysSeen()) return {};
    std::string key = keys_.front();
    keys_.pop_front();
    return key;
}

bool TerminalKeyboard::WaitForKey(int timeoutMs) {
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        ReadAvailable();
        Decode();
        if (!keys_.empty() && KeysSeen()) return true;
        int wait = MsUntil(deadline);
        // The wait ends early for a pending sequence: with 500 ms to the deadline and 25 ms left
        // for an ESC, it blocks for 25 ms, and the next round decodes the Escape key.
        if (decoder_.Pending() && EscapeMsLeft() < wait) wait = EscapeMsLeft();
        if (wait == 0 && !decoder_.Pending()) return false;
        if (beforeWait_) beforeWait_(wait);
        WaitForBytes(wait);
        if (screenShown_) screenShown_();  // a new window size is shown at once
        if (MsUntil(deadline) == 0 && !decoder_.Pending()) {
            ReadAvailable();
            Decode();
            return !keys_.empty() && KeysSeen();
        }
    }
}

}  // namespace kestrix

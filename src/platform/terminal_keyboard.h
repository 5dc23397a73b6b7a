#pragma once
// The keyboard of a terminal: bytes read from its file descriptor (watched
// with poll, never busy-waiting) and decoded into keys. Keys typed ahead wait
// in order; none is lost.

#include <chrono>
#include <deque>
#include <string>

#include "platform/devices.h"
#include "platform/key_decoder.h"

namespace kestrix {

class TerminalKeyboard : public Keyboard {
  public:
    // escapeMs: how long an ESC waits for the rest of a sequence before it
    // counts as the Escape key.
    explicit TerminalKeyboard(int fd, int escapeMs = 25) : fd_(fd), escapeMs_(escapeMs) {}

    std::string PollKey() override;
    bool WaitForKey(int timeoutMs) override;

  private:
    using SteadyClock = std::chrono::steady_clock;
    // Reads every byte waiting now, without blocking.
    void ReadAvailable();
    // Waits up to timeoutMs for bytes; false when none came.
    bool WaitForBytes(int timeoutMs);
    // Moves finished keys into the queue; an unfinished sequence older than
    // escapeMs is taken as it stands.
    void Decode();
    int EscapeMsLeft() const;

    int fd_;
    int escapeMs_;
    bool closed_ = false;
    KeyDecoder decoder_;
    bool pendingTracked_ = false;
    SteadyClock::time_point pendingSince_{};
    std::deque<std::string> keys_;
};

}  // namespace kestrix

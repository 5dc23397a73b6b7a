#pragma once
// The keyboard of a terminal: bytes read from its file descriptor (watched
// with poll, never busy-waiting) and decoded into keys. Keys typed ahead wait
// in order while the user sees the screen; while the screen cannot be shown
// (the window is too small), keys are read and dropped, so that nothing the
// user cannot see is answered.

#include <chrono>
#include <deque>
#include <functional>
#include <string>

#include "platform/seam/devices.h"
#include "platform/terminal/key_decoder.h"

namespace kestrix {

class TerminalKeyboard : public Keyboard {
  public:
    // escapeMs: how long an ESC waits for the rest of a sequence before it
    // counts as the Escape key.
    explicit TerminalKeyboard(int fd, int escapeMs = 25) : fd_(fd), escapeMs_(escapeMs) {}

    std::string PollKey() override;
    bool WaitForKey(int timeoutMs) override;

    // Asked before a key is given out, and after every wake of a wait (which
    // lets it follow a new window size at once): whether the user sees the
    // screen. Unset: always.
    void SetScreenCheck(std::function<bool()> shown) { screenShown_ = std::move(shown); }
    // Called for Ctrl-Z (character 26, which a terminal in raw mode gives as
    // a key) instead of giving it out: the process stops as in a shell.
    // Unset: Ctrl-Z is a key like others.
    void SetSuspend(std::function<void()> suspend) { suspend_ = std::move(suspend); }
    // Called each time a wait for a key is about to block, with how long it
    // may block: the screen the user is to answer can go out first.
    // Unset: nothing is called.
    void SetBeforeWait(std::function<void(int timeoutMs)> beforeWait) {
        beforeWait_ = std::move(beforeWait);
    }
    // Called once when the terminal is found gone (hung up, at its end, or
    // failing): no key can come any more, so the program is to end rather
    // than wait for one. Unset, or when it returns: no more keys, and every
    // wait sleeps out its time.
    void SetHangUp(std::function<void()> hangUp) { hangUp_ = std::move(hangUp); }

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
    void Take(const std::string& key);
    // False, with every key waiting dropped, while the screen is not shown.
    bool KeysSeen();
    // Nothing more will come from the terminal.
    void MarkClosed();

    int fd_;
    int escapeMs_;
    bool closed_ = false;
    KeyDecoder decoder_;
    bool pendingTracked_ = false;
    SteadyClock::time_point pendingSince_{};
    std::deque<std::string> keys_;
    std::function<bool()> screenShown_;
    std::function<void()> suspend_;
    std::function<void(int)> beforeWait_;
    std::function<void()> hangUp_;
};

}  // namespace kestrix

#pragma once
// Keeps a device to at most about 30 frames a second.

#include <cstdint>

namespace kestrix {

class FramePacer {
  public:
    static constexpr int64_t kIntervalMs = 34;

    // Whether a frame may go at `nowMs` (milliseconds on a steady clock).
    bool Due(int64_t nowMs) const { return !sent_ || nowMs - lastMs_ >= kIntervalMs; }
    // How long the next frame has to wait.
    int64_t WaitMs(int64_t nowMs) const { return Due(nowMs) ? 0 : kIntervalMs - (nowMs - lastMs_); }
    void Sent(int64_t nowMs) {
        sent_ = true;
        lastMs_ = nowMs;
    }

  private:
    bool sent_ = false;
    int64_t lastMs_ = 0;
};

}  // namespace kestrix

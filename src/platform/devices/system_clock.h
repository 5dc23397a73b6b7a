#pragma once
// The host's clocks: local time for the program, a steady clock for pacing.

#include "platform/seam/devices.h"

namespace kestrix {

class SystemClock : public Clock {
  public:
    LocalTime Now() override;
    double SecondsSinceMidnight() override;
    int64_t MonotonicMs() override;
};

}  // namespace kestrix

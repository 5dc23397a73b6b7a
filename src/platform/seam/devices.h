#pragma once
// The small device interfaces of the platform seam. Each has a real adapter
// and a test double; nothing above the seam sees errno, ncurses or a host path.

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrix {

class Keyboard {
  public:
    virtual ~Keyboard() = default;
    // "" when no key waits; one character; or character 0 and the PC scan code.
    // The key returned is consumed.
    virtual std::string PollKey() = 0;
    // Blocks up to timeoutMs (no busy waiting); true when a key is waiting.
    // The key stays unread.
    virtual bool WaitForKey(int timeoutMs) = 0;
};

struct LocalTime {
    int year = 1980;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0;
    int second = 0;
    int weekday = 0;  // 0 Sunday .. 6 Saturday
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual LocalTime Now() = 0;
    virtual double SecondsSinceMidnight() = 0;
    // Milliseconds on a steady clock, for pauses and pacing.
    virtual int64_t MonotonicMs() = 0;
};

class Sound {
  public:
    virtual ~Sound() = default;
    // Frequency in hertz for a duration in clock ticks (18.2 a second).
    virtual void Tone(int frequency, int ticks) = 0;
};

class Printer {
  public:
    virtual ~Printer() = default;
    // Raise HostError DeviceTimeout, DeviceFault, OutOfPaper or DeviceIoError on failure.
    virtual void Write(std::string_view bytes) = 0;
    // Ends one listing (closes the pipe, flushes the file).
    virtual void Finish() = 0;
};

// Stand-ins for the memory figures of the PC.
struct MemoryFigures {
    int64_t budget = 4'300'000;         // bytes standing in for free memory
    int64_t freeTextSpace = 1'048'576;  // free text space for copy buffers
};

}  // namespace kestrix

#pragma once
// The host services of the console, keyboard, clock, sound, printer, memory
// and process, as the rest of the program calls them.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/seam/host.h"

namespace kestrix {

// Brings the terminal up to date, then polls once.
std::string PollKey(Host& host);
// Waits the seconds, or until a key is waiting (the key stays unread).
void Pause(Host& host, int seconds);
void Tone(Host& host, int frequency, int ticks);
// "mm-dd-yyyy".
std::string TodayText(Host& host);
LocalTime Now(Host& host);
double SecondsSinceMidnight(Host& host);
// A number in [0, 1).
double Random(Host& host);
void Reseed(Host& host, double seed);
void PrinterWrite(Host& host, std::string_view text);
void PrinterWriteLine(Host& host, std::string_view text);
void PrinterFinish(Host& host);
int64_t FreeTextSpace(const Host& host);
// Leading blanks removed, a..z folded to upper case.
std::string CommandTail(const Host& host);
// Unwinds the run (every open file closed on the way) and exits with status 0.
[[noreturn]] void EndProgram();

}  // namespace kestrix

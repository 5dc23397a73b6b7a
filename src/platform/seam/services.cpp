/*
 * Thin functions that pass the program's requests on to the devices and state held in a Host.
 * Polling, pausing and sounding a tone call Present first, so that the console gets its chance to
 * show what was drawn before the program waits or sounds; the printer functions call PresentNow
 * instead. Random and Reseed share the generator state kept in the Host, so each Host has its own
 * sequence.
 */
#include "platform/seam/services.h"

#include <cstdio>

#include "platform/seam/error_codes.h"

namespace kestrix {

std::string PollKey(Host& host) {
    host.console.Present();
    return host.keyboard.PollKey();
}

void Pause(Host& host, int seconds) {
    host.console.Present();
    // The seconds are widened before the multiplication, so that a long pause can't overflow an
    // int. With zero or negative seconds the loop body never runs.
    const int64_t deadline = host.clock.MonotonicMs() + int64_t{seconds} * 1000;
    for (int64_t now = host.clock.MonotonicMs(); now < deadline; now = host.clock.MonotonicMs()) {
        // A wait that ends early without a key is repeated for the time that is left.
        if (host.keyboard.WaitForKey(static_cast<int>(deadline - now))) return;
    }
}

void Tone(Host& host, int frequency, int ticks) {
    host.console.Present();
    host.sound.Tone(frequency, ticks);
}

std::string TodayText(Host& host) {
    const LocalTime t = host.clock.Now();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t.month, t.day, t.year);
    return buf;
}

LocalTime Now(Host& host) {
    return host.clock.Now();
}

double SecondsSinceMidnight(Host& host) {
    return host.clock.SecondsSinceMidnight();
}

double Random(Host& host) {
    // A small linear congruential generator: deterministic per seed.
    host.randomState = host.randomState * 1103515245u + 12345u;
    // Bits 8 to 31 give 24 bits, divided by 2^24: the largest result is 16777215/16777216, just
    // below 1.
    return static_cast<double>((host.randomState >> 8) & 0xFFFFFF) / 16777216.0;
}

void Reseed(Host& host, double seed) {
    // The fraction is cut off, so 12.2 and 12.9 start the same sequence.
    host.randomState = static_cast<uint32_t>(static_cast<int64_t>(seed));
}

// The printer may make the program wait: the screen is seen first.
void PrinterWrite(Host& host, std::string_view text) {
    host.console.PresentNow();
    host.printer.Write(text);
}

void PrinterWriteLine(Host& host, std::string_view text) {
    host.console.PresentNow();
    host.printer.Write(text);
    host.printer.Write("\r\n");
}

void PrinterFinish(Host& host) {
    host.console.PresentNow();
    host.printer.Finish();
}

int64_t FreeTextSpace(const Host& host) {
    return host.memory.freeTextSpace;
}

std::string CommandTail(const Host& host) {
    std::string tail = host.commandTail;
    const size_t first = tail.find_first_not_of(' ');
    // A tail of blanks only becomes empty; substr with npos would throw.
    tail = first == std::string::npos ? std::string{} : tail.substr(first);
    for (char& c : tail)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return tail;
}

void EndProgram() {
    throw ProgramExit{0};
}

}  // namespace kestrix

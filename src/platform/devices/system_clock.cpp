/*
 * Reads two host clocks: the realtime clock, broken into local calendar fields, for the date and
 * time of day, and a steady one for measuring intervals.
 */
#include "platform/devices/system_clock.h"

#include <chrono>
#include <ctime>

namespace kestrix {

namespace {

std::tm LocalNow(long& microseconds) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    microseconds = ts.tv_nsec / 1000;
    std::tm tm{};
    localtime_r(&ts.tv_sec, &tm);
    return tm;
}

}  // namespace

LocalTime SystemClock::Now() {
    long us = 0;
    const std::tm tm = LocalNow(us);
    // tm counts years from 1900 and months from 0: 125 and 0 become 2025 and 1.
    return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                     tm.tm_min,         tm.tm_sec,     tm.tm_wday};
}

double SystemClock::SecondsSinceMidnight() {
    long us = 0;
    const std::tm tm = LocalNow(us);
    return tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + static_cast<double>(us) / 1e6;
}

int64_t SystemClock::MonotonicMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace kestrix

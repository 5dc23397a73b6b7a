#pragma once
// Host time stamps as the packed DOS time and date, in local time.

#include <cstdint>
#include <ctime>

namespace kestrix {

struct PackedStamp {
    uint16_t time = 0;  // hours 15..11, minutes 10..5, two-second units 4..0
    uint16_t date = 0;  // year-1980 15..9, month 8..5, day 4..0
};

// Before 1980 reads as 1 Jan 1980 00:00:00, after 2107 as 31 Dec 2107 23:59:58.
PackedStamp PackLocalTime(time_t seconds);

}  // namespace kestrix

#pragma once
#include <string>

#include "state/global_state.h"

namespace kestrix {

// Whether the clock in the right label box runs while a key is awaited.
enum class KeyWait { Plain, WithClock };

// Waits for one key and returns it, a..z folded to upper case.
std::string WaitKey(GlobalState& g, KeyWait wait);

// The clock texts: "Wednesday", "Dec 05, 1991", "1:00:00 PM".
std::string WeekdayText(const LocalTime& t);
std::string DateText(const LocalTime& t);
std::string TimeText(const LocalTime& t);

}  // namespace kestrix

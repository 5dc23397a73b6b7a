#pragma once
#include <string>

#include "app/global_state.h"

namespace kestrix {

// Waits for one key (with the clock when clockMode is not 0), folds a..z to
// upper case, stores it in g.Key and returns it.
const std::string& WaitKey(GlobalState& g, int clockMode);

// The clock texts: "Wednesday", "Dec 05, 1991", "1:00:00 PM".
std::string WeekdayText(const LocalTime& t);
std::string DateText(const LocalTime& t);
std::string TimeText(const LocalTime& t);

}  // namespace kestrix

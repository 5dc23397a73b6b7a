#pragma once
// Host time stamps as the packed DOS time and date, in local time.

#include <ctime>

#include "platform/seam/disk.h"

namespace kestrix {

// Before 1980 reads as 1 Jan 1980 00:00:00, after 2107 as 31 Dec 2107 23:59:58.
PackedStamp PackLocalTime(time_t seconds);
// The host time of a packed stamp read as local time.
time_t UnpackLocalTime(PackedStamp stamp);

}  // namespace kestrix

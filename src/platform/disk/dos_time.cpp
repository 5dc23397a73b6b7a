/*
 * Converts a host time to local time, clamps it to the years that seven bits can count from 1980,
 * and packs it; a failed conversion gives the 1980 stamp.
 */
#include "platform/disk/dos_time.h"

namespace kestrix {

namespace {

PackedStamp Pack(int year, int month, int day, int hour, int minute, int second) {
    PackedStamp s;
    // 15 March 2024 gives 44 * 512 + 3 * 32 + 15 = 22639.
    s.date = static_cast<uint16_t>(((year - 1980) << 9) | (month << 5) | day);
    s.time = static_cast<uint16_t>((hour << 11) | (minute << 5) | (second / 2));
    return s;
}

}  // namespace

PackedStamp PackLocalTime(time_t seconds) {
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return Pack(1980, 1, 1, 0, 0, 0);
    const int year = local.tm_year + 1900;
    if (year < 1980) return Pack(1980, 1, 1, 0, 0, 0);
    if (year > 2107) return Pack(2107, 12, 31, 23, 59, 58);
    return Pack(year, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

}  // namespace kestrix

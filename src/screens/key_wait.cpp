// The one key wait, with the running clock in the right label box.
#include "screens/key_wait.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "platform/seam/ascii.h"
#include "platform/seam/services.h"
#include "screens/colour_scheme.h"
#include "screens/toolkit.h"

namespace kestrix {

namespace {

constexpr std::array<std::string_view, 7> kWeekdays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                    "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A clock text at its place; a shorter text than the last one blanks the rest
// of the old place, so no stale letters stay behind.
struct ClockField {
    int row, column;
    bool lineEnd;
    std::string shown;
    bool drawn = false;

    void Show(Console& console, const std::string& text) {
        if (drawn && text == shown) return;
        std::string out = text;
        if (out.size() < shown.size()) out.append(shown.size() - out.size(), ' ');
        console.SetCursor(row, column);
        if (lineEnd)
            console.WriteLine(out);
        else
            console.WriteText(out);
        shown = text;
        drawn = true;
    }
};

// Milliseconds until the clock's next second begins.
int MsToNextSecond(Host& host) {
    const double seconds = SecondsSinceMidnight(host);
    const double fraction = seconds - std::floor(seconds);
    const int ms = 1000 - static_cast<int>(fraction * 1000.0);
    return std::clamp(ms, 1, 1000);
}

}  // namespace

std::string WeekdayText(const LocalTime& t) {
    return std::string(kWeekdays.at(static_cast<size_t>(t.weekday)));
}

std::string DateText(const LocalTime& t) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%s %02d, %04d", std::string(kMonths.at(t.month - 1)).c_str(),
                  t.day, t.year);
    return buf;
}

std::string TimeText(const LocalTime& t) {
    const int hour = t.hour % 12 == 0 ? 12 : t.hour % 12;
    char buf[24];
    std::snprintf(buf, sizeof buf, "%d:%02d:%02d %s", hour, t.minute, t.second,
                  t.hour < 12 ? "AM" : "PM");
    return buf;
}

std::string WaitKey(GlobalState& g, KeyWait wait) {
    Host& host = g.host;
    const bool clock = wait == KeyWait::WithClock;
    if (clock) DrawRightLabelBox(g);
    SetColourEntry(g, ColourEntry::Caption);

    ClockField weekday{2, 53, false, {}};
    ClockField date{2, 65, false, {}};
    ClockField time{3, 60, true, {}};
    for (;;) {
        if (clock) {
            weekday.Show(host.console, WeekdayText(Now(host)));
            date.Show(host.console, DateText(Now(host)));
            time.Show(host.console, TimeText(Now(host)));
        }
        const std::string key = PollKey(host);
        if (!key.empty()) return AsciiUpper(key);
        // Sleep on the keyboard until a key comes or the clock needs a new second.
        host.keyboard.WaitForKey(clock ? MsToNextSecond(host) : 1000);
    }
}

}  // namespace kestrix

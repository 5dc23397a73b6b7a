/*
 * Checks WaitKey, which returns the next key with letters folded to upper case and, in its clock
 * mode, keeps weekday, date and time on the screen while it waits. Keys and times are scripted on
 * fake devices, and the tests then read the console cells back. The colour scheme has to be
 * initialised before the wait, since drawn cells are compared with its entries.
 */
#include "screens/key_wait.h"

#include <gtest/gtest.h>

#include <string>

#include "screens/colour_scheme.h"
#include "support/fakes.h"
#include "support/screen_checks.h"

namespace kestrix::testing {
namespace {

struct Program : TestProgram {
    Program() { InitColourScheme(g); }
};

TEST(KeyWait, FoldsLettersToUpperCase) {
    struct Case {
        std::string typed, returned;
    };
    // The brace directly follows z in ASCII, so it catches a folding range that is one too long.
    // For an extended key the second character is folded.
    for (const Case& c : {Case{"a", "A"}, Case{"z", "Z"}, Case{"Q", "Q"}, Case{"7", "7"},
                          Case{"{", "{"}, Case{" ", " "}, Case{kEnter, kEnter},
                          Case{kEscape, kEscape}, Case{kBackspace, kBackspace},
                          Case{Extended(72), Extended(72)}, Case{Extended('b'), Extended('B')}}) {
        Program p;
        p.keys.Type(c.typed);
        EXPECT_EQ(WaitKey(p.g, KeyWait::WithClock), c.returned);
        EXPECT_EQ(p.keys.Pending(), 0u);
    }
}

TEST(KeyWait, PlainWaitDrawsNothingButSetsTheClockColour) {
    Program p;
    // The key comes after 4.5 seconds, long enough for a running clock to have drawn several
    // times.
    p.keys.TypeAt(4500, "x");
    WaitKey(p.g, KeyWait::Plain);
    EXPECT_EQ(WrittenPage(p.console), TextPage{});
    EXPECT_EQ(p.console.Foreground(), 14);
    EXPECT_EQ(p.console.Background(), 6);
}

TEST(KeyWait, ClockTexts) {
    struct Case {
        LocalTime at;
        std::string weekday, date, time;
    };
    // Hours 0 and 12 both show as 12, and 13 shows as 1 without a leading zero, whereas the day
    // keeps its zero. The last number of the time is the weekday, counted from Sunday as 0.
    for (const Case& c :
         {Case{{1991, 3, 17, 0, 5, 9, 0}, "Sunday", "Mar 17, 1991", "12:05:09 AM"},
          Case{{1991, 3, 15, 13, 0, 0, 5}, "Friday", "Mar 15, 1991", "1:00:00 PM"},
          Case{{2026, 12, 5, 12, 30, 0, 6}, "Saturday", "Dec 05, 2026", "12:30:00 PM"},
          Case{{1999, 12, 31, 23, 59, 59, 5}, "Friday", "Dec 31, 1999", "11:59:59 PM"},
          Case{{2000, 1, 1, 0, 0, 0, 6}, "Saturday", "Jan 01, 2000", "12:00:00 AM"},
          Case{{1989, 12, 5, 11, 59, 59, 2}, "Tuesday", "Dec 05, 1989", "11:59:59 AM"}}) {
        Program p;
        p.clock.now = c.at;
        p.keys.Type("x");
        WaitKey(p.g, KeyWait::WithClock);
        EXPECT_EQ(p.TextAt(2, 53, static_cast<int>(c.weekday.size())), c.weekday);
        EXPECT_EQ(p.TextAt(2, 65, 12), c.date);
        EXPECT_EQ(p.TextAt(3, 60, static_cast<int>(c.time.size())), c.time);
        EXPECT_TRUE(InEntry(p.g, p.CellAt(3, 60), 19));
        EXPECT_TRUE(InEntry(p.g, p.CellAt(2, 53), 19));
        EXPECT_EQ(p.CellAt(2, 52), (Cell{219, 6, 7}));  // the right label box
    }
}

TEST(KeyWait, ClockAdvancesAndBlanksWhatAShorterTimeLeaves) {
    Program p;
    FrameRecorder frames;
    p.console.AttachFrontEnd(&frames);
    p.clock.now = {1991, 3, 15, 12, 59, 57, 5};
    p.clock.millisecondOfSecond = 400;
    p.keys.TypeAt(10'000, "x");
    WaitKey(p.g, KeyWait::WithClock);
    // Ten seconds after 12:59:57 the text is one character shorter, so the eleventh cell must be
    // blanked or the old M would remain.
    EXPECT_EQ(p.TextAt(3, 60, 11), "1:00:07 PM ");
    EXPECT_TRUE(InEntry(p.g, p.CellAt(3, 70), 19));
    // It slept on the keyboard between seconds instead of polling without end.
    EXPECT_LE(frames.frames.size(), 13u);
    // Ten second changes fall within the wait, the first after 600 milliseconds, so fewer than ten
    // frames would mean skipped seconds.
    EXPECT_GE(frames.frames.size(), 10u);
    EXPECT_EQ(TextOf(frames.frames[1], 3, 60, 11), "12:59:58 PM");
}

// The fake clock keeps the date when it passes midnight; this one moves the
// weekday on with it.
class MidnightClock : public Clock {
  public:
    explicit MidnightClock(FakeClock& base) : base_(base) {}
    LocalTime Now() override {
        LocalTime t = base_.Now();
        // The modulo turns Saturday, 6, into Sunday, 0.
        if (t.hour == 0) t.weekday = (t.weekday + 1) % 7;
        return t;
    }
    double SecondsSinceMidnight() override { return base_.SecondsSinceMidnight(); }
    int64_t MonotonicMs() override { return base_.MonotonicMs(); }

  private:
    FakeClock& base_;
};

TEST(KeyWait, ShorterWeekdayAfterMidnightBlanksTheRest) {
    TestProgram p;
    MidnightClock clock(p.clock);
    // The host is built by hand so that the wait reads the midnight clock, while the console and
    // keys remain those of p. The colour scheme must therefore be initialised on this state and
    // not on p.g.
    Host host{p.console, p.keys, clock, p.sound, p.printer, *p.disk, MemoryFigures{}, {}};
    GlobalState g(host);
    InitColourScheme(g);
    p.clock.now = {1991, 3, 13, 23, 59, 59, 3};  // Wednesday
    p.keys.TypeAt(1500, "x");
    WaitKey(g, KeyWait::WithClock);
    // Wednesday has nine letters and Thursday eight, so column 61 must be blanked.
    EXPECT_EQ(p.TextAt(2, 53, 9), "Thursday ");
    EXPECT_TRUE(InEntry(g, p.CellAt(2, 61), 19));
    EXPECT_EQ(p.TextAt(3, 60, 11), "12:00:00 AM");
}

}  // namespace
}  // namespace kestrix::testing

/*
 * Tests the title screen on a fake console, keyboard and clock. Keys are queued with a fake time
 * before ShowTitleScreen is called, so it runs to its end without real waiting and the clock then
 * tells when it ended. A front end attached to the console samples what is presented, because the
 * display is back in text mode by the time the call returns. The logo, broom and dust functions
 * are also called directly and judged by single pixels or decoded values.
 */
#include "screens/title_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fakes.h"

namespace kestrix {
namespace {

using testing::TestProgram;

// The six leading spaces count: the text is 34 characters long, so Present compares columns 20 to
// 53 of row 22.
constexpr std::string_view kInvitation = "      << Press Any Key To Start >>";

// Records what the device was given to show at each presentation.
class ShownFrames : public FrontEnd {
  public:
    explicit ShownFrames(testing::FakeClock& clock) : clock_(clock) {}
    void Present(const Console& console) override {
        std::string row22;
        for (int c = 20; c < 20 + static_cast<int>(kInvitation.size()); ++c)
            row22 += static_cast<char>(console.ShownCell(22, c).ch);
        const bool invitation = console.Mode() == DisplayMode::Graphics && row22 == kInvitation;
        // -1 means not seen yet, so later presentations of the blinking text leave the first time
        // alone.
        if (invitation && firstInvitationMs < 0) firstInvitationMs = clock_.monotonicMs;
        invitationShown = invitationShown || invitation;
        graphicsShown = graphicsShown || console.Mode() == DisplayMode::Graphics;
    }
    testing::FakeClock& clock_;
    bool invitationShown = false;
    bool graphicsShown = false;
    int64_t firstInvitationMs = -1;
};

// Colours only the logo uses.
bool LogoColoursOn(const GraphicsPage& page) {
    // The logo's other colours 10, 2, 6, 14 and 7 also appear in the broom, and 8 can be a dust
    // colour, so finding those would prove nothing.
    for (uint8_t p : page.pixels)
        if (p == 9 || p == 1 || p == 11 || p == 3 || p == 12 || p == 4 || p == 13 || p == 5)
            return true;
    return false;
}

struct Title : ::testing::Test {
    // p is declared before shown because shown binds to p.clock; both exist when this body runs.
    Title() { p.console.AttachFrontEnd(&shown); }
    void ExpectEndedInTextMode() {
        EXPECT_EQ(p.console.Mode(), DisplayMode::Text);
        EXPECT_EQ(p.console.WrittenPage(), 0);
        EXPECT_EQ(p.console.ShownPage(), 0);
        EXPECT_EQ(p.TextAt(1, 1, 80), std::string(80, ' '));
        EXPECT_EQ(p.keys.Pending(), 0u) << "the key that ends the title is consumed";
    }
    TestProgram p;
    ShownFrames shown{p.clock};
};

TEST_F(Title, MonochromeDrawsNothingAndLeavesTheKey) {
    p.g.MonochromeMode = 1;
    p.keys.Type("x");
    const uint64_t before = p.console.Version();
    ShowTitleScreen(p.g, 0);
    EXPECT_EQ(p.console.Version(), before);
    EXPECT_EQ(p.keys.Pending(), 1u);
    EXPECT_FALSE(shown.graphicsShown);
}

TEST_F(Title, AKeyDuringTheBroomOrTheDustEndsItAtOnceWithoutTheLogo) {
    // 0..900 ms the first pass and lift, then the dust, then the later passes.
    for (int64_t keyAt : {0, 450, 1200, 2000, 6000}) {
        // A program of its own gives every key time a clock at 0 and pages without leftovers from
        // the previous case.
        TestProgram q;
        ShownFrames frames(q.clock);
        q.console.AttachFrontEnd(&frames);
        q.keys.TypeAt(keyAt, "\r");
        ShowTitleScreen(q.g, 0);
        EXPECT_FALSE(frames.invitationShown) << keyAt;
        // Both pages are searched, since a logo drawn on the page out of sight would not reach the
        // front end.
        EXPECT_FALSE(LogoColoursOn(q.console.Graphics(0))) << keyAt;
        EXPECT_FALSE(LogoColoursOn(q.console.Graphics(1))) << keyAt;
        EXPECT_LE(q.clock.monotonicMs, keyAt + 100) << keyAt;
        EXPECT_EQ(q.console.Mode(), DisplayMode::Text);
        EXPECT_EQ(q.keys.Pending(), 0u);
    }
}

TEST_F(Title, WithoutAKeyTheBroomRunsOnToTheLogoWellWithinAMinute) {
    // The key comes later than the 30,000 ms limit below, so it cannot cut the broom short; it is
    // there to end the invitation.
    p.keys.TypeAt(40'000, "a");
    ShowTitleScreen(p.g, 0);
    EXPECT_TRUE(shown.invitationShown);
    EXPECT_GT(shown.firstInvitationMs, 6'000);  // the frames and the dust take their time
    EXPECT_LT(shown.firstInvitationMs, 30'000);
    EXPECT_TRUE(LogoColoursOn(p.console.Graphics(1)));
    ExpectEndedInTextMode();
}

TEST_F(Title, FastTitleShowsTheLogoCreditsAndInvitationAtOnce) {
    p.keys.TypeAt(5'000, "q");
    ShowTitleScreen(p.g, 1);
    EXPECT_EQ(shown.firstInvitationMs, 0);
    const GraphicsPage& logo = p.console.Graphics(1);
    // Rows and columns count from 1, the text array from 0: row 19, column 25 is index 18 *
    // kColumns + 24, the cell whose colour is checked below.
    auto overlay = [&](int row, int column, size_t length) {
        std::string s;
        for (size_t i = 0; i < length; ++i)
            s += static_cast<char>(logo.text[(row - 1) * kColumns + column - 1 + i].ch);
        return s;
    };
    EXPECT_EQ(overlay(19, 25, 36), "Disk clean-up by the Kestrix project");
    EXPECT_EQ(overlay(3, 27, 21), "Kestrix version 1.0.0");
    EXPECT_EQ(overlay(14, 75, 4), "(tm)");
    EXPECT_EQ(logo.text[18 * kColumns + 24].fg, 11);
    EXPECT_EQ(logo.text[13 * kColumns + 74].fg, 15);
    EXPECT_EQ(p.console.Foreground(), 12);  // set once the invitation is over
    ExpectEndedInTextMode();
}

TEST_F(Title, AKeyDuringTheInvitationEndsItWithinTheTwoSecondCycle) {
    struct Case {
        int64_t keyAt;
        int64_t endBy;
    };
    // Shown 0..1000, hidden 1000..2000, shown again 2000..3000, ...
    for (const Case c : {Case{500, 500}, Case{1500, 1500}, Case{1999, 1999}, Case{3700, 3700}}) {
        TestProgram q;
        q.keys.TypeAt(c.keyAt, " ");
        ShowTitleScreen(q.g, 1);
        EXPECT_LE(q.clock.monotonicMs, c.endBy) << c.keyAt;
        // PollKey hands a key over only once its time has come. An empty queue together with a
        // clock at endBy or less therefore means the title ended exactly at keyAt, for example at
        // 1500 in the middle of a hidden phase.
        EXPECT_EQ(q.keys.Pending(), 0u) << c.keyAt;
        EXPECT_EQ(q.console.Mode(), DisplayMode::Text);
    }
}

// Every cell of a letter's front is painted; nothing of the letters reaches
// outside the logo's band.
TEST_F(Title, LogoLettersAreFilledAndNoFillLeaks) {
    p.console.SetDisplayMode(DisplayMode::Graphics, 1, 1);
    Graphics pen(p.console);
    DrawLogoFrame(p.console, pen);
    const GraphicsPage& page = p.console.Graphics(1);
    // Front and depth colour of the letters from left to right. Letter i is counted in the 80
    // columns from 10 + 90 * i, so the last one spans 550 to 629.
    const int pairs[7][2] = {{9, 1}, {10, 2}, {11, 3}, {12, 4}, {8, 7}, {13, 5}, {6, 14}};
    for (int i = 0; i < 7; ++i) {
        int front = 0;
        int depth = 0;
        for (int y = 70; y <= 200; ++y)
            for (int x = 10 + 90 * i; x < 10 + 90 * i + 80; ++x) {
                front += page.Pixel(x, y) == pairs[i][0];
                depth += page.Pixel(x, y) == pairs[i][1];
            }
        EXPECT_GT(front, 1500) << "letter " << i;
        EXPECT_GT(depth, 300) << "letter " << i;
    }
    for (int y = 0; y < kPixelHeight; ++y)
        for (int x = 0; x < kPixelWidth; ++x) {
            if (y >= 70 && y <= 200 && x >= 5 && x <= 635) continue;
            const int c = page.Pixel(x, y);
            // ASSERT stops at the first stray pixel; a leaked fill would otherwise report
            // thousands.
            ASSERT_TRUE(c == 0 || c == 15 || c == 10) << x << "," << y << " colour " << c;
        }
}

TEST_F(Title, BroomFrameFillsLandInsideTheBroom) {
    p.console.SetDisplayMode(DisplayMode::Graphics, 0, 0);
    Graphics pen(p.console);
    const int x = 300, y = 150;
    DrawBroomFrame(pen, x, y, 300);
    const GraphicsPage& page = p.console.Graphics(0);
    struct Probe {
        int px, py, colour;
    };
    // The first nine probes move with the broom's position; the last six are fixed background
    // points that a leaking fill would recolour.
    const Probe probes[] = {
        {x + 10, y + 120, 2}, {x + 30, y + 112, 10}, {x + 60, y + 85, 10},  {x + 72, y + 68, 10},
        {x + 40, y + 78, 10}, {x + 70, y + 63, 14},  {x + 22, y + 112, 14}, {x, y + 130, 6},
        {x + 2, y + 130, 7},  {10, 10, 0},           {600, 10, 0},          {100, 260, 0},
        {600, 260, 15},       {450, 245, 15},        {639, 300, 0},
    };
    for (const Probe& pr : probes)
        EXPECT_EQ(page.Pixel(pr.px, pr.py), pr.colour) << pr.px - x << "," << pr.py - y;
}

TEST(DustParticle, DigitsGiveOffsetsSignsColourAndRadius) {
    struct Case {
        const char* digits;
        int previousDx, previousDy;
        bool drawn;
        int dx, dy, colour, radius, reseed;
    };
    // The digits split as 12 3 45 6 7 8 9012: size and sign digit of dx, the same for dy, one
    // digit each for colour and radius, then the reseed value. In these rows sign digit 3 gives
    // minus, 6 and 7 give plus, and 5 takes the previous offset. The fourth row passes a previous
    // dx of 7 but has sign digit 2, so its dx stays 0.
    const Case cases[] = {
        {"123456789012", 0, 0, true, -12, 45, 8, 2, 9012},
        {"997006000000", 0, 0, true, 99, 0, 6, 0, 0},       // at the edge of the circle
        {"996996500000", 0, 0, false, 99, 99, 15, 0, 0},    // beyond it
        {"002316000000", 7, 0, false, 0, 31, 6, 0, 0},      // no horizontal offset
        {"425316000000", 7, 0, true, 7, 31, 6, 0, 0},       // sign digit 5 keeps the previous dx
        {"207425399999", 0, -3, true, 20, -3, 7, 3, 9999},  // ... and the previous dy
    };
    for (const Case& c : cases) {
        const DustParticle p = ParticleFromDigits(c.digits, c.previousDx, c.previousDy);
        EXPECT_EQ(p.dx, c.dx) << c.digits;
        EXPECT_EQ(p.dy, c.dy) << c.digits;
        EXPECT_EQ(p.colour, c.colour) << c.digits;
        EXPECT_EQ(p.radius, c.radius) << c.digits;
        EXPECT_EQ(p.reseed, c.reseed) << c.digits;
        EXPECT_EQ(p.drawn, c.drawn) << c.digits;
    }
}

}  // namespace
}  // namespace kestrix

/*
 * Checks how a terminal's colour depth is chosen from its description and environment, and how the
 * 16 PC colours map to ANSI numbers and to palette entries. Both parts are plain functions tested
 * with tables, so no terminal is needed.
 */
#include "platform/terminal/terminal_colours.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kestrix {
namespace {

TEST(TerminalColours, DepthFromTheDescriptionAndTheEnvironment) {
    struct Case {
        TerminalColourFacts facts;
        ColourDepth want;
    };
    // The environment can raise the depth, as 24bit does for a terminal of 8 colours, but an
    // unknown word such as yes leaves the described depth.
    const Case cases[] = {
        {{8, true, false, nullptr, nullptr}, ColourDepth::Eight},
        {{16, true, false, nullptr, nullptr}, ColourDepth::Sixteen},
        {{256, true, false, nullptr, nullptr}, ColourDepth::Palette},
        {{256, true, true, nullptr, nullptr}, ColourDepth::Direct},
        {{256, true, false, "truecolor", nullptr}, ColourDepth::Direct},
        {{8, true, false, "24bit", nullptr}, ColourDepth::Direct},
        {{256, true, false, "yes", nullptr}, ColourDepth::Palette},
        {{256, true, true, "truecolor", ""}, ColourDepth::None},  // NO_COLOR, even empty
        {{0, false, false, "truecolor", nullptr}, ColourDepth::None},
        {{8, false, false, nullptr, nullptr}, ColourDepth::None},  // cannot be told colours
        {{2, true, false, nullptr, nullptr}, ColourDepth::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseColourDepth(c.facts), c.want)
            << c.facts.colours << " " << (c.facts.colorterm ? c.facts.colorterm : "-");
}

TEST(TerminalColours, AnsiOrderAndNearestPaletteEntries) {
    // PC numbers hold blue in bit 0 and red in bit 2, ANSI numbers the reverse; green and the
    // bright bit stay. So 1 becomes 4 and 9 becomes 12.
    const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int pc = 0; pc < 16; ++pc) {
        EXPECT_EQ(AnsiColour(pc), ansi[pc]) << pc;
        const int entry = PaletteColour(pc);
        ASSERT_GE(entry, 16) << pc;  // entries 0..15 are the terminal's own choice
        const Rgb want = PcRgb(pc), got = PaletteRgb(entry);
        // The three channel differences are summed, so the limit of 30 covers them together.
        EXPECT_LE(std::abs(want.r - got.r) + std::abs(want.g - got.g) + std::abs(want.b - got.b),
                  30)
            << pc;
    }
    EXPECT_EQ(PcRgb(6), (Rgb{0xAA, 0x55, 0x00}));  // brown, not dark yellow
    EXPECT_EQ(PaletteColour(6), 130);
    EXPECT_EQ(PaletteRgb(232), (Rgb{8, 8, 8}));
    EXPECT_EQ(PaletteRgb(231), (Rgb{255, 255, 255}));
}

}  // namespace
}  // namespace kestrix

/*
 * Paints small frames and searches the returned bytes for escape sequences, so no terminal is
 * needed. Caps turns a terminal type into capabilities, Painted hands them to a new painter with a
 * colour depth, and Has looks for a part of the result. One test keeps a single painter across
 * several calls, because what it writes depends on the frame it painted before.
 */
#include "platform/terminal/terminal_painter.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrix {
namespace {

TerminalCapabilities Caps(const char* term) {
    std::string problem;
    const auto caps = ReadTerminalCapabilities(term, -1, problem);
    EXPECT_TRUE(caps.has_value()) << problem;
    return caps.value_or(TerminalCapabilities{});
}

// The bytes that paint a one-row terminal holding the cell, then "x" in white.
std::string Painted(const char* term, ColourDepth depth, ShownCell cell) {
    // A new painter has no earlier frame to compare with, so both cells are written.
    TerminalPainter painter(Caps(term), depth);
    return painter.Paint({cell, ShownCell{U'x', 7, 0, false, false}}, 1, 2);
}

bool Has(const std::string& bytes, const std::string& part) {
    return bytes.find(part) != std::string::npos;
}

TEST(TerminalPainter, ColoursAsEachDepthShowsThem) {
    struct Case {
        const char* term;
        ColourDepth depth;
        ShownCell cell;
        std::string want, never;
    };
    // PC colour 6 is ANSI colour 3, hence 33. PC 14 is ANSI 11, hence 93, or bold 33 where there
    // are eight colours.
    const ShownCell brown{U'a', 6, 0, false, false};
    const ShownCell yellowOnLightRed{U'a', 14, 12, false, false};
    const ShownCell yellowPixels{U'\u2580', 14, 9, false, true};
    // The unwanted part is searched for in the bytes of both cells. The "9" of the first
    // eight-colour case therefore bars every code from 90 to 97.
    const Case cases[] = {
        {"xterm-256color", ColourDepth::Direct, brown, "\x1b[38;2;170;85;0m", "\x1b[33m"},
        {"xterm-256color", ColourDepth::Palette, brown, "\x1b[38;5;130m", "\x1b[33m"},
        {"xterm-256color", ColourDepth::Sixteen, yellowOnLightRed, "\x1b[93m", "\x1b[1m"},
        {"xterm-256color", ColourDepth::Sixteen, brown, "\x1b[33m", "38;5"},
        // Eight colours: a bright text colour in bold, a bright ground as its normal colour.
        {"xterm", ColourDepth::Eight, yellowOnLightRed, "\x1b[1m", "9"},
        {"xterm", ColourDepth::Eight, yellowOnLightRed, "\x1b[33m\x1b[41ma", "\x1b[93m"},
        {"xterm", ColourDepth::Eight, brown, "\x1b[33m", "\x1b[1m"},
        {"xterm", ColourDepth::Eight, yellowPixels, "\x1b[33m\x1b[44m\u2580", "\x1b[1m"},
        {"linux", ColourDepth::Eight, yellowOnLightRed, "\x1b[1m", "\x1b[93m"},
        // No colour: bright as bold, a coloured ground reversed.
        {"xterm", ColourDepth::None, yellowOnLightRed, "\x1b[7m", "\x1b[3"},
    };
    for (const Case& c : cases) {
        const std::string bytes = Painted(c.term, c.depth, c.cell);
        EXPECT_TRUE(Has(bytes, c.want)) << c.term << " " << static_cast<int>(c.depth);
        EXPECT_FALSE(Has(bytes, c.never)) << c.term << " " << static_cast<int>(c.depth);
    }
}

TEST(TerminalPainter, OnlyChangedCellsAreWritten) {
    TerminalPainter painter(Caps("xterm-256color"), ColourDepth::Palette);
    std::vector<ShownCell> frame(size_t{3} * 80, ShownCell{});
    EXPECT_TRUE(Has(painter.Paint(frame, 3, 80), "\x1b[1;1H"));
    EXPECT_EQ(painter.Paint(frame, 3, 80), "");
    // Index 2 * 80 + 9 counts from zero; the cursor sequence counts from one, giving row 3, column
    // 10.
    frame[2 * 80 + 9] = ShownCell{U'\u2588', 7, 0, false, false};
    const std::string bytes = painter.Paint(frame, 3, 80);
    EXPECT_TRUE(Has(bytes, "\x1b[3;10H\u2588")) << bytes;
    // No escape after the glyph means that nothing is sent behind the one changed cell.
    EXPECT_EQ(bytes.find('\x1b', bytes.find("\u2588")), std::string::npos);
    painter.Forget();
    // Once the earlier frame is forgotten, all 240 cells go out again, and the control sequences
    // push the size above 240.
    EXPECT_GT(painter.Paint(frame, 3, 80).size(), 240u);
}

TEST(TerminalPainter, TerminalsThatCannotPlaceTheCursorAreRefused) {
    for (const char* term : {"dumb", "", "no-such-terminal-type"}) {
        std::string problem;
        EXPECT_FALSE(ReadTerminalCapabilities(term, -1, problem).has_value()) << term;
        EXPECT_FALSE(problem.empty());
        EXPECT_EQ(problem.find('\n'), std::string::npos);
    }
    std::string problem;
    EXPECT_TRUE(ReadTerminalCapabilities("screen", -1, problem).has_value()) << problem;
}

}  // namespace
}  // namespace kestrix

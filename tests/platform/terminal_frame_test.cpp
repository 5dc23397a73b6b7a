/*
 * Checks how a console becomes terminal cells: colour numbers, glyphs and the placing of the 25 x
 * 80 grid. Marked builds a console with two corners that are easy to tell apart, and ComposeFrame
 * lays it out row by row in one vector. A cell is found there at row * columns + column, counted
 * from zero, while the console's cursor counts from one.
 */
#include "platform/terminal_frame.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"

namespace kestrix {
namespace {

TEST(TerminalFrame, PcColoursInAnsiOrder) {
    // Red and blue swap their bits and the bright bit stays: PC 3 (binary 011) becomes 6 (110),
    // and PC 11 becomes 14.
    const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(AnsiColour(pc), expected[pc]) << pc;
}

TEST(TerminalFrame, GlyphsOfTheDrawnCodes) {
    const std::pair<int, char32_t> cases[] = {
        {0, U' '},        {4, U'\u2666'},   {16, U'\u25BA'},  {17, U'\u25C4'},
        {24, U'\u2191'},  {65, U'A'},       {127, U'\u2302'}, {186, U'\u2551'},
        {196, U'\u2500'}, {205, U'\u2550'}, {217, U'\u2518'}, {219, U'\u2588'},
        {220, U'\u2584'}, {223, U'\u2580'}, {130, U'\u00E9'}, {255, U'\u00A0'}};
    for (auto [code, glyph] : cases)
        EXPECT_EQ(Cp437ToUnicode(static_cast<uint8_t>(code)), glyph) << code;
    // Every code from 128 on reads back from its glyph.
    for (int code = 128; code < 256; ++code)
        EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(code))), code) << code;
}

// A console with marks in its corners and a blinking cell.
Console Marked() {
    Console c;
    c.SetColour(14, 1);
    c.SetCursor(1, 1);
    c.WriteText("A");
    c.SetColour(31, 4);  // blinking bright white
    c.SetCursor(25, 80);
    c.WriteText("Z");
    return c;
}

TEST(TerminalFrame, GridCentredInALargerTerminal) {
    struct Case {
        int rows, columns, top, left;
    };
    // The margin is half the spare room, rounded down: (31 - 25) / 2 = 3 and (100 - 80) / 2 = 10,
    // while one spare row or column gives 0. With 24 rows the grid is still shown, without its
    // last row.
    for (const Case k :
         {Case{25, 80, 0, 0}, Case{31, 100, 3, 10}, Case{26, 81, 0, 0}, Case{24, 80, 0, 0}}) {
        const auto frame = ComposeFrame(Marked(), k.rows, k.columns);
        const auto& a = frame[static_cast<size_t>(k.top) * k.columns + k.left];
        EXPECT_EQ(a, (ShownCell{U'A', 14, 1, false})) << k.rows << "x" << k.columns;
        if (k.rows >= 25) {
            const auto& z = frame[static_cast<size_t>(k.top + 24) * k.columns + k.left + 79];
            // Colour 31 is 16 for blinking plus 15, so the cell holds 15 and the flag.
            EXPECT_EQ(z, (ShownCell{U'Z', 15, 4, true})) << k.rows << "x" << k.columns;
        }
    }
}

TEST(TerminalFrame, SmallTerminalShowsOnlyTheRequest) {
    // The first two sizes each miss the least usable size of 24 x 80 by one.
    for (auto [rows, columns] : {std::pair{23, 80}, std::pair{25, 79}, std::pair{10, 30}}) {
        const auto frame = ComposeFrame(Marked(), rows, columns);
        std::u32string line;
        for (int c = 0; c < columns; ++c) line += frame[c].ch;
        std::u32string want;
        for (const char* p = kWindowTooSmall; *p && static_cast<int>(want.size()) < columns; ++p)
            want += char32_t(*p);
        EXPECT_EQ(line.substr(0, want.size()), want);
        for (size_t i = columns; i < frame.size(); ++i) ASSERT_EQ(frame[i].ch, U' ');
    }
}

TEST(TerminalFrame, GraphicsTextStandsInItsScaledCell) {
    Console c;
    c.SetDisplayMode(DisplayMode::Graphics, 0, 0);
    c.SetColour(15, 0);
    c.SetCursor(13, 41);
    c.WriteText("T");
    // 50 x 160: every grid cell is two terminal cells each way.
    const auto frame = ComposeFrame(c, 50, 160);
    // Row 13, column 41 is 12, 40 from zero, and doubled 24, 80.
    EXPECT_EQ(frame[24 * 160 + 80].ch, U'T');
    EXPECT_EQ(frame[0].ch, U'\u2580');
    EXPECT_EQ(frame[49 * 160 + 159].ch, U'\u2580');
}

}  // namespace
}  // namespace kestrix

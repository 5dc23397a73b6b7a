/*
 * Checks how PSF fonts are read and how console pages are drawn with them. The font tests build
 * files byte by byte, each glyph's rows holding a value that names the glyph, and one test loads
 * the installed default font. The picture tests draw with CellFont, whose glyphs differ in the
 * columns they light, and compare single pixels, or the set of colours in a rectangle, with what
 * the cells call for.
 */
#include "pictures/screen_picture.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/seam/cp437.h"

namespace kestrix {
namespace {

// PSF fonts made here: glyph g's rows all hold the byte g + 1, so a drawn
// cell tells which glyph it came from.
std::string Psf1(int height, const std::vector<std::vector<uint16_t>>& table) {
    // The third byte is the mode: 2 announces a Unicode table, and without the bit of value 1 the
    // file holds 256 glyphs, not 512.
    std::string b = {0x36, 0x04, 0x02, static_cast<char>(height)};
    for (int g = 0; g < 256; ++g)
        b += std::string(static_cast<size_t>(height), static_cast<char>(g + 1));
    // Characters are 16 bits, low byte first, and FFFF ends each glyph's list. A `table` shorter
    // than 256 just ends the file early, and the remaining glyphs have no character.
    for (const auto& chars : table) {
        for (uint16_t c : chars) b += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
        b += "\xFF\xFF";
    }
    return b;
}

std::string Psf2(int height, int glyphs, const std::vector<std::string>& table) {
    auto le32 = [](uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8),
                           static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    };
    // Eight 32-bit fields: magic, version, header size, flags (1: a Unicode table follows), glyph
    // count, bytes per glyph, height and width. A row of 8 pixels is one byte, so the bytes per
    // glyph equal the height.
    std::string b = le32(0x864AB572) + le32(0) + le32(32) + le32(1) + le32(glyphs) + le32(height) +
                    le32(height) + le32(8);
    for (int g = 0; g < glyphs; ++g)
        b += std::string(static_cast<size_t>(height), static_cast<char>(g + 1));
    for (const auto& chars : table) b += chars + "\xFF";
    return b;
}

TEST(ConsoleFont, ReadsTheUnicodeTableOfBothVersionsSkippingSequences) {
    std::string problem;
    // Glyph 0: U+0041 and, after a sequence mark, U+0042 U+0301 (not a
    // character of its own); glyph 1: U+2550; glyph 2: U+FFFD.
    const auto v1 = ConsoleFont::FromBytes(
        Psf1(16, {{0x41, 0xFFFE, 0x42, 0x301}, {0x2550}, {0xFFFD}}), problem);
    ASSERT_TRUE(v1) << problem;
    // The first entry is split into two literals because a B right after \xFE would be read as one
    // more hex digit of the escape.
    const auto v2 = ConsoleFont::FromBytes(Psf2(14, 3,
                                                {"A\xFE"
                                                 "B\xCC\x81",
                                                 "\xE2\x95\x90", "\xEF\xBF\xBD"}),
                                           problem);
    ASSERT_TRUE(v2) << problem;
    for (const auto* font : {&*v1, &*v2}) {
        EXPECT_EQ(font->Row(U'A', 0), 1);
        EXPECT_EQ(font->Row(U'\u2550', font->Height() - 1), 2);
        EXPECT_FALSE(font->Has(U'B'));
        EXPECT_EQ(font->Row(U'B', 3), 3) << "no glyph: the replacement glyph";
        EXPECT_EQ(font->Row(U'A', font->Height()), 0) << "below the glyph";
    }
    EXPECT_EQ(v1->Height(), 16);
    EXPECT_EQ(v2->Height(), 14);
}

TEST(ConsoleFont, RefusesWhatItCannotDraw) {
    struct Case {
        std::string bytes;
        const char* problem;
    };
    std::string noTable = Psf1(16, {});
    // Clears the mode byte, so this file announces no table; Psf1(16, {}) below announces one but
    // ends after its glyphs. Both must give the same problem.
    noTable[2] = 0;
    std::string wide = Psf2(16, 1, {"A"});
    // Offset 28 is the eighth header field, the width; a row of 9 pixels would not fit the single
    // byte that Row returns.
    wide[28] = 9;
    const Case cases[] = {
        {"", "not a PSF font"},        {"hello, world", "not a PSF font"}, {wide, "not a PSF font"},
        {noTable, "no Unicode table"}, {Psf1(16, {}), "no Unicode table"},
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_FALSE(ConsoleFont::FromBytes(c.bytes, problem));
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
    std::string problem;
    EXPECT_FALSE(ConsoleFont::Load("/no/such/font.psf.gz", problem));
    EXPECT_NE(problem.find("/no/such/font.psf.gz"), std::string::npos);
}

TEST(ConsoleFont, TheDefaultFontHasAGlyphForEveryCode) {
    std::string problem;
    const auto font = ConsoleFont::Load(kDefaultConsoleFont, problem);
    ASSERT_TRUE(font) << problem << " (the console-data package holds it)";
    EXPECT_EQ(font->Height(), 16);
    // Has is asked because Row would hide a missing glyph behind the replacement one.
    for (int code = 0; code < 256; ++code)
        EXPECT_TRUE(font->Has(Cp437ToUnicode(static_cast<uint8_t>(code)))) << code;
}

// A font whose glyph for each character shows one lit pixel in a column
// of its own: U+263A (code 1) lights column 0, "A" column 1, U+2588 (219)
// every pixel, blank none.
ConsoleFont CellFont(int height) {
    std::string b = {0x36, 0x04, 0x02, static_cast<char>(height)};
    const std::vector<uint8_t> rows = {0x80, 0x40, 0xFF, 0x00};
    for (int g = 0; g < 256; ++g)
        b += std::string(static_cast<size_t>(height), static_cast<char>(g < 4 ? rows[g] : 0));
    for (const uint16_t c : {uint16_t{0x263A}, uint16_t{0x41}, uint16_t{0x2588}, uint16_t{0x20}}) {
        b += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
        b += "\xFF\xFF";
    }
    // Glyphs 4 to 255 get empty lists. A character other than the four has no glyph, and as the
    // font has none for U+FFFD either, its rows are empty.
    for (int g = 4; g < 256; ++g) b += "\xFF\xFF";
    std::string problem;
    return *ConsoleFont::FromBytes(b, problem);
}

// A set of one colour proves that the whole rectangle has it.
std::set<int> ColoursOf(const Picture& picture, int x0, int y0, int w, int h) {
    std::set<int> colours;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) colours.insert(picture.At(x, y));
    return colours;
}

TEST(ScreenPicture, TextPageCellsGoThroughTheCodePageToTheFont) {
    const ConsoleFont font = CellFont(16);
    TextPage page;
    page[0] = Cell{1, 14, 1};  // code 1 is U+263A
    page[1] = Cell{'A', 12, 0};
    page[2] = Cell{219, 10, 4};                   // full block: foreground only
    page[3] = Cell{0, 7, 2};                      // code 0 shows blank
    // This cell covers x 632 to 639 and y 384 to 399. Its foreground 31 must come out as 31 & 15 =
    // 15.
    page[kColumns * 24 + 79] = Cell{'A', 31, 3};  // blinking foreground, last cell
    const Picture picture = PictureOfTextPage(page, font);
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 400);
    EXPECT_EQ(picture.At(0, 5), 14);
    EXPECT_EQ(picture.At(1, 5), 1);
    EXPECT_EQ(picture.At(8, 15), 0);
    EXPECT_EQ(picture.At(9, 15), 12);
    EXPECT_EQ(ColoursOf(picture, 16, 0, 8, 16), (std::set<int>{10}));
    EXPECT_EQ(ColoursOf(picture, 24, 0, 8, 16), (std::set<int>{2}));
    EXPECT_EQ(picture.At(633, 399), 15);
    EXPECT_EQ(picture.At(632, 384), 3);
}

TEST(ScreenPicture, GraphicsOverlayStandsInFourteenLineCellsOverThePixels) {
    const ConsoleFont font = CellFont(16);
    GraphicsPage page;
    std::fill(page.pixels.begin(), page.pixels.end(), 2);
    page.text[0] = Cell{'A', 14, 1};
    page.text[1] = Cell{219, 12, 0};
    // A space still paints its background over the pixels, here at x 8 and y 14; code 0, as in
    // text[2], leaves them alone.
    page.text[kColumns + 1] = Cell{' ', 7, 4};
    const Picture picture = PictureOfGraphicsPage(page, font);
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 350);
    EXPECT_EQ(ColoursOf(picture, 0, 0, 8, 14), (std::set<int>{1, 14}));
    EXPECT_EQ(ColoursOf(picture, 8, 0, 8, 14), (std::set<int>{12}));
    EXPECT_EQ(ColoursOf(picture, 8, 14, 8, 14), (std::set<int>{4}));
    EXPECT_EQ(ColoursOf(picture, 16, 0, 8, 14), (std::set<int>{2})) << "no text: the pixels";
    EXPECT_EQ(ColoursOf(picture, 0, 28, 640, 322), (std::set<int>{2}));
}

TEST(ScreenPicture, TheScreenIsTheShownPageInItsMode) {
    const ConsoleFont font = CellFont(16);
    Console console;
    console.SetDisplayMode(DisplayMode::Text, 1, 0);  // write the hidden page
    console.SetColour(12, 0);
    // Code 219 fills the top left cell of page 1, so pixel (0, 0) stays 0 until page 1 is shown.
    console.WriteText("\xDB");
    EXPECT_EQ(PictureOfScreen(console, font).At(0, 0), 0);
    console.SelectPages(1, 1);
    EXPECT_EQ(PictureOfScreen(console, font).At(0, 0), 12);
    console.SetDisplayMode(DisplayMode::Graphics, 0, 0);
    console.Graphics(0).Pixel(5, 300) = 9;
    const Picture graphics = PictureOfScreen(console, font);
    EXPECT_EQ(graphics.height, 350);
    EXPECT_EQ(graphics.At(5, 300), 9);
}

}  // namespace
}  // namespace kestrix

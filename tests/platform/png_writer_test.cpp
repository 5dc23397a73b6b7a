/*
 * Checks how a graphics page becomes an image: first the composed pixel buffer, in which the text
 * cells lie over the pixels, then the file written from a page, read back byte by byte from a
 * temporary directory.
 */
#include "platform/png_writer.h"

#include <gtest/gtest.h>

#include <set>

#include "support/fakes.h"

namespace kestrix {
namespace {

TEST(PngWriter, TextCellsAreDrawnOverThePixelsAndEmptyCellsLeaveThem) {
    GraphicsPage page;
    std::fill(page.pixels.begin(), page.pixels.end(), 2);
    page.text[0] = Cell{'A', 14, 1};
    // Code 219 is the full block, so its colour 12 covers the whole cell and the ground 0 does not
    // show.
    page.text[1] = Cell{219, 12, 0};
    // A blank on a coloured ground still counts as text and fills its cell with 4; the untouched
    // cell 3 keeps the 2 of the pixels.
    page.text[2] = Cell{' ', 7, 4};
    const std::vector<uint8_t> out = ComposeWithText(page);
    auto coloursOfCell = [&](int column) {
        std::set<int> colours;
        for (int y = 0; y < kCellPixelHeight; ++y)
            for (int x = 0; x < kCellPixelWidth; ++x)
                colours.insert(out[y * kPixelWidth + column * kCellPixelWidth + x]);
        return colours;
    };
    EXPECT_EQ(coloursOfCell(0), (std::set<int>{1, 14}));
    EXPECT_EQ(coloursOfCell(1), (std::set<int>{12}));
    EXPECT_EQ(coloursOfCell(2), (std::set<int>{4}));
    EXPECT_EQ(coloursOfCell(3), (std::set<int>{2}));
}

TEST(PngWriter, WritesAPaletteImageOfThePageSizeAndReportsFailure) {
    testing::TempDir dir;
    GraphicsPage page;
    page.Pixel(10, 10) = 15;
    ASSERT_TRUE(WritePng(page, dir / "page.png"));
    const std::string bytes = dir.Read("page.png");
    // The signature of 8 bytes and the IHDR chunk of 25 make 33, so the offsets read below exist.
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    auto be32 = [&](size_t at) {
        return (uint8_t(bytes[at]) << 24) | (uint8_t(bytes[at + 1]) << 16) |
               (uint8_t(bytes[at + 2]) << 8) | uint8_t(bytes[at + 3]);
    };
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    EXPECT_EQ(be32(16), 640u);
    EXPECT_EQ(be32(20), 350u);
    EXPECT_EQ(bytes[25], 3);  // colour type: palette
    EXPECT_FALSE(WritePng(page, dir / "no/such/dir/page.png"));
}

}  // namespace
}  // namespace kestrix

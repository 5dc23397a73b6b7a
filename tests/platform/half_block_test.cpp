#include "platform/half_block.h"

#include <gtest/gtest.h>

namespace kestrix {
namespace {

void Paint(GraphicsPage& page, int x1, int y1, int x2, int y2, uint8_t colour) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) page.Pixel(x, y) = colour;
}

TEST(HalfBlocks, EachCellTakesTheMostCommonColourOfItsTwoHalves) {
    GraphicsPage page;
    Paint(page, 0, 0, 639, 174, 4);    // upper half red
    Paint(page, 0, 175, 639, 349, 1);  // lower half blue
    Paint(page, 0, 0, 4, 6, 14);       // 5 of the 8 x 7 pixels of the first upper half
    const auto cells = ScaleToHalfBlocks(page, 25, 80);
    ASSERT_EQ(cells.size(), 25u * 80u);
    EXPECT_EQ(cells[0].upper, 14);
    EXPECT_EQ(cells[0].lower, 4);
    EXPECT_EQ(cells[1].upper, 4);
    EXPECT_EQ(cells[12 * 80 + 5].upper, 4);  // pixel rows 168..174
    EXPECT_EQ(cells[12 * 80 + 5].lower, 1);  // pixel rows 175..181
    EXPECT_EQ(cells[24 * 80 + 79].lower, 1);
}

TEST(HalfBlocks, TiesGoToTheColourOverBlackAndAnySizeIsCovered) {
    GraphicsPage page;
    Paint(page, 0, 0, 3, 6, 15);  // half of the first upper half
    EXPECT_EQ(ScaleToHalfBlocks(page, 25, 80)[0].upper, 15);

    // More cells than pixels: every cell still samples a pixel.
    Paint(page, 639, 349, 639, 349, 9);
    const auto big = ScaleToHalfBlocks(page, 200, 1000);
    ASSERT_EQ(big.size(), 200u * 1000u);
    EXPECT_EQ(big.back().lower, 9);
    EXPECT_TRUE(ScaleToHalfBlocks(page, 0, 80).empty());
}

}  // namespace
}  // namespace kestrix

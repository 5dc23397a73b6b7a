#include "platform/terminal/half_block.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kestrix {
namespace {

void Paint(GraphicsPage& page, int x1, int y1, int x2, int y2, uint8_t colour) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) page.Pixel(x, y) = colour;
}

// The colour of the half cell holding pixel (x, y).
uint8_t HalfAt(const std::vector<HalfBlockCell>& cells, int x, int y) {
    const HalfBlockCell& cell = cells[static_cast<size_t>(y / 14) * kColumns + x / 8];
    return y % 14 < 7 ? cell.upper : cell.lower;
}

TEST(HalfBlocks, EveryCellShowsThePixelsUnderItsOwnGridCell) {
    GraphicsPage page;
    Paint(page, 0, 0, 639, 174, 4);    // upper half red
    Paint(page, 0, 175, 639, 349, 1);  // lower half blue
    Paint(page, 0, 0, 4, 6, 14);       // 5 of the 8 x 7 pixels of the first upper half
    const auto cells = ScaleToHalfBlocks(page);
    ASSERT_EQ(cells.size(), 25u * 80u);
    EXPECT_EQ(cells[0].upper, 14);
    EXPECT_EQ(cells[0].lower, 4);
    EXPECT_EQ(cells[1].upper, 4);
    EXPECT_EQ(cells[12 * 80 + 5].upper, 4);  // pixel rows 168..174
    EXPECT_EQ(cells[12 * 80 + 5].lower, 1);  // pixel rows 175..181
    EXPECT_EQ(cells[24 * 80 + 79].lower, 1);
}

// A line one pixel wide, in any direction and colour, shows in every half
// cell it crosses, and nowhere else.
TEST(HalfBlocks, AOnePixelLineStaysAnUnbrokenLine) {
    struct Line {
        const char* name;
        uint8_t ground, ink;
        int x1, y1, x2, y2;  // a straight run, or a diagonal when both differ
    };
    for (const Line l :
         {Line{"vertical", 0, 6, 301, 20, 301, 300}, Line{"horizontal", 1, 15, 40, 101, 600, 101},
          Line{"diagonal", 0, 6, 100, 50, 300, 250},
          Line{"dark on light", 15, 0, 333, 10, 333, 340}}) {
        GraphicsPage page;
        Paint(page, 0, 0, 639, 349, l.ground);
        const int steps = std::max(l.x2 - l.x1, l.y2 - l.y1);
        for (int i = 0; i <= steps; ++i)
            page.Pixel(l.x1 + (l.x2 - l.x1) * i / steps, l.y1 + (l.y2 - l.y1) * i / steps) = l.ink;
        const auto cells = ScaleToHalfBlocks(page);
        for (int i = 0; i <= steps; ++i) {
            const int x = l.x1 + (l.x2 - l.x1) * i / steps, y = l.y1 + (l.y2 - l.y1) * i / steps;
            ASSERT_EQ(HalfAt(cells, x, y), l.ink) << l.name << " at " << x << "," << y;
        }
        int inked = 0;
        for (const HalfBlockCell& c : cells) inked += (c.upper == l.ink) + (c.lower == l.ink);
        const int crossed = l.y1 == l.y2   ? (l.x2 / 8 - l.x1 / 8 + 1)
                            : l.x1 == l.x2 ? (l.y2 / 7 - l.y1 / 7 + 1)
                                           : inked;
        EXPECT_EQ(inked, crossed) << l.name << ": no half cell beside the line takes its colour";
    }
}

// An area keeps its size: a cell on its edge shows the colour most of its
// pixels hold, on every side.
TEST(HalfBlocks, AnAreaKeepsItsEdgesWhereMostPixelsPutThem) {
    GraphicsPage page;
    Paint(page, 0, 0, 639, 349, 2);
    Paint(page, 98, 72, 301, 279, 4);  // 6 of 8 pixels of columns 12 and 37, 5 of 7 of row 10
    Paint(page, 0, 0, 5, 349, 4);      // and of column 0, at the page's edge
    const auto cells = ScaleToHalfBlocks(page);
    for (const int row : {5, 12, 19}) {
        const auto at = [&](int column) { return cells[static_cast<size_t>(row) * 80 + column]; };
        EXPECT_EQ(at(0).upper, 4) << row;
        EXPECT_EQ(at(1).upper, 2) << row;
        EXPECT_EQ(at(11).upper, 2) << row;
        EXPECT_EQ(at(12).upper, 4) << row;
        EXPECT_EQ(at(37).lower, 4) << row;
        EXPECT_EQ(at(38).lower, 2) << row;
    }
    EXPECT_EQ(cells[4 * 80 + 20].lower, 2);  // pixel rows 63..69
    EXPECT_EQ(cells[5 * 80 + 20].upper, 4);  // pixel rows 70..76, of which 72..76 the area
}

}  // namespace
}  // namespace kestrix

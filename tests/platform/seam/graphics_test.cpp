/*
 * Draws with Graphics on a Console in graphics mode and judges the result by reading page 0 back,
 * either pixel by pixel or by counting a colour over the whole page. The counts catch stray pixels
 * that single probes would miss. Lines, boxes, fills and circles come first, then the turtle
 * strings that Draw interprets, whose colour and angle outlast a call. Cases that need an
 * untouched page build their own Console and Graphics instead of using the fixture's pair.
 */
#include "platform/seam/graphics.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/seam/error_codes.h"
#include "support/host_errors.h"

namespace kestrix {
namespace {

using testing::CodeOf;

class GraphicsTest : public ::testing::Test {
  protected:
    // Members are built in declaration order before this body runs, so console must stay declared
    // above pen, and pen is made before the switch to graphics mode.
    GraphicsTest() { console.SetDisplayMode(DisplayMode::Graphics, 0, 0); }
    int At(int x, int y) const { return console.Graphics(0).Pixel(x, y); }
    int Count(int colour) const {
        int n = 0;
        for (uint8_t p : console.Graphics(0).pixels) n += p == colour;
        return n;
    }
    Console console;
    Graphics pen{console};
};

TEST_F(GraphicsTest, LinesIncludeBothEndsAndClipAtTheEdges) {
    struct Case {
        int x1, y1, x2, y2;
        int pixels;  // on the page
    };
    // Both ends count: x 10 to 20 is 11 pixels, and the steep line from y 30 to 10 is 21. On a
    // page 640 wide, 630 to 650 leaves x 630 to 639, which is 10; the diagonal from -5 to 5 leaves
    // 0 to 5, which is 6.
    const Case cases[] = {
        {10, 10, 20, 10, 11},     {20, 30, 10, 10, 21}, {5, 5, 5, 5, 1},
        {630, 100, 650, 100, 10}, {-5, -5, 5, 5, 6},
    };
    for (const Case& c : cases) {
        // A new page for each case keeps the count of colour 4 from including earlier lines.
        Console fresh;
        fresh.SetDisplayMode(DisplayMode::Graphics, 0, 0);
        Graphics p(fresh);
        p.Line(c.x1, c.y1, c.x2, c.y2, 4);
        int n = 0;
        for (uint8_t px : fresh.Graphics(0).pixels) n += px == 4;
        EXPECT_EQ(n, c.pixels) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        // The ends are read back only where both lie on the page; the two clipped cases have an
        // end with no pixel to read.
        if (c.x2 < kPixelWidth && c.x1 >= 0) {
            EXPECT_EQ(fresh.Graphics(0).Pixel(c.x1, c.y1), 4);
            EXPECT_EQ(fresh.Graphics(0).Pixel(c.x2, c.y2), 4);
        }
        // Clipping affects the pixels but not the pen, which moves to the end asked for, such as x
        // 650.
        EXPECT_EQ(p.PenX(), c.x2);
        EXPECT_EQ(p.PenY(), c.y2);
    }
}

TEST_F(GraphicsTest, BoxesOutlinedAndFilled) {
    pen.Box(10, 10, 20, 15, 3);
    EXPECT_EQ(At(10, 10), 3);
    EXPECT_EQ(At(20, 15), 3);
    EXPECT_EQ(At(15, 12), 0);
    // The box is 11 wide and 6 high: two full rows of 11, plus two sides of 4 once the corners are
    // counted with the rows.
    EXPECT_EQ(Count(3), 2 * 11 + 2 * 4);
    pen.FilledBox(30, 40, 25, 35, 5);  // corners in any order
    EXPECT_EQ(Count(5), 6 * 6);
}

TEST_F(GraphicsTest, FillStopsAtItsBorderColourAndRepaintsEverythingElse) {
    pen.Box(100, 100, 120, 110, 6);
    pen.Point(110, 105, 9);  // another colour inside is painted over
    pen.Fill(105, 105, 2, 6);
    EXPECT_EQ(At(110, 105), 2);
    EXPECT_EQ(At(101, 101), 2);
    EXPECT_EQ(At(119, 109), 2);
    EXPECT_EQ(At(100, 100), 6);
    EXPECT_EQ(At(99, 105), 0);
    EXPECT_EQ(At(121, 105), 0);
    // The inside runs from x 101 to 119 and y 101 to 109, so an exact count shows that nothing was
    // missed and the outline was not overpainted.
    EXPECT_EQ(Count(2), 19 * 9);
}

TEST_F(GraphicsTest, FillLeaksThroughAGapAndOtherColoursAreNoBorder) {
    pen.Box(100, 100, 120, 110, 6);
    pen.Point(120, 105, 0);  // a gap in the right side
    pen.Fill(105, 105, 14, 6);
    // Opposite corners of the page are both reached through the one-pixel gap, while the rest of
    // the outline keeps colour 6.
    EXPECT_EQ(At(0, 0), 14);
    EXPECT_EQ(At(639, 349), 14);
    EXPECT_EQ(At(100, 100), 6);

    Console other;
    other.SetDisplayMode(DisplayMode::Graphics, 0, 0);
    Graphics p(other);
    p.Box(10, 10, 20, 20, 6);
    p.Fill(15, 15, 2, 5);  // the box is not of the border colour
    EXPECT_EQ(other.Graphics(0).Pixel(0, 0), 2);
    EXPECT_EQ(other.Graphics(0).Pixel(10, 10), 2);
}

TEST_F(GraphicsTest, FillDoesNotSpreadOverAStrokeInThePaintColour) {
    pen.Box(100, 100, 120, 110, 6);
    pen.Line(110, 101, 110, 109, 14);
    // Paint colour 14 equals the stroke's colour, so the stroke stops the fill as a border would
    // and the right half stays 0.
    pen.Fill(105, 105, 14, 6);
    EXPECT_EQ(At(105, 105), 14);
    EXPECT_EQ(At(115, 105), 0);
    pen.Fill(115, 105, 10, 6);  // another paint colour goes over the stroke
    EXPECT_EQ(At(110, 105), 10);
    EXPECT_EQ(At(105, 105), 10);
}

TEST_F(GraphicsTest, FillWithoutBorderStopsAtThePaintColourAndIgnoresSeedsOffThePageOrOnTheBorder) {
    pen.Box(50, 50, 60, 60, 15);
    // With no border given, the paint colour 15 serves as one. The outline already has that
    // colour, so the count is the whole square, 11 by 11.
    pen.Fill(55, 55, 15);
    EXPECT_EQ(Count(15), 11 * 11);
    // The first seed lies beyond x 639 and the second on a pixel of the border colour; neither may
    // paint a pixel.
    pen.Fill(700, 10, 4);
    pen.Fill(50, 50, 4, 15);
    EXPECT_EQ(Count(4), 0);
}

TEST_F(GraphicsTest, CircleExtentAndClosedOutline) {
    pen.Circle(100, 100, 10, 7);
    // The extremes start beyond opposite ends of the page, so the first pixel found replaces all
    // four.
    int minX = 999, maxX = -1, minY = 999, maxY = -1;
    for (int y = 0; y < kPixelHeight; ++y)
        for (int x = 0; x < kPixelWidth; ++x)
            if (At(x, y) == 7) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    const int ry = Graphics::VerticalRadius(10);
    EXPECT_EQ(ry, 7);
    EXPECT_EQ(minX, 90);
    EXPECT_EQ(maxX, 110);
    EXPECT_EQ(minY, 100 - ry);
    EXPECT_EQ(maxY, 100 + ry);
    // The outline's own colour is the border here, so a single gap in the circle would let the
    // paint run out to the corner at (0, 0).
    pen.Fill(100, 100, 7);
    EXPECT_EQ(At(0, 0), 0);  // no leak
    EXPECT_EQ(At(100, 100), 7);

    Console small;
    small.SetDisplayMode(DisplayMode::Graphics, 0, 0);
    Graphics p(small);
    // Radius 0 still draws its centre, as exactly one pixel.
    p.Circle(5, 5, 0, 8);
    int n = 0;
    for (uint8_t px : small.Graphics(0).pixels) n += px == 8;
    EXPECT_EQ(n, 1);
}

TEST_F(GraphicsTest, TurtleStringsEndWhereExpected) {
    struct Case {
        std::string commands;
        int endX, endY;
        int drawnX, drawnY;  // a pixel on the way
        int colour;          // expected there (0: nothing drawn)
    };
    // Each string starts at (100, 100). B moves without drawing, so BR10 ends where R10 does but
    // leaves 0 on the way. TA turns anticlockwise for positive angles: after TA90, R10 goes up to
    // y 90. For TA-15 E170 the step (170, -170) turns into about (208.2, -120.2), and dropping the
    // fractions gives (308, -20), off the top of the page.
    const Case cases[] = {
        {"R10", 110, 100, 105, 100, 15},
        {"BR10", 110, 100, 105, 100, 0},
        {"U", 100, 99, 100, 99, 15},
        {"E5 F5", 110, 100, 105, 95, 15},
        {"G3 H3", 94, 100, 97, 103, 15},
        {" C4 D10 BL5 BU10 ", 95, 100, 100, 105, 4},
        {"L20 BD5 R20", 100, 105, 90, 105, 15},
        {"TA-15 E170", 308, -20, 204, 40, 15},
        {"TA-15 BE170", 308, -20, 204, 40, 0},
        {"TA90 R10", 100, 90, 100, 95, 15},
        {"TA-15 H1", 100, 99, 100, 99, 15},  // (-0.7, -1.2): fractions dropped
        {"TA0 R3", 103, 100, 102, 100, 15},
        {"c2r2", 102, 100, 101, 100, 2},
    };
    for (const Case& c : cases) {
        Console fresh;
        // Strings without a C command are expected to draw in this 15.
        fresh.SetColour(15, 0);
        fresh.SetDisplayMode(DisplayMode::Graphics, 0, 0);
        Graphics p(fresh);
        p.SetPen(100, 100);
        p.Draw(c.commands);
        EXPECT_EQ(p.PenX(), c.endX) << c.commands;
        EXPECT_EQ(p.PenY(), c.endY) << c.commands;
        EXPECT_EQ(fresh.Graphics(0).Pixel(c.drawnX, c.drawnY), c.colour) << c.commands;
    }
}

TEST_F(GraphicsTest, TurtleColourAndAngleCarryOverUntilReset) {
    pen.SetPen(100, 100);
    pen.Draw("C6 TA-15");
    pen.Draw("E170");
    EXPECT_EQ(pen.PenX(), 308);
    EXPECT_EQ(At(204, 40), 6);
    // The reset straightens the angle but leaves the pen where it was: BR10 then goes level from x
    // 308 to 318 with y still -20.
    pen.ResetTurtle();
    pen.Draw("BR10");
    EXPECT_EQ(pen.PenX(), 318);
    EXPECT_EQ(pen.PenY(), -20);
}

TEST_F(GraphicsTest, MalformedStringsAndTextModeRaiseFive) {
    // Among these are unknown letters, commands lacking their number, a B with no move after it,
    // and values out of range such as angle 400 and colour 16.
    for (const char* bad : {"Q", "R5 X", "B", "TA", "TB5", "TA400", "C16", "C", "BC3", "TA-"}) {
        try {
            pen.Draw(bad);
            ADD_FAILURE() << bad;
        } catch (const HostError& e) {
            EXPECT_EQ(CodeOf(e), ErrorCode::IllegalFunctionCall) << bad;
        }
    }
    console.SetDisplayMode(DisplayMode::Text, 0, 0);
    EXPECT_THROW(pen.Line(0, 0, 5, 5, 1), HostError);
}

}  // namespace
}  // namespace kestrix

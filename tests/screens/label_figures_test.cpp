#include "screens/label_figures.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "screens/colour_scheme.h"
#include "screens/toolkit.h"
#include "support/fakes.h"

namespace kestrix::testing {
namespace {

struct Case {
    LabelBox box;
    int64_t figure;
    const char* picture;
    int column;  // where the text starts on row 3
    std::string text;
};

// Writes the figure into a freshly drawn box; the box row must then read the
// text at its column and keep the box's own cells everywhere else.
void ExpectInBox(bool bytes, const Case& c) {
    TestProgram p;
    InitColourScheme(p.g);
    const bool left = c.box == LabelBox::Left;
    left ? DrawLeftLabelBox(p.g) : DrawRightLabelBox(p.g);
    if (bytes)
        WriteLabelBytes(p.g, c.box, c.figure, c.picture);
    else
        WriteLabelCount(p.g, c.box, c.figure, c.picture);
    const int first = left ? 3 : 52, last = left ? 28 : 77;
    EXPECT_EQ(p.TextAt(3, c.column, static_cast<int>(c.text.size())), c.text) << c.figure;
    for (int column = first; column <= last + 1; ++column) {
        if (column >= c.column && column < c.column + static_cast<int>(c.text.size())) continue;
        EXPECT_EQ(p.CellAt(3, column).ch, 219) << c.figure << " at " << column;
    }
}

TEST(LabelFigures, CountsFitTheirPictureOrStandInFullOrTakeADecimalUnit) {
    const Case cases[] = {
        {LabelBox::Left, 14, "#,###  ", 13, "   14  "},
        {LabelBox::Left, 9'999, "#,###  ", 14, "9,999  "},
        // In full, ending where the picture's field would end.
        {LabelBox::Left, 15'075, "#,###  ", 14, "15,075  "},
        {LabelBox::Left, 1'234'567, "#,###  ", 12, "1,234,567  "},
        {LabelBox::Right, 15'075, "#,###  ", 62, "15,075  "},
        {LabelBox::Right, 15'075, "#,### ", 62, "15,075 "},
        {LabelBox::Left, 123'456, "##,### ", 14, "123,456 "},
        // Only a count the box cannot hold takes a unit in the picture's places.
        {LabelBox::Left, INT64_MAX, "#,###  ", 14, " 9.2E  "},
    };
    for (const Case& c : cases) ExpectInBox(false, c);
}

TEST(LabelFigures, BytesTooWideTakeABinaryUnitInThePicturesPlaces) {
    const Case cases[] = {
        {LabelBox::Right, 6, "##,###,###  ", 61, "         6  "},
        {LabelBox::Right, 99'999'999, "##,###,###  ", 64, "99,999,999  "},
        {LabelBox::Right, 1'500'000'000, "##,###,###  ", 64, "   1.4 GiB  "},
        {LabelBox::Right, INT64_MAX, "##,###,###  ", 64, "   8.0 EiB  "},
    };
    for (const Case& c : cases) ExpectInBox(true, c);
}

}  // namespace
}  // namespace kestrix::testing

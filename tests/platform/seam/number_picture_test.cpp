#include "platform/seam/number_picture.h"

#include <gtest/gtest.h>

#include <climits>

namespace kestrix {
namespace {

struct PictureCase {
    const char* picture;
    double value;
    const char* expected;
};

TEST(NumberPicture, EveryPictureInUse) {
    const PictureCase cases[] = {
        // "##,###": six places, commas taking one.
        {"##,###", 0, "     0"},
        {"##,###", 7, "     7"},
        {"##,###", 1234, " 1,234"},
        {"##,###", 99999, "99,999"},
        {"##,###", 1234.5, " 1,235"},  // halves round away from zero
        {"##,###", 1234.49, " 1,234"},
        {"##,###", -1234, "-1,234"},  // the sign takes a place
        {"##,###", -5, "    -5"},
        {"##,###", -0.4, "     0"},  // rounds to zero: no sign
        {"##,###", 100000, "%100,000"},
        {"##,###", -12345, "%-12,345"},
        {"##,###", 99999.5, "%100,000"},  // rounding pushes it over
        // "##,### ": the same field and a blank after it.
        {"##,### ", 42, "    42 "},
        {"##,### ", -42, "   -42 "},
        {"##,### ", 123456, "%123,456 "},
        // "##,###,###  ": ten places and two blanks.
        {"##,###,###  ", 1234567, " 1,234,567  "},
        {"##,###,###  ", 99999999, "99,999,999  "},
        {"##,###,###  ", -1234567, "-1,234,567  "},
        {"##,###,###  ", 0.5, "         1  "},
        {"##,###,###  ", 123456789, "%123,456,789  "},
        // "####,###,###": twelve places.
        {"####,###,###", 2147483647, "%2,147,483,647"},
        {"####,###,###", 999999999, " 999,999,999"},
        {"####,###,###", 12, "          12"},
        {"####,###,###", -999999999, "-999,999,999"},
        {"####,###,###", 1e10, "%10,000,000,000"},
        // "#,###.##%": two decimals and a percent sign after the field.
        {"#,###.##%", 0, "    0.00%"},
        {"#,###.##%", 12.345, "   12.35%"},
        {"#,###.##%", 0.004, "    0.00%"},
        {"#,###.##%", 100, "  100.00%"},
        {"#,###.##%", 1234.5, "1,234.50%"},
        {"#,###.##%", -3.5, "   -3.50%"},
        {"#,###.##%", -0.001, "    0.00%"},
        {"#,###.##%", 9999.995, "%10,000.00%"},
        {"#,###.##%", -1234.5, "%-1,234.50%"},
        // "#,###  " and "#,### ": five places.
        {"#,###  ", 300, "  300  "},
        {"#,###  ", 9999, "9,999  "},
        {"#,###  ", -999, " -999  "},
        {"#,###  ", 10000, "%10,000  "},
        {"#,### ", 1000, "1,000 "},
        {"#,### ", 2.5, "    3 "},
        {"#,### ", -1000, "%-1,000 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.picture, c.value), c.expected) << c.picture << " with " << c.value;
}

TEST(NumberPicture, IntegerTextHasBlankOrSign) {
    EXPECT_EQ(IntegerText(0), " 0");
    EXPECT_EQ(IntegerText(32767), " 32767");
    EXPECT_EQ(IntegerText(-5), "-5");
    EXPECT_EQ(IntegerText(INT64_MIN), "-9223372036854775808");
}

TEST(NumberPicture, BytesTooWideTakeABinaryUnitInTheSamePlaces) {
    struct Case {
        const char* picture;
        int64_t bytes;
        const char* expected;
    };
    const Case cases[] = {
        // Figures that fit are the picture's own.
        {"####,###,###", 999'999'999, " 999,999,999"},
        {"####,###,###", -999'999'999, "-999,999,999"},
        {"##,###,###  ", 99'999'999, "99,999,999  "},
        // A 300 GB drive and the files of today.
        {"####,###,###", 1'000'000'000, "   953.7 MiB"},
        {"####,###,###", 270'553'174'016, "   252.0 GiB"},
        {"####,###,###", -1'500'000'000, "    -1.4 GiB"},
        {"####,###,###", 19'021'827'456'410, "    17.3 TiB"},
        {"####,###,###", INT64_MAX, "     8.0 EiB"},
        {"####,###,###", INT64_MIN, "    -8.0 EiB"},
        {"##,###,###  ", 1'500'000'000, "   1.4 GiB  "},
        {"##,###,###  ", 123'456'789, " 117.7 MiB  "},
        // 1023.96 GiB rounds up into the next unit rather than to "1024.0 GiB".
        {"##,###,###  ", 1'099'468'000'000, "   1.0 TiB  "},
        // Four integer digits where they fit, none of the decimal where not.
        {"##,###,###  ", 1'074'000'000'000, "1000.2 GiB  "},
        {"#,###,###", 1'074'000'000'000, " 1000 GiB"},
        {"#,###,###", -1'074'000'000'000, "-1000 GiB"},
    };
    for (const auto& c : cases) {
        const std::string text = FormatBytes(c.picture, c.bytes);
        EXPECT_EQ(text, c.expected) << c.picture << " with " << c.bytes;
        EXPECT_EQ(text.size(), std::string_view(c.picture).size()) << c.bytes;
    }
}

TEST(NumberPicture, UnitTextsNeverPassTheirWidth) {
    EXPECT_EQ(BinaryUnitText(1'500'000'000, 7), "1.4 GiB");
    EXPECT_EQ(BinaryUnitText(1'500'000'000, 5), "1 GiB");
    EXPECT_EQ(BinaryUnitText(1'500'000'000, 4), "");
    EXPECT_EQ(DecimalUnitText(1'234'567, 4), "1.2M");
    EXPECT_EQ(DecimalUnitText(1'234'567, 2), "1M");
    EXPECT_EQ(DecimalUnitText(999'960, 6), "1.0M");
    EXPECT_EQ(DecimalUnitText(15'075, 5), "15.1k");
    EXPECT_EQ(DecimalUnitText(-2'500'000'000, 5), "-2.5G");
    EXPECT_EQ(GroupedText(15'075), "15,075");
    EXPECT_EQ(GroupedText(-1'234'567), "-1,234,567");
    EXPECT_EQ(GroupedText(0), "0");
}

}  // namespace
}  // namespace kestrix

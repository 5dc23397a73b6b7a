/*
 * Drives the file date editor with queued keys and checks what it leaves behind: month, day and
 * year of the entry at ExtensionCount, the cancel flag and the date line on row 11. A table row
 * queues its keys before EnterFileDate runs, since the call reads them until one ends the entry.
 * The single tests after the table cover the entry position, the drawn mask and a queue that runs
 * dry.
 */
#include "screens/date_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fakes.h"

namespace kestrix {
namespace {

using testing::Extended;
using testing::KeysExhausted;
using testing::TestProgram;

const std::string E = testing::kEscape;
const std::string R = testing::kEnter;
const std::string B = testing::kBackspace;

struct DateCase {
    const char* name;
    std::vector<std::string> keys;  // each string one key; a multi-digit string is typed key by key
    std::string month, day, year;   // "" = never written (NUL)
    // 0 when Enter accepts the date, 1 after Escape, 2 when Backspace leaves an entry with nothing
    // typed.
    int cancelFlag;
    std::string dateLine = {};  // the 10 cells from (11,19), when checked
};

std::string Field(const auto& cell) {
    return cell[0] == '\0' ? std::string() : Text(cell);
}

class DateEntryTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateEntryTest, StoresWhatTheKeysAllow) {
    const DateCase& c = GetParam();
    TestProgram p;
    // Makes entry 3 the one being added, so that entry 2 can show whether a neighbour was written
    // by mistake.
    p.g.ExtensionCount = 3;
    for (const std::string& k : c.keys) {
        // A string that starts with NUL is one extended key and must be queued whole; typed key by
        // key it would arrive as separate keys.
        if (k.size() > 1 && k[0] != '\0') {
            p.keys.TypeText(k);
        } else {
            p.keys.Type(k);
        }
    }
    EnterFileDate(p.g);
    // Keys still pending mean that the editor returned before the case was played to its end.
    EXPECT_EQ(p.keys.Pending(), 0u) << "keys left over";
    const auto& list = p.g.ExtensionList;
    EXPECT_EQ(Field(list.limitMonth[3]), c.month);
    EXPECT_EQ(Field(list.limitDay[3]), c.day);
    EXPECT_EQ(Field(list.limitYear[3]), c.year);
    EXPECT_EQ(static_cast<int>(p.g.CancelFlag), c.cancelFlag);
    if (!c.dateLine.empty()) {
        EXPECT_EQ(p.TextAt(11, 19, 10), c.dateLine);
    }
    // Only the entry being added is touched.
    EXPECT_EQ(list.limitMonth[2][0], '\0');
}

// A refused key leaves the position as it is and the next key is tried: in "1320180" the 3 is
// dropped, which leaves 12, 01 and 80. A year refused for 29 February loses both digits, so
// "022901" followed by "04" gives 2004 and not 2000. One "?" or "*" fills a whole field. Backspace
// restores the mask on the screen but not the stored fields, so a case can end with "mm-dd-yyyy"
// shown and 12, 15, 1988 still stored.
const DateCase kDateCases[] = {
    {"EnterFirstMeansNoLimit", {R}, "??", "??", "19??", 0},
    {"FullDate", {"121588", R}, "12", "15", "1988", 0, "12-15-1988"},
    {"MonthThirteenRefused", {"1320180", R}, "12", "01", "1980", 0},
    {"MonthZeroZeroRefused", {"005", "1090", R}, "05", "10", "1990", 0},
    {"MonthFirstTwoRefused", {"203", "1585", R}, "03", "15", "1985", 0},
    {"FebruaryRefusesThirtyAndWantsLeapYear", {"023", "29", "89", "88", R}, "02", "29", "1988", 0},
    {"FebruaryTwentyNinthIn1980", {"022980", R}, "02", "29", "1980", 0},
    {"FebruaryTwentyNinthAnyYear", {"0229", "?", R}, "02", "29", "19??", 0},
    {"ThirtyFirstRefusedInApril", {"0431", "099", R}, "04", "30", "1999", 0},
    {"ThirtyFirstRefusedInNovember", {"1131", "081", R}, "11", "30", "1981", 0},
    {"ThirtyFirstInAnyMonth", {"*", "3191", R}, "??", "31", "1991", 0},
    {"DayZeroZeroRefused", {"01", "00", "1", "80", R}, "01", "01", "1980", 0},
    {"DaysThirtyTwoToNineRefused", {"01", "3", "2345678", "1", "80", R}, "01", "31", "1980", 0},
    {"DayFirstFourRefused", {"01", "4", "15", "80", R}, "01", "15", "1980", 0},
    {"YearLetterRefused", {"0101", "X", "82", R}, "01", "01", "1982", 0},
    // Two typed year digits: 80..99 are 1980..1999, 00..79 are 2000..2079.
    {"FirstYearOfTheWindow", {"010180", R}, "01", "01", "1980", 0, "01-01-1980"},
    {"LastYearOfTheLastCentury", {"123199", R}, "12", "31", "1999", 0, "12-31-1999"},
    {"FirstYearOfThisCentury", {"010100", R}, "01", "01", "2000", 0, "01-01-2000"},
    {"ThisYear", {"122424", R}, "12", "24", "2024", 0, "12-24-2024"},
    {"LastYearOfTheWindow", {"123179", R}, "12", "31", "2079", 0, "12-31-2079"},
    {"CenturyTurnsWithTheFirstYearDigit", {"12150", E}, "12", "15", "", 1, "12-15-200y"},
    {"CenturyStaysForEightAndNine", {"12158", E}, "12", "15", "", 1, "12-15-198y"},
    {"BackspaceGivesTheCenturyBack", {"12150", B, E}, "12", "15", "", 1, "12-15-19yy"},
    {"BackspaceOverTheCenturyToTheDay", {"12150", B, B, E}, "12", "15", "", 1, "12-1d-yyyy"},
    {"BackspaceFromFinalToOtherCentury", {"121524", B, B, "9", "1", R}, "12", "15", "1991", 0},
    {"LeapDayOf2000", {"022900", R}, "02", "29", "2000", 0, "02-29-2000"},
    {"LeapDayOf2024", {"022924", R}, "02", "29", "2024", 0},
    {"NoLeapDayIn2001", {"022901", "04", R}, "02", "29", "2004", 0},
    {"NoLeapDayIn2079", {"022979", E}, "02", "29", "", 1, "02-29-19yy"},
    {"WildcardDay",
     {"05*92", R},
     "05",
     "??",
     "1992",
     0,
     "05-?"
     "?-1992"},
    {"AllWildcards",
     {"???", R},
     "??",
     "??",
     "19??",
     0,
     "?"
     "?-?"
     "?-19??"},
    {"FinalIgnoresOtherKeys", {"121588", "5", "X", Extended(59), R}, "12", "15", "1988", 0},
    {"ExtendedKeyIsNoEnter", {Extended(28), Extended(59), R}, "??", "??", "19??", 0},
    {"LetterRefusedInMonth", {"X", "12", "X", "15", "X", "88", R}, "12", "15", "1988", 0},
    // Backspace steps and the mask they restore.
    {"BackspaceInMonth", {"12", B, "1", "1588", R}, "11", "15", "1988", 0},
    {"BackspaceInDay", {"1215", B, "6", "88", R}, "12", "16", "1988", 0},
    {"BackspaceInYear", {"12158", B, "90", R}, "12", "15", "1990", 0},
    {"BackspaceInFinal", {"121590", B, "1", R}, "12", "15", "1991", 0},
    {"BackspaceAfterWildcardMonth", {"*", B, "01", "0180", R}, "01", "01", "1980", 0},
    {"BackspaceAfterWildcardYear", {"0115", "*", B, "81", R}, "01", "15", "1981", 0},
    {"BackspaceOverWildcardDayRestoresCentury", {"01*", B, E}, "01", "??", "", 1, "01-dd-yyyy"},
    {"BackspaceAllTheWayBack",
     {"121588", B, B, B, B, B, B, E},
     "12",
     "15",
     "1988",
     1,
     "mm-dd-yyyy"},
    {"LeapYearRefusalKeepsMonthAndDay", {"022989", E}, "02", "29", "", 1},
    {"BackspaceFirstGoesBackToTheExtension", {B}, "", "", "", 2},
    // Escape keeps what was stored so far.
    {"EscapeInMonth", {"1", E}, "", "", "", 1},
    {"EscapeFirst", {E}, "", "", "", 1},
    {"EscapeInDay", {"123", E}, "12", "", "", 1},
    {"EscapeInSecondDay", {"0315", E}, "03", "15", "", 1},
    {"EscapeInFinal", {"121588", E}, "12", "15", "1988", 1},
};

// The case name becomes part of the test name, so it must be unique and made of letters and digits
// alone.
INSTANTIATE_TEST_SUITE_P(Keys, DateEntryTest, ::testing::ValuesIn(kDateCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST(DateEntry, BackspaceFirstSetsEntryPosition) {
    TestProgram p;
    p.g.ExtensionCount = 1;
    p.keys.Type(B);
    EnterFileDate(p.g);
    EXPECT_EQ(p.g.CancelFlag, Cancel::BackOneField);
    // The table checks only the flag for this key, so the position that goes with it is checked
    // here.
    EXPECT_EQ(p.g.EntryPosition, 3);
}

TEST(DateEntry, DrawsTheMask) {
    TestProgram p;
    p.g.ExtensionCount = 1;
    // Escape as the first key ends the entry at once and leaves the untouched mask on the screen
    // to be read.
    p.keys.Type(E);
    EnterFileDate(p.g);
    EXPECT_EQ(p.TextAt(8, 5, 26), "     Enter File Date:     ");
    // The four codes are the arrow of the Enter key in code page 437: a left pointer, two line
    // pieces and a corner.
    EXPECT_EQ(p.TextAt(9, 7, 23), "(\x11\xC4\xC4\xD9 For Current Date)");
    EXPECT_EQ(p.TextAt(11, 15, 14), "<=  mm-dd-yyyy");
}

TEST(DateEntry, WaitsWhileNoKeyComes) {
    TestProgram p;
    p.g.ExtensionCount = 1;
    p.keys.TypeText("12");
    // After the month the editor asks for a day, finds the queue empty and the fake keyboard
    // throws. A normal return would mean that it had given up on a date half typed.
    EXPECT_THROW(EnterFileDate(p.g), KeysExhausted);
}

}  // namespace
}  // namespace kestrix

/*
 * Draws the extension and drive panels on a fake console and reads the screen back, checking text
 * cell by cell and colours by scheme entry. A test fills the extension list or the drive selection
 * first, because the drawing calls take their content from the shared global state. Where a box or
 * bar belongs beneath a panel, it is drawn before the panel, so the cells the panel leaves alone
 * can be checked too.
 */
#include "screens/panels.h"

#include <gtest/gtest.h>

#include <string>

#include "screens/colour_scheme.h"
#include "screens/toolkit.h"
#include "support/fakes.h"
#include "support/screen_checks.h"

namespace kestrix::testing {
namespace {

struct Program : TestProgram {
    Program() {
        InitColourScheme(g);
        // Rows without a date limit show this date, so it is fixed to keep the expected text
        // stable.
        clock.now = {1991, 3, 15, 13, 0, 0, 5};
    }
    // Entries count from 1, so the counter moves before it is used as the index. Patterns are
    // padded with blanks to three places: "C" is stored as 'C', ' ', ' '. A month, day or year
    // left out stays a wildcard.
    void Add(const std::string& pattern, const std::string& month = "??",
             const std::string& day = "??", const std::string& year = "19??") {
        const int i = ++g.ExtensionCount;
        for (int place = 1; place <= 3; ++place)
            g.ExtensionList.pattern[i][place] =
                place <= static_cast<int>(pattern.size()) ? pattern[place - 1] : ' ';
        Assign(g.ExtensionList.limitMonth[i], month);
        Assign(g.ExtensionList.limitDay[i], day);
        Assign(g.ExtensionList.limitYear[i], year);
    }
};

TEST(ExtensionPanel, HeaderForEachRemainingCount) {
    struct Case {
        int count;
        std::string cells;  // columns 17..30 over the info bar
        int countEntry;
        int firstCountColumn;
    };
    // The header shows ten less the count, so 9 entries leave "1 Extension" in the singular. With
    // 1 or 10 entries column 17 still holds the bar's block, hence the colour check from column
    // 18.
    for (const Case& c :
         {Case{0, " 10 Extensions", 2, 17}, Case{1, "\xDB 9 Extensions", 2, 18},
          Case{9, "   1 Extension", 2, 17}, Case{10, "\xDB 0 Extensions", 35, 18}}) {
        Program p;
        for (int i = 0; i < c.count; ++i) p.Add("BAK");
        OpenInfoBar(p.g);
        DrawExtensionPanel(p.g);
        EXPECT_EQ(p.TextAt(5, 17, 14), c.cells) << c.count;
        for (int column = c.firstCountColumn; column <= 20; ++column)
            EXPECT_TRUE(InEntry(p.g, p.CellAt(5, column), c.countEntry))
                << c.count << " col " << column;
        // Column 22 falls inside the word in both the singular and the plural layout.
        EXPECT_TRUE(InEntry(p.g, p.CellAt(5, 22), 1)) << c.count;
        EXPECT_EQ(p.CellAt(5, 16), (Cell{219, 2, 7})) << c.count;  // the info bar
    }
}

TEST(ExtensionPanel, RowsShowPatternsAndLimits) {
    Program p;
    p.Add("BAK");
    p.Add("C");
    p.Add("T?*", "12", "??", "1990");
    p.Add("OLD", "01", "31", "1989");
    DrawListBox(p.g);
    DrawEntryBox(p.g);
    DrawExtensionPanel(p.g);
    EXPECT_EQ(p.TextAt(8, 52, 22), "\".BAK\"\xDB <=  03-15-1991");
    EXPECT_EQ(p.TextAt(9, 52, 22), "\".C  \"\xDB <=  03-15-1991");
    // A partly given limit keeps its wildcards instead of taking the clock's date. The escaped
    // question mark prevents the trigraph that two question marks and a hyphen would form.
    EXPECT_EQ(p.TextAt(10, 52, 22), "\".T?*\"\xDB <=  12-?\?-1990");
    EXPECT_EQ(p.TextAt(11, 52, 22), "\".OLD\"\xDB <=  01-31-1989");
    EXPECT_TRUE(InEntry(p.g, p.CellAt(8, 52), 22));
    EXPECT_TRUE(InEntry(p.g, p.CellAt(8, 57), 22));
    EXPECT_EQ(p.CellAt(8, 58), (Cell{219, 5, 7}));  // the list box between them
    EXPECT_TRUE(InEntry(p.g, p.CellAt(8, 59), 21));
    EXPECT_TRUE(InEntry(p.g, p.CellAt(8, 63), 21));
    EXPECT_TRUE(InEntry(p.g, p.CellAt(8, 64), 22));
    EXPECT_TRUE(InEntry(p.g, p.CellAt(8, 73), 22));
    EXPECT_EQ(p.CellAt(12, 52), (Cell{219, 5, 7}));  // no row beyond the list
    EXPECT_EQ(p.CellAt(8, 5), (Cell{' ', 7, 7}));    // the entry box is erased
}

TEST(ExtensionPanel, FullListFillsTenRows) {
    Program p;
    // The first letter follows the index, so AXX lands on row 8 and the tenth, JXX, on row 17.
    for (int i = 0; i < 10; ++i) p.Add(std::string(1, static_cast<char>('A' + i)) + "XX");
    DrawExtensionPanel(p.g);
    EXPECT_EQ(p.TextAt(8, 52, 6), "\".AXX\"");
    EXPECT_EQ(p.TextAt(17, 52, 6), "\".JXX\"");
    EXPECT_EQ(p.CellAt(18, 52).ch, ' ');
}

TEST(DrivePanel, SelectedLettersStandOut) {
    Program p;
    // Slot 0 is no drive; the letters start at index 1.
    p.g.DriveSelection = {false, false, true, false, false, false, true};  // B and F
    DrawLeftLabelBox(p.g);
    DrawDrivePanel(p.g);
    EXPECT_EQ(p.TextAt(2, 6, 22), "Disk Drives Selected: ");
    EXPECT_TRUE(InEntry(p.g, p.CellAt(2, 6), 19));
    EXPECT_EQ(p.TextAt(3, 6, 21), "A   B   C   D   E   F");
    for (int d = 1; d <= 6; ++d) {
        const bool selected = d == 2 || d == 6;
        // Letters stand four columns apart: drive 1 at column 6, drive 6 at column 26.
        EXPECT_TRUE(InEntry(p.g, p.CellAt(3, 2 + 4 * d), selected ? 42 : 31)) << d;
    }
    EXPECT_TRUE(InEntry(p.g, p.CellAt(3, 7), 31));
}

}  // namespace
}  // namespace kestrix::testing

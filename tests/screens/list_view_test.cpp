#include "screens/list_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "screens/colour_scheme.h"
#include "screens/toolkit.h"
#include "support/long_paths.h"
#include "support/screen_checks.h"
#include "support/search_helpers.h"

namespace kestrix::testing {
namespace {

// Entry i has the path C:\DIR\Fi.BAK, the date " 0d Mar 1991" and the state
// given for it (pending where none is given).
void FillTable(GlobalState& g, int count, const std::map<int, EntryState>& states = {}) {
    GiveCapacity(g, std::max(300, count + 1));
    for (int i = 1; i <= count; ++i) {
        MatchEntry& e = g.MatchTable[static_cast<size_t>(i)];
        const auto m = states.find(i);
        e.state = m == states.end() ? EntryState::Pending : m->second;
        e.date = {1991, 3, i % 10};
        e.size = 1;
        e.path = "C:\\DIR\\F" + std::to_string(i) + ".BAK";
    }
    g.MatchCount = count;
}

std::string Shown(const TestProgram& p, int row) {
    std::string text = p.console.TextAt(0, row, 3, 78);
    return text.erase(text.find_last_not_of(" \xDB") + 1);  // the cleared work area is solid
}

std::string Prompt(const TestProgram& p) {
    return p.console.TextRow(0, 21);
}
bool Shows(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}
const std::string kDisposition = "File Disposition - [G]roup or [I]ndividual File";
const std::string kPaging = "[SPACEBAR] Next Page";
const std::string kViewOrPrint = "[V]iew or [P]rint Files?";

std::string Line(int i) {
    return " 0" + std::to_string(i % 10) + " Mar 1991 \x04 C:\\DIR\\F" + std::to_string(i) + ".BAK";
}

// Runs the view until it waits for a key that the script does not give.
void ShowMatchListUntilKeysRunOut(TestProgram& p) {
    p.keys.idleLimitMs = 1000;
    EXPECT_THROW(ShowMatchList(p.g), KeysExhausted);
}

TEST(ListViewTest, FourteenEntriesFitOnePageWithoutABreak) {
    TestProgram p;
    FillTable(p.g, 14);
    ShowMatchList(p.g);  // no key typed: a page break would throw
    for (int i = 1; i <= 14; ++i) EXPECT_EQ(Shown(p, 4 + i), Line(i));
    EXPECT_EQ(p.console.TextAt(0, 3, 13, 7), "   14  ");  // the count in the left label box
    EXPECT_TRUE(Shows(Prompt(p), kDisposition)) << Prompt(p);
    EXPECT_EQ(p.g.ListReturn, 0);
    EXPECT_EQ(p.g.MatchCount, 14);
}

TEST(ListViewTest, FifteenthEntryWaitsForTheSpacebar) {
    TestProgram p;
    FillTable(p.g, 15);
    p.keys.Type("x");  // ignored
    ShowMatchListUntilKeysRunOut(p);
    EXPECT_TRUE(Shows(Prompt(p), kPaging)) << Prompt(p);
    EXPECT_EQ(p.console.TextAt(0, 3, 61, 7), "    1  ");  // not yet displayed
    EXPECT_EQ(Shown(p, 18), Line(14));

    FillTable(p.g, 15);
    p.keys.Type(" ");
    ShowMatchList(p.g);
    EXPECT_EQ(p.keys.Pending(), 0u);
    EXPECT_TRUE(Shows(Prompt(p), kDisposition)) << Prompt(p);
    EXPECT_EQ(Shown(p, 5), Line(15));
    EXPECT_EQ(Shown(p, 6), "");
    EXPECT_EQ(p.g.ListReturn, 0);
}

TEST(ListViewTest, EAtAPageBreakEndsTheListingWithNothingMoreShown) {
    TestProgram p;
    FillTable(p.g, 16);
    p.g.ListReturn = 1;  // left over from an earlier call
    p.keys.Type("E");
    ShowMatchList(p.g);
    EXPECT_EQ(Shown(p, 5), "");  // neither the 15th nor the last entry was written
    EXPECT_TRUE(Shows(Prompt(p), kDisposition)) << Prompt(p);
    EXPECT_EQ(p.g.ListReturn, 0);
    EXPECT_EQ(p.g.MatchCount, 16);
    EXPECT_EQ(p.g.MatchTable[16].path[0], 'C');
}

TEST(ListViewTest, EscapeAtAPageBreakEmptiesTheTableAndTheExtensions) {
    TestProgram p;
    FillTable(p.g, 20);
    AddExtension(p.g, "BAK");
    p.g.ReadOnlyFound = ListMode::Remaining;
    p.g.DestinationPath = "D:\\";
    p.keys.Type(kEscape);
    ShowMatchList(p.g);
    EXPECT_EQ(p.g.ListReturn, 1);
    EXPECT_EQ(p.g.ReadOnlyFound, ListMode::Normal);
    EXPECT_EQ(p.g.ExtensionCount, 0);
    EXPECT_EQ(p.g.ExtensionList.pattern[1][1], '\0');
    EXPECT_EQ(p.g.MatchTable[1].path[0], '\0');
    EXPECT_EQ(MatchTableUpper(p.g), 300);
    EXPECT_EQ(p.g.DestinationPath, "");
}

TEST(ListViewTest, CancelFlagOnEntryListsNothing) {
    for (int count : {1, 3, 20}) {
        TestProgram p;
        FillTable(p.g, count);
        p.g.CancelFlag = Cancel::Abandon;
        ShowMatchList(p.g);
        EXPECT_EQ(Shown(p, 5), "") << count;
        EXPECT_EQ(p.g.CancelFlag, Cancel::GoOn);
        EXPECT_EQ(p.g.ListReturn, 0);
        EXPECT_TRUE(Shows(Prompt(p), kDisposition)) << Prompt(p);
    }
}

TEST(ListViewTest, ReadOnlyListOfFifteenBreaksItsPage) {
    std::map<int, EntryState> markers;
    for (int i = 1; i <= 20; ++i)
        markers[i] = i % 4 == 0 ? EntryState::Pending : EntryState::ReadOnly;
    TestProgram p;
    FillTable(p.g, 20, markers);
    p.g.ReadOnlyFound = ListMode::ReadOnly;
    ShowMatchListUntilKeysRunOut(p);
    EXPECT_EQ(RecountMatches(p.g).readOnly, 15);
    EXPECT_TRUE(Shows(Prompt(p), kPaging)) << Prompt(p);
    EXPECT_EQ(p.console.TextAt(0, 3, 61, 6), "    1 ");
    EXPECT_EQ(Shown(p, 18), Line(18));  // the fourteenth read-only entry
}

TEST(ListViewTest, NothingFoundReturnsToTheExtensionSelection) {
    TestProgram p;
    FillTable(p.g, 0);
    AddExtension(p.g, "BAK");
    ShowMatchList(p.g);
    EXPECT_EQ(p.g.ListReturn, 1);
    EXPECT_EQ(p.g.ExtensionCount, 0);
}

TEST(ListViewTest, ViewsShowOnlyTheirEntries) {
    const std::map<int, EntryState> markers = {{2, EntryState::Done},
                                               {3, EntryState::ReadOnly},
                                               {5, EntryState::ReadOnly},
                                               {6, EntryState::Done}};
    struct Case {
        ListMode list;
        std::vector<int> shown;
        int readOnlyCount;
    };
    for (const Case& c :
         {Case{ListMode::Normal, {1, 4, 7}, 0}, Case{ListMode::Remaining, {1, 4, 7}, 0},
          Case{ListMode::ReadOnly, {3, 5}, 2}}) {
        const int mode = static_cast<int>(c.list);
        TestProgram p;
        FillTable(p.g, 7, markers);
        p.g.ReadOnlyFound = c.list;
        ShowMatchList(p.g);
        for (size_t k = 0; k < c.shown.size(); ++k)
            EXPECT_EQ(Shown(p, 5 + static_cast<int>(k)), Line(c.shown[k])) << mode;
        EXPECT_EQ(Shown(p, 5 + static_cast<int>(c.shown.size())), "") << mode;
        EXPECT_EQ(p.g.MatchCount, 7);
        const ListCounts counts = RecountMatches(p.g);
        EXPECT_EQ(counts.processed, 4);
        EXPECT_EQ(counts.readOnly, c.readOnlyCount);
        EXPECT_TRUE(Shows(Prompt(p), c.list == ListMode::ReadOnly ? kViewOrPrint : kDisposition))
            << Prompt(p);
    }
}

TEST(ListViewTest, PagesCountOnlyTheEntriesOfTheView) {
    // 20 entries, 6 of them deleted: 14 remain and fit one page.
    std::map<int, EntryState> markers;
    for (int i : {1, 4, 8, 9, 12, 20}) markers[i] = EntryState::Done;
    TestProgram p;
    FillTable(p.g, 20, markers);
    ShowMatchList(p.g);
    EXPECT_EQ(Shown(p, 5), Line(2));
    EXPECT_EQ(Shown(p, 18), Line(19));
}

// Counts wider than their picture stand in full, centred in their boxes.
TEST(ListViewTest, FiveDigitCountsStandInFull) {
    TestProgram p;
    InitColourScheme(p.g);
    DrawLeftLabelBox(p.g);
    FillTable(p.g, 15'075);
    ShowMatchListUntilKeysRunOut(p);  // at the first page break
    EXPECT_EQ(p.TextAt(3, 13, 9),
              "\xDB"
              "15,075  ");
    EXPECT_EQ(p.TextAt(3, 61, 9),
              "\xDB"
              "15,061  ");
}

TEST(ListViewTest, RecountReachesEntriesAboveALoweredCapacity) {
    TestProgram p;
    FillTable(p.g, 10);
    p.g.MatchCapacity = 4;  // lowered by the search's budget trades
    RecountMatches(p.g);
    EXPECT_EQ(p.g.MatchCount, 10);
}

// Long paths fill columns 18 to 79 of their own row and no more: the drive
// and the file name in view, the frame and the rows below untouched.
TEST(ListViewTest, LongPathsStayInsideTheirRowsWithTheirNamesInView) {
    TestProgram p;
    const std::vector<size_t> lengths = {62, 63, 80, 106, 300};
    FillTable(p.g, static_cast<int>(lengths.size()));
    for (size_t i = 0; i < lengths.size(); ++i)
        p.g.MatchTable[i + 1].path = DosPathOf(lengths[i], "F" + std::to_string(i) + ".BAK");
    DrawDesktop(p.g);
    const TextPage before = WrittenPage(p.console);
    ShowMatchList(p.g);
    const TextPage after = WrittenPage(p.console);
    for (int row = 5; row <= 18; ++row) {
        for (const int column : {1, 80}) {
            EXPECT_EQ(At(after, row, column).ch, At(before, row, column).ch)
                << "(" << row << "," << column << ")";
        }
    }
    for (size_t i = 0; i < lengths.size(); ++i) {
        const int row = 5 + static_cast<int>(i);
        const std::string path = DosPathOf(lengths[i], "F" + std::to_string(i) + ".BAK");
        std::string shown = p.console.TextAt(0, row, 18, 62);
        shown.erase(shown.find_last_not_of(" \xDB") + 1);
        SCOPED_TRACE(shown);
        EXPECT_LE(shown.size(), 61u);  // up to column 78, which the work area's clearing reaches
        EXPECT_EQ(shown.substr(0, 3), "C:\\");
        EXPECT_EQ(shown.substr(shown.size() - 7), "\\F" + std::to_string(i) + ".BAK");
        EXPECT_NE(shown.find("\\...\\"), std::string::npos);
    }
    // Nothing of them stays once the work area is cleared.
    ClearWorkArea(p.g);
    for (int row = 5; row <= 18; ++row)
        for (int column = 1; column <= 80; ++column)
            EXPECT_EQ(At(WrittenPage(p.console), row, column), At(before, row, column))
                << "(" << row << "," << column << ")";
}

// What the search passed over stands in the bottom frame of the list's first
// page, and the frame is whole again once the page is turned.
TEST(ListViewTest, TheFirstPageSaysWhatTheSearchPassedOver) {
    const std::vector<std::pair<PassedOver, std::string>> cases = {
        {{1, 0}, " 1 Directory Passed Over: Access Refused "},
        {{0, 2}, " 2 Directories Passed Over: Not Readable "},
        {{3, 2}, " 5 Directories Passed Over: 3 Access Refused, 2 Not Readable "},
    };
    for (const auto& [passed, text] : cases) {
        TestProgram p;
        FillTable(p.g, 15);
        DrawDesktop(p.g);
        const std::string frame = p.TextAt(23, 2, 78);
        p.g.SearchPassedOver = passed;
        ShowMatchListUntilKeysRunOut(p);  // at the first page break
        const int length = static_cast<int>(text.size());
        EXPECT_EQ(p.TextAt(23, 41 - (length + 1) / 2, length), text);
        ClearWorkArea(p.g);  // as the page turns
        EXPECT_EQ(p.TextAt(23, 2, 78), frame) << text;
    }
}

}  // namespace
}  // namespace kestrix::testing

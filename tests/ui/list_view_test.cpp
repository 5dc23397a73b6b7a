/*
 * Checks the match list on the test console. FillTable puts made-up entries straight into the
 * match table, keys are typed ahead, ShowMatchList runs to its end, and the tests then read the
 * rows and the counts and flags in GlobalState. A page is 14 entries, on rows 5 to 18, and a break
 * between pages waits for a key, so a test that types none also proves that no break came.
 */
#include "ui/list_view.h"

#include <gtest/gtest.h>

#include <map>

#include "search/search_helpers.h"

namespace kestrix::testing {
namespace {

// Entry i has the path C:\DIR\Fi.BAK, the date " 0d Mar 1991" and the marker
// given for it ("" for a pending entry).
void FillTable(GlobalState& g, int count, const std::map<int, std::string>& markers = {}) {
    GiveCapacity(g, 300);
    // Slot 0 is left alone, as entries count from 1. The day is i % 10, so entries 5 and 15 share
    // a date and only the path tells them apart.
    for (int i = 1; i <= count; ++i) {
        MatchEntry& e = g.MatchTable[static_cast<size_t>(i)];
        const auto m = markers.find(i);
        Assign(e.attr, m == markers.end() ? " " : m->second);
        Assign(e.dateText, " 0" + std::to_string(i % 10) + " Mar 1991");
        Assign(e.sizeText, " 1");
        Assign(e.path, "C:\\DIR\\F" + std::to_string(i) + ".BAK");
    }
    g.MatchCount = count;
}

std::string Shown(const TestProgram& p, int row) {
    std::string text = p.console.TextAt(0, row, 3, 78);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
    // erased.
    return text.erase(text.find_last_not_of(' ') + 1);
}

std::string Line(int i) {
    return " 0" + std::to_string(i % 10) + " Mar 1991 \x04 C:\\DIR\\F" + std::to_string(i) + ".BAK";
}

TEST(ListViewTest, FourteenEntriesFitOnePageWithoutABreak) {
    TestProgram p;
    FillTable(p.g, 14);
    ShowMatchList(p.g, p.g.MatchRecord);  // no key typed: a page break would throw
    for (int i = 1; i <= 14; ++i) EXPECT_EQ(Shown(p, 4 + i), Line(i));
    EXPECT_EQ(p.g.ListReturn, 0);
    EXPECT_EQ(p.g.MatchCount, 14);
}

TEST(ListViewTest, FifteenthEntryWaitsForTheSpacebar) {
    TestProgram p;
    FillTable(p.g, 15);
    p.keys.Type("x");  // ignored
    p.keys.Type(" ");
    ShowMatchList(p.g, p.g.MatchRecord);
    EXPECT_EQ(p.keys.Pending(), 0u);
    // The second page starts again at row 5 and leaves the rows below it, so row 18 still shows
    // entry 14.
    EXPECT_EQ(Shown(p, 5), Line(15));
    EXPECT_EQ(Shown(p, 18), Line(14));
    EXPECT_EQ(p.g.ListReturn, 0);
}

TEST(ListViewTest, EAtAPageBreakEndsTheListingWithNothingMoreShown) {
    TestProgram p;
    FillTable(p.g, 16);
    p.g.ListReturn = 1;  // left over from an earlier call
    p.keys.Type("E");
    ShowMatchList(p.g, p.g.MatchRecord);
    EXPECT_EQ(Shown(p, 5), Line(1));  // neither the 15th nor the last entry was written
    EXPECT_EQ(p.g.ListReturn, 0);
    // Unlike Escape, E keeps the table: the count and the last entry stand.
    EXPECT_EQ(p.g.MatchCount, 16);
    EXPECT_EQ(p.g.MatchTable[16].path[0], 'C');
}

TEST(ListViewTest, EscapeAtAPageBreakEmptiesTheTableAndTheExtensions) {
    TestProgram p;
    FillTable(p.g, 20);
    AddExtension(p.g, "BAK");
    p.g.ReadOnlyFound = 2;
    p.g.DestinationPath = "D:\\";
    p.keys.Type(kEscape);
    ShowMatchList(p.g, p.g.MatchRecord);
    EXPECT_EQ(p.g.ListReturn, 1);
    EXPECT_EQ(p.g.ReadOnlyFound, 0);
    EXPECT_EQ(p.g.ExtensionCount, 0);
    EXPECT_EQ(p.g.ExtensionList.pattern[1][1], '\0');
    EXPECT_EQ(p.g.MatchTable[1].path[0], '\0');
    // The table is emptied but keeps its 300 places.
    EXPECT_EQ(MatchTableUpper(p.g), 300);
    EXPECT_EQ(p.g.DestinationPath, "");
}

TEST(ListViewTest, CancelFlagOnEntryListsNothing) {
    // With 20 entries a listing would stop at a page break, and no key is typed, so the flag has
    // to act before that.
    for (int count : {1, 3, 20}) {
        TestProgram p;
        FillTable(p.g, count);
        p.g.CancelFlag = 1;
        ShowMatchList(p.g, p.g.MatchRecord);
        EXPECT_EQ(Shown(p, 5), "") << count;
        EXPECT_EQ(p.g.CancelFlag, 0);
        EXPECT_EQ(p.g.ListReturn, 0);
    }
}

TEST(ListViewTest, NothingFoundReturnsToTheExtensionSelection) {
    TestProgram p;
    FillTable(p.g, 0);
    AddExtension(p.g, "BAK");
    // No key is typed: an empty table returns at once, with the same ListReturn as Escape.
    ShowMatchList(p.g, p.g.MatchRecord);
    EXPECT_EQ(p.g.ListReturn, 1);
    EXPECT_EQ(p.g.ExtensionCount, 0);
}

TEST(ListViewTest, ViewsShowOnlyTheirEntries) {
    const std::map<int, std::string> markers = {{2, "**"}, {3, "RO"}, {5, "RO"}, {6, "**"}};
    struct Case {
        int readOnlyFound;
        std::vector<int> shown;
        int readOnlyCount;
    };
    // ReadOnlyFound 1 lists the RO entries 3 and 5; 0 and 2 list the unmarked 1, 4 and 7.
    // ProcessedCount is 4 in each view, for the two ** and two RO entries, while ReadOnlyCount is
    // 2 only in the RO view.
    for (const Case& c : {Case{0, {1, 4, 7}, 0}, Case{2, {1, 4, 7}, 0}, Case{1, {3, 5}, 2}}) {
        TestProgram p;
        FillTable(p.g, 7, markers);
        p.g.ReadOnlyFound = c.readOnlyFound;
        ShowMatchList(p.g, p.g.MatchRecord);
        for (size_t k = 0; k < c.shown.size(); ++k)
            EXPECT_EQ(Shown(p, 5 + static_cast<int>(k)), Line(c.shown[k])) << c.readOnlyFound;
        EXPECT_EQ(Shown(p, 5 + static_cast<int>(c.shown.size())), "") << c.readOnlyFound;
        EXPECT_EQ(p.g.MatchCount, 7);
        EXPECT_EQ(p.g.ProcessedCount, 4);
        EXPECT_EQ(p.g.ReadOnlyCount, c.readOnlyCount);
    }
}

TEST(ListViewTest, PagesCountOnlyTheEntriesOfTheView) {
    // 20 entries, 6 of them deleted: 14 remain and fit one page.
    std::map<int, std::string> markers;
    for (int i : {1, 4, 8, 9, 12, 20}) markers[i] = "**";
    TestProgram p;
    FillTable(p.g, 20, markers);
    // Paging by all 20 entries would wait for a key that is not typed.
    ShowMatchList(p.g, p.g.MatchRecord);
    EXPECT_EQ(Shown(p, 5), Line(2));
    EXPECT_EQ(Shown(p, 18), Line(19));
}

TEST(ListViewTest, RecountReachesEntriesAboveALoweredCapacity) {
    TestProgram p;
    FillTable(p.g, 10);
    // Only the number drops; the table still has its 300 places, so a recount bounded by
    // MatchCapacity would stop at 4.
    p.g.MatchCapacity = 4;  // lowered by the search's budget trades
    RecountMatches(p.g, p.g.MatchRecord);
    EXPECT_EQ(p.g.MatchCount, 10);
}

}  // namespace
}  // namespace kestrix::testing

/*
 * Exercises the table of search matches: sizing it from a memory budget, adding entries until it
 * is full, and refreshing the free space of searched drives. SizeMatchTable or GiveCapacity sets
 * the capacity first, and AddMatch and MatchTableFull then work against it. Matches are stored
 * from slot 1, with the file identity under the same index in a parallel table.
 */
#include "engine/match_table.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "screens/drive_prompts.h"
#include "screens/match_row.h"
#include "support/search_helpers.h"

namespace kestrix::testing {
namespace {

TEST(MatchTableTest, StartUpSizingFollowsTheMemoryBudget) {
    struct Case {
        int64_t budget;
        int capacity;
    };
    // The capacity stops growing at 32,750 however large the budget. At the low end it does not
    // shrink to nothing gradually: 76,928 bytes give 100 entries and one byte less gives 0.
    for (const Case c : {Case{105'000, 300}, Case{4'300'000, 32'750}, Case{100'000'000, 32'750},
                         Case{76'928, 100}, Case{76'927, 0}}) {
        TestProgram p;
        p.host.memory.budget = c.budget;
        SizeMatchTable(p.g);
        EXPECT_EQ(p.g.MatchCapacity, c.capacity) << c.budget;
        EXPECT_EQ(p.g.StartCapacity, c.capacity) << c.budget;
        EXPECT_EQ(MatchTableUpper(p.g), c.capacity) << c.budget;
    }
}

// The smallest budget start-up accepts holds a match; one byte less holds none.
TEST(MatchTableTest, SmallestBudgetIsTheFirstThatHoldsAMatch) {
    for (const int64_t budget : {SmallestMemoryBudget(), SmallestMemoryBudget() - 1}) {
        TestProgram p;
        p.host.memory.budget = budget;
        SizeMatchTable(p.g);
        // No match has been added yet, so a full table here means there is no room even for the
        // first.
        EXPECT_EQ(MatchTableFull(p.g), budget < SmallestMemoryBudget()) << budget;
    }
}

MatchEntry Entry(const std::string& path) {
    MatchEntry e;
    e.path = path;
    e.size = 12;
    e.date = {1991, 3, 5};
    e.attribute = 32;
    return e;
}

// With a capacity of 3, slots 1 and 2 are filled and the third add is refused. The refusal must
// leave the count at 2 and slot 3 without a path.
TEST(MatchTableTest, AddMatchKeepsOneSlotSpare) {
    TestProgram p;
    GiveCapacity(p.g, 3);
    EXPECT_EQ(AddMatch(p.g, Entry("C:\\A.BAK"), {1, 2, 12, {}, {}, {}}), AddResult::Stored);
    EXPECT_EQ(AddMatch(p.g, Entry("C:\\SUB\\B.BAK"), {1, 3, 12, {}, {}, {}}), AddResult::Stored);
    EXPECT_TRUE(MatchTableFull(p.g));
    EXPECT_EQ(AddMatch(p.g, Entry("C:\\C.BAK"), {1, 4, 12, {}, {}, {}}), AddResult::Full);
    EXPECT_EQ(p.g.MatchCount, 2);
    EXPECT_EQ(PathOf(p.g, 1), "C:\\A.BAK");
    EXPECT_EQ(PathOf(p.g, 2), "C:\\SUB\\B.BAK");
    EXPECT_EQ(MatchDateText(p.g.MatchTable[2].date), " 05 Mar 1991");
    EXPECT_EQ(SizeCellText(p.g.MatchTable[2].size), " 12     ");
    EXPECT_EQ(p.g.MatchIdentities[2].inode, 3u);
    EXPECT_TRUE(p.g.MatchTable[3].path.empty());
}

TEST(MatchTableTest, RefreshFreeSpaceMarksADriveThatCannotBeMeasured) {
    TempDir c;
    TempDir d;
    const std::string dRoot = d / "root";
    d.MakeDir("root");
    DriveMap map = DriveC(c);
    // `roots` counts from 0 but DriveStats from 1, so this entry is D: and its figures are in
    // DriveStats[4].
    map.roots[3] = dRoot;
    TestProgram p(map);
    p.g.DriveStats[3].searched = 1;
    p.g.DriveStats[4].searched = 1;
    p.g.DriveStats[5].freeNow = 77;  // never searched: left alone
    // The directory is removed only after the program has been built on it, so D: is a mapped
    // drive that fails when measured.
    std::filesystem::remove(dRoot);
    DriveNoticeScreen notice(p.g);
    RefreshFreeSpace(p.g, notice);
    EXPECT_EQ(p.g.DriveStats[3].unavailable, 0);
    EXPECT_GT(p.g.DriveStats[3].freeNow, 0);
    EXPECT_EQ(p.g.DriveStats[4].unavailable, 1);
    EXPECT_EQ(p.g.DriveStats[5].freeNow, 77);
}

}  // namespace
}  // namespace kestrix::testing

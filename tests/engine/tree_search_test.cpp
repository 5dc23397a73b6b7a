#include "engine/tree_search.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <thread>

#include "engine/drive_check.h"
#include "engine/match_table.h"
#include "platform/disk/host_disk_adapter.h"
#include "screens/drive_prompts.h"
#include "screens/match_row.h"
#include "support/forwarding_disk.h"
#include "support/isolated.h"
#include "support/search_helpers.h"

namespace kestrix::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

class TreeSearchTest : public ::testing::Test {
  protected:
    TempDir root;
    FakeClock clockForRuns_;

    // A program with drive C over the temporary tree and a table of `capacity`.
    std::unique_ptr<TestProgram> Program(int capacity = 300, const HostDiskTuning& tuning = {}) {
        auto p = std::make_unique<TestProgram>(DriveC(root), tuning);
        GiveCapacity(p->g, capacity);
        SelectOnly(p->g, 3);
        return p;
    }
};

// A program whose disk calls go through a disk the test can watch.
struct WatchedProgram {
    explicit WatchedProgram(const DriveMap& map, const HostDiskTuning& tuning = {})
        : program(map, tuning), disk(*program.disk), g(host) {
        GiveCapacity(g, 300);
        SelectOnly(g, 3);
    }
    TestProgram program;
    ForwardingDisk disk;
    Host host{program.console, program.keys, program.clock,   program.sound,
              program.printer, disk,         MemoryFigures{}, std::string{}};
    GlobalState g;
};

// Every event of a search, as text, with the totals it came with.
class RecordingProgress : public SearchProgress {
  public:
    void Started() override { events.push_back("started"); }
    void DriveStarted(int drive) override { events.push_back("drive " + std::to_string(drive)); }
    void DirectoryListed(std::string_view directory, const SearchCounts& c) override {
        directories.emplace_back(directory);
        events.push_back("directory " + std::string(directory) + Totals(c));
    }
    void FileExamined(const SearchCounts& c) override { events.push_back("file" + Totals(c)); }
    void MatchFound(const SearchCounts& c) override { events.push_back("match" + Totals(c)); }
    void TableFull(int capacity, const SearchCounts& c) override {
        events.push_back("full " + std::to_string(capacity) + Totals(c));
    }

    std::vector<std::string> events;
    std::vector<std::string> directories;

  private:
    static std::string Totals(const SearchCounts& c) {
        return " " + std::to_string(c.directories) + "/" + std::to_string(c.files) + "/" +
               std::to_string(c.matches);
    }
};

std::string DirectoryOf(const std::string& path) {
    return path.substr(0, path.rfind('\\'));
}

TEST_F(TreeSearchTest, QueuesDirectoriesBreadthFirstAndScansThemInQueueOrder) {
    for (const char* f : {"r.bak", "a/a.bak", "b/b.bak", "a/a1/a1.bak", "a/a2/a2.bak",
                          "b/b1/b1.bak", "a/a1/x/x.bak"})
        root.Write(f);
    root.MakeDir("a/a1/x/empty");
    root.Write(".hidden/h.bak");
    root.Write("a/.deep/h.bak");
    auto p = Program();
    AddExtension(p->g, "BAK");
    RecordingProgress progress;
    SearchDrives(p->g, progress);

    // The directories in the order read: every one once, hidden ones never.
    const std::vector<std::string>& queue = progress.directories;
    EXPECT_THAT(queue, UnorderedElementsAre("C:", "C:\\A", "C:\\B", "C:\\A\\A1", "C:\\A\\A2",
                                            "C:\\B\\B1", "C:\\A\\A1\\X", "C:\\A\\A1\\X\\EMPTY"));
    // Breadth-first: each entry's parent stands earlier, and parents never go back.
    int lastParent = 0;
    for (size_t i = 1; i < queue.size(); ++i) {
        const auto parent =
            std::find(queue.begin(), queue.end(), DirectoryOf(queue[i])) - queue.begin();
        ASSERT_LT(parent, static_cast<long>(i)) << queue[i];
        EXPECT_GE(parent, lastParent) << queue[i];
        lastParent = static_cast<int>(parent);
    }
    // Matches come in queue order, each once.
    std::vector<std::string> order;
    for (const std::string& path : MatchPaths(p->g)) order.push_back(DirectoryOf(path));
    std::vector<std::string> expected;
    for (const std::string& q : queue)
        if (std::count(order.begin(), order.end(), q)) expected.push_back(q);
    EXPECT_EQ(order, expected);
    EXPECT_EQ(p->g.MatchCount, 7);
    EXPECT_EQ(p->g.DriveStats[3].searched, 1);
}

TEST_F(TreeSearchTest, DriveWithoutSubdirectoriesScansItsRootOnce) {
    root.Write("one.txt");
    root.Write("two.txt");
    auto p = Program();
    AddExtension(p->g, "*");
    RecordingProgress progress;
    SearchDrives(p->g, progress);
    EXPECT_THAT(MatchPaths(p->g), UnorderedElementsAre("C:\\ONE.TXT", "C:\\TWO.TXT"));
    EXPECT_THAT(progress.directories, ElementsAre("C:"));
    EXPECT_EQ(std::count(progress.events.begin(), progress.events.end(), "file 1/2/1"), 1);
}

TEST_F(TreeSearchTest, DateLimitKeepsFilesNotNewerThanIt) {
    const std::map<std::string, std::array<int, 3>> files = {
        {"D15MAR91.BAK", {1991, 3, 15}},  {"D16MAR91.BAK", {1991, 3, 16}},
        {"D20FEB91.BAK", {1991, 2, 20}},  {"D01JAN92.BAK", {1992, 1, 1}},
        {"D31DEC91.BAK", {1991, 12, 31}}, {"D10JAN91.BAK", {1991, 1, 10}},
        {"D01JAN85.BAK", {1985, 1, 1}},   {"D01JAN44.BAK", {2044, 1, 1}},
    };
    for (const auto& [name, ymd] : files) SetDate(root.Write(name), ymd[0], ymd[1], ymd[2]);

    struct Case {
        std::string month, day, year;
        std::set<std::string> kept;
    };
    const std::vector<Case> cases = {
        {"03", "15", "1991", {"D15MAR91.BAK", "D20FEB91.BAK", "D10JAN91.BAK", "D01JAN85.BAK"}},
        {"??",
         "??",
         "19??",
         {"D15MAR91.BAK", "D16MAR91.BAK", "D20FEB91.BAK", "D01JAN92.BAK", "D31DEC91.BAK",
          "D10JAN91.BAK", "D01JAN85.BAK", "D01JAN44.BAK"}},
        {"??",
         "??",
         "1991",
         {"D15MAR91.BAK", "D16MAR91.BAK", "D20FEB91.BAK", "D31DEC91.BAK", "D10JAN91.BAK",
          "D01JAN85.BAK"}},
        // Any month: within the limit's year only the day counts.
        {"??", "15", "1991", {"D15MAR91.BAK", "D10JAN91.BAK", "D01JAN85.BAK"}},
        {"03",
         "??",
         "1991",
         {"D15MAR91.BAK", "D16MAR91.BAK", "D20FEB91.BAK", "D10JAN91.BAK", "D01JAN85.BAK"}},
        {"01",
         "01",
         "2044",
         {"D15MAR91.BAK", "D16MAR91.BAK", "D20FEB91.BAK", "D01JAN92.BAK", "D31DEC91.BAK",
          "D10JAN91.BAK", "D01JAN85.BAK", "D01JAN44.BAK"}},
    };
    for (const Case& c : cases) {
        auto p = Program();
        AddExtension(p->g, "BAK", c.month, c.day, c.year);
        SearchOnScreen(p->g);
        std::set<std::string> kept;
        for (const std::string& path : MatchPaths(p->g)) kept.insert(path.substr(3));
        EXPECT_EQ(kept, c.kept) << c.month << "-" << c.day << "-" << c.year;
    }
}

// Files at the edges of the DOS date range against limits on both sides of
// 2000; host dates outside the range read as its first or last day.
TEST_F(TreeSearchTest, DateLimitsAcrossTheCenturyAndTheDosRange) {
    const std::map<std::string, std::array<int, 3>> files = {
        {"Y1970.OLD", {1970, 6, 1}},   {"Y1980.OLD", {1980, 1, 1}},   {"Y1999.OLD", {1999, 12, 31}},
        {"Y2000.OLD", {2000, 1, 1}},   {"Y2079.OLD", {2079, 12, 31}}, {"Y2080.OLD", {2080, 1, 1}},
        {"Y2107.OLD", {2107, 12, 31}}, {"Y2150.OLD", {2150, 6, 1}},
    };
    for (const auto& [name, ymd] : files) SetDate(root.Write(name), ymd[0], ymd[1], ymd[2]);

    struct Case {
        std::string month, day, year;
        std::set<std::string> kept;
    };
    const std::vector<Case> cases = {
        {"01", "01", "1980", {"Y1970.OLD", "Y1980.OLD"}},
        {"12", "31", "1999", {"Y1970.OLD", "Y1980.OLD", "Y1999.OLD"}},
        {"01", "01", "2000", {"Y1970.OLD", "Y1980.OLD", "Y1999.OLD", "Y2000.OLD"}},
        {"??", "??", "2079", {"Y1970.OLD", "Y1980.OLD", "Y1999.OLD", "Y2000.OLD", "Y2079.OLD"}},
        {"??",
         "??",
         "19??",
         {"Y1970.OLD", "Y1980.OLD", "Y1999.OLD", "Y2000.OLD", "Y2079.OLD", "Y2080.OLD", "Y2107.OLD",
          "Y2150.OLD"}},
    };
    for (const Case& c : cases) {
        auto p = Program();
        AddExtension(p->g, "OLD", c.month, c.day, c.year);
        SearchOnScreen(p->g);
        std::set<std::string> kept;
        std::map<std::string, std::string> dates;
        for (int i = 1; i <= p->g.MatchCount; ++i) {
            const std::string name = PathOf(p->g, i).substr(3);
            kept.insert(name);
            dates[name] = MatchDateText(p->g.MatchTable[static_cast<size_t>(i)].date);
        }
        EXPECT_EQ(kept, c.kept) << c.month << "-" << c.day << "-" << c.year;
        if (c.year == "19??") {
            EXPECT_EQ(dates["Y1970.OLD"], " 01 Jan 1980");
            EXPECT_EQ(dates["Y2107.OLD"], " 31 Dec 2107");
            EXPECT_EQ(dates["Y2150.OLD"], " 31 Dec 2107");
        }
    }
}

TEST_F(TreeSearchTest, PatternPlacesMatchWildcardsBlanksAndMissingExtensions) {
    for (const char* f : {"a.bak", "B.BA", "c.B", "D", "E.TXT", "f.bAx", "G.KAB"}) root.Write(f);
    const std::vector<std::pair<std::string, std::set<std::string>>> cases = {
        {"*", {"A.BAK", "B.BA", "C.B", "D", "E.TXT", "F.BAX", "G.KAB"}},
        {"???", {"A.BAK", "B.BA", "C.B", "D", "E.TXT", "F.BAX", "G.KAB"}},
        {"BA?", {"A.BAK", "B.BA", "F.BAX"}},
        {"BA", {"B.BA"}},
        {"B", {"C.B"}},
        {"", {"D"}},
        {"?A*", {"A.BAK", "B.BA", "F.BAX", "G.KAB"}},
        {"B*K", {"A.BAK", "B.BA", "C.B", "F.BAX"}},
        {"BAK", {"A.BAK"}},
    };
    for (const auto& [pattern, expected] : cases) {
        auto p = Program();
        AddExtension(p->g, pattern);
        SearchOnScreen(p->g);
        std::set<std::string> found;
        for (const std::string& path : MatchPaths(p->g)) found.insert(path.substr(3));
        EXPECT_EQ(found, expected) << "pattern \"" << pattern << "\"";
    }
}

TEST_F(TreeSearchTest, FileMatchingTwoEntriesIsStoredOnceForEach) {
    root.Write("x.bak");
    root.Write("y.txt");
    auto p = Program();
    AddExtension(p->g, "BAK");
    AddExtension(p->g, "B?K");
    SearchProgressScreen screen(p->g);
    SearchDrives(p->g, screen);
    EXPECT_THAT(MatchPaths(p->g), ElementsAre("C:\\X.BAK", "C:\\X.BAK"));
    EXPECT_EQ(screen.MatchesSinceLabel(), 2);
    EXPECT_EQ(screen.MatchGauge().arrow, 2);
}

TEST_F(TreeSearchTest, EntryFieldsAndIdentityDescribeTheFile) {
    const std::string plain = root.Write("sub/plain.bak", "12345");
    SetDate(plain, 1991, 3, 5);
    const std::string locked = root.Write("locked.bak", "");
    SetDate(locked, 2044, 12, 31);
    chmod(locked.c_str(), 0444);
    auto p = Program();
    AddExtension(p->g, "BAK");
    SearchOnScreen(p->g);
    ASSERT_EQ(p->g.MatchCount, 2);
    const MatchEntry& first = p->g.MatchTable[1];  // the root is scanned first
    EXPECT_EQ(first.attribute, 33);                // read-only and archive
    EXPECT_EQ(first.state, EntryState::Pending);
    EXPECT_EQ(MatchDateText(first.date), " 31 Dec 2044");
    EXPECT_EQ(SizeCellText(first.size), " 0      ");
    EXPECT_EQ(PathOf(p->g, 1), "C:\\LOCKED.BAK");
    const MatchEntry& second = p->g.MatchTable[2];
    EXPECT_EQ(second.attribute, 32);  // archive only
    EXPECT_EQ(MatchDateText(second.date), " 05 Mar 1991");
    EXPECT_EQ(SizeCellText(second.size), " 5      ");
    EXPECT_EQ(PathOf(p->g, 2), "C:\\SUB\\PLAIN.BAK");

    struct stat st {};
    ASSERT_EQ(stat(plain.c_str(), &st), 0);
    EXPECT_EQ(p->g.MatchIdentities[2].device, static_cast<uint64_t>(st.st_dev));
    EXPECT_EQ(p->g.MatchIdentities[2].inode, static_cast<uint64_t>(st.st_ino));
    EXPECT_EQ(p->g.MatchIdentities[2].size, 5u);
    struct statx x {};
    ASSERT_EQ(statx(AT_FDCWD, plain.c_str(), 0, STATX_BTIME, &x), 0);
    const BirthTime& birth = p->g.MatchIdentities[2].birth;
    EXPECT_EQ(birth.known, (x.stx_mask & STATX_BTIME) != 0);
    if (birth.known) {
        EXPECT_EQ(birth.seconds, x.stx_btime.tv_sec);
        EXPECT_EQ(birth.nanoseconds, x.stx_btime.tv_nsec);
    }
}

TEST_F(TreeSearchTest, SizesTooWideForTheCellKeepTheirTrueFigure) {
    const std::vector<std::pair<uint64_t, std::string>> cases = {
        {9'999'999, " 9999999"}, {10'000'000, "%10000000"}, {5'000'000'000, "%5000000000"}};
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string path = root.Write("f" + std::to_string(i) + ".big");
        ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(cases[i].first)), 0);
    }
    auto p = Program();
    AddExtension(p->g, "BIG");
    SearchOnScreen(p->g);
    ASSERT_EQ(p->g.MatchCount, 3);
    std::map<std::string, std::pair<std::string, std::string>> seen;  // name -> cell, shown
    for (int i = 1; i <= 3; ++i)
        seen[PathOf(p->g, i)] = {SizeCellText(p->g.MatchTable[i].size),
                                 SizeFigureText(p->g.MatchTable[i].size)};
    EXPECT_EQ(seen["C:\\F0.BIG"], std::make_pair(std::string(" 9999999"), std::string(" 9999999")));
    EXPECT_EQ(seen["C:\\F1.BIG"],
              std::make_pair(std::string("%       "), std::string("%10000000")));
    EXPECT_EQ(seen["C:\\F2.BIG"],
              std::make_pair(std::string("%       "), std::string("%5000000000")));
}

// 300 files in ten directories, so that no budget trade lowers the capacity.
void WriteMatches(const TempDir& root, int count) {
    for (int i = 0; i < count; ++i)
        root.Write("d" + std::to_string(i % 10) + "/f" + std::to_string(i) + ".bak");
}

// The table keeps one slot spare: the match that would fill it ends the
// search with the notice, which waits for a key.
TEST_F(TreeSearchTest, TheMatchThatFillsTheTableEndsTheSearch) {
    struct Case {
        const char* name;
        int files;
        int capacity;
        int stored;
        std::string notice;  // "" when the search ends without one
    };
    const std::vector<Case> cases = {
        {"299 of 300 fit", 299, 300, 299, ""},
        {"the 300th fills", 300, 300, 299,
         "Kestrix Can Store A Maximum Of 300  Files With The Matching File"},
        {"no room at all", 1, 0, 0, "Kestrix Can Store A Maximum Of 0  "},
    };
    for (const Case& c : cases) {
        TempDir tree;
        WriteMatches(tree, c.files);
        tree.Write("zz/later.txt");
        TestProgram p(DriveC(tree));
        GiveCapacity(p.g, c.capacity);
        SelectOnly(p.g, 3);
        AddExtension(p.g, "BAK");
        if (!c.notice.empty()) p.keys.Type("x");
        SearchOnScreen(p.g);  // with no key typed a notice's wait would throw
        EXPECT_EQ(p.g.MatchCount, c.stored) << c.name;
        EXPECT_EQ(p.g.MatchCapacity, c.capacity) << c.name;
        EXPECT_EQ(p.keys.Pending(), 0u) << c.name;
        if (!c.notice.empty()) {
            EXPECT_EQ(p.console.TextAt(0, 5, 7, static_cast<int>(c.notice.size())), c.notice)
                << c.name;
        }
        if (c.capacity > 0) {
            EXPECT_EQ(p.g.MatchTable[c.capacity].path[0], '\0') << c.name;
        }
    }
}

TEST_F(TreeSearchTest, FullTableInMidDirectoryAbandonsTheRestOfTheSearch) {
    root.Write("a/1.bak");
    root.Write("a/2.bak");
    for (int i = 0; i < 5; ++i) root.Write("b/" + std::to_string(i) + ".bak");
    root.Write("c/late.bak");
    TempDir other;
    other.Write("d.bak");
    DriveMap map = DriveC(root);
    map.roots[3] = other.path();
    TestProgram p(map);
    GiveCapacity(p.g, 4);
    p.g.DriveSelection[3] = p.g.DriveSelection[4] = 1;
    AddExtension(p.g, "BAK");
    p.keys.Type(kEnter);
    SearchProgressScreen screen(p.g);
    SearchDrives(p.g, screen);
    EXPECT_EQ(p.g.MatchCount, 3);
    // Two of a, then b's first two: the second found no room.
    EXPECT_EQ(screen.FilesSinceLabel(), 4);
    EXPECT_EQ(p.g.DriveStats[4].searched, 0);
    EXPECT_EQ(p.keys.Pending(), 0u);
}

TEST_F(TreeSearchTest, ALargeTreeLeavesTheTableItsCapacity) {
    // Far more directories and files in one directory than the table has
    // slots: the working lists grow from the host's memory, not from the table.
    for (int i = 0; i < 120; ++i)
        root.MakeDir("d" + std::to_string(i % 12) + "/s" + std::to_string(i));
    for (int i = 0; i < 300; ++i)
        root.Write("d7/s7/f" + std::to_string(i) + (i % 20 == 0 ? ".bak" : ".txt"));
    root.Write("d11/s119/last.bak");
    auto p = Program(20);
    AddExtension(p->g, "BAK");
    SearchOnScreen(p->g);  // no key typed: a message 41 wait would throw
    EXPECT_EQ(p->g.MatchCapacity, 20);
    EXPECT_EQ(p->g.MatchCount, 16);
    EXPECT_THAT(MatchPaths(p->g), ::testing::Contains("C:\\D11\\S119\\LAST.BAK"));
}

TEST_F(TreeSearchTest, ProgressHearsEachDirectoryFileAndMatchThenTheFullTable) {
    root.Write("a.bak");
    root.Write("b.txt");
    root.Write("sub/c.bak");
    root.Write("sub/d.bak");
    root.Write("sub/e.bak");
    root.Write("sub/deeper/f.bak");
    auto p = Program(4);
    AddExtension(p->g, "BAK");
    RecordingProgress progress;
    SearchDrives(p->g, progress);
    EXPECT_THAT(progress.events,
                ElementsAre("started", "drive 3", "directory C: 1/0/0", "file 1/1/0", "match 1/1/0",
                            "file 1/2/1", "directory C:\\SUB 2/2/1", "file 2/3/1", "match 2/3/1",
                            "file 2/4/2", "match 2/4/2", "file 2/5/3", "full 4 2/5/3"));
    EXPECT_EQ(p->g.MatchCount, 3);
    EXPECT_EQ(p->console.TextAt(0, 5, 7, 10),
              std::string(10, ' '));  // the sink draws, not the search
}

// A front end that only notes the last console version it was shown.
struct LastShown : FrontEnd {
    std::optional<uint64_t> version;
    void Present(const Console& console) override { version = console.Version(); }
};

// Each directory is read only once the gauges drawn so far have been shown.
TEST_F(TreeSearchTest, TheScreenIsShownBeforeEachDirectoryIsRead) {
    for (int d = 0; d < 30; ++d)
        for (int f = 0; f < 7; ++f)
            root.Write("D" + std::to_string(d) + "/F" + std::to_string(f) + ".BAK");
    WatchedProgram w(DriveC(root));
    AddExtension(w.g, "BAK");
    LastShown shown;
    w.program.console.AttachFrontEnd(&shown);
    std::vector<std::string> unseen;
    int listed = 0;
    w.disk.beforeList = [&](std::string_view directory) {
        ++listed;
        if (shown.version != w.program.console.Version()) unseen.emplace_back(directory);
    };
    SearchOnScreen(w.g);
    w.program.console.AttachFrontEnd(nullptr);
    EXPECT_EQ(w.g.MatchCount, 210);
    EXPECT_EQ(listed, 31);
    EXPECT_EQ(unseen, std::vector<std::string>{});
}

TEST_F(TreeSearchTest, OnlyTheNamesLeadingToMatchesAreKept) {
    root.Write("Long file name one.bak");
    root.Write("other.txt");
    root.Write("Empty dir/x/y.txt");
    root.Write("Empty dir/unread.bak");
    root.Write("Path To Match/deeper/Match me please.bak");
    root.Write("Path To Match/deeper/Not me.txt");
    root.Write("Path To Match/side/nothing.txt");
    WatchedProgram w(DriveC(root));
    AddExtension(w.g, "BAK", "??", "??", "1990");  // UNREAD.BAK is too new
    SetDate(root / "Long file name one.bak", 1989, 1, 1);
    SetDate(root / "Path To Match/deeper/Match me please.bak", 1989, 1, 1);
    SearchProgress quiet;
    SearchDrives(w.g, quiet);

    using Names = std::vector<std::string>;
    const std::map<std::string, Names> expected = {
        {"C:", {"LONGFI~1.BAK", "PATHTO~1"}},
        {"C:\\EMPTYD~1", {}},
        {"C:\\EMPTYD~1\\X", {}},
        {"C:\\PATHTO~1", {"DEEPER"}},
        {"C:\\PATHTO~1\\DEEPER", {"MATCHM~1.BAK"}},
        {"C:\\PATHTO~1\\SIDE", {}},
    };
    std::map<std::string, Names> kept = w.disk.keptNames;
    for (auto& [directory, names] : kept) std::sort(names.begin(), names.end());
    EXPECT_EQ(kept, expected);
    // The matches still name their files; a forgotten directory is named afresh.
    ASSERT_EQ(w.g.MatchCount, 2);
    for (int i = 1; i <= w.g.MatchCount; ++i) {
        const auto status = w.program.disk->Status(PathOf(w.g, i));
        ASSERT_TRUE(status) << PathOf(w.g, i);
        EXPECT_EQ(status->inode, w.g.MatchIdentities[static_cast<size_t>(i)].inode);
    }
    EXPECT_TRUE(w.program.disk->Status("C:\\EMPTYD~1\\X\\Y.TXT"));
}

// A wide tree: while it is searched the disk holds the names of the
// directories still to be read (and of the one being read), not every name
// it has read; afterwards only those on the way to the match.
TEST_F(TreeSearchTest, TheNamesHeldAreThoseTheSearchStillNeeds) {
    constexpr int kDirectories = 30;
    constexpr int kSubdirectories = 3;
    constexpr int kFiles = 8;
    for (int d = 0; d < kDirectories; ++d)
        for (int s = 0; s < kSubdirectories; ++s)
            for (int f = 0; f < kFiles; ++f)
                root.Write("Directory " + std::to_string(d) + "/sub " + std::to_string(s) +
                           "/file " + std::to_string(f) + ".txt");
    root.Write("Directory 7/sub 1/Match.bak");
    WatchedProgram w(DriveC(root));
    AddExtension(w.g, "BAK");
    const auto& disk = dynamic_cast<const HostDisk&>(*w.program.disk);
    size_t mostHeld = 0;
    w.disk.beforeList = [&](std::string_view) { mostHeld = std::max(mostHeld, disk.NamesHeld()); };
    SearchProgress quiet;
    SearchDrives(w.g, quiet);
    ASSERT_EQ(MatchPaths(w.g).size(), 1u);
    const size_t directories = kDirectories + kDirectories * kSubdirectories;
    const size_t filesRead = directories / 3 * kFiles;
    EXPECT_LE(mostHeld, directories + kDirectories + 1);
    EXPECT_LT(mostHeld, filesRead);
    EXPECT_EQ(disk.NamesHeld(), 3u);  // the directory, the subdirectory and the match
}

// A directory of many files the search does not want: only the names of an
// extension it wants, or that a subdirectory has, are given while it is
// read; the rest are named when asked for, as a fresh reading names them.
TEST_F(TreeSearchTest, ADirectoryOfUnwantedFilesIsNamedOnlyWhereTheSearchNeeds) {
    for (int i = 0; i < 200; ++i) root.Write("Some file " + std::to_string(i) + ".txt");
    for (int i = 0; i < 3; ++i) root.Write("Old copy " + std::to_string(i) + ".bak");
    for (int i = 0; i < 5; ++i) root.Write("README " + std::to_string(i));
    root.Write("Sub dir/inner.txt");
    WatchedProgram w(DriveC(root));
    AddExtension(w.g, "BAK");
    const auto& disk = dynamic_cast<const HostDisk&>(*w.program.disk);
    struct Watch : SearchProgress {
        explicit Watch(const HostDisk& d) : disk(d) {}
        void DirectoryListed(std::string_view directory, const SearchCounts& c) override {
            if (directory == "C:") heldAtRoot = disk.NamesHeld();
            files = c.files;
        }
        void FileExamined(const SearchCounts& c) override { files = c.files; }
        const HostDisk& disk;
        size_t heldAtRoot = 0;
        int64_t files = 0;
    } watch(disk);
    SearchDrives(w.g, watch);
    EXPECT_EQ(MatchPaths(w.g).size(), 3u);
    EXPECT_EQ(watch.files, 209);
    // The matches, the subdirectory and the names without extension it shares.
    EXPECT_LE(watch.heldAtRoot, 3u + 1u + 5u);
    TestProgram fresh(DriveC(root));
    EXPECT_EQ(ListedNames(*w.program.disk, "C:"), ListedNames(*fresh.disk, "C:"));
    EXPECT_EQ(ListedNames(*w.program.disk, "C:").size(), 209u);
}

TEST_F(TreeSearchTest, ANameForgottenInASettledDirectoryIsFoundAgain) {
    root.Write("Kept match.bak");
    root.Write("Other file.txt");
    root.Write("Backup dir/inside.txt");
    // Read past the time within which a directory may still change unseen,
    // so that a name missing from its table counts as absent unless it is
    // read again.
    HostDiskTuning tuning;
    tuning.realTime = [] {
        timespec later = HostRealTime();
        later.tv_sec += 10;
        return later;
    };
    auto p = Program(300, tuning);
    AddExtension(p->g, "BAK");
    SearchOnScreen(p->g);
    ASSERT_EQ(MatchPaths(p->g), std::vector<std::string>{"C:\\KEPTMA~1.BAK"});
    // Neither name leads to a match: both were forgotten, and both still name what they named.
    EXPECT_TRUE(p->disk->Status("C:\\OTHERF~1.TXT"));
    const auto directory = p->disk->Status("C:\\BACKUP~1");
    ASSERT_TRUE(directory);
    EXPECT_TRUE(directory->isDirectory);
}

// A tree both wide and deep, with long, lower-case and dotted names, dates
// on both sides of the limit, and some directories with many files.
void WriteMixedTree(const TempDir& root) {
    std::vector<std::string> directories{""};
    uint64_t x = 12345;
    const auto next = [&x](int n) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return static_cast<int>(x % static_cast<uint64_t>(n));
    };
    static const char* const kNames[] = {"Sub %d", "dir%d", "v%d.d", "LONG DIRECTORY %d"};
    static const char* const kFiles[] = {
        "Report %d final.bak", "f%d.BAK", "data.%d.bak", "f%d.txt", "README%d", "x%d.Bax"};
    char name[64];
    for (int i = 1; i < 150; ++i) {
        std::snprintf(name, sizeof name, kNames[next(4)], i);
        const std::string& parent = directories[static_cast<size_t>(next(i))];
        directories.push_back(parent + (parent.empty() ? "" : "/") + name);
        root.MakeDir(directories.back());
    }
    for (int i = 0; i < 1500; ++i) {
        std::snprintf(name, sizeof name, kFiles[next(6)], i);
        const std::string& dir = directories[static_cast<size_t>(next(10) == 0 ? 3 : next(150))];
        SetDate(root.Write(dir + (dir.empty() ? "" : "/") + name), 1985 + next(10), 1 + next(12),
                1 + next(28));
    }
}

TEST_F(TreeSearchTest, ReadingAheadChangesNothingInTheResultsOrTheirOrder) {
    WriteMixedTree(root);
    // Settled past the host's clock tick, so that the listings read ahead are
    // handed to the walk rather than read again.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    const auto run = [&](unsigned threads) {
        Console console;
        ScriptedKeyboard keys(clockForRuns_);
        RecordingSound sound;
        RecordingPrinter printer;
        std::unique_ptr<Disk> disk = MakeHostDisk(DriveC(root), HostDiskTuning{threads});
        Host host{console, keys,  clockForRuns_,   sound,
                  printer, *disk, MemoryFigures{}, std::string{}};
        GlobalState g(host);
        GiveCapacity(g, 2000);
        SelectOnly(g, 3);
        AddExtension(g, "BA?", "06", "??", "1990");
        AddExtension(g, "*", "??", "??", "1988");
        RecordingProgress progress;
        SearchDrives(g, progress);
        std::vector<std::string> rows = progress.events;
        for (int i = 1; i <= g.MatchCount; ++i) {
            const MatchEntry& e = g.MatchTable[static_cast<size_t>(i)];
            rows.push_back(std::to_string(e.attribute) + MatchDateText(e.date) +
                           SizeCellText(e.size) + PathOf(g, i) + " " +
                           std::to_string(g.MatchIdentities[static_cast<size_t>(i)].inode));
        }
        return rows;
    };
    const std::vector<std::string> alone = run(0);
    ASSERT_GT(alone.size(), 1500u + 150u + 300u);  // files, directories and many matches
    for (const unsigned threads : {1u, 4u, 8u}) EXPECT_EQ(run(threads), alone) << threads;
}

// What was read ahead of the walk is of no use once the directory changed or
// another took its name: each is listed as it is when its turn comes.
TEST_F(TreeSearchTest, ADirectoryChangedOrReplacedDuringTheSearchIsListedAsItIsThen) {
    TempDir away;
    root.Write("A/a.bak");
    root.Write("B/old.bak");
    root.Write("C/c.bak");
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    WatchedProgram w(DriveC(root));
    AddExtension(w.g, "BAK");
    w.disk.beforeList = [&](std::string_view directory) {
        if (directory != "C:\\A") return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // all read ahead by now
        root.Write("A/new.bak");
        std::filesystem::rename(root / "B", away / "B");
        root.Write("B/new.bak");
    };
    SearchProgress quiet;
    SearchDrives(w.g, quiet);
    EXPECT_EQ(MatchPaths(w.g), (std::vector<std::string>{"C:\\A\\A.BAK", "C:\\A\\NEW.BAK",
                                                         "C:\\B\\NEW.BAK", "C:\\C\\C.BAK"}));
}

// Files the search does not want are counted one by one wherever they stand
// among the subdirectories, which are not.
TEST_F(TreeSearchTest, EveryFileIsCountedWhateverStandsBesideIt) {
    for (const char* f : {"a.txt", "B/x.txt", "c.txt", "d.txt", "E/y.txt", "f.bak", "g.txt"})
        root.Write(f);
    auto p = Program();
    AddExtension(p->g, "BAK");
    RecordingProgress progress;
    SearchDrives(p->g, progress);
    EXPECT_EQ(std::count_if(progress.events.begin(), progress.events.end(),
                            [](const std::string& e) { return e.starts_with("file"); }),
              7);
    EXPECT_EQ(progress.events.back(), "file 3/7/1");
}

// Another file system mounted inside the drive, or a directory bound in from
// elsewhere, is no part of it: nothing in either is found, and neither counts
// as a directory passed over, whether or not the walk reads ahead.
TEST_F(TreeSearchTest, MountsInsideTheDriveArePassedOverUnseen) {
    const auto result = RunInMountNamespace([&]() -> std::string {
        TempDir elsewhere;
        elsewhere.Write("IN.BAK");
        root.Write("KEEP.BAK");
        root.Write("SUB/OWN.BAK");
        root.MakeDir("BOUND");
        root.MakeDir("TMP");
        if (::mount(elsewhere.path().c_str(), (root / "BOUND").c_str(), nullptr, MS_BIND,
                    nullptr) != 0 ||
            !MountSmallTmpfs(root / "TMP", 1 << 20))
            return "mount failed";
        root.Write("TMP/T.BAK");
        for (const unsigned threads : {0u, 8u}) {
            auto p = Program(300, HostDiskTuning{threads});
            AddExtension(p->g, "BAK");
            SearchProgress quiet;
            SearchDrives(p->g, quiet);
            if (MatchPaths(p->g) != std::vector<std::string>{"C:\\KEEP.BAK", "C:\\SUB\\OWN.BAK"})
                return "found what is mounted in, " + std::to_string(threads) + " threads";
            const PassedOver& passed = p->g.SearchPassedOver;
            if (passed.refused != 0 || passed.unreadable != 0)
                return "counted a mount as passed over";
        }
        return "";
    });
    if (!result) GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(*result, "");
}

TEST_F(TreeSearchTest, DriveStatsKeepTheFirstFreeFigureAcrossSearches) {
    TempDir other;
    DriveMap map = DriveC(root);
    map.roots[3] = other.path();
    TestProgram p(map);
    GiveCapacity(p.g, 300);
    AddExtension(p.g, "BAK");
    p.g.DriveSelection[3] = p.g.DriveSelection[4] = 1;
    p.g.DriveStats[3].freeAtFirstSearch = 5000;  // as the first search of C left it
    p.g.DriveStats[3].totalBytes = 1;
    int64_t firstFreeOfD = 0;
    for (int run = 0; run < 2; ++run) {
        SearchOnScreen(p.g);
        if (run == 0) firstFreeOfD = p.g.DriveStats[4].freeAtFirstSearch;
        other.Write("grown" + std::to_string(run), std::string(100'000, 'x'));
        EXPECT_EQ(p.g.DriveStats[3].freeAtFirstSearch, 5000);
        DriveNoticeScreen notice(p.g);
        EXPECT_EQ(p.g.DriveStats[3].totalBytes, DiskSpace(p.g, 3, SpaceFigure::Capacity, notice));
        EXPECT_EQ(p.g.DriveStats[4].freeAtFirstSearch, firstFreeOfD);
        EXPECT_EQ(p.g.DriveStats[3].searched, 1);
        EXPECT_EQ(p.g.DriveStats[4].searched, 1);
    }
    EXPECT_GT(firstFreeOfD, 0);
    EXPECT_EQ(p.g.DriveStats[1].searched, 0);
}

// A directory the host will not read ends its scan and is counted by why:
// refused, or not readable (a path the host cannot name); one gone since it
// was listed held nothing to pass over. The rest of the tree is searched.
TEST_F(TreeSearchTest, DirectoriesTheHostWillNotReadAreCountedByWhy) {
    for (const char* dir : {"LOCKED", "LONG", "GONE", "OPEN", "OPEN/DEEPER"}) root.MakeDir(dir);
    for (const char* file : {"A.BAK", "LOCKED/B.BAK", "OPEN/C.BAK", "OPEN/DEEPER/D.BAK"})
        root.Write(file);
    WatchedProgram w(DriveC(root));
    w.g.SearchPassedOver = {5, 5};  // a search before: counted afresh
    AddExtension(w.g, "BAK");
    w.disk.beforeList = [](std::string_view directory) {
        if (directory == "C:\\LOCKED") Raise(ErrorCode::PermissionDenied, "refused");
        if (directory == "C:\\LONG") Raise(ErrorCode::BadFileName, "name too long");
        if (directory == "C:\\GONE") Raise(ErrorCode::PathNotFound, "gone");
    };
    SearchOnScreen(w.g);
    EXPECT_EQ(w.g.SearchPassedOver.refused, 1);
    EXPECT_EQ(w.g.SearchPassedOver.unreadable, 1);
    EXPECT_EQ(w.g.MatchCount, 3);
}

// On the disk itself, searched by a user the host holds to the permissions:
// a directory it refuses is counted, with what lies beside and below the
// others all found; one that went away after it was queued, or has a link or
// a file in its place by then, held nothing to pass over. Alike whether the
// walk reads ahead or not.
TEST_F(TreeSearchTest, ADirectoryTheDiskRefusesIsCountedAndOneGoneIsNot) {
    for (const char* file : {"A.BAK", "OPEN/B.BAK", "OPEN/DEEPER/C.BAK", "LOCKED/D.BAK",
                             "LOCKED/INNER/E.BAK", "Z/F.BAK"})
        root.Write(file);
    ASSERT_TRUE(GiveToUnprivileged(root.path()));
    const auto result = RunUnprivileged([&]() -> std::string {
        if (::chmod((root / "LOCKED").c_str(), 0) != 0) return "chmod failed";
        std::string failures;
        for (const unsigned threads : {0u, 8u}) {
            const std::string run = std::to_string(threads) + " threads: ";
            for (const char* file : {"GONE/G.BAK", "LINKED/H.BAK", "FILED/I.BAK"}) root.Write(file);
            // Settled, so that what the readers read ahead may be handed over.
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            WatchedProgram w(DriveC(root), HostDiskTuning{threads});
            AddExtension(w.g, "BAK");
            bool changed = false;
            w.disk.beforeList = [&](std::string_view directory) {
                // Once the root's subdirectories are queued, and read ahead.
                if (directory == "C:" || changed) return;
                changed = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                std::filesystem::remove_all(root / "GONE");
                std::filesystem::remove_all(root / "LINKED");
                std::filesystem::create_directory_symlink(root / "Z", root / "LINKED");
                std::filesystem::remove_all(root / "FILED");
                root.Write("FILED");
            };
            SearchProgress quiet;
            SearchDrives(w.g, quiet);
            std::vector<std::string> found = MatchPaths(w.g);
            std::sort(found.begin(), found.end());
            if (found != std::vector<std::string>{"C:\\A.BAK", "C:\\OPEN\\B.BAK",
                                                  "C:\\OPEN\\DEEPER\\C.BAK", "C:\\Z\\F.BAK"})
                failures += run + "found " + std::to_string(found.size()) + " files; ";
            const PassedOver& passed = w.g.SearchPassedOver;
            if (passed.refused != 1 || passed.unreadable != 0)
                failures += run + "passed over " + std::to_string(passed.refused) + " refused, " +
                            std::to_string(passed.unreadable) + " not readable; ";
            std::filesystem::remove_all(root / "LINKED");
            std::filesystem::remove(root / "FILED");
        }
        return failures;
    });
    ::chmod((root / "LOCKED").c_str(), 0755);  // for the tree's removal by its owner
    if (!result) GTEST_SKIP() << "no user here the host holds to the permissions";
    EXPECT_EQ(*result, "");
}

}  // namespace
}  // namespace kestrix::testing

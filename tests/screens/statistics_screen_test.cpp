#include "screens/statistics_screen.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/match_table.h"
#include "flow/runs.h"
#include "platform/seam/number_picture.h"
#include "screens/drive_prompts.h"
#include "support/fakes.h"
#include "support/fileops_fixture.h"
#include "support/search_helpers.h"

namespace kestrix {
namespace {

using testing::TestProgram;

constexpr int kHeading = 39, kFigure = 34;

// Distinct colours for the two entries the screen uses, so that tests see which was set.
void GiveColours(GlobalState& g) {
    g.ColourScheme.ColourFg[kHeading] = 14;
    g.ColourScheme.ColourBg[kHeading] = 0;
    g.ColourScheme.ColourFg[kFigure] = 11;
    g.ColourScheme.ColourBg[kFigure] = 1;
}

struct Figures {
    std::string bytes, net, percent;  // 12, 12 and 9 cells
};

Figures Row(const TestProgram& p, int row) {
    return {p.TextAt(row, 29, 12), p.TextAt(row, 42, 12), p.TextAt(row, 55, 9)};
}

// A drive of `total` bytes on which this program's own work took `net`
// bytes (negative: freed), on file system `fileSystem` (0: not known).
DriveStatsRow Net(int64_t total, int64_t net, bool unavailable = false, uint64_t fileSystem = 0) {
    DriveStatsRow row;
    row.totalBytes = total;
    row.searched = true;
    row.unavailable = unavailable;
    row.netChange = net;
    row.fileSystem = fileSystem;
    return row;
}

struct StatsCase {
    std::string name;
    std::vector<std::pair<int, DriveStatsRow>> drives;  // drive 1..6 and its counters
    std::vector<std::pair<int, Figures>> rows;          // screen row and what it shows
};

void PrintTo(const StatsCase& c, std::ostream* os) {
    *os << c.name;
}

class StatisticsFigures : public ::testing::TestWithParam<StatsCase> {};

TEST_P(StatisticsFigures, ShowsEachDriveAndTheTotals) {
    TestProgram p;
    GiveColours(p.g);
    for (const auto& [d, s] : GetParam().drives) p.g.DriveStats[d] = s;
    ShowStatistics(p.g);
    for (const auto& [row, want] : GetParam().rows) {
        const Figures got = Row(p, row);
        EXPECT_EQ(got.bytes, want.bytes) << "row " << row;
        EXPECT_EQ(got.net, want.net) << "row " << row;
        EXPECT_EQ(got.percent, want.percent) << "row " << row;
    }
}

const Figures kZero{"           0", "           0", "    0.00%"};

INSTANTIATE_TEST_SUITE_P(
    Cases, StatisticsFigures,
    ::testing::Values(
        StatsCase{"Freed",
                  {{3, Net(20'971'520, -1'048'576)}},
                  {{11, {"  20,971,520", "  -1,048,576", "    5.00%"}},
                   {9, kZero},
                   {16, {"  20,971,520", "  -1,048,576", "    5.00%"}}}},
        StatsCase{"Grew",
                  {{4, Net(1'000'000, 100'000)}},
                  {{12, {"   1,000,000", "     100,000", "  -10.00%"}},
                   {16, {"   1,000,000", "     100,000", "  -10.00%"}}}},
        StatsCase{"AllZero",
                  {},
                  {{9, kZero},
                   {10, kZero},
                   {11, kZero},
                   {12, kZero},
                   {13, kZero},
                   {14, kZero},
                   {16, kZero}}},
        // The unavailable drive counts in the bytes searched but not in the net change.
        StatsCase{"Unavailable",
                  {{2, Net(5'000'000, 2'000'000, true)}, {3, Net(2'000'000, -500'000)}},
                  {{10, {"   5,000,000", "          **", "      ** "}},
                   {11, {"   2,000,000", "    -500,000", "   25.00%"}},
                   {16, {"   7,000,000", "    -500,000", "    7.14%"}}}},
        // Three drives on one file system count it once in the totals; each
        // drive's share is of that file system.
        StatsCase{"SharedFileSystem",
                  {{3, Net(1'000'000, -100'000, false, 7)},
                   {4, Net(1'000'000, -50'000, false, 7)},
                   {5, Net(1'000'000, 0, false, 7)},
                   {6, Net(500'000, 0, false, 8)}},
                  {{11, {"   1,000,000", "    -100,000", "   10.00%"}},
                   {12, {"   1,000,000", "     -50,000", "    5.00%"}},
                   {16, {"   1,500,000", "    -150,000", "   10.00%"}}}},
        StatsCase{"ABillionTakesABinaryUnit",
                  {{1, Net(1'000'000'000, 0)}},
                  {{9, {"   953.7 MiB", "           0", "    0.00%"}},
                   {16, {"   953.7 MiB", "           0", "    0.00%"}}}},
        // 300 GB of which 2,000,000,000 bytes were freed.
        StatsCase{"TodaysDrive",
                  {{3, Net(300'000'000'000, -2'000'000'000)}, {4, Net(999'999'999, 50)}},
                  {{11, {"   279.4 GiB", "    -1.9 GiB", "    0.67%"}},
                   {12, {" 999,999,999", "          50", "    0.00%"}},
                   {16, {"   280.3 GiB", "    -1.9 GiB", "    0.66%"}}}}),
    [](const auto& instance) { return instance.param.name; });

// Whatever the figures, each keeps to its column: the column lines, the right
// frame and the shadow stay whole on the figure rows and the totals row.
TEST(Statistics, WideFiguresKeepToTheirColumns) {
    struct Case {
        DriveStatsRow stats;
        std::string row;  // columns 29..63 of drive A's row
    };
    const std::vector<Case> cases = {
        {Net(270'553'174'016, -104'857'600), "   252.0 GiB\xB3-104,857,600\xB3    0.04%"},
        {Net(5'000'000'000'000, -2'000'000'000'000), "     4.5 TiB\xB3    -1.8 TiB\xB3   40.00%"},
        {Net(19'021'827'456'410, 0, true), "    17.3 TiB\xB3          **\xB3      ** "},
        // A percentage too wide for its picture loses its decimals, then takes a unit.
        {Net(1'000, -123'456), "       1,000\xB3    -123,456\xB3  12,346%"},
        {Net(1, -100'000'000'000'000), "           1\xB3   -90.9 TiB\xB3   10.0P%"},
    };
    for (const Case& x : cases) {
        TestProgram p;
        p.g.DriveStats[1] = x.stats;
        p.g.DriveStats[2] = Net(7, 0);
        ShowStatistics(p.g);
        EXPECT_EQ(p.TextAt(9, 29, 35), x.row);
        for (int row : {9, 16}) {
            for (int column : {28, 41, 54}) EXPECT_EQ(p.CellAt(row, column).ch, 179) << row;
            EXPECT_EQ(p.CellAt(row, 16).ch, 186) << row;
            EXPECT_EQ(p.CellAt(row, 64).ch, 186) << row;
            EXPECT_EQ(p.CellAt(row, 65), (Cell{219, 8, 7})) << row;
            EXPECT_EQ(p.CellAt(row, 66).ch, p.CellAt(row, 70).ch) << row;  // the desktop beyond
        }
        EXPECT_EQ(p.TextAt(10, 29, 12), "           7");
    }
}

// Drives C: and D: on one file system: the net change of each is what this
// program's deletes freed there, however much another program writes to the
// disk meanwhile, and the totals count the file system once.
TEST(Statistics, DrivesOnOneFileSystemShowOnlyThisProgramsWork) {
    testing::TempDir tmp;
    testing::FileOpsProgram f(tmp.path());
    tmp.Write("c/OLD.BAK", std::string(1'048'576, 'x'));
    tmp.Write("d/NEW.BAK", std::string(65'536, 'y'));
    const auto allocated = [&](const std::string& relative) {
        struct stat st {};
        EXPECT_EQ(::stat((tmp / relative).c_str(), &st), 0);
        return static_cast<int64_t>(st.st_blocks) * 512;
    };
    const int64_t freedOnC = allocated("c/OLD.BAK");
    const int64_t freedOnD = allocated("d/NEW.BAK");
    testing::AddExtension(f.g, "BAK");
    f.g.DriveSelection[3] = f.g.DriveSelection[4] = true;
    testing::GiveCapacity(f.g, 300);
    testing::SearchOnScreen(f.g);
    ASSERT_EQ(f.g.MatchCount, 2);
    {
        // Another program fills 100 MB of the same disk.
        std::ofstream other(tmp / "other.dat", std::ios::binary);
        const std::string piece(1 << 20, 'z');
        for (int i = 0; i < 100; ++i) other << piece;
    }
    // A copy takes what the copy was given on its drive; the deletes free
    // what their files had.
    tmp.MakeDir("d/OUT");
    f.g.FileOperation = Operation::Copy;
    f.g.DestinationPath = "D:\\OUT\\";
    GroupRun(f.g);
    const int64_t takenOnD = allocated("d/OUT/OLD.BAK") + allocated("d/OUT/NEW.BAK");
    f.g.FileOperation = Operation::Delete;
    GroupRun(f.g);
    ASSERT_FALSE(tmp.Exists("c/OLD.BAK") || tmp.Exists("d/NEW.BAK"));
    DriveNoticeScreen notice(f.g);
    RefreshFreeSpace(f.g, notice);
    ShowStatistics(f.g);
    const testing::TestProgram& p = f.program;
    const int64_t capacity = f.g.DriveStats[3].totalBytes;
    ASSERT_EQ(f.g.DriveStats[4].totalBytes, capacity);
    EXPECT_EQ(p.TextAt(11, 42, 12), FormatBytes("####,###,###", -freedOnC));
    EXPECT_EQ(p.TextAt(12, 42, 12), FormatBytes("####,###,###", takenOnD - freedOnD));
    EXPECT_EQ(p.TextAt(16, 29, 12), FormatBytes("####,###,###", capacity));
    EXPECT_EQ(p.TextAt(16, 42, 12), FormatBytes("####,###,###", takenOnD - freedOnC - freedOnD));
}

TEST(Statistics, FrameLabelsAndColoursInColourMode) {
    TestProgram p;
    GiveColours(p.g);
    p.g.DriveStats[1] = Net(100, 10);
    ShowStatistics(p.g);
    const Console& c = p.console;
    EXPECT_EQ(c.ShownPage(), 0);
    EXPECT_EQ(c.WrittenPage(), 0);

    struct Char {
        int row, column, ch;
    };
    for (const Char& x : std::vector<Char>{
             {5, 16, 201},  {5, 64, 187},  {17, 16, 200}, {17, 64, 188}, {5, 17, 205},
             {17, 63, 205}, {6, 16, 186},  {16, 64, 186}, {8, 17, 196},  {15, 63, 196},
             {6, 28, 179},  {16, 54, 179}, {8, 16, 199},  {15, 16, 199}, {8, 64, 182},
             {15, 64, 182}, {8, 28, 197},  {15, 41, 197}, {8, 54, 197},  {5, 28, 209},
             {5, 41, 209},  {5, 54, 209},  {17, 28, 207}, {17, 54, 207}}) {
        const Cell& cell = p.CellAt(x.row, x.column);
        EXPECT_EQ(cell, (Cell{static_cast<uint8_t>(x.ch), 15, 0})) << x.row << "," << x.column;
    }
    // The shadow.
    EXPECT_EQ(p.CellAt(18, 17), (Cell{223, 8, 7}));
    EXPECT_EQ(p.CellAt(18, 65), (Cell{223, 8, 7}));
    EXPECT_EQ(p.CellAt(6, 65), (Cell{219, 8, 7}));
    EXPECT_EQ(p.CellAt(17, 65), (Cell{219, 8, 7}));
    EXPECT_EQ(p.CellAt(5, 65), (Cell{220, 8, 7}));

    // The headings and row labels as the screen's description gives them,
    // all in the heading entry.
    struct Text {
        int row, column;
        std::string text;
    };
    std::vector<Text> texts = {
        {6, 29, " # Of Bytes "}, {7, 29, "  Searched  "}, {6, 42, " Net Change "},
        {7, 42, "  In Bytes  "}, {6, 55, "  Disk % "},    {7, 55, "Reclaimed"},
        {6, 17, "           "},  {7, 17, "           "},  {16, 17, "   Totals: "}};
    for (int d = 0; d < 6; ++d)
        texts.push_back({9 + d, 17, std::string("  Drive ") + static_cast<char>('A' + d) + ": "});
    for (const Text& t : texts) {
        EXPECT_EQ(p.TextAt(t.row, t.column, static_cast<int>(t.text.size())), t.text) << t.row;
        for (int i = 0; i < static_cast<int>(t.text.size()); ++i)
            EXPECT_EQ(p.CellAt(t.row, t.column + i).fg, 14) << t.row << "," << t.column + i;
    }
    EXPECT_EQ(p.CellAt(9, 40), (Cell{'0', 11, 1}));   // a drive figure in entry 34
    EXPECT_EQ(p.CellAt(16, 40), (Cell{'0', 31, 0}));  // the totals blink
    EXPECT_EQ(p.g.CurrentDrive, 7);
}

TEST(Statistics, MonochromeHasNoShadowAndStaysOnTheShownPage) {
    TestProgram p;
    p.g.MonochromeMode = 1;
    ShowStatistics(p.g);
    EXPECT_EQ(p.console.ShownPage(), 0);
    EXPECT_NE(p.CellAt(18, 17), (Cell{223, 8, 7}));
    EXPECT_NE(p.CellAt(5, 65), (Cell{220, 8, 7}));
    EXPECT_EQ(p.CellAt(5, 16).ch, 201);
}

TEST(Statistics, CurrentDriveStopsAtTheFirstUnavailableDrive) {
    TestProgram p;
    p.g.DriveStats[4].unavailable = 1;
    p.g.DriveStats[6].unavailable = 1;
    ShowStatistics(p.g);
    EXPECT_EQ(p.g.CurrentDrive, 4);
    EXPECT_EQ(p.TextAt(14, 42, 12), "          **");
}

}  // namespace
}  // namespace kestrix

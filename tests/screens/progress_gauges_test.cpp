/*
 * Checks the two progress gauges, one for matches and one for files searched, by drawing their
 * panel on a fake console and reading cells back. A gauge position carries the scale and the arrow
 * offset between calls: labelling advances the scale and resets the arrow, and stepping moves the
 * arrow along the ruler. The tests draw the panel before labelling, since labels and arrows are
 * written over it. A further test drives both gauges through the search screen to see that a
 * second start clears what the first search left.
 */
#include "screens/progress_gauges.h"

#include <gtest/gtest.h>

#include "screens/search_progress_screen.h"
#include "support/fakes.h"

namespace kestrix::testing {
namespace {

// The texts a label row must hold, each at its first column.
struct LabelCase {
    int scale;
    std::vector<std::pair<int, std::string>> labels;
};

// Reads exactly as many cells as the expected text has, so blanks in that text are checked as well
// and catch leftovers beside a number.
void ExpectLabels(const TestProgram& p, int row, const LabelCase& c) {
    for (const auto& [column, text] : c.labels)
        EXPECT_EQ(p.console.TextAt(0, row, column, static_cast<int>(text.size())), text)
            << "scale " << c.scale << ", column " << column;
}

// The two gauges label their rulers alike: each call writes the labels of
// the next stretch, moves the scale on and puts the arrow back at the start.
struct GaugeCase {
    const char* name;
    // Both labelling functions share this signature, which lets one loop run the cases of either
    // gauge.
    void (*label)(GlobalState&, GaugePosition&);
    int step;      // what one labelling moves the scale on by
    int labelRow;  // the arrow runs two rows below
    std::vector<LabelCase> cases;
};

TEST(ProgressGaugesTest, LabelsStandOverTheirTicksPastAnyScale) {
    // Labels are centred on ticks at columns 15, 40 and 65: " 25 " from column 39 puts its digits
    // at 40 and 41. Literals are split after a hex escape because digits following it directly
    // would be read as part of the escape.
    const std::vector<GaugeCase> gauges = {
        {"match gauge",
         LabelMatchGauge,
         50,
         6,
         {
             {0, {{14, " 0 "}, {39, " 25 "}, {64, " 50 "}}},
             {50, {{14, " 50 "}, {39, " 75 "}, {63, " 100 "}}},
             {950, {{13, " 950 "}, {38, " 975 "}, {62, " 1,000"}}},
             {32700, {{12, "32,700"}, {37, "32,725"}, {62, "32,750"}}},
         }},
        {"search gauge",
         LabelSearchGauge,
         1000,
         11,
         {
             {0, {{10, "     0"}, {36, "   500"}, {62, " 1,000"}}},
             {1000, {{12, " 1,000"}, {37, " 1,500"}, {62, " 2,000"}}},
             {32000, {{12, "32,000"}, {37, "32,500"}, {62, "33,000"}}},
             {99000, {{12, "99,000"}, {37, "99,500"}, {62, "100,000"}}},
             {1234000,
              {{9,
                "\xBA\xDB"
                "1,234,000"
                "\xDB"},
               {36, "1,234,500"},
               {61, "1,235,000"}}},
             // Eleven places at most, so that no label reaches the frame.
             {999'999'000,
              {{9,
                "\xBA"
                "999,999,000"},
               {35, "999,999,500"},
               {62, "  1.0G"},
               {71, "\xBA"}}},
         }},
    };
    for (const GaugeCase& gauge : gauges) {
        for (const LabelCase& c : gauge.cases) {
            TestProgram p;
            DrawProgressPanel(p.g);
            // The case's scale is the value at the left end of the stretch about to be labelled;
            // 950 on the match gauge gives 950, 975 and 1,000 and leaves the scale at 1000.
            GaugePosition position{c.scale, 0};
            gauge.label(p.g, position);
            ExpectLabels(p, gauge.labelRow, c);
            EXPECT_EQ(position.scale, c.scale + gauge.step) << gauge.name;
            // Character 24 is the arrow, expected under the first tick, on row 8 for matches and
            // row 13 for the search.
            EXPECT_EQ(p.console.TextCell(0, gauge.labelRow + 2, 15).ch, 24) << gauge.name;
        }
    }
}

TEST(ProgressGaugesTest, ArrowCreepsAlongTheRulerAndVanishesAtItsEnd) {
    TestProgram p;
    DrawProgressPanel(p.g);
    GaugePosition match;
    GaugePosition search;
    LabelMatchGauge(p.g, match);
    // A step must blank the old cell as well as draw the new one, or the arrow would leave a
    // trail.
    StepMatchGauge(p.g, match);
    EXPECT_EQ(p.console.TextCell(0, 8, 15).ch, ' ');
    EXPECT_EQ(p.console.TextCell(0, 8, 16).ch, 24);
    // With the step above this makes 49, so the arrow stands at column 15 + 49 = 64.
    for (int i = 2; i <= 49; ++i) StepMatchGauge(p.g, match);
    EXPECT_EQ(p.console.TextCell(0, 8, 64).ch, 24);
    // The fiftieth step wraps the offset to 0 and erases the arrow without drawing it at column
    // 65, which stays untouched.
    StepMatchGauge(p.g, match);
    EXPECT_EQ(match.arrow, 0);
    EXPECT_EQ(p.console.TextCell(0, 8, 64).ch, ' ');
    EXPECT_EQ(p.console.TextCell(0, 8, 65), (Cell{' ', 0, 0}));
    StepSearchGauge(p.g, search);
    EXPECT_EQ(search.arrow, 1);
    EXPECT_EQ(p.console.TextCell(0, 13, 16).ch, 24);
}

// A search screen starts both gauges afresh, whatever an earlier search left.
TEST(ProgressGaugesTest, EachSearchStartsTheGaugesAtZero) {
    TestProgram p;
    SearchProgressScreen screen(p.g);
    screen.Started();
    // Both counts run past one full stretch, 1030 files by 30 and 57 matches by 7, so scales and
    // counters are all away from their starting values.
    for (int i = 0; i < 1030; ++i) screen.FileExamined({});
    for (int i = 0; i < 57; ++i) screen.MatchFound({});
    // Without a remainder here, the zero checks below would pass even if the second start cleared
    // nothing.
    ASSERT_NE(screen.FilesSinceLabel(), 0);
    screen.Started();
    // Labelled once each: the scales stand at the end of their first stretch.
    EXPECT_EQ(screen.SearchGauge().scale, 1000);
    EXPECT_EQ(screen.MatchGauge().scale, 50);
    for (int v : {screen.SearchGauge().arrow, screen.MatchGauge().arrow, screen.FilesSinceLabel(),
                  screen.MatchesSinceLabel()})
        EXPECT_EQ(v, 0);
    // The labels on screen must return to zero too, not just the stored positions.
    EXPECT_EQ(p.TextAt(6, 14, 3), " 0 ");
    EXPECT_EQ(p.TextAt(11, 10, 6), "     0");
}

TEST(ProgressGaugesTest, PanelFramesRulersAndCaptions) {
    TestProgram p;
    DrawProgressPanel(p.g);
    const auto ch = [&](int r, int c) { return p.console.TextCell(0, r, c).ch; };
    EXPECT_EQ(ch(5, 9), 201);
    EXPECT_EQ(ch(5, 71), 187);
    EXPECT_EQ(ch(15, 9), 200);
    EXPECT_EQ(ch(15, 71), 188);
    EXPECT_EQ(ch(10, 9), 186);
    EXPECT_EQ(ch(15, 40), 205);
    // Each ruler spans columns 15 to 65, with its middle tick at 40 and plain line beside it.
    for (int row : {7, 12}) {
        EXPECT_EQ(ch(row, 15), 198);
        EXPECT_EQ(ch(row, 65), 181);
        EXPECT_EQ(ch(row, 40), 216);
        EXPECT_EQ(ch(row, 41), 205);
    }
    EXPECT_EQ(p.console.TextAt(0, 9, 26, 30), "NUMBER OF MATCHING FILES FOUND");
    EXPECT_EQ(p.console.TextAt(0, 14, 29, 24), "NUMBER OF FILES SEARCHED");
    // The shadow lies one row below and one column right of the frame, whose corner is at row 15,
    // column 71.
    EXPECT_EQ(p.console.TextCell(0, 16, 72), (Cell{223, 8, 7}));
    EXPECT_EQ(ch(5, 72), 220);

    TestProgram mono;
    // In monochrome mode the same corner cell must stay blank, as no shadow is drawn.
    mono.g.MonochromeMode = 1;
    DrawProgressPanel(mono.g);
    EXPECT_EQ(mono.console.TextCell(0, 16, 72).ch, ' ');
}

}  // namespace
}  // namespace kestrix::testing

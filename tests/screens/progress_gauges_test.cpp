#include "screens/progress_gauges.h"

#include <gtest/gtest.h>

#include "support/fakes.h"

namespace kestrix::testing {
namespace {

// The texts a label row must hold, each at its first column.
struct LabelCase {
    int scale;
    std::vector<std::pair<int, std::string>> labels;
};

void ExpectLabels(const TestProgram& p, int row, const LabelCase& c) {
    for (const auto& [column, text] : c.labels)
        EXPECT_EQ(p.console.TextAt(0, row, column, static_cast<int>(text.size())), text)
            << "scale " << c.scale << ", column " << column;
}

// The two gauges label their rulers alike: each call writes the labels of
// the next stretch, moves the scale on and puts the arrow back at the start.
struct Gauge {
    const char* name;
    void (*label)(GlobalState&);
    int GlobalState::*scale;
    int step;      // what one labelling moves the scale on by
    int labelRow;  // the arrow runs two rows below
    std::vector<LabelCase> cases;
};

TEST(ProgressGaugesTest, LabelsStandOverTheirTicksPastAnyScale) {
    const std::vector<Gauge> gauges = {
        {"match gauge",
         LabelMatchGauge,
         &GlobalState::MatchScale,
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
         &GlobalState::SearchScale,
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
    for (const Gauge& gauge : gauges) {
        for (const LabelCase& c : gauge.cases) {
            TestProgram p;
            DrawProgressPanel(p.g);
            p.g.*gauge.scale = c.scale;
            gauge.label(p.g);
            ExpectLabels(p, gauge.labelRow, c);
            EXPECT_EQ(p.g.*gauge.scale, c.scale + gauge.step) << gauge.name;
            EXPECT_EQ(p.console.TextCell(0, gauge.labelRow + 2, 15).ch, 24) << gauge.name;
        }
    }
}

TEST(ProgressGaugesTest, ArrowCreepsAlongTheRulerAndVanishesAtItsEnd) {
    TestProgram p;
    DrawProgressPanel(p.g);
    LabelMatchGauge(p.g);
    StepMatchGauge(p.g);
    EXPECT_EQ(p.console.TextCell(0, 8, 15).ch, ' ');
    EXPECT_EQ(p.console.TextCell(0, 8, 16).ch, 24);
    for (int i = 2; i <= 49; ++i) StepMatchGauge(p.g);
    EXPECT_EQ(p.console.TextCell(0, 8, 64).ch, 24);
    StepMatchGauge(p.g);
    EXPECT_EQ(p.g.MatchArrow, 0);
    EXPECT_EQ(p.console.TextCell(0, 8, 64).ch, ' ');
    EXPECT_EQ(p.console.TextCell(0, 8, 65), (Cell{' ', 0, 0}));
    StepSearchGauge(p.g);
    EXPECT_EQ(p.g.SearchArrow, 1);
    EXPECT_EQ(p.console.TextCell(0, 13, 16).ch, 24);
}

TEST(ProgressGaugesTest, PanelFramesRulersAndCaptions) {
    TestProgram p;
    p.g.SearchTick = p.g.SearchStepTick = p.g.MatchTick = 7;
    p.g.SearchScale = p.g.MatchScale = p.g.SearchArrow = p.g.MatchArrow = 7;
    DrawProgressPanel(p.g);
    for (int v : {p.g.SearchTick, p.g.SearchStepTick, p.g.MatchTick, p.g.SearchScale,
                  p.g.MatchScale, p.g.SearchArrow, p.g.MatchArrow})
        EXPECT_EQ(v, 0);
    const auto ch = [&](int r, int c) { return p.console.TextCell(0, r, c).ch; };
    EXPECT_EQ(ch(5, 9), 201);
    EXPECT_EQ(ch(5, 71), 187);
    EXPECT_EQ(ch(15, 9), 200);
    EXPECT_EQ(ch(15, 71), 188);
    EXPECT_EQ(ch(10, 9), 186);
    EXPECT_EQ(ch(15, 40), 205);
    for (int row : {7, 12}) {
        EXPECT_EQ(ch(row, 15), 198);
        EXPECT_EQ(ch(row, 65), 181);
        EXPECT_EQ(ch(row, 40), 216);
        EXPECT_EQ(ch(row, 41), 205);
    }
    EXPECT_EQ(p.console.TextAt(0, 9, 26, 30), "NUMBER OF MATCHING FILES FOUND");
    EXPECT_EQ(p.console.TextAt(0, 14, 29, 24), "NUMBER OF FILES SEARCHED");
    EXPECT_EQ(p.console.TextCell(0, 16, 72), (Cell{223, 8, 7}));
    EXPECT_EQ(ch(5, 72), 220);

    TestProgram mono;
    mono.g.MonochromeMode = 1;
    DrawProgressPanel(mono.g);
    EXPECT_EQ(mono.console.TextCell(0, 16, 72).ch, ' ');
}

}  // namespace
}  // namespace kestrix::testing

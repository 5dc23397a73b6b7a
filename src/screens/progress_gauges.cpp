/*
 * Draws a panel with two rulers, one for matches found and one for files searched, and moves an
 * arrow along each. The panel comes first, since its fill covers the label and arrow rows. A label
 * call then writes the start, middle and end figures, puts the arrow at the start and advances the
 * scale to the next range. Fifty steps carry the arrow across and return its position to zero,
 * after which the next label call begins a new sweep.
 */
#include "screens/progress_gauges.h"

#include <string>

#include "platform/seam/number_picture.h"
#include "screens/colour_scheme.h"

namespace kestrix {

namespace {

constexpr int kRulerStart = 15;
constexpr int kRulerEnd = 65;
constexpr int kSteps = 50;
constexpr int kMatchLabelRow = 6;
constexpr int kMatchRulerRow = 7;
constexpr int kMatchArrowRow = 8;
constexpr int kSearchLabelRow = 11;
constexpr int kSearchRulerRow = 12;
constexpr int kSearchArrowRow = 13;
constexpr char kArrow = 24;

void Put(GlobalState& g, int row, int column, std::string_view text) {
    g.host.console.SetCursor(row, column);
    g.host.console.WriteText(text);
}

void PutChar(GlobalState& g, int row, int column, int ch) {
    Put(g, row, column, std::string(1, static_cast<char>(ch)));
}

// A label in the six places of "##,###" from `column`, right-aligned. A
// number too wide for them gets a wider field centred on the same tick, so
// that the label is never cut or shown as an overflow; past eleven places it
// would reach the frame or the next label, and takes a decimal unit instead.
void PutGroupedLabel(GlobalState& g, int row, int column, int64_t value) {
    constexpr size_t kWidest = 11;
    std::string text = GroupedText(value);
    if (text.size() > kWidest) text = DecimalUnitText(value, 6);
    if (text.size() <= 6) {
        text.insert(0, 6 - text.size(), ' ');
        Put(g, row, column, text);
    } else {
        // Column + 3 is the tick. A seven-place text such as "123,456" at column 12 starts at 12 +
        // 3 - 3 = 12 and is centred on column 15.
        Put(g, row, column + 3 - static_cast<int>(text.size() - 1) / 2, text);
    }
}

void PutPlainLabel(GlobalState& g, int row, int column, int64_t value) {
    g.host.console.SetCursor(row, column);
    g.host.console.WriteInteger(value);
}

void PutArrowAtStart(GlobalState& g, int arrowRow) {
    SetColourEntry(g, ColourEntry::GaugeArrow);
    PutChar(g, arrowRow, kRulerStart, kArrow);
}

void Step(GlobalState& g, int& k, int arrowRow) {
    SetColourEntry(g, ColourEntry::GaugeArrow);
    ++k;
    // The blank wipes the arrow's previous place: step 1 writes columns 15 and 16, step 50 writes
    // 64 and 65. That last arrow is erased at once, so the row stays empty until the gauge is
    // labelled again.
    Put(g, arrowRow, k + 14, std::string{' ', kArrow});
    if (k == kSteps) {
        g.host.console.SetColour(0, 0);
        PutChar(g, arrowRow, kRulerEnd, ' ');
        k = 0;
    }
}

void DrawRuler(GlobalState& g, int row) {
    for (int c = kRulerStart; c <= kRulerEnd; ++c) PutChar(g, row, c, 205);
    PutChar(g, row, kRulerStart, 198);
    PutChar(g, row, kRulerEnd, 181);
    // Ticks fall every five columns and overwrite the plain line, so the line has to be drawn
    // before them.
    for (int c = 20; c <= 60; c += 5) PutChar(g, row, c, 216);
}

}  // namespace

void DrawProgressPanel(GlobalState& g) {
    SetColourEntry(g, ColourEntry::PanelInterior);
    for (int c = 9; c <= 71; ++c)
        for (int r = 5; r <= 15; ++r) PutChar(g, r, c, 219);

    // An edge one column right of the panel and one row below it, left out in monochrome mode.
    if (!g.MonochromeMode) {
        g.host.console.SetColour(8, 7);
        for (int c = 10; c <= 72; ++c) PutChar(g, 16, c, 223);
        for (int r = 6; r <= 15; ++r) PutChar(g, r, 72, 219);
        PutChar(g, 5, 72, 220);
    }

    SetColourEntry(g, ColourEntry::PanelFrame);
    PutChar(g, 5, 9, 201);
    PutChar(g, 5, 71, 187);
    PutChar(g, 15, 9, 200);
    PutChar(g, 15, 71, 188);
    for (int c = 10; c <= 70; ++c) {
        PutChar(g, 5, c, 205);
        PutChar(g, 15, c, 205);
    }
    for (int r = 6; r <= 14; ++r) {
        PutChar(g, r, 9, 186);
        PutChar(g, r, 71, 186);
    }

    SetColourEntry(g, ColourEntry::PanelFrame);
    DrawRuler(g, kMatchRulerRow);
    DrawRuler(g, kSearchRulerRow);

    SetColourEntry(g, ColourEntry::Heading);
    Put(g, 9, 26, "NUMBER OF MATCHING FILES FOUND");
    Put(g, 14, 29, "NUMBER OF FILES SEARCHED");
}

void LabelMatchGauge(GlobalState& g, GaugePosition& gauge) {
    const int n = gauge.scale;
    SetColourEntry(g, ColourEntry::Figure);
    // The column choices fit a scale that moves in fifties from zero. At 950 the labels are 950
    // and 975, written plain, and 1,000, written grouped.
    if (n >= 1000)
        PutGroupedLabel(g, kMatchLabelRow, 12, n);
    else
        PutPlainLabel(g, kMatchLabelRow, n >= 100 ? 13 : 14, n);
    if (n + 25 >= 1000)
        PutGroupedLabel(g, kMatchLabelRow, 37, n + 25);
    else
        PutPlainLabel(g, kMatchLabelRow, n >= 100 ? 38 : 39, n + 25);
    if (n + 50 >= 1000)
        PutGroupedLabel(g, kMatchLabelRow, 62, n + 50);
    else
        PutPlainLabel(g, kMatchLabelRow, n >= 50 ? 63 : 64, n + 50);
    PutArrowAtStart(g, kMatchArrowRow);
    gauge.scale = n + 50;
}

void LabelSearchGauge(GlobalState& g, GaugePosition& gauge) {
    const int n = gauge.scale;
    SetColourEntry(g, ColourEntry::Figure);
    // Right alignment in six places puts the 0 of the first range on column 15 and centres 500 on
    // column 40; from 1,000 up, the later start columns centre the five-place figures on the same
    // ticks.
    PutGroupedLabel(g, kSearchLabelRow, n >= 1000 ? 12 : 10, n);
    PutGroupedLabel(g, kSearchLabelRow, n >= 1000 ? 37 : 36, int64_t{n} + 500);
    PutGroupedLabel(g, kSearchLabelRow, 62, int64_t{n} + 1000);
    PutArrowAtStart(g, kSearchArrowRow);
    gauge.scale = n + 1000;
}

void StepMatchGauge(GlobalState& g, GaugePosition& gauge) {
    Step(g, gauge.arrow, kMatchArrowRow);
}
void StepSearchGauge(GlobalState& g, GaugePosition& gauge) {
    Step(g, gauge.arrow, kSearchArrowRow);
}

}  // namespace kestrix

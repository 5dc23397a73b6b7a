#include "platform/terminal/half_block.h"

#include <array>

namespace kestrix {

namespace {

constexpr int kHalfRows = kRows * 2;
constexpr int kHalfHeight = kCellPixelHeight / 2;

using Counts = std::array<int, 16>;

// How many pixels of each colour every half cell holds.
std::vector<Counts> CountColours(const GraphicsPage& page) {
    std::vector<Counts> counts(static_cast<size_t>(kHalfRows) * kColumns, Counts{});
    for (int y = 0; y < kPixelHeight; ++y) {
        Counts* row = &counts[static_cast<size_t>(y / kHalfHeight) * kColumns];
        for (int x = 0; x < kPixelWidth; ++x) ++row[x / kCellPixelWidth][page.Pixel(x, y) & 15];
    }
    return counts;
}

// The colours of a half cell and its eight neighbours together.
Counts Around(const std::vector<Counts>& counts, int half, int column) {
    Counts around{};
    for (int h = half - 1; h <= half + 1; ++h)
        for (int c = column - 1; c <= column + 1; ++c) {
            if (h < 0 || h >= kHalfRows || c < 0 || c >= kColumns) continue;
            const Counts& n = counts[static_cast<size_t>(h) * kColumns + c];
            for (int colour = 0; colour < 16; ++colour) around[colour] += n[colour];
        }
    return around;
}

int MostCommon(const Counts& counts) {
    int best = 0;
    for (int colour = 1; colour < 16; ++colour)
        if (counts[colour] > counts[best]) best = colour;
    return best;
}

// A half cell shows the colour most of its pixels hold, unless it also holds
// a colour that is thin around it (a quarter of the pixels nearby at most):
// a line or a dot, which would vanish under the majority. So a line one pixel
// wide, crossing it anywhere, stays a line, while the edge between two areas
// stays where most of its pixels put it.
uint8_t HalfColour(const std::vector<Counts>& counts, int half, int column) {
    const Counts& own = counts[static_cast<size_t>(half) * kColumns + column];
    const Counts around = Around(counts, half, column);
    int total = 0;
    for (const int n : around) total += n;
    const int majority = MostCommon(own);
    int thin = -1;
    for (int colour = 0; colour < 16; ++colour) {
        if (colour == majority || own[colour] == 0 || around[colour] * 4 > total) continue;
        if (thin < 0 || own[colour] > own[thin]) thin = colour;
    }
    return static_cast<uint8_t>(thin >= 0 ? thin : majority);
}

}  // namespace

std::vector<HalfBlockCell> ScaleToHalfBlocks(const GraphicsPage& page) {
    const std::vector<Counts> counts = CountColours(page);
    std::vector<HalfBlockCell> cells(static_cast<size_t>(kRows) * kColumns);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            HalfBlockCell& cell = cells[static_cast<size_t>(r) * kColumns + c];
            cell.upper = HalfColour(counts, 2 * r, c);
            cell.lower = HalfColour(counts, 2 * r + 1, c);
        }
    return cells;
}

}  // namespace kestrix

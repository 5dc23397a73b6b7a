#include "platform/half_block.h"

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

// The ground around a half cell: the colour most pixels of it and its eight
// neighbours hold.
int Ground(const std::vector<Counts>& counts, int half, int column) {
    Counts around{};
    for (int h = half - 1; h <= half + 1; ++h)
        for (int c = column - 1; c <= column + 1; ++c) {
            if (h < 0 || h >= kHalfRows || c < 0 || c >= kColumns) continue;
            const Counts& n = counts[static_cast<size_t>(h) * kColumns + c];
            for (int colour = 0; colour < 16; ++colour) around[colour] += n[colour];
        }
    int best = 0;
    for (int colour = 1; colour < 16; ++colour)
        if (around[colour] > around[best]) best = colour;
    return best;
}

// A half cell shows what stands out from the ground around it, however few
// of its pixels that is: so a line one pixel wide, crossing it anywhere,
// stays a line. Where nothing stands out, it shows the ground.
uint8_t HalfColour(const std::vector<Counts>& counts, int half, int column) {
    const Counts& own = counts[static_cast<size_t>(half) * kColumns + column];
    const int ground = Ground(counts, half, column);
    int best = ground;
    for (int colour = 0; colour < 16; ++colour) {
        if (colour == ground || own[colour] == 0) continue;
        if (best == ground || own[colour] > own[best]) best = colour;
    }
    return static_cast<uint8_t>(best);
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

#include "platform/half_block.h"

#include <algorithm>
#include <array>

namespace kestrix {

namespace {

// The pixels [from, to) of `length` shared out over `parts` parts; each part
// holds at least one pixel even when the terminal has more cells than pixels.
std::pair<int, int> Span(int part, int parts, int length) {
    const int from = std::min(length - 1, part * length / parts);
    const int to = std::max(from + 1, (part + 1) * length / parts);
    return {from, to};
}

// The colour most pixels of the block hold; a tie goes to a colour other than
// black, so that thin lines on the black ground stay visible.
uint8_t Majority(const GraphicsPage& page, std::pair<int, int> xs, std::pair<int, int> ys) {
    std::array<int, 16> count{};
    for (int y = ys.first; y < ys.second; ++y)
        for (int x = xs.first; x < xs.second; ++x) ++count[page.Pixel(x, y) & 15];
    uint8_t best = 0;
    for (int c = 1; c < 16; ++c)
        if (count[c] > count[best] || (best == 0 && count[c] > 0 && count[c] == count[best]))
            best = static_cast<uint8_t>(c);
    return best;
}

}  // namespace

std::vector<HalfBlockCell> ScaleToHalfBlocks(const GraphicsPage& page, int rows, int columns) {
    std::vector<HalfBlockCell> cells;
    if (rows <= 0 || columns <= 0) return cells;
    cells.resize(static_cast<size_t>(rows) * columns);
    for (int r = 0; r < rows; ++r) {
        const auto upper = Span(2 * r, 2 * rows, kPixelHeight);
        const auto lower = Span(2 * r + 1, 2 * rows, kPixelHeight);
        for (int c = 0; c < columns; ++c) {
            const auto xs = Span(c, columns, kPixelWidth);
            HalfBlockCell& cell = cells[static_cast<size_t>(r) * columns + c];
            cell.upper = Majority(page, xs, upper);
            cell.lower = Majority(page, xs, lower);
        }
    }
    return cells;
}

}  // namespace kestrix

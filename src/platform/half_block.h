#pragma once
// A graphics page scaled to a terminal of `rows` x `columns` cells, each cell
// two pixels high: the upper pixel as the foreground of an upper half block,
// the lower one as its background.

#include <cstdint>
#include <vector>

#include "platform/console.h"

namespace kestrix {

struct HalfBlockCell {
    uint8_t upper = 0;  // PC colour 0..15 of the upper half
    uint8_t lower = 0;  // PC colour 0..15 of the lower half
};

// rows x columns cells, row by row.
std::vector<HalfBlockCell> ScaleToHalfBlocks(const GraphicsPage& page, int rows, int columns);

}  // namespace kestrix

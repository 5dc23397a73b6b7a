#pragma once
// A graphics page as 80 x 25 cells of two half blocks each: every cell shows
// the 8 x 14 pixels under it, the upper 8 x 7 as the foreground of an upper
// half block, the lower 8 x 7 as its background.

#include <cstdint>
#include <vector>

#include "platform/seam/console.h"

namespace kestrix {

struct HalfBlockCell {
    uint8_t upper = 0;  // PC colour 0..15 of the upper half
    uint8_t lower = 0;  // PC colour 0..15 of the lower half
};

// 25 x 80 cells, row by row.
std::vector<HalfBlockCell> ScaleToHalfBlocks(const GraphicsPage& page);

}  // namespace kestrix

#pragma once
// The picture a terminal shows of the console: one cell per terminal cell,
// the grid centred in text mode, the graphics page scaled in half blocks.

#include <cstdint>
#include <vector>

#include "platform/console.h"

namespace kestrix {

// One terminal cell as shown.
struct ShownCell {
    char32_t ch = U' ';
    uint8_t fg = 7;  // PC colour 0..15
    uint8_t bg = 0;  // PC colour 0..15 (0..7 for text)
    bool blink = false;
    bool operator==(const ShownCell&) const = default;
};

// The terminal picture of the console for a terminal of rows x columns.
std::vector<ShownCell> ComposeFrame(const Console& console, int rows, int columns);

// The ANSI colour number of PC colour 0..15.
int AnsiColour(int pcColour);

// The text shown in a terminal too small for the grid.
inline constexpr const char* kWindowTooSmall =
    "Please make this window at least 80 columns by 24 rows.";

}  // namespace kestrix

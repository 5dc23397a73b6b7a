#pragma once
// The picture a terminal shows of the console: one cell per terminal cell,
// the 80 x 25 grid centred, text pages as they stand and graphics pages in
// half blocks, or a request for a larger window when the grid does not fit.

#include <cstdint>
#include <vector>

#include "platform/seam/console.h"

namespace kestrix {

// One terminal cell as shown.
struct ShownCell {
    char32_t ch = U' ';
    uint8_t fg = 7;  // PC colour 0..15
    uint8_t bg = 0;  // PC colour 0..15 (0..7 for text)
    bool blink = false;
    bool pixels = false;  // a half block of the graphics page: fg above, bg below
    bool operator==(const ShownCell&) const = default;
};

// Whether the grid can be shown in a terminal of rows x columns.
bool GridFits(int rows, int columns);

// Where grid cell (1, 1) stands (0-based): the grid centred, its last row
// cut in a terminal of 24 rows.
struct Origin {
    int top, left;
};
Origin GridOrigin(int rows, int columns);

// What the console shows, taken at one moment: enough to compose a frame
// later, while the console goes on changing. Taking it copies cells, not
// converts them; taken again from the same text page, only the rows changed
// since.
struct ScreenPicture {
    DisplayMode mode = DisplayMode::Text;
    TextPage text{};        // the cells shown (the text over the pixels in graphics)
    GraphicsPage graphics;  // the pixels shown, in the graphics mode
    uint64_t version = 0;   // the console's version
    int cursorRow = 1, cursorColumn = 1;
    void Take(const Console& console);

  private:
    bool taken_ = false;
    int page_ = 0;  // the console's shown page
};

// The terminal picture of the console for a terminal of rows x columns.
std::vector<ShownCell> ComposeFrame(const Console& console, int rows, int columns);
std::vector<ShownCell> ComposeFrame(const ScreenPicture& picture, int rows, int columns);

// The request shown in a terminal too small for the grid.
inline constexpr const char* kWindowTooSmall =
    "Please make this window at least 80 x 24. Keys are ignored until then.";

}  // namespace kestrix

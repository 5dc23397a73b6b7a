/*
 * Turns the 80 x 25 console, in text or graphics mode, into a row-by-row vector of cells for a
 * window of the given size. Both ComposeFrame forms wrap their source in a Shown and hand it to
 * Compose, which picks the too-small request, the text grid or the half-block grid.
 * ScreenPicture::Take copies the console's state, so that a frame can be composed from the copy
 * without reading the console again.
 */
#include "platform/terminal/terminal_frame.h"

#include <algorithm>
#include <string_view>

#include "platform/seam/cp437.h"
#include "platform/terminal/half_block.h"

namespace kestrix {

namespace {

// One row less than the console has: at 24 rows the grid still counts as fitting, and PlaceGrid
// leaves off its last row.
constexpr int kMinRows = 24;
constexpr char32_t kUpperHalfBlock = U'\u2580';

// A foreground of 16 or more is a colour 0..15 with a flag on top: 20 becomes colour 4 with the
// flag set. The background keeps only its low three bits, 0..7.
ShownCell FromConsole(const Cell& c) {
    return ShownCell{Cp437ToUnicode(c.ch), static_cast<uint8_t>(c.fg & 15),
                     static_cast<uint8_t>(c.bg & 7), c.fg >= 16, false};
}

// The request, broken between words where the window is narrower than it.
void ComposeTooSmall(std::vector<ShownCell>& frame, int rows, int columns) {
    std::string_view text = kWindowTooSmall;
    for (int r = 0; r < rows && !text.empty(); ++r) {
        size_t take = text.size();
        if (take > static_cast<size_t>(columns)) {
            // The search includes the position just past the row, so a word that ends exactly at
            // the window's edge is kept whole. A word longer than the row is cut at the edge.
            const size_t blank = text.rfind(' ', static_cast<size_t>(columns));
            take = blank == std::string_view::npos || blank == 0 ? static_cast<size_t>(columns)
                                                                 : blank;
        }
        for (size_t c = 0; c < take; ++c)
            frame[static_cast<size_t>(r) * columns + c] =
                ShownCell{static_cast<char32_t>(text[c]), 7, 0, false, false};
        text.remove_prefix(take);
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    }
}

template <class CellAt>
void PlaceGrid(std::vector<ShownCell>& frame, int rows, int columns, CellAt cellAt) {
    // Needs a window that passed GridFits: columns aren't checked here, and a narrower window
    // would give a negative left origin. Only rows are clipped, at the bottom.
    const Origin o = GridOrigin(rows, columns);
    for (int r = 1; r <= kRows && o.top + r - 1 < rows; ++r)
        for (int c = 1; c <= kColumns; ++c) {
            const size_t i = static_cast<size_t>(o.top + r - 1) * columns + o.left + c - 1;
            frame[i] = cellAt(r, c);
        }
}

// The shown cells and, in the graphics mode, the pixels under them.
struct Shown {
    DisplayMode mode;
    const TextPage& text;
    const GraphicsPage& graphics;
    // Row and column count from 1, as on the console, while the page is stored from 0.
    const Cell& At(int row, int column) const {
        return text[static_cast<size_t>(row - 1) * kColumns + column - 1];
    }
};

void ComposeText(const Shown& shown, std::vector<ShownCell>& frame, int rows, int columns) {
    PlaceGrid(frame, rows, columns, [&](int r, int c) { return FromConsole(shown.At(r, c)); });
}

// Each grid cell shows the pixels under it in two half blocks; text written
// in the graphics mode stands over them.
void ComposeGraphics(const Shown& shown, std::vector<ShownCell>& frame, int rows, int columns) {
    const auto blocks = ScaleToHalfBlocks(shown.graphics);
    PlaceGrid(frame, rows, columns, [&](int r, int c) {
        const Cell& text = shown.At(r, c);
        // Character 0 marks a cell without text, where the pixels show through; a written blank is
        // not 0 and covers them.
        if (text.ch != 0) return FromConsole(text);
        const HalfBlockCell& b = blocks[static_cast<size_t>(r - 1) * kColumns + c - 1];
        return ShownCell{kUpperHalfBlock, static_cast<uint8_t>(b.upper & 15),
                         static_cast<uint8_t>(b.lower & 15), false, true};
    });
}

std::vector<ShownCell> Compose(const Shown& shown, int rows, int columns) {
    // Cells outside the centred grid keep the default ShownCell as a border.
    std::vector<ShownCell> frame(static_cast<size_t>(rows) * columns, ShownCell{});
    if (!GridFits(rows, columns))
        ComposeTooSmall(frame, rows, columns);
    else if (shown.mode == DisplayMode::Graphics)
        ComposeGraphics(shown, frame, rows, columns);
    else
        ComposeText(shown, frame, rows, columns);
    return frame;
}

}  // namespace

Origin GridOrigin(int rows, int columns) {
    // Spare space is halved, the odd row or column going below or to the right: 30 rows put the
    // grid at top 2, with 3 rows under it.
    return {rows > kRows ? (rows - kRows) / 2 : 0, (columns - kColumns) / 2};
}

void ScreenPicture::Take(const Console& console) {
    const int page = console.ShownPage();
    // Rows may be skipped only if the copy already holds this very page in text mode; a first
    // take, another page or a change of mode needs the whole text. This must be read before mode
    // and page_ are overwritten below.
    const bool sameTextPage =
        taken_ && mode == DisplayMode::Text && console.Mode() == DisplayMode::Text && page_ == page;
    if (sameTextPage) {
        // A gauge's step changes a row or two: the rest is as taken.
        const TextPage& shown = console.ShownText();
        for (int row = 1; row <= kRows; ++row) {
            // Here version is still that of the previous take, so a row no newer than it is
            // already in the copy.
            if (console.TextRowVersion(page, row) <= version) continue;
            const auto first = static_cast<size_t>(row - 1) * kColumns;
            std::copy_n(shown.begin() + first, kColumns, text.begin() + first);
        }
    } else {
        text = console.ShownText();
    }
    mode = console.Mode();
    // The pixels are copied in graphics mode only; in text mode the old ones stay and Compose
    // doesn't look at them.
    if (mode == DisplayMode::Graphics) graphics = console.Graphics(page);
    taken_ = true;
    page_ = page;
    // Set after the row loop, which compares against the old value; set earlier, it could make
    // changed rows look already taken.
    version = console.Version();
    cursorRow = console.CursorRow();
    cursorColumn = console.CursorColumn();
}

bool GridFits(int rows, int columns) {
    return rows >= kMinRows && columns >= kColumns;
}

std::vector<ShownCell> ComposeFrame(const Console& console, int rows, int columns) {
    return Compose({console.Mode(), console.ShownText(), console.Graphics(console.ShownPage())},
                   rows, columns);
}

std::vector<ShownCell> ComposeFrame(const ScreenPicture& picture, int rows, int columns) {
    return Compose({picture.mode, picture.text, picture.graphics}, rows, columns);
}

}  // namespace kestrix

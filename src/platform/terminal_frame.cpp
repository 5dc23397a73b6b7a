/*
 * Composes the complete terminal picture afresh on each call, as rows * columns cells stored row
 * by row. ComposeFrame starts from blanks and lets one composer write over them: the notice for a
 * small window, the scaled graphics page, or the centred text grid. The size check comes first, so
 * the other two can rely on at least kMinRows rows and kColumns columns.
 */
#include "platform/terminal_frame.h"

#include <string_view>

#include "platform/cp437.h"
#include "platform/half_block.h"

namespace kestrix {

namespace {

constexpr int kMinRows = 24;
constexpr char32_t kUpperHalfBlock = U'\u2580';

ShownCell FromConsole(const Cell& c) {
    // A foreground of 16 or more means blinking: 30 gives colour 14 with blink on.
    return ShownCell{Cp437ToUnicode(c.ch), static_cast<uint8_t>(c.fg & 15),
                     static_cast<uint8_t>(c.bg & 7), c.fg >= 16};
}

void ComposeTooSmall(std::vector<ShownCell>& frame, int columns) {
    const std::string_view text = kWindowTooSmall;
    for (int c = 0; c < columns && c < static_cast<int>(text.size()); ++c)
        frame[c] = ShownCell{static_cast<char32_t>(text[c]), 7, 0, false};
}

void ComposeText(const Console& console, std::vector<ShownCell>& frame, int rows, int columns) {
    const int top = rows > kRows ? (rows - kRows) / 2 : 0;
    const int left = (columns - kColumns) / 2;
    // A 25-row grid on a 24-row terminal gets top 0 and loses its last row here; columns need no
    // such test, since ComposeFrame has checked the width.
    for (int r = 1; r <= kRows && top + r - 1 < rows; ++r)
        for (int c = 1; c <= kColumns; ++c)
            frame[static_cast<size_t>(top + r - 1) * columns + left + c - 1] =
                FromConsole(console.ShownCell(r, c));
}

void ComposeGraphics(const Console& console, std::vector<ShownCell>& frame, int rows, int columns) {
    const auto blocks = ScaleToHalfBlocks(console.Graphics(console.ShownPage()), rows, columns);
    for (size_t i = 0; i < frame.size() && i < blocks.size(); ++i)
        frame[i] = ShownCell{kUpperHalfBlock, static_cast<uint8_t>(blocks[i].upper & 15),
                             static_cast<uint8_t>(blocks[i].lower & 15), false};
    // Text stands over the pixels of its own cell, wherever the scaling puts it.
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kColumns; ++c) {
            const Cell& cell = console.ShownCell(r, c);
            // Character 0 marks a cell without text, where the pixels stay visible.
            if (cell.ch == 0) continue;
            // Several grid rows can land on one terminal row: with 24 rows for 25, grid rows 1 and
            // 2 both give 0, and the later text wins.
            const int tr = (r - 1) * rows / kRows;
            const int tc = (c - 1) * columns / kColumns;
            frame[static_cast<size_t>(tr) * columns + tc] = FromConsole(cell);
        }
}

}  // namespace

int AnsiColour(int pc) {
    // PC colours keep blue in bit 0 and red in bit 2, ANSI the other way round, so the two bits
    // swap and the bright bit stays: 12 becomes 1 + 8 = 9.
    static constexpr int kBase[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return kBase[pc & 7] + (pc & 8);
}

std::vector<ShownCell> ComposeFrame(const Console& console, int rows, int columns) {
    std::vector<ShownCell> frame(static_cast<size_t>(rows) * columns, ShownCell{U' ', 7, 0, false});
    if (rows < kMinRows || columns < kColumns)
        ComposeTooSmall(frame, columns);
    else if (console.Mode() == DisplayMode::Graphics)
        ComposeGraphics(console, frame, rows, columns);
    else
        ComposeText(console, frame, rows, columns);
    return frame;
}

}  // namespace kestrix

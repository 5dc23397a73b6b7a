/*
 * Turns console pages into pictures, one character cell at a time. PictureOfScreen takes the shown
 * page and, by its mode, hands it to the text or the graphics routine. Both use DrawCell, which
 * takes the character through code page 437 to a font glyph and gives each pixel the cell's
 * foreground or background colour.
 */
#include "pictures/screen_picture.h"

#include <algorithm>

#include "platform/seam/cp437.h"

namespace kestrix {

namespace {

constexpr int kGlyphWidth = 8;

// One cell at (x, y): `height` rows of the glyph from `firstRow`.
void DrawCell(Picture& picture, const Cell& cell, const ConsoleFont& font, int x, int y,
              int firstRow, int height) {
    const char32_t ch = Cp437ToUnicode(cell.ch);
    for (int row = 0; row < height; ++row) {
        const uint8_t bits = font.Row(ch, firstRow + row);
        for (int column = 0; column < kGlyphWidth; ++column) {
            // The highest bit is the leftmost pixel: column 0 shifts by 7, column 7 by 0.
            const bool lit = (bits >> (kGlyphWidth - 1 - column)) & 1;
            // The masks keep 16 foregrounds and 8 backgrounds: a blinking 31 draws as 15.
            picture.At(x + column, y + row) = lit ? (cell.fg & 15) : (cell.bg & 7);
        }
    }
}

}  // namespace

Picture PictureOfTextPage(const TextPage& page, const ConsoleFont& font) {
    const int height = font.Height();
    Picture picture(kColumns * kGlyphWidth, kRows * height);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            DrawCell(picture, page[static_cast<size_t>(row) * kColumns + column], font,
                     column * kGlyphWidth, row * height, 0, height);
    return picture;
}

Picture PictureOfGraphicsPage(const GraphicsPage& page, const ConsoleFont& font) {
    Picture picture(kPixelWidth, kPixelHeight);
    picture.pixels = page.pixels;
    const int height = std::min(font.Height(), kCellPixelHeight);
    // A 16-line font loses one row at each end: (16 - 14) / 2 = 1. A font of 14 lines or fewer
    // skips none and is drawn whole.
    const int skip = (font.Height() - height) / 2;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const Cell& cell = page.text[static_cast<size_t>(row) * kColumns + column];
            // Code 0 marks a cell without text; a space is text and covers the pixels with its
            // background.
            if (cell.ch == 0) continue;
            DrawCell(picture, cell, font, column * kCellPixelWidth, row * kCellPixelHeight, skip,
                     height);
        }
    }
    return picture;
}

Picture PictureOfScreen(const Console& console, const ConsoleFont& font) {
    const int page = console.ShownPage();
    if (console.Mode() == DisplayMode::Graphics)
        return PictureOfGraphicsPage(console.Graphics(page), font);
    TextPage text;
    // TextCell counts rows and columns from 1, the page array from 0.
    for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= kColumns; ++column)
            text[static_cast<size_t>(row - 1) * kColumns + column - 1] =
                console.TextCell(page, row, column);
    return PictureOfTextPage(text, font);
}

}  // namespace kestrix

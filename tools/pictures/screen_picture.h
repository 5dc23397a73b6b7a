#pragma once
// What the console shows, as a picture drawn with a code page 437 console
// font: each cell's code goes through the program's own code page table to
// its Unicode form, and the font's glyph for that is drawn.

#include "pictures/console_font.h"
#include "pictures/png_writer.h"
#include "platform/seam/console.h"

namespace kestrix {

// A text page: 80 x 25 cells of 8 pixels by the font's height.
Picture PictureOfTextPage(const TextPage& page, const ConsoleFont& font);

// A graphics page, 640 x 350, with the text of its overlay over the pixels
// in cells of 8 x 14 (each cell's background, then its character; cells
// without text leave the pixels alone). A taller font gives up its top rows
// and bottom rows evenly, as the 14-line font of that mode has none of them.
Picture PictureOfGraphicsPage(const GraphicsPage& page, const ConsoleFont& font);

// The page the console shows, in its mode.
Picture PictureOfScreen(const Console& console, const ConsoleFont& font);

}  // namespace kestrix

#pragma once
// Pictures of a graphics page as PNG files, for looking at frames by eye.

#include <string>
#include <vector>

#include "platform/console.h"

namespace kestrix {

// The page as the display shows it: the pixels with the text of its overlay
// drawn over them in 8 x 14 cells (each cell's background, then the
// character in its foreground; cells without text leave the pixels alone).
std::vector<uint8_t> ComposeWithText(const GraphicsPage& page);

// Writes the composed page, 640 x 350 in the 16-colour palette. False when
// the file cannot be written.
bool WritePng(const GraphicsPage& page, const std::string& path);

}  // namespace kestrix

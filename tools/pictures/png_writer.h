#pragma once
// Pictures in the 16 colours of the PC palette, written as PNG files.

#include <cstdint>
#include <string>
#include <vector>

namespace kestrix {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // colour 0..15, row by row
    Picture() = default;
    Picture(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}
    uint8_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A palette PNG of the picture. False when the file cannot be written.
bool WritePng(const Picture& picture, const std::string& path);

}  // namespace kestrix

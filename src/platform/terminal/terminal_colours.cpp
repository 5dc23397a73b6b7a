/*
 * Decides how many colours to use on a terminal and translates PC colours 0..15 into what each
 * depth needs: an RGB value, an ANSI number or an entry of the 256-colour palette. PaletteColour
 * ties the parts together, searching the entries PaletteRgb computes for the one closest to PcRgb.
 */
#include "platform/terminal/terminal_colours.h"

#include <array>
#include <limits>
#include <string_view>

namespace kestrix {

namespace {

// The six levels of each channel of the palette's colour cube (entries 16..231).
constexpr std::array<int, 6> kCubeLevels{0, 95, 135, 175, 215, 255};
constexpr int kCubeStart = 16;
constexpr int kGreyStart = 232;  // 24 greys from 8 in steps of 10

// The squared distance is enough to compare by, and stays in whole numbers.
int Distance(const Rgb& a, const Rgb& b) {
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

bool DirectColourTerm(const char* colorterm) {
    if (colorterm == nullptr) return false;
    const std::string_view v = colorterm;
    return v == "truecolor" || v == "24bit";
}

}  // namespace

ColourDepth ChooseColourDepth(const TerminalColourFacts& f) {
    // This test comes first: NO_COLOR wins over every sign of direct colour, even when it is set
    // but empty.
    if (f.noColor != nullptr || !f.canSetColours || f.colours < 8) return ColourDepth::None;
    if (f.directFlag || DirectColourTerm(f.colorterm)) return ColourDepth::Direct;
    if (f.colours >= 256) return ColourDepth::Palette;
    if (f.colours >= 16) return ColourDepth::Sixteen;
    return ColourDepth::Eight;
}

Rgb PcRgb(int pc) {
    return kPcPalette[static_cast<size_t>(pc & 15)];
}

int AnsiColour(int pc) {
    // PC colours hold blue in bit 0 and red in bit 2, ANSI the other way round; bit 3, the bright
    // one, stays. PC 12 becomes 1 + 8 = 9.
    static constexpr int kBase[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return kBase[pc & 7] + (pc & 8);
}

Rgb PaletteRgb(int entry) {
    if (entry >= kGreyStart) {
        const auto level = static_cast<uint8_t>(8 + 10 * (entry - kGreyStart));
        return {level, level, level};
    }
    // The offset is a base-6 number, red digit first: entry 110 gives 94, digits 2, 3, 4, so 135,
    // 175, 215.
    const int i = entry - kCubeStart;
    return {static_cast<uint8_t>(kCubeLevels[static_cast<size_t>(i / 36)]),
            static_cast<uint8_t>(kCubeLevels[static_cast<size_t>(i / 6 % 6)]),
            static_cast<uint8_t>(kCubeLevels[static_cast<size_t>(i % 6)])};
}

int PaletteColour(int pc) {
    const Rgb want = PcRgb(pc);
    int best = kCubeStart;
    int bestDistance = std::numeric_limits<int>::max();
    for (int entry = kCubeStart; entry < 256; ++entry) {
        const int d = Distance(want, PaletteRgb(entry));
        // On a tie the lower entry stays, so a cube colour wins over an equal grey.
        if (d < bestDistance) {
            best = entry;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace kestrix

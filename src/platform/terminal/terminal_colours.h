#pragma once
// How many colours a terminal shows, and how a PC colour is asked of it.

#include <string_view>

#include "platform/terminal/pc_palette.h"

namespace kestrix {

enum class ColourDepth {
    None,     // no colour: bold, reverse and blink only
    Eight,    // ANSI 0..7: bright foregrounds as bold, bright backgrounds as normal
    Sixteen,  // ANSI 0..15
    Palette,  // the 256-colour palette: the entry nearest each PC colour
    Direct,   // 24-bit colour: the PC colours themselves
};

struct TerminalColourFacts {
    int colours = 0;                  // terminfo's count; below 8 is no colour
    bool canSetColours = false;       // the terminal can be told a foreground and background
    bool directFlag = false;          // terminfo says direct colour (RGB, or tmux's Tc)
    const char* colorterm = nullptr;  // COLORTERM
    const char* noColor = nullptr;    // NO_COLOR
};

ColourDepth ChooseColourDepth(const TerminalColourFacts& facts);

// PC colour 0..15 as the PC shows it.
Rgb PcRgb(int pcColour);
// The ANSI colour number of PC colour 0..15.
int AnsiColour(int pcColour);
// The entry of the 256-colour palette (16..255, whose colours are fixed)
// nearest PC colour 0..15.
int PaletteColour(int pcColour);
// The colour of entry 16..255 of the 256-colour palette.
Rgb PaletteRgb(int entry);

}  // namespace kestrix

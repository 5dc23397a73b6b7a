#pragma once
#include <string_view>

#include "platform/seam/graphics.h"
#include "state/global_state.h"

namespace kestrix {

// The graphic title; draws nothing in monochrome mode. A key ends it at once
// (the key is consumed); it always ends in the text mode, page 0 shown and
// written, cleared.
void ShowTitleScreen(GlobalState& g, bool fastTitle);

// The pieces of the title, drawn on the graphics page being written.

// The floor swept from `leftmost` to the right edge and the broom with its
// reference point at (x, y).
void DrawBroomFrame(Graphics& pen, int x, int y, int leftmost);
// The floor, the name in block letters, the plaque, the credit lines and
// "(tm)".
void DrawLogoFrame(Console& console, Graphics& pen);

// One particle of dust, from twelve decimal digits.
struct DustParticle {
    bool drawn = false;  // false: skipped (no horizontal offset, or too far)
    int dx = 0;
    int dy = 0;
    int colour = 0;
    int radius = 0;
    int reseed = 0;  // the generator's next seed, from the digits that follow
};
// `digits` holds twelve decimal digits; previousDx/previousDy are kept when a
// sign digit is 5.
DustParticle ParticleFromDigits(std::string_view digits, int previousDx, int previousDy);

}  // namespace kestrix

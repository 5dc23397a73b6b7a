#pragma once
#include "screens/colour_entries.h"
#include "state/global_state.h"

namespace kestrix {

// Fills ColourFg and ColourBg 1..42 for the mode in force.
void InitColourScheme(GlobalState& g);
// SetColour with the foreground and background of colour entry n.
void SetColourEntry(GlobalState& g, ColourEntry entry);

}  // namespace kestrix

#pragma once
// Figures in the label boxes at the top of the screen: the list's counts and
// the size of the file the individual run offers.

#include <cstdint>
#include <string_view>

#include "state/global_state.h"

namespace kestrix {

enum class LabelBox { Left, Right };

// A count on the box's second row, centred as the picture places it: by the
// picture where it fits; otherwise in full, ending where the picture's field
// would end, and only where the box has no room for that, with a decimal
// unit in the picture's places. Written in the label count colour.
void WriteLabelCount(GlobalState& g, LabelBox box, int64_t count, std::string_view picture);

// A byte figure the same way, but one too wide for the picture takes a
// binary unit in the picture's places, right-aligned.
void WriteLabelBytes(GlobalState& g, LabelBox box, int64_t bytes, std::string_view picture);

}  // namespace kestrix

#pragma once
#include "app/global_state.h"

namespace kestrix {

// The graphic title; draws nothing in monochrome mode.
void ShowTitleScreen(GlobalState& g, int fastTitle);

}  // namespace kestrix

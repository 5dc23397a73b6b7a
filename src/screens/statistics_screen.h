/*
 * Declares the one call that draws the closing statistics report.
 */
#pragma once
#include "state/global_state.h"

namespace kestrix {

void ShowStatistics(GlobalState& g);

}  // namespace kestrix

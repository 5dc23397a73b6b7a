/*
 * Declares the closing statistics report, drawn from the gathered drive figures.
 */
#pragma once
#include "app/global_state.h"

namespace kestrix {

void ShowStatistics(GlobalState& g);

}  // namespace kestrix

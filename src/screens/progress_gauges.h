#pragma once
#include "state/global_state.h"

namespace kestrix {

// Draws the progress panel and zeroes the seven progress counters.
void DrawProgressPanel(GlobalState& g);
void LabelSearchGauge(GlobalState& g);  // SearchScale
void StepSearchGauge(GlobalState& g);   // SearchArrow
void LabelMatchGauge(GlobalState& g);   // MatchScale
void StepMatchGauge(GlobalState& g);    // MatchArrow

}  // namespace kestrix

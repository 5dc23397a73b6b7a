#pragma once
// The two gauges of the search screen: a ruler each, labelled a stretch at a
// time, with an arrow that creeps along it.
#include "state/global_state.h"

namespace kestrix {

// Where a gauge stands: the figure that starts its next stretch, and the
// arrow's step along the ruler.
struct GaugePosition {
    int scale = 0;
    int arrow = 0;
};

// Draws the progress panel with both rulers.
void DrawProgressPanel(GlobalState& g);
// Labels the gauge's next stretch, moves its scale on and puts its arrow at
// the start of the ruler.
void LabelSearchGauge(GlobalState& g, GaugePosition& gauge);
void LabelMatchGauge(GlobalState& g, GaugePosition& gauge);
// Moves the gauge's arrow one step; at the ruler's end it vanishes and starts over.
void StepSearchGauge(GlobalState& g, GaugePosition& gauge);
void StepMatchGauge(GlobalState& g, GaugePosition& gauge);

}  // namespace kestrix

#pragma once
#include "state/global_state.h"

namespace kestrix {

// The extension panel: the remaining count in the info bar and the list box rows.
void DrawExtensionPanel(GlobalState& g);
// The drive panel (drawn by message 43).
void DrawDrivePanel(GlobalState& g);

}  // namespace kestrix

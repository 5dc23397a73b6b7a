#pragma once
#include "app/global_state.h"

namespace kestrix {

// Draws message `id` (1..73 but 50, 69 and 71; any other number draws nothing).
void ShowMessage(GlobalState& g, int id);

}  // namespace kestrix

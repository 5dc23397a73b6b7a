#pragma once
#include "state/global_state.h"

namespace kestrix {

// Asks the date limit of extension ExtensionCount; CancelFlag 0 accepted,
// 1 Escape, 2 Backspace as the first key.
void EnterFileDate(GlobalState& g);

}  // namespace kestrix

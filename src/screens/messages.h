#pragma once
#include "screens/message_ids.h"
#include "state/global_state.h"

namespace kestrix {

// Draws message `id`; a number the catalogue does not assign draws nothing.
void ShowMessage(GlobalState& g, MessageId id);

}  // namespace kestrix

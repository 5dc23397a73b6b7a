#pragma once
#include "app/global_state.h"
#include "ui/message_ids.h"

namespace kestrix {

// Draws message `id`; a number the catalogue does not assign draws nothing.
void ShowMessage(GlobalState& g, MessageId id);

}  // namespace kestrix

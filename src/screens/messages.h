#pragma once
#include "screens/message_ids.h"
#include "state/global_state.h"

namespace kestrix {

// Draws message `id`; a number the catalogue does not assign draws nothing.
void ShowMessage(GlobalState& g, MessageId id);

// The framed message box, `width` columns wider on each side than the
// narrowest, in colour `colour`, `rowOffset` rows below rows 10 to 12.
void ShowMessageBox(GlobalState& g, int width, int colour, int rowOffset = 0);
// Clears the rows of a message box `rowOffset` rows below rows 10 to 13.
void WipeMessageBox(GlobalState& g, int rowOffset = 0);

}  // namespace kestrix

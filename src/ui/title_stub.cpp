// Placeholder for the graphic title.
#include "ui/title_screen.h"

namespace kestrix {

void ShowTitleScreen(GlobalState&, int) {}

}  // namespace kestrix

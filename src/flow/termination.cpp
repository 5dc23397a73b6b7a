// The orderly end chosen on the statistics screen.
#include "flow/termination.h"

#include "platform/seam/services.h"
#include "screens/config_screen.h"
#include "screens/messages.h"
#include "screens/toolkit.h"

namespace kestrix {

void TerminateProgram(GlobalState& g) {
    g.ProgramSection = Section::Termination;
    EraseRightLabelBox(g);
    ShowMessage(g, MessageId::Terminating);  // the terminating notice and its pause
    ConfigHousekeepingShown(g, g.ConfigPath);
    ClearPromptArea(g);
    g.host.console.SetColour(15, 0);
    g.host.console.ClearScreen();
    EndProgram();
}

}  // namespace kestrix

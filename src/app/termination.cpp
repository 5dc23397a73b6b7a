// The orderly end chosen on the statistics screen.
#include "app/termination.h"

#include "config/config_file.h"
#include "platform/services.h"
#include "ui/messages.h"
#include "ui/toolkit.h"

namespace kestrix {

void TerminateProgram(GlobalState& g) {
    g.ProgramSection = Section::Termination;
    EraseRightLabelBox(g);
    ShowMessage(g, MessageId::Terminating);  // the terminating notice and its pause
    ConfigHousekeeping(g, g.ConfigPath);
    ClearPromptArea(g);
    g.host.console.SetColour(15, 0);
    g.host.console.ClearScreen();
    EndProgram();
}

}  // namespace kestrix

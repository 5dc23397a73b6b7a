// Placeholders for the main flow, the drive checks and the entry editors.
#include "app/main_flow.h"
#include "app/termination.h"
#include "fileops/destination_entry.h"
#include "fileops/drive_check.h"
#include "ui/date_entry.h"
#include "ui/extension_entry.h"

namespace kestrix {

void MainFlow(GlobalState& g, FlowState) { TerminateProgram(g); }
int DriveCheck(GlobalState&, const std::string&, const std::string&, int) { return 0; }
int64_t DiskSpace(GlobalState&, int, int) { return 0; }
bool EnterDestination(GlobalState&) { return false; }
ExtensionResult EnterExtension(GlobalState&) { return ExtensionResult::Abandoned; }
void EnterFileDate(GlobalState& g) { g.CancelFlag = 0; }

}  // namespace kestrix

// Placeholders for the statistics screen, the error screen and the orderly end.
#include "app/error_trap.h"
#include "app/termination.h"
#include "platform/services.h"
#include "ui/statistics_screen.h"

namespace kestrix {

void ShowStatistics(GlobalState&) {}
void AbortProgram(GlobalState&) { EndProgram(); }
void TerminateProgram(GlobalState&) { EndProgram(); }

}  // namespace kestrix

// Placeholder for the start-up sequence.
#include "app/start_up.h"

namespace kestrix {

void StartUp(GlobalState&) {}
void ParseSwitches(GlobalState&, int&) {}
void SetScreenMode(GlobalState&) {}
std::string MakeConfigPath(const std::string& startDirectory) { return startDirectory + "\\CONFIG.KSX"; }

}  // namespace kestrix

#pragma once
#include "state/global_state.h"

namespace kestrix {

// Creates the tables, sizes MatchTable, reads the switches, selects the
// display mode and draws the title and the desktop.
void StartUp(GlobalState& g);
void ParseSwitches(GlobalState& g, bool& fastTitle);
void SetScreenMode(GlobalState& g);
// StartDirectory + "\CONFIG.KSX" (no doubled backslash at a root).
std::string MakeConfigPath(const std::string& startDirectory);

}  // namespace kestrix

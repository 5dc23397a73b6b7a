#pragma once
// The screen side of CONFIG.KSX: the save, the load and the housekeeping
// with the messages that say what became of them.

#include <string>

#include "engine/config_file.h"
#include "state/global_state.h"

namespace kestrix {

// A drive's failure is worded for the screen the request came from
// (ProgramSection).
void SaveConfigShown(GlobalState& g, const std::string& path, ConfigSection section);
void LoadConfigShown(GlobalState& g, const std::string& path, ConfigSection section, bool& loaded);
void ConfigHousekeepingShown(GlobalState& g, const std::string& path);

}  // namespace kestrix

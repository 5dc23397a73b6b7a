#pragma once
#include <string>

#include "state/global_state.h"

namespace kestrix {

// The two halves of the file, saved and loaded on their own.
enum class ConfigSection { Drives = 1, Extensions = 2 };

void SaveConfig(GlobalState& g, const std::string& path, ConfigSection section);
void LoadConfig(GlobalState& g, const std::string& path, ConfigSection section, bool& loaded);
// At the end: deletes a file that holds neither drives nor extensions.
void ConfigHousekeeping(GlobalState& g, const std::string& path);

}  // namespace kestrix

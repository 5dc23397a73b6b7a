#pragma once
#include <string>

#include "app/global_state.h"

namespace kestrix {

// section 1 the drives, 2 the extensions.
void SaveConfig(GlobalState& g, const std::string& path, int section);
void LoadConfig(GlobalState& g, const std::string& path, int section, bool& loaded);
// At the end: deletes a file that holds neither drives nor extensions.
void ConfigHousekeeping(GlobalState& g, const std::string& path);

}  // namespace kestrix

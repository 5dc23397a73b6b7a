// Placeholder for the configuration file.
#include "config/config_file.h"

namespace kestrix {

void SaveConfig(GlobalState&, const std::string&, int) {}
void LoadConfig(GlobalState&, const std::string&, int, int&) {}
void ConfigHousekeeping(GlobalState&, const std::string&) {}

}  // namespace kestrix

#pragma once
#include <string>

#include "state/global_state.h"

namespace kestrix {

// The two halves of the file, saved and loaded on their own.
enum class ConfigSection { Drives = 1, Extensions = 2 };

// What became of a save, a load or the housekeeping; the screens say it.
enum class ConfigResult {
    Done,
    NotReady,                // the file's drive is not ready: nothing done
    WriteProtected,          // the file's drive cannot be written: nothing done
    NotOurs,                 // a link, a file of several names or someone else's:
                             // left as it is, as on a write-protected drive
    NoDriveInformation,      // a drive load found no drive of this setup stored
    NoExtensionInformation,  // an extension load found no list stored
};

struct ConfigLoad {
    ConfigResult result = ConfigResult::Done;
    bool selectionDropped = false;  // a drive selected before the load no longer is
};

ConfigResult SaveConfig(GlobalState& g, const std::string& path, ConfigSection section);
// `loaded` is set when a drive load selected at least one drive.
ConfigLoad LoadConfig(GlobalState& g, const std::string& path, ConfigSection section, bool& loaded);
// At the end: deletes a file that holds neither drives nor extensions.
ConfigResult ConfigHousekeeping(GlobalState& g, const std::string& path);

}  // namespace kestrix

#include "screens/config_screen.h"

#include "screens/messages.h"
#include "screens/toolkit.h"

namespace kestrix {

namespace {

// The failure of the drive under the file, as the drive or the extension
// screen words it; false when there was none.
bool ShowDriveFailure(GlobalState& g, ConfigResult result) {
    const bool drives = g.ProgramSection == Section::DriveSelect;
    const bool extensions = g.ProgramSection == Section::ExtensionSelect;
    if (result == ConfigResult::NotReady) {
        if (drives) ShowMessage(g, MessageId::DriveNotReady);
        if (extensions) ShowMessage(g, MessageId::ExtensionNotReady);
        return true;
    }
    // A file that is not the program's alone is passed over as on a drive
    // that cannot be written.
    if (result == ConfigResult::WriteProtected || result == ConfigResult::NotOurs) {
        if (drives) ShowMessage(g, MessageId::DriveWriteProtected);
        if (extensions) ShowMessage(g, MessageId::ExtensionWriteProtected);
        return true;
    }
    return false;
}

void ShowDrivesLoaded(GlobalState& g, const ConfigLoad& load) {
    // The prompt line is drawn afresh so that it marks only what was loaded.
    if (load.selectionDropped) ShowMessage(g, MessageId::DriveSelectPrompt);
    ShowMessage(g, load.result == ConfigResult::NoDriveInformation ? MessageId::NoDriveInformation
                                                                   : MessageId::SelectedDrives);
}

void ShowExtensionsLoaded(GlobalState& g, const ConfigLoad& load) {
    if (load.result == ConfigResult::NoExtensionInformation) {
        ShowMessage(g, MessageId::NoExtensionInformation);
        return;
    }
    DrawListBox(g);  // the box the loaded list is drawn in
}

}  // namespace

void SaveConfigShown(GlobalState& g, const std::string& path, ConfigSection section) {
    ShowDriveFailure(g, SaveConfig(g, path, section));
}

void LoadConfigShown(GlobalState& g, const std::string& path, ConfigSection section, bool& loaded) {
    const ConfigLoad load = LoadConfig(g, path, section, loaded);
    if (ShowDriveFailure(g, load.result)) return;
    if (section == ConfigSection::Drives) {
        ShowDrivesLoaded(g, load);
    } else {
        ShowExtensionsLoaded(g, load);
    }
}

void ConfigHousekeepingShown(GlobalState& g, const std::string& path) {
    // A drive not ready says nothing: the program is ending anyway.
    const ConfigResult result = ConfigHousekeeping(g, path);
    if (result == ConfigResult::WriteProtected || result == ConfigResult::NotOurs)
        ShowMessage(g, MessageId::HousekeepingBypassed);
}

}  // namespace kestrix

/*
 * Lets the user mark drives by letter until Enter or Escape settles the screen. A letter goes
 * through PickDrive, which sets the drive's slot in DriveSelection and the DrivesChosen flag only
 * after two drive checks. Enter moves on to the extensions only with a slot set, and Escape leaves
 * for the statistics only with none set.
 */
#include <string>

#include "engine/drive_check.h"
#include "flow/flow_screens.h"
#include "platform/seam/drive_letters.h"
#include "screens/config_screen.h"
#include "screens/key_wait.h"
#include "screens/messages.h"
#include "screens/toolkit.h"

namespace kestrix {

namespace {

bool AnyDriveSelected(const GlobalState& g) {
    // The drives are slots 1 to 6; slot 0 is not looked at.
    for (int d = 1; d <= 6; ++d)
        if (g.DriveSelection[d]) return true;
    return false;
}

void ClearDriveSelection(GlobalState& g) {
    g.DriveSelection.fill(false);
    g.DrivesChosen = false;
}

// A drive is selected once it is installed and ready; a write-protected one
// may still be searched.
void PickDrive(GlobalState& g, int d) {
    g.CurrentDrive = d;
    const bool floppy = d <= 2;
    const std::string drive = std::string(1, DriveLetter(d)) + ":";
    if (floppy) ShowMessage(g, MessageId::ValidatingDrive);
    if (DriveCheck(g, g.StartDirectory, drive, DriveCheckMode::Ready) ==
        DriveCheckResult::Unavailable) {
        ShowMessage(g, MessageId::DriveNotInstalled);
        return;
    }
    // Only NotReady turns the drive away here; any other result of the Writable check still lets
    // it be selected.
    if (DriveCheck(g, g.StartDirectory, drive, DriveCheckMode::Writable) ==
        DriveCheckResult::NotReady) {
        ShowMessage(g, MessageId::DriveNotReady);
        return;
    }
    g.DriveSelection[d] = true;
    if (floppy) ShowMessage(g, MessageId::Wipe);
    ShowMessage(g, MessageId::SelectedDrives);
    g.DrivesChosen = true;
}

}  // namespace

FlowState DriveSelectScreen(GlobalState& g) {
    ClearWorkArea(g);
    EraseLeftLabelBox(g);
    ResetTables(g, g.StartCapacity);
    ShowMessage(g, MessageId::DriveSelectPrompt);
    for (;;) {
        const std::string key = WaitKey(g, KeyWait::WithClock);
        if (key == kEscapeKey) {
            // With drives 1 and 3 selected, the first Escape clears both and a second one leaves.
            if (!AnyDriveSelected(g)) return FlowState::Statistics;
            ShowMessage(g, MessageId::DriveSelectPrompt);
            ClearDriveSelection(g);
            continue;
        }
        if (key == kEnterKey) {
            if (AnyDriveSelected(g)) return FlowState::ExtensionSelect;
            ShowMessage(g, MessageId::NoDriveSelected);
            continue;
        }
        g.ProgramSection = Section::DriveSelect;
        if (key == "S") {
            SaveConfigShown(g, g.ConfigPath, ConfigSection::Drives);
        } else if (key == "L") {
            LoadConfigShown(g, g.ConfigPath, ConfigSection::Drives, g.DrivesChosen);
        } else if (const auto drive = key.size() == 1 ? DriveNumber(key[0]) : std::nullopt) {
            // Reached only by a one-character key that DriveNumber maps to a drive; other keys
            // fall through and the loop waits again.
            PickDrive(g, *drive);
        }
    }
}

}  // namespace kestrix

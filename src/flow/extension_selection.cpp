/*
 * Builds the list of extensions to search for, at most ten. Adding one or clearing the list
 * returns this same state, so the main loop enters the screen afresh, and a count of 0 then draws
 * the empty layout. Escape, here or during an entry, drops the drive selection and goes back to
 * choosing drives.
 */
#include <string>

#include "flow/flow_screens.h"
#include "screens/config_screen.h"
#include "screens/extension_entry.h"
#include "screens/key_wait.h"
#include "screens/messages.h"
#include "screens/panels.h"
#include "screens/toolkit.h"

namespace kestrix {

namespace {

constexpr int kMaxExtensions = 10;

void DrawEmptyListLayout(GlobalState& g) {
    ClearWorkArea(g);
    DrawLeftLabelBox(g);
    if (g.MonochromeMode) EraseRightLabelBox(g);
    ResetTables(g, g.StartCapacity);
    OpenInfoBar(g);
    ShowMessage(g, MessageId::ExtensionsHint);
    ShowMessage(g, MessageId::DrivePanel);
}

FlowState LeaveToDriveSelect(GlobalState& g) {
    // PickDrive sets the flag and a slot together, so both are cleared together.
    g.DrivesChosen = false;
    g.DriveSelection.fill(false);
    return FlowState::DriveSelect;
}

// The keys that work with a full list without the "list full" alert.
bool AllowedWhenFull(const std::string& key) {
    return key == kEscapeKey || key == "C" || key == "S" || key == "F" || key == "L";
}

}  // namespace

FlowState ExtensionSelectScreen(GlobalState& g) {
    ShowMessage(g, MessageId::ExtensionSelectPrompt);
    if (g.ExtensionCount == 0) DrawEmptyListLayout(g);
    for (;;) {
        g.ProgramSection = Section::ExtensionSelect;
        const std::string key = WaitKey(g, KeyWait::WithClock);
        // The alert does not end the turn: the key still runs through the tests below. With ten
        // extensions, A shows the alert and then fails its own count test, so nothing is added.
        if (g.ExtensionCount == kMaxExtensions && !AllowedWhenFull(key))
            ShowMessage(g, MessageId::ExtensionListFull);
        if (key == kEscapeKey) return LeaveToDriveSelect(g);
        if (key == "L") {
            LoadConfigShown(g, g.ConfigPath, ConfigSection::Extensions, g.DrivesChosen);
            DrawExtensionPanel(g);
        } else if (key == "S") {
            SaveConfigShown(g, g.ConfigPath, ConfigSection::Extensions);
        } else if (key == "C") {
            EraseListBox(g);
            EraseEntryBox(g);
            ResetTables(g, g.StartCapacity);
            return FlowState::ExtensionSelect;
        } else if (key == "F") {
            if (g.ExtensionCount > 0) return FlowState::Search;
            ShowMessage(g, MessageId::NothingToSearchFor);
        } else if (key == "A" && g.ExtensionCount < kMaxExtensions) {
            if (g.ExtensionCount == 0) DrawListBox(g);
            DrawEntryBox(g);
            // The count goes up before the entry, so EnterExtension runs with the new extension
            // already counted: the first A takes it from 0 to 1.
            ++g.ExtensionCount;
            if (EnterExtension(g) == ExtensionResult::Escaped) return LeaveToDriveSelect(g);
            return FlowState::ExtensionSelect;
        }
    }
}

}  // namespace kestrix

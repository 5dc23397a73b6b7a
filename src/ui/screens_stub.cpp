// Placeholders for the screen toolkit, messages, key wait and panels, so that
// the rest of the program links while they are being built.
#include "platform/services.h"
#include "ui/colour_scheme.h"
#include "ui/key_wait.h"
#include "ui/messages.h"
#include "ui/panels.h"
#include "ui/toolkit.h"

namespace kestrix {

void InitColourScheme(GlobalState&) {}
// Unlike its neighbours this one works: it looks up entry n in both colour tables.
// InitColourScheme fills nothing here, so the colours are whatever GlobalState already holds, and
// n has to be a valid index.
void SetColourEntry(GlobalState& g, int n) {
    g.host.console.SetColour(g.ColourScheme.ColourFg[n], g.ColourScheme.ColourBg[n]);
}
void Beep(GlobalState&, int) {}
void DrawDesktop(GlobalState&) {}
void ClearWorkArea(GlobalState&) {}
void ClearPromptArea(GlobalState&) {}
void OpenInfoBar(GlobalState&) {}
void DrawPromptBar(GlobalState&) {}
void OpenPromptBar(GlobalState&) {}
void ShowScreenTitle(GlobalState&, int) {}
void DrawLeftLabelBox(GlobalState&) {}
void EraseLeftLabelBox(GlobalState&) {}
void DrawRightLabelBox(GlobalState&) {}
void EraseRightLabelBox(GlobalState&) {}
void DrawEntryBox(GlobalState&) {}
void EraseEntryBox(GlobalState&) {}
void DrawListBox(GlobalState&) {}
void EraseListBox(GlobalState&) {}
void DrawWarningBox(GlobalState&) {}
void EraseWarningBox(GlobalState&) {}
void ShowMessage(GlobalState&, int) {}
void DrawExtensionPanel(GlobalState&) {}
void DrawDrivePanel(GlobalState&) {}
// Blocks until a key arrives, polling again at least once a second; the second argument has no
// effect. The result refers to g.Key, so a later wait changes it under a caller that kept the
// reference.
const std::string& WaitKey(GlobalState& g, int) {
    std::string key;
    while ((key = PollKey(g.host)).empty()) g.host.keyboard.WaitForKey(1000);
    // Only a to z are raised, by their distance of 32 in ASCII; other bytes pass unchanged.
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    g.Key = key;
    return g.Key;
}

}  // namespace kestrix

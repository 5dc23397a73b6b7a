#pragma once
// The building blocks every text screen is drawn from.
#include "screens/screen_titles.h"
#include "state/global_state.h"

namespace kestrix {

// Code page 437 characters the blocks are drawn with.
inline constexpr int kFullBlock = 219;
inline constexpr int kLowerHalf = 220;
inline constexpr int kUpperHalf = 223;

// How every building block writes: the cursor to (row, column), then one
// character in the colour set just before.
void PutCell(GlobalState& g, int row, int column, int ch);
// A block character as the presentation draws it: a blank in monochrome mode.
int Block(const GlobalState& g, int ch);
// A direct foreground/background pair.
void SetColourPair(GlobalState& g, int foreground, int background);

// The alarm (when sound is on); a warning then lets it sink in.
enum class AfterBeep { GoOn, Pause };
void Beep(GlobalState& g, AfterBeep after);
void DrawDesktop(GlobalState& g);
void ClearWorkArea(GlobalState& g);
void ClearPromptArea(GlobalState& g);
void OpenInfoBar(GlobalState& g);
void DrawPromptBar(GlobalState& g);  // reads BoxWidth and BoxColour
void OpenPromptBar(GlobalState& g);
void ShowScreenTitle(GlobalState& g, ScreenTitle title);
void DrawLeftLabelBox(GlobalState& g);
void EraseLeftLabelBox(GlobalState& g);
void DrawRightLabelBox(GlobalState& g);
void EraseRightLabelBox(GlobalState& g);
void DrawEntryBox(GlobalState& g);
void EraseEntryBox(GlobalState& g);
void DrawListBox(GlobalState& g);
void EraseListBox(GlobalState& g);
void DrawWarningBox(GlobalState& g);
void EraseWarningBox(GlobalState& g);

}  // namespace kestrix

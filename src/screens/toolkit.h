#pragma once
// The building blocks every text screen is drawn from.
#include <string_view>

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
// Clears the work area, and puts back the bottom frame where a notice stood.
void ClearWorkArea(GlobalState& g);
// Row `row` of the work area cleared as ClearWorkArea clears it.
void ClearWorkRow(GlobalState& g, int row);
// A one-line notice set into the bottom frame (row 23), centred, until the
// work area is next cleared; a text longer than the frame is cut.
void ShowFrameNotice(GlobalState& g, std::string_view text);
void ClearPromptArea(GlobalState& g);
void OpenInfoBar(GlobalState& g);
// The prompt bar: `width` columns wide, centred, in colour `colour`; drawn
// over rows 20 to 22, or opened over rows 19 to 22 with the prompt area cleared.
void DrawPromptBar(GlobalState& g, int width, int colour);
void OpenPromptBar(GlobalState& g, int width, int colour);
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

/*
 * Declares the calls that clear, draw and erase the parts of a text screen. Their one channel is
 * GlobalState: nothing is returned, and a box is erased without a handle, so what a caller stored
 * there beforehand decides the result.
 */
#pragma once
// The building blocks every text screen is drawn from.
#include "app/global_state.h"

namespace kestrix {

void Beep(GlobalState& g, int pauseAfter);
void DrawDesktop(GlobalState& g);
void ClearWorkArea(GlobalState& g);
void ClearPromptArea(GlobalState& g);
void OpenInfoBar(GlobalState& g);
void DrawPromptBar(GlobalState& g);  // reads BoxWidth and BoxColour
void OpenPromptBar(GlobalState& g);
void ShowScreenTitle(GlobalState& g, int n);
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

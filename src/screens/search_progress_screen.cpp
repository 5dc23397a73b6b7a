#include "screens/search_progress_screen.h"

#include "screens/key_wait.h"
#include "screens/messages.h"
#include "screens/progress_gauges.h"
#include "screens/toolkit.h"

namespace kestrix {

namespace {

constexpr int kFilesPerLabel = 1000;
constexpr int kFilesPerStep = 20;
constexpr int kMatchesPerLabel = 50;

}  // namespace

void SearchProgressScreen::Started() {
    ClearWorkArea(g_);
    EraseRightLabelBox(g_);
    EraseLeftLabelBox(g_);
    ClearPromptArea(g_);
    DrawProgressPanel(g_);
    LabelSearchGauge(g_);
    LabelMatchGauge(g_);
    g_.host.console.PresentNow();
}

void SearchProgressScreen::DriveStarted(int) {
    ShowMessage(g_, MessageId::ReadingDrive);
    g_.host.console.PresentNow();
}

// The gauges move every few files so that drawing never dominates the walk.
// What they show is sent before the walk reads on, which may take long
// (at most about 30 frames a second).
void SearchProgressScreen::FileExamined(const SearchCounts&) {
    if (++g_.SearchTick == kFilesPerLabel) {
        LabelSearchGauge(g_);
        g_.SearchTick = 0;
    }
    if (++g_.SearchStepTick == kFilesPerStep) {
        StepSearchGauge(g_);
        g_.SearchStepTick = 0;
    }
    g_.host.console.PresentNow();
}

void SearchProgressScreen::MatchFound(const SearchCounts&) {
    if (++g_.MatchTick == kMatchesPerLabel) {
        LabelMatchGauge(g_);
        g_.MatchTick = 0;
    }
    StepMatchGauge(g_);
    g_.host.console.PresentNow();
}

void SearchProgressScreen::TableFull(int, const SearchCounts&) {
    // The notice names MatchCapacity itself.
    ShowMessage(g_, MessageId::TableFull);
    WaitKey(g_, KeyWait::WithClock);
}

}  // namespace kestrix

#include "screens/search_progress_screen.h"

#include "screens/drive_prompts.h"
#include "screens/key_wait.h"
#include "screens/messages.h"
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
    searchGauge_ = matchGauge_ = GaugePosition{};
    filesSinceLabel_ = filesSinceStep_ = matchesSinceLabel_ = 0;
    LabelSearchGauge(g_, searchGauge_);
    LabelMatchGauge(g_, matchGauge_);
    g_.host.console.PresentNow();
}

void SearchProgressScreen::DriveStarted(int) {
    ShowMessage(g_, MessageId::ReadingDrive);
    g_.host.console.PresentNow();
}

// The gauges move every few files so that drawing never dominates the walk.
// What they show is sent before the walk reads on, which may take long
// (at most about 30 frames a second); between steps nothing changed.
void SearchProgressScreen::FileExamined(const SearchCounts&) {
    if (++filesSinceLabel_ == kFilesPerLabel) {
        LabelSearchGauge(g_, searchGauge_);
        filesSinceLabel_ = 0;
    }
    if (++filesSinceStep_ < kFilesPerStep) return;
    StepSearchGauge(g_, searchGauge_);
    filesSinceStep_ = 0;
    g_.host.console.PresentNow();
}

void SearchProgressScreen::DriveCannotBeWritten(int drive) {
    DriveNoticeScreen(g_).DriveCannotBeWritten(drive);
}

void SearchProgressScreen::MatchFound(const SearchCounts&) {
    if (++matchesSinceLabel_ == kMatchesPerLabel) {
        LabelMatchGauge(g_, matchGauge_);
        matchesSinceLabel_ = 0;
    }
    StepMatchGauge(g_, matchGauge_);
    g_.host.console.PresentNow();
}

void SearchProgressScreen::TableFull(int, const SearchCounts&) {
    // The notice names MatchCapacity itself.
    ShowMessage(g_, MessageId::TableFull);
    WaitKey(g_, KeyWait::WithClock);
}

}  // namespace kestrix

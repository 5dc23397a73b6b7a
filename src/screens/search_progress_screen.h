#pragma once
// The screen side of a search's progress: the search screen with its two
// gauges, the "Reading Drive" message and the table-full notice.

#include "engine/search_progress.h"
#include "screens/progress_gauges.h"
#include "state/global_state.h"

namespace kestrix {

class SearchProgressScreen : public SearchProgress {
  public:
    explicit SearchProgressScreen(GlobalState& g) : g_(g) {}

    void Started() override;
    void DriveStarted(int drive) override;
    void FileExamined(const SearchCounts& counts) override;
    void MatchFound(const SearchCounts& counts) override;
    // Draws the write-protected prompt of A: or B:, as the drive probe's
    // notice does elsewhere.
    void DriveCannotBeWritten(int drive) override;
    // Shows the notice naming the capacity and waits for a key.
    void TableFull(int capacity, const SearchCounts& counts) override;

    const GaugePosition& SearchGauge() const { return searchGauge_; }
    const GaugePosition& MatchGauge() const { return matchGauge_; }
    // What was counted since each gauge was last labelled.
    int FilesSinceLabel() const { return filesSinceLabel_; }
    int MatchesSinceLabel() const { return matchesSinceLabel_; }

  private:
    GlobalState& g_;
    GaugePosition searchGauge_;
    GaugePosition matchGauge_;
    int filesSinceLabel_ = 0;
    int filesSinceStep_ = 0;
    int matchesSinceLabel_ = 0;
};

}  // namespace kestrix

#pragma once
// The screen side of a search's progress: the search screen with its two
// gauges, the "Reading Drive" message and the table-full notice.

#include "engine/search_progress.h"
#include "state/global_state.h"

namespace kestrix {

class SearchProgressScreen : public SearchProgress {
  public:
    explicit SearchProgressScreen(GlobalState& g) : g_(g) {}

    void Started() override;
    void DriveStarted(int drive) override;
    void FileExamined(const SearchCounts& counts) override;
    void MatchFound(const SearchCounts& counts) override;
    // Shows the notice naming the capacity and waits for a key.
    void TableFull(int capacity, const SearchCounts& counts) override;

  private:
    GlobalState& g_;
};

}  // namespace kestrix

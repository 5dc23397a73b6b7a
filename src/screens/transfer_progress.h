#pragma once
// How far the copy of a large file has gone, shown on the run's status line.

#include <array>
#include <cstdint>

#include "engine/transfer_sink.h"
#include "platform/seam/console.h"
#include "state/global_state.h"

namespace kestrix {

// Files longer than this show their progress; shorter ones are done before
// a figure could be read.
inline constexpr int64_t kProgressFromBytes = int64_t{16} * 1024 * 1024;

// While a file longer than kProgressFromBytes is copied, the share copied
// shows as a percentage at the right end of row 21, rewritten when it
// changes but at most every quarter of a second, and sent to the terminal at
// once. When the copy ends, the cells under the figure come back as they were.
class TransferProgress : public TransferSink {
  public:
    explicit TransferProgress(GlobalState& g) : g_(g) {}

    void CopyStarted(int64_t length) override;
    void CopyAdvanced(int64_t done, int64_t total) override;
    void CopyEnded() override;

  private:
    static constexpr int kRow = 21, kColumn = 69, kWidth = 5;
    static constexpr int64_t kEveryMs = 250;

    void Show(int64_t done, int64_t total);
    void Put(int column, const Cell& cell);

    GlobalState& g_;
    bool active_ = false;
    bool drawn_ = false;
    std::array<Cell, kWidth> under_{};
    int64_t nextAtMs_ = 0;
    int percent_ = -1;
};

}  // namespace kestrix

#include "engine/match_table.h"

#include <optional>
#include <utility>

#include "engine/drive_check.h"
#include "platform/seam/drive_letters.h"
#include "platform/seam/error_codes.h"

namespace kestrix {

namespace {

constexpr int kSizingStep = 50;
constexpr int64_t kMemoryReserve = 64000;
constexpr int kLargestCapacity = 32767;

}  // namespace

void SizeMatchTable(GlobalState& g) {
    g.MatchCapacity = kSizingStep;
    g.StartCapacity = 0;
    RecreateMatchTable(g, g.MatchCapacity);
    // Each trial step is measured rather than allocated: the budget charges
    // every row of the table alike, so the free block a table of `rows` rows
    // would leave follows from the one measured now.
    const int64_t freeWithNoRows =
        LargestFreeBlock(g) + kMatchRowBytes * static_cast<int64_t>(g.MatchTable.size());
    for (;;) {
        g.MatchCapacity += kSizingStep;
        if (freeWithNoRows - kMatchRowBytes * (g.MatchCapacity + 1) < kMemoryReserve) break;
        g.StartCapacity = g.MatchCapacity;
        if (g.MatchCapacity + kSizingStep > kLargestCapacity) break;
    }
    g.MatchCapacity = g.StartCapacity;
    RecreateMatchTable(g, g.StartCapacity);
}

int64_t SmallestMemoryBudget() {
    // The first trial step that is kept, with the reserve left over.
    return kMemoryReserve + kMatchRowBytes * (2 * kSizingStep + 1);
}

void RefreshFreeSpace(GlobalState& g, DriveNotice& notice) {
    for (int d = 1; d <= 6; ++d) {
        DriveStatsRow& row = g.DriveStats[d];
        if (!row.searched) continue;
        g.CurrentDrive = d;
        try {
            row.freeNow = DiskSpace(g, d, SpaceFigure::Free, notice);
        } catch (const HostError&) {
            // The root went away or is not ready: its figures can no longer be trusted.
            row.unavailable = true;
        }
    }
}

void CountOwnChange(GlobalState& g, std::string_view path, int64_t bytes) {
    if (const std::optional<int> drive = DriveNumberOfPath(path))
        g.DriveStats[static_cast<size_t>(*drive)].netChange += bytes;
}

int64_t FreedByRemoval(const FileStatus& status) {
    return status.links > 1 ? 0 : static_cast<int64_t>(status.allocated);
}

bool MatchTableFull(const GlobalState& g) {
    return g.MatchCount + 1 >= g.MatchCapacity || g.MatchCount + 1 > MatchTableUpper(g);
}

AddResult AddMatch(GlobalState& g, MatchEntry entry, const MatchIdentity& identity) {
    if (MatchTableFull(g)) return AddResult::Full;
    ++g.MatchCount;
    g.MatchTable[static_cast<size_t>(g.MatchCount)] = std::move(entry);
    g.MatchIdentities[static_cast<size_t>(g.MatchCount)] = identity;
    return AddResult::Stored;
}

}  // namespace kestrix

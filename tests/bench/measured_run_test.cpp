#include "measured_run.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrix::bench {
namespace {

constexpr long kMib = 1024;  // KiB

// Grows this process well past the child's size, as a benchmark that holds a
// large table grows before it starts its programs (kept small enough that a
// sanitizer's shadow of it does not weigh on a busy machine).
std::vector<char> Ballast(size_t mib) {
    std::vector<char> ballast(mib << 20);
    for (size_t at = 0; at < ballast.size(); at += 4096) ballast[at] = 1;
    return ballast;
}

TEST(MeasuredRun, APeakIsTheChildsOwnNotItsParents) {
    const std::vector<char> ballast = Ballast(96);
    const ChildRun run = RunMeasured(KESTRIX_LAUNCHER, {KESTRIX_TOUCH_MEMORY, "24"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "touched 24 MiB\n");
    EXPECT_EQ(run.lines, 1);
    EXPECT_GE(run.peakKib, 24 * kMib);
    EXPECT_LT(run.peakKib, 32 * kMib) << "the launcher's or the parent's memory counted";
    EXPECT_GT(ballast.back() + 1, 0);

    const ChildRun small = RunMeasured(KESTRIX_LAUNCHER, {KESTRIX_TOUCH_MEMORY, "0"});
    EXPECT_EQ(small.status, 0);
    EXPECT_LT(small.peakKib, 8 * kMib);
}

TEST(MeasuredRun, ReportsExitStatusAndAProgramThatCannotStart) {
    EXPECT_EQ(RunMeasured(KESTRIX_LAUNCHER, {"sh", "-c", "echo a; echo b; exit 3"}).status, 3);
    const ChildRun lines = RunMeasured(KESTRIX_LAUNCHER, {"sh", "-c", "echo a; echo b"});
    EXPECT_EQ(lines.output, "a\nb\n");
    EXPECT_EQ(lines.lines, 2);
    EXPECT_EQ(RunMeasured(KESTRIX_LAUNCHER, {"sh", "-c", "kill -TERM $$"}).status, 128 + 15);
    EXPECT_EQ(RunMeasured(KESTRIX_LAUNCHER, {"/no/such/program"}).status, -1);
}

}  // namespace
}  // namespace kestrix::bench

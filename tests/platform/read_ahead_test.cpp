#include "platform/read_ahead.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/fakes.h"

namespace kestrix::testing {
namespace {

// Waits (boundedly) for the read-ahead to reach a count; the count it reached.
size_t WaitFor(const ReadAhead& ahead, size_t count) {
    for (int i = 0; i < 2000 && ahead.DirectoriesRead() < count; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return ahead.DirectoriesRead();
}

TEST(ReadAhead, StaysWithinItsWindowAndReadsWhatTheWalkWouldSee) {
    TempDir root;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 4; ++j)
            root.Write("d" + std::to_string(i) + "/s" + std::to_string(j) + "/f.bak");
    root.Write(".hidden/inside/f.bak");  // never entered, nor what is below
    std::filesystem::create_directory_symlink(root / "d0", root / "link");
    // 1 root + 6 + 24 directories.
    ReadAhead ahead(
        root.path(), [](std::string_view ext) { return ext == "BAK"; }, 4, 5);
    EXPECT_EQ(WaitFor(ahead, 5), 5u);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(ahead.DirectoriesRead(), 5u);  // the walk has read none
    for (int i = 0; i < 31; ++i) ahead.Advance();
    EXPECT_EQ(WaitFor(ahead, 31), 31u);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(ahead.DirectoriesRead(), 31u);
}

TEST(ReadAhead, StopsWhenDestroyedMidTree) {
    TempDir root;
    for (int i = 0; i < 50; ++i) root.MakeDir("d" + std::to_string(i) + "/s");
    auto ahead = std::make_unique<ReadAhead>(
        root.path(), [](std::string_view) { return true; }, 3, 10);
    WaitFor(*ahead, 10);
    ahead.reset();  // joins threads waiting for the walk
    SUCCEED();
}

}  // namespace
}  // namespace kestrix::testing

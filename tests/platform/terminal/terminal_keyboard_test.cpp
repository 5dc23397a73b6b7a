#include "platform/terminal/terminal_keyboard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "platform/posix/fd.h"

namespace kestrix {
namespace {

// The front end sends the screen before a wait blocks; a key already typed
// is answered without any.
TEST(TerminalKeyboard, SaysHowLongAWaitMayBlockBeforeItBlocks) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const Fd readEnd(fds[0]);
    const Fd writeEnd(fds[1]);
    TerminalKeyboard keyboard(readEnd.get());
    std::vector<int> waits;
    keyboard.SetBeforeWait([&](int timeoutMs) { waits.push_back(timeoutMs); });

    EXPECT_FALSE(keyboard.WaitForKey(40));
    ASSERT_FALSE(waits.empty());
    EXPECT_GT(waits.front(), 20);
    EXPECT_LE(waits.front(), 40);

    waits.clear();
    ASSERT_EQ(write(writeEnd.get(), "x", 1), 1);
    EXPECT_TRUE(keyboard.WaitForKey(1000));
    EXPECT_TRUE(waits.empty());
    EXPECT_EQ(keyboard.PollKey(), "x");
}

// A slow terminal is only waited for; a terminal whose other end is gone is
// reported once, however often the program goes on asking for keys.
TEST(TerminalKeyboard, ReportsATerminalGoneOnceAndASlowOneNever) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const Fd readEnd(fds[0]);
    Fd writeEnd(fds[1]);
    TerminalKeyboard keyboard(readEnd.get());
    int hangUps = 0;
    keyboard.SetHangUp([&] { ++hangUps; });

    EXPECT_FALSE(keyboard.WaitForKey(30));
    EXPECT_EQ(keyboard.PollKey(), "");
    EXPECT_EQ(hangUps, 0);

    ASSERT_EQ(write(writeEnd.get(), "x", 1), 1);
    writeEnd.Close();
    EXPECT_TRUE(keyboard.WaitForKey(1000));  // typed before the end: still given out
    EXPECT_EQ(keyboard.PollKey(), "x");
    EXPECT_FALSE(keyboard.WaitForKey(10));
    EXPECT_EQ(keyboard.PollKey(), "");
    EXPECT_EQ(hangUps, 1);
}

}  // namespace
}  // namespace kestrix

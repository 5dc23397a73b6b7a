#include "platform/terminal/terminal_front_end.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace kestrix {
namespace {

// A real pseudo-terminal of 80 x 25 whose output side is read all the time,
// as a terminal would.
class Pty {
  public:
    Pty() {
        winsize ws{};
        ws.ws_row = 25;
        ws.ws_col = 80;
        if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) ADD_FAILURE() << "no pty";
        reader_ = std::thread([this] { Read(); });
    }
    ~Pty() {
        stop_ = true;
        reader_.join();
        close(slave_);
        close(master_);
    }
    int Slave() const { return slave_; }
    // Waits up to two seconds for the text to have reached the terminal.
    bool Shows(const std::string& text) {
        for (int i = 0; i < 200; ++i) {
            {
                std::lock_guard lock(mutex_);
                if (seen_.find(text) != std::string::npos) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

  private:
    void Read() {
        char buf[4096];
        while (!stop_) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n <= 0) continue;
            std::lock_guard lock(mutex_);
            seen_.append(buf, static_cast<size_t>(n));
        }
    }
    int master_ = -1, slave_ = -1;
    std::atomic<bool> stop_{false};
    std::thread reader_;
    std::mutex mutex_;
    std::string seen_;
};

TEST(TerminalFrontEnd, TextDrawnBeforeBlockingWorkReachesTheTerminalWhileItBlocks) {
    Pty pty;
    TerminalFrontEnd frontEnd(pty.Slave(), pty.Slave(), {"xterm-256color", nullptr, nullptr});
    Console console;
    console.AttachFrontEnd(&frontEnd);
    console.WriteText("Moving File -- Please Wait");
    console.PresentNow();
    // A second text at once: too soon for a frame of its own now, so it is
    // sent while the program is busy (here: waiting on the terminal itself).
    console.SetCursor(21, 8);
    console.WriteText("C:\\BIG\\FILE.BAK");
    console.PresentNow();
    EXPECT_TRUE(pty.Shows("Moving File -- Please Wait"));
    EXPECT_TRUE(pty.Shows("C:\\BIG\\FILE.BAK"));
    const auto frames = frontEnd.SentFrames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().version, console.Version());
    EXPECT_TRUE(frames.back().gridShown);
    frontEnd.Close();
}

TEST(TerminalFrontEnd, NoMoreThanAboutThirtyFramesASecond) {
    Pty pty;
    TerminalFrontEnd frontEnd(pty.Slave(), pty.Slave(), {"xterm-256color", nullptr, nullptr});
    Console console;
    console.AttachFrontEnd(&frontEnd);
    constexpr int kChanges = 150;
    for (int i = 0; i < kChanges; ++i) {
        console.SetCursor(1, 1);
        console.WriteText("step " + std::to_string(i) + " ");
        // As the program does: before work, at a key poll, while drawing.
        console.PresentNow();
        if (i % 2 == 0) console.Present();
        if (i % 3 == 0) console.MaybePresent();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The last change goes out on its own, with no further call.
    std::vector<TerminalFrontEnd::SentFrame> frames;
    for (int i = 0; i < 200; ++i) {
        frames = frontEnd.SentFrames();
        if (!frames.empty() && frames.back().version == console.Version()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GE(frames.size(), 2u);
    EXPECT_LT(frontEnd.FramesSent(), static_cast<uint64_t>(kChanges));
    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_GE(frames[i].atMs - frames[i - 1].atMs, FramePacer::kIntervalMs - 1) << i;
    EXPECT_EQ(frames.back().version, console.Version());
    frontEnd.Close();
}

// The search's pace: a file examined every 0.1 ms, each one a change of the
// screen presented before the walk reads on. Only the frames that go out are
// composed, and the sender is signalled at most once a frame.
TEST(TerminalFrontEnd, CostFollowsTheFramesSentNotTheScreenWrites) {
    Pty pty;
    std::atomic<int64_t> nowUs{0};
    TerminalFrontEnd frontEnd(pty.Slave(), pty.Slave(), {"xterm-256color", nullptr, nullptr},
                              [&] { return nowUs.load() / 1000; });
    Console console;
    console.AttachFrontEnd(&frontEnd);
    constexpr int kFiles = 10000;
    for (int i = 1; i <= kFiles; ++i) {
        console.SetCursor(12, 1);
        console.WriteText("files " + std::to_string(i));
        console.PresentNow();
        nowUs += 100;
    }
    const auto counts = frontEnd.Counts();
    EXPECT_LE(counts.framesComposed, 32u);
    EXPECT_GE(counts.framesComposed, 28u);  // the gauge still moves all the while
    EXPECT_LE(counts.senderWakes, frontEnd.FramesSent());
    EXPECT_EQ(counts.sizeChecks, counts.framesComposed);
    // The screen as it stood last still goes out, with no further call.
    nowUs += 1000 * FramePacer::kIntervalMs;
    for (int i = 0; i < 200 && frontEnd.SentFrames().back().version != console.Version(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(frontEnd.SentFrames().back().version, console.Version());
    frontEnd.Close();
}

// The search ends and the list is drawn just after a gauge frame went out:
// the list must not wait out the pace, since the program now waits on the
// user. An animation's short wait keeps the pace.
TEST(TerminalFrontEnd, TheScreenWaitedOnForAKeyGoesOutAtOnce) {
    Pty pty;
    std::atomic<int64_t> nowMs{0};
    TerminalFrontEnd frontEnd(pty.Slave(), pty.Slave(), {"xterm-256color", nullptr, nullptr},
                              [&] { return nowMs.load(); });
    Console console;
    console.AttachFrontEnd(&frontEnd);
    console.WriteText("files 200000");
    console.PresentNow();
    ASSERT_EQ(frontEnd.FramesSent(), 1u);
    nowMs = 5;
    console.SetCursor(3, 1);
    console.WriteText("MATCHING  FILES");
    console.Present();
    EXPECT_EQ(frontEnd.FramesSent(), 1u);  // too soon: kept for the sender

    frontEnd.KeyWaitStarts(FramePacer::kIntervalMs - 1);
    EXPECT_EQ(frontEnd.FramesSent(), 1u);
    frontEnd.KeyWaitStarts(1000);
    ASSERT_EQ(frontEnd.FramesSent(), 2u);
    EXPECT_EQ(frontEnd.SentFrames().back().version, console.Version());
    EXPECT_TRUE(pty.Shows("MATCHING"));
    // Nothing new: a further wait sends nothing, and the sender has nothing left.
    frontEnd.KeyWaitStarts(1000);
    nowMs = 100;
    std::this_thread::sleep_for(std::chrono::milliseconds(2 * FramePacer::kIntervalMs));
    EXPECT_EQ(frontEnd.FramesSent(), 2u);
    frontEnd.Close();
}

}  // namespace
}  // namespace kestrix

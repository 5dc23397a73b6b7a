#include "platform/devices/host_printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "main/settings.h"
#include "platform/seam/error_codes.h"
#include "support/fakes.h"
#include "support/host_errors.h"

namespace kestrix {
namespace {

using testing::CodeOf;
using testing::TempDir;

PrinterTarget File(const std::string& path) {
    return {PrinterTarget::Kind::File, path};
}
PrinterTarget Command(const std::string& command) {
    return {PrinterTarget::Kind::Command, command};
}

TEST(PrinterSetting, PathCommandOrNothing) {
    using K = PrinterTarget::Kind;
    EXPECT_EQ(ParsePrinterSetting(std::nullopt, true)->where, "lp");
    EXPECT_EQ(ParsePrinterSetting(std::nullopt, true)->kind, K::Command);
    EXPECT_EQ(ParsePrinterSetting(std::nullopt, false)->kind, K::NotReady);
    EXPECT_EQ(ParsePrinterSetting("/tmp/out.txt", false)->kind, K::File);
    EXPECT_EQ(ParsePrinterSetting("|lpr -P x", false)->where, "lpr -P x");
    EXPECT_EQ(ParsePrinterSetting("|", true), std::nullopt);
    EXPECT_EQ(ParsePrinterSetting("|  ", true), std::nullopt);
    EXPECT_EQ(ParsePrinterSetting("", true), std::nullopt);
}

TEST(HostPrinter, FileIsAppendedTo) {
    TempDir dir;
    dir.Write("out.txt", "old\n");
    HostPrinter p(File(dir / "out.txt"));
    p.Write("one\r\n");
    p.Write("\f");
    p.Finish();
    p.Write("two\r\n");
    p.Finish();
    EXPECT_EQ(dir.Read("out.txt"), "old\none\r\n\ftwo\r\n");
}

TEST(HostPrinter, CommandGetsTheListing) {
    TempDir dir;
    HostPrinter p(Command("cat > '" + (dir / "piped.txt") + "'"));
    p.Write("line\r\n");
    p.Finish();
    EXPECT_EQ(dir.Read("piped.txt"), "line\r\n");
}

TEST(HostPrinter, FailuresCarryTheirCodes) {
    TempDir dir;
    EXPECT_EQ(CodeOf([] { HostPrinter({}).Write("x"); }), ErrorCode::DeviceTimeout);  // not ready
    EXPECT_EQ(CodeOf([&] { HostPrinter(File(dir / "no/such/dir/out")).Write("x"); }),
              ErrorCode::DeviceTimeout);
    EXPECT_EQ(CodeOf([] { HostPrinter(File("/dev/full")).Write("x"); }), ErrorCode::OutOfPaper);
    EXPECT_EQ(CodeOf([] {
                  HostPrinter p(Command("cat >/dev/null; exit 3"));
                  p.Write("x");
                  p.Finish();
              }),
              ErrorCode::DeviceFault);
    EXPECT_EQ(CodeOf([] {
                  HostPrinter p(Command("no-such-printer-command-here"));
                  p.Write("x");
                  p.Finish();
              }),
              ErrorCode::DeviceTimeout);
    // A command that stops reading early: the write or the end reports it.
    EXPECT_EQ(CodeOf([] {
                  HostPrinter p(Command("exit 4"));
                  for (int i = 0; i < 2000; ++i) p.Write(std::string(1000, 'x'));
                  p.Finish();
              }),
              ErrorCode::DeviceFault);
}

// The processes whose parent is this one, with their states ('Z': a zombie).
struct Child {
    int pid;
    char state;
};
std::vector<Child> Children() {
    std::vector<Child> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "stat");
        std::string line;
        if (!std::getline(in, line)) continue;
        const size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        int parent = 0;
        rest >> state >> parent;
        if (parent == getpid()) children.push_back({std::stoi(entry.path().filename()), state});
    }
    return children;
}

std::string ChildStates() {
    std::string states;
    for (const Child& c : Children()) states += c.state;
    return states;
}

// Waits up to five seconds for every child to be gone (reaped, not a zombie).
bool ChildrenGone() {
    for (int i = 0; i < 500; ++i) {
        if (ChildStates().empty()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

constexpr std::chrono::milliseconds kShortPatience{300};

TEST(HostPrinter, AFifoNeverFreezesTheProgram) {
    TempDir dir;
    const std::string fifo = dir / "printer.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // No reader: not ready, at once (the default patience would be ten seconds).
    EXPECT_EQ(CodeOf([&] { HostPrinter(File(fifo)).Write("x"); }), ErrorCode::DeviceTimeout);

    // A reader that reads nothing: once the FIFO is full, a device timeout.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    HostPrinter p(File(fifo), kShortPatience);
    EXPECT_EQ(CodeOf([&] {
                  for (int i = 0; i < 1000; ++i) p.Write(std::string(1000, 'x'));
              }),
              ErrorCode::DeviceTimeout);
    EXPECT_NO_THROW(p.Finish());
    // The reader went away: not ready, never the end of the process.
    close(reader);
    HostPrinter q(File(fifo), kShortPatience);
    EXPECT_EQ(CodeOf([&] {
                  const int again = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
                  q.Write("x");
                  close(again);
                  for (int i = 0; i < 1000; ++i) q.Write(std::string(1000, 'x'));
              }),
              ErrorCode::DeviceTimeout);
}

TEST(HostPrinter, ACommandStillRunningIsLeftToFinishAndReaped) {
    // It ends after the printer has stopped waiting for it: the listing counts
    // as printed, and the command is reaped once it ends.
    {
        HostPrinter p(Command("sleep 2"), kShortPatience);
        p.Write("listing\r\n");
        EXPECT_NO_THROW(p.Finish());
        EXPECT_NE(ChildStates(), "");  // still running
    }
    EXPECT_TRUE(ChildrenGone()) << ChildStates();

    // It reads nothing and the listing outgrows the pipe: a device timeout.
    HostPrinter p(Command("exec sleep 60"), kShortPatience);
    EXPECT_EQ(CodeOf([&] {
                  for (int i = 0; i < 1000; ++i) p.Write(std::string(1000, 'x'));
              }),
              ErrorCode::DeviceTimeout);
    EXPECT_NO_THROW(p.Finish());
    // Left running; once it ends (here: stopped), it is reaped.
    const std::vector<Child> left = Children();
    ASSERT_EQ(left.size(), 1u);
    kill(left[0].pid, SIGKILL);
    EXPECT_TRUE(ChildrenGone()) << ChildStates();
}

TEST(MemorySetting, PositiveWholeNumbersOnly) {
    EXPECT_EQ(ParseMemorySetting(std::nullopt)->budget, 4'300'000);
    EXPECT_EQ(ParseMemorySetting("105000")->budget, 105'000);
    EXPECT_EQ(ParseMemorySetting("105000")->freeTextSpace, 1'048'576);
    for (const char* bad : {"", "0", "-5", "12k", " 100", "1e6", "99999999999999999999"})
        EXPECT_EQ(ParseMemorySetting(std::string(bad)), std::nullopt) << bad;
}

TEST(CommandTailArguments, JoinedWithSingleBlanks) {
    const char* argv[] = {"kestrix", "/m", "x", "/S"};
    EXPECT_EQ(JoinArguments(4, argv), "/m x /S");
    EXPECT_EQ(JoinArguments(1, argv), "");
}

}  // namespace
}  // namespace kestrix

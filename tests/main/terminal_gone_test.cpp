// The program on a terminal that goes away without a SIGHUP ever reaching it
// ends as that signal ends it, instead of waiting for a key forever.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "support/fakes.h"

extern char** environ;

namespace kestrix {
namespace {

using namespace kestrix::testing;

// The test's environment without what would change the program's terminal
// or drives, and then `extra`.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.starts_with("TERM=") || entry.starts_with("COLORTERM=") ||
            entry.starts_with("NO_COLOR=") || entry.starts_with("KESTRIX_"))
            continue;
        env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (auto& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Starts the binary in a session of its own on the pty's slave, which is not
// its controlling terminal: closing the master sends it no SIGHUP. The
// child keeps neither of the pty's own descriptors, or the master would
// stay open in it.
pid_t StartOnForeignTerminal(int master, int slave, const TempDir& drive) {
    std::vector<std::string> args = {KESTRIX_BINARY, "/F"};
    std::vector<std::string> env =
        ChildEnvironment({"TERM=xterm-256color", "KESTRIX_DRIVE_C=" + drive.path()});
    const std::vector<char*> argv = Pointers(args);
    const std::vector<char*> envp = Pointers(env);
    const char* slaveName = ::ttyname(slave);
    const std::string name = slaveName != nullptr ? slaveName : "";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(master);
        ::close(slave);
        ::setsid();
        const int fd = ::open(name.c_str(), O_RDWR | O_NOCTTY);
        if (fd < 0 || ::chdir(drive.path().c_str()) != 0) ::_exit(120);
        for (int target = 0; target <= 2; ++target) ::dup2(fd, target);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(121);
    }
    return pid;
}

// Reads the master until `text` has come or `limit` has passed.
bool ReadUntil(int master, const std::string& text, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string seen;
    char buf[4096];
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0) return false;
        seen.append(buf, static_cast<size_t>(n));
        if (seen.find(text) != std::string::npos) return true;
    }
    return false;
}

// The child's status once it ended within `limit`; nullopt while it runs on.
std::optional<int> WaitForEnd(pid_t pid, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        ::usleep(50 * 1000);
    }
    return std::nullopt;
}

TEST(TerminalGone, TheProgramEndsAsOnSighupWhenItsTerminalClosesWithoutOne) {
    TempDir drive;
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, &ws), 0);
    const pid_t pid = StartOnForeignTerminal(master, slave, drive);
    ASSERT_GT(pid, 0);

    // The slave stays open here until the child surely has its own: a
    // master whose slave nobody holds reads as an error.
    const bool titleShown = ReadUntil(master, "Press Any Key", std::chrono::seconds(60));
    ::close(slave);
    ::close(master);
    auto status = WaitForEnd(pid, std::chrono::seconds(60));
    if (!status) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    ASSERT_TRUE(titleShown);
    ASSERT_TRUE(status.has_value()) << "still running after its terminal went away";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGHUP) << *status;
}

}  // namespace
}  // namespace kestrix

// A signal that ends the program removes the temporary copy in progress
// first, whatever signal it is; a copy already put in place is never touched.
#include "platform/terminal/terminal_restore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>

#include "platform/posix/signal_mask.h"
#include "platform/posix/temporary_file_guard.h"
#include "support/fakes.h"

namespace kestrix {
namespace {

using namespace kestrix::testing;

// In a child: holds `dir/name` as the temporary copy (released again when
// `released`), arms the handlers and raises `sig`. The child's end status.
int EndBySignal(const std::string& dir, const char* name, bool released, int sig) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        const int directory = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        HoldTemporaryFile(directory, name);
        if (released) ReleaseTemporaryFile();
        const int terminal = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        ArmTerminalRestore(terminal, termios{}, "\x1b[0m");
        ::raise(sig);
        ::_exit(0);  // not reached: the signal ends the child
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

TEST(TerminalRestore, EverySignalThatEndsTheProgramRemovesTheTemporaryCopy) {
    for (const int sig :
         {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGXFSZ}) {
        SCOPED_TRACE(::strsignal(sig));
        TempDir tmp;
        tmp.Write("HALF.TMP", "half written");
        tmp.Write("PLACED.BAK", "in place");
        const int status = EndBySignal(tmp.path(), "HALF.TMP", false, sig);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        EXPECT_FALSE(tmp.Exists("HALF.TMP"));
        // Renamed into place: the file is no temporary any more.
        EXPECT_EQ(EndBySignal(tmp.path(), "PLACED.BAK", true, sig), status);
        EXPECT_TRUE(tmp.Exists("PLACED.BAK"));
    }
}

// A fault in a helper thread runs the handler there: the terminal gets its
// reset sequence and its settings back, and the temporary copy goes.
TEST(TerminalRestore, AFaultInAHelperThreadGivesTheTerminalBack) {
    for (const int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
        SCOPED_TRACE(::strsignal(sig));
        TempDir tmp;
        tmp.Write("HALF.TMP", "half written");
        int master = -1, slave = -1;
        ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        termios cooked{};
        ASSERT_EQ(::tcgetattr(slave, &cooked), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            const int directory = ::open(tmp.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            HoldTemporaryFile(directory, "HALF.TMP");
            termios raw = cooked;
            ::cfmakeraw(&raw);
            ::tcsetattr(slave, TCSANOW, &raw);
            ArmTerminalRestore(slave, cooked, "<reset>");
            StartHelperThread<std::thread>([sig] { ::raise(sig); }).join();
            ::_exit(0);  // reached only when the thread held the fault back
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        termios after{};
        ASSERT_EQ(::tcgetattr(slave, &after), 0);
        EXPECT_NE(after.c_lflag & ICANON, 0u);
        EXPECT_NE(after.c_lflag & ECHO, 0u);
        std::string written(64, '\0');
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 1000) == 1)
            written.resize(static_cast<size_t>(
                std::max<ssize_t>(::read(master, written.data(), written.size()), 0)));
        EXPECT_NE(written.find("<reset>"), std::string::npos) << written;
        EXPECT_FALSE(tmp.Exists("HALF.TMP"));
        ::close(slave);
        ::close(master);
    }
}

}  // namespace
}  // namespace kestrix

// The real program as a user meets it: kestrix on a pseudo-terminal of
// 80 x 25, the keys of a search typed one at a time, each after the screen
// has answered the one before, and the search timed from the key F to the
// list screen appearing in what the program writes to the terminal.
//
// usage: tty_search KESTRIX ROOT MM-DD-YYYY [--delete]
//   Searches drive C: = ROOT for .BAK files not newer than the date; with
//   --delete, then deletes them all as a group (G, D, Y), timed from the key
//   Y to the list screen again. Prints "SEARCH_S DELETE_S PEAK_KIB MATCHES":
//   the seconds of each (0 for no delete), the program's own peak resident
//   set and the count of matches the list shows. A date of "none" gives no
//   limit.
//   The screen is printed on standard error when a step does not come.

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "terminal_screen.h"

namespace {

using Timer = std::chrono::steady_clock;
using kestrix::bench::TerminalScreen;

constexpr int kRows = 25;
constexpr int kColumns = 80;

double Seconds(Timer::time_point since) {
    return std::chrono::duration<double>(Timer::now() - since).count();
}

// The program on the far side of a pseudo-terminal, and what it shows.
class TerminalSession {
  public:
    TerminalSession(const std::string& program, const std::string& root) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
            throw std::runtime_error("no pseudo-terminal");
        const std::string slave = ptsname(master_);
        const winsize size{kRows, kColumns, 0, 0};
        ioctl(master_, TIOCSWINSZ, &size);
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("cannot fork");
        if (pid_ == 0) Child(program, root, slave);
    }
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;
    ~TerminalSession() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(master_);
    }

    void Key(const std::string& key) {
        if (write(master_, key.data(), key.size()) != static_cast<ssize_t>(key.size()))
            throw std::runtime_error("cannot type " + key);
    }

    // Reads until the screen shows `text`.
    void WaitFor(const std::string& text, double limitSeconds) { WaitForAny({text}, limitSeconds); }

    // Reads until the screen shows one of `texts`.
    void WaitForAny(const std::vector<std::string>& texts, double limitSeconds) {
        const auto start = Timer::now();
        const auto shown = [&] {
            const std::string screen = screen_.Text();
            return std::any_of(texts.begin(), texts.end(), [&](const std::string& text) {
                return screen.find(text) != std::string::npos;
            });
        };
        while (!shown()) {
            const double left = limitSeconds - Seconds(start);
            if (left <= 0) Fail("timed out waiting for \"" + texts.front() + "\"");
            Read(static_cast<int>(left * 1000) + 1);
        }
    }

    // Reads until the program has written nothing for `quietMs` (a user's
    // glance at the answer to a key).
    void WaitQuiet(int quietMs) {
        const auto start = Timer::now();
        while (Read(quietMs))
            if (Seconds(start) > 10) Fail("the screen never settled");
    }

    // Passes the title page, answering its invitation with a key.
    void PassTitle() {
        const auto start = Timer::now();
        while (!screen_.Shows("DRIVE SELECT")) {
            if (screen_.Shows("Press Any Key")) Key("x");
            if (Seconds(start) > 30) Fail("no drive selection");
            Read(100);
        }
    }

    // Ends the program (it gives the terminal back on SIGTERM) and returns
    // its peak resident set in KiB.
    long End() {
        kill(pid_, SIGTERM);
        while (Read(2000)) {
        }
        int status = 0;
        rusage usage{};
        wait4(pid_, &status, 0, &usage);
        pid_ = -1;
        return usage.ru_maxrss;
    }

    std::string Shown() const { return screen_.Text(); }

    [[noreturn]] void Fail(const std::string& why) {
        std::fprintf(stderr, "tty_search: %s; the screen:\n%s", why.c_str(),
                     screen_.Text().c_str());
        throw std::runtime_error(why);
    }

  private:
    [[noreturn]] static void Child(const std::string& program, const std::string& root,
                                   const std::string& slave) {
        setsid();
        const int tty = open(slave.c_str(), O_RDWR);
        if (tty < 0 || ioctl(tty, TIOCSCTTY, 0) != 0 || chdir(root.c_str()) != 0) _exit(127);
        dup2(tty, 0);
        dup2(tty, 1);
        dup2(tty, 2);
        if (tty > 2) close(tty);
        for (const char drive : std::string("ABCDEF"))
            unsetenv(("KESTRIX_DRIVE_" + std::string(1, drive)).c_str());
        setenv("KESTRIX_DRIVE_C", root.c_str(), 1);
        setenv("TERM", "xterm-256color", 1);
        unsetenv("NO_COLOR");
        std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>("/F"),
                                   nullptr};
        execv(argv[0], argv.data());
        _exit(127);
    }

    // Takes what the program wrote within `timeoutMs`; false when nothing came.
    bool Read(int timeoutMs) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return false;
        char buffer[65536];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return false;
        screen_.Feed(std::string_view(buffer, static_cast<size_t>(n)));
        return true;
    }

    int master_ = -1;
    pid_t pid_ = -1;
    TerminalScreen screen_{kRows, kColumns};
};

// The keys of a date limit: month, day and the year's last two digits.
std::vector<std::string> DateKeys(const std::string& limit) {
    if (limit == "none") return {};
    if (limit.size() != 10) throw std::runtime_error("a date is MM-DD-YYYY, not " + limit);
    const std::string digits = limit.substr(0, 2) + limit.substr(3, 2) + limit.substr(8, 2);
    std::vector<std::string> keys;
    for (const char d : digits) keys.emplace_back(1, d);
    return keys;
}

void TypeSearch(TerminalSession& t, const std::string& limit) {
    constexpr int kGlance = 30;
    t.PassTitle();
    t.Key("c");
    t.WaitQuiet(kGlance);
    t.Key("\r");
    t.WaitFor("EXTENSIONS:", 10);
    t.Key("a");
    t.WaitFor("Input New File Extension", 10);
    for (const char* key : {"b", "a", "k"}) {
        t.Key(key);
        t.WaitQuiet(kGlance);
    }
    t.Key("\r");
    t.WaitFor("Enter File Date:", 10);
    for (const std::string& key : DateKeys(limit)) {
        t.Key(key);
        t.WaitQuiet(kGlance);
    }
    t.Key("\r");
    t.WaitFor(limit == "none" ? "\".BAK\"" : "<=  " + limit, 10);
    t.WaitQuiet(100);
}

// The list's last page, where the group processing is offered.
double TimedDelete(TerminalSession& t) {
    t.Key("e");
    t.WaitFor("File Disposition", 10);
    t.Key("g");
    t.WaitFor("GROUP  PROCESS", 10);
    t.Key("d");
    t.WaitFor("Do You Really Want To DELETE", 10);
    t.WaitQuiet(100);
    const auto start = Timer::now();
    t.Key("y");
    // Back on the list, or first on the screen of the read-only files kept.
    t.WaitForAny({"MATCHING  FILES", "READ ONLY FILES"}, 600);
    return Seconds(start);
}

// The count of matches found, the first figure on the list's title row.
long MatchesShown(const std::string& screen) {
    const size_t title = screen.find("MATCHING  FILES");
    const size_t row = screen.rfind('\n', title) + 1;
    long count = -1;
    for (size_t at = row; at < title; ++at) {
        const char c = screen[at];
        if (c >= '0' && c <= '9')
            count = (count < 0 ? 0 : count * 10) + (c - '0');
        else if (c != ',' && count >= 0)
            break;
    }
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || (argc == 5 && std::string(argv[4]) != "--delete") || argc > 5) {
        std::fprintf(stderr, "usage: %s KESTRIX ROOT MM-DD-YYYY [--delete]\n", argv[0]);
        return 2;
    }
    try {
        TerminalSession t(argv[1], argv[2]);
        TypeSearch(t, argv[3]);
        const auto start = Timer::now();
        t.Key("f");
        t.WaitFor("MATCHING  FILES", 600);
        const double search = Seconds(start);
        t.WaitQuiet(50);
        const long matches = MatchesShown(t.Shown());
        const double deletion = argc == 5 ? TimedDelete(t) : 0;
        const long peak = t.End();
        std::printf("%.6f %.6f %ld %ld\n", search, deletion, peak, matches);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tty_search: %s\n", e.what());
        return 1;
    }
    return 0;
}

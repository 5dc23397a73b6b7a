// Times the real search (SearchDrives through the real disk adapter and a
// headless console) against a one-pass reference walker and find, over the
// same generated tree in the same run: warm cache, alternating runs, medians.
//
// usage: search_bench [ROOT [RUNS [search]]]   (ROOT defaults to /tmp/kestrix-bench-tree;
// a third argument "search" runs only the search, RUNS times, for a profiler)

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/global_state.h"
#include "bench_tree.h"
#include "headless_devices.h"
#include "platform/console.h"
#include "platform/host_disk.h"
#include "search/match_table.h"
#include "search/tree_search.h"
#include "ui/search_progress_screen.h"

extern char** environ;

namespace {

using namespace kestrix;
using bench::NoPrinter;
using bench::Silence;

// Devices for a run without a terminal. Every key wait gets Enter at once.
class EnterKeyboard : public Keyboard {
  public:
    std::string PollKey() override { return "\r"; }
    bool WaitForKey(int) override { return true; }
};
class FixedClock : public Clock {
  public:
    LocalTime Now() override { return {}; }
    double SecondsSinceMidnight() override { return 0; }
    int64_t MonotonicMs() override { return 0; }
};
class CountingScreen : public SearchProgressScreen {
  public:
    using SearchProgressScreen::SearchProgressScreen;
    void FileExamined(const SearchCounts& counts) override {
        SearchProgressScreen::FileExamined(counts);
        files = counts.files;
    }
    int64_t files = 0;
};

struct SearchResult {
    int matches = 0;
    int64_t examined = 0;
    double seconds = 0;  // in SearchDrives alone: a fresh program's first search
};

SearchResult RunSearch(const std::string& root) {
    Console console;
    EnterKeyboard keyboard;
    FixedClock clock;
    Silence sound;
    NoPrinter printer;
    DriveMap map;
    map.roots[2] = root;
    map.startDirectory = root;
    std::unique_ptr<Disk> disk = MakeHostDisk(map);
    Host host{console, keyboard, clock, sound, printer, *disk, MemoryFigures{}, std::string{}};
    GlobalState g(host);
    SizeMatchTable(g);
    ResetTables(g, g.StartCapacity);
    g.DriveSelection[3] = 1;
    g.ExtensionCount = 1;
    g.ExtensionList.pattern[1][1] = 'B';
    g.ExtensionList.pattern[1][2] = 'A';
    g.ExtensionList.pattern[1][3] = 'K';
    Assign(g.ExtensionList.limitMonth[1], "12");
    Assign(g.ExtensionList.limitDay[1], "31");
    Assign(g.ExtensionList.limitYear[1], "1999");
    // The screen side of the search runs as in the program, on a console
    // nobody sees; the counts come from the search's own totals.
    CountingScreen progress(g);
    const auto start = std::chrono::steady_clock::now();
    SearchDrives(g, progress);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {g.MatchCount, progress.files, seconds};
}

// The practical limit of a walk that stats every entry: openat, getdents64
// and fstatat for every entry, in one pass.
struct LinuxDirent64 {
    uint64_t d_ino;
    int64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

int64_t WalkDirectory(int fd, std::vector<char>& buffer) {
    int64_t files = 0;
    std::vector<std::string> subdirectories;
    for (;;) {
        const long n = syscall(SYS_getdents64, fd, buffer.data(), buffer.size());
        if (n <= 0) break;
        for (long off = 0; off < n;) {
            const auto* d = reinterpret_cast<const LinuxDirent64*>(buffer.data() + off);
            off += d->d_reclen;
            const char* name = d->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            struct stat st {};
            if (fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
            if (S_ISDIR(st.st_mode))
                subdirectories.emplace_back(name);
            else if (S_ISREG(st.st_mode))
                ++files;
        }
    }
    for (const std::string& name : subdirectories) {
        const int child = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child < 0) continue;
        files += WalkDirectory(child, buffer);
        close(child);
    }
    return files;
}

int64_t RunWalker(const std::string& root) {
    std::vector<char> buffer(size_t{64} * 1024);
    const int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    const int64_t files = WalkDirectory(fd, buffer);
    close(fd);
    return files;
}

const char* const kFindDate = "2000-01-01";

std::vector<std::string> FindArguments(const std::string& root) {
    return {"find", root, "-type", "f", "-iname", "*.bak", "!", "-newermt", kFindDate};
}

void RunFind(const std::string& root) {
    std::vector<std::string> args = FindArguments(root);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "find", &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
}

int CountFindMatches(const std::string& root) {
    const std::string command =
        "find '" + root + "' -type f -iname '*.bak' ! -newermt " + kFindDate + " | wc -l";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    int count = -1;
    if (std::fscanf(pipe, "%d", &count) != 1) count = -1;
    pclose(pipe);
    return count;
}

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string root = argc > 1 ? argv[1] : "/tmp/kestrix-bench-tree";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    const bench::TreeShape shape;
    try {
        std::printf("tree: %s (%d files in %d directories)\n", root.c_str(), shape.files,
                    shape.directories);
        std::fflush(stdout);
        bench::GenerateTree(root, shape);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "search_bench: %s\n", e.what());
        return 1;
    }

    if (argc > 3 && std::string(argv[3]) == "search") {
        for (int r = 0; r < runs; ++r) RunSearch(root);
        return 0;
    }

    // Warm the cache and take the results once.
    const SearchResult found = RunSearch(root);
    const int64_t walked = RunWalker(root);
    const int findMatches = CountFindMatches(root);
    RunFind(root);

    std::array<std::vector<double>, 3> times;  // search, walker, find
    const std::array<std::function<double()>, 3> tasks = {
        [&] { return RunSearch(root).seconds; }, [&] { return Seconds([&] { RunWalker(root); }); },
        [&] { return Seconds([&] { RunFind(root); }); }};
    for (int r = 0; r < runs; ++r)
        for (int k = 0; k < 3; ++k) {
            const int task = (r + k) % 3;
            times[task].push_back(tasks[task]());
        }
    const double search = Median(times[0]), walker = Median(times[1]), find = Median(times[2]);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("files examined by the search: %lld (walker counted %lld regular files)\n",
                static_cast<long long>(found.examined), static_cast<long long>(walked));
    std::printf("matches (BAK, not newer than 12-31-1999): search %d, find %d\n", found.matches,
                findMatches);
    std::printf("median of %d runs: search %.3f s, walker %.3f s, find %.3f s\n", runs, search,
                walker, find);
    std::printf("search: %.0f files examined per second\n",
                static_cast<double>(found.examined) / search);
    std::printf("search / walker: %.2f (goal <= 1.30)\n", search / walker);
    std::printf("search / find:   %.2f (aim <= 1.00)\n", search / find);
    std::printf("peak memory: %.1f MB (goal < 64 MB)\n",
                static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}

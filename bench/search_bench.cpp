// Times the real search (SearchDrives through the real disk adapter and a
// headless console, each run a fresh process) against find with the same name
// and date tests and against fd with one thread and with all, over the same
// generated tree: alternating runs, medians with min and max, warm or cold.
//
// usage: search_bench [--files N] [--runs N] [--cold] [--root DIR]
//   --files N  tree of N files in N/20 directories (default 200000)
//   --dirs N   ... in N directories instead
//   --runs N   timed runs of each program (default 5)
//   --cold     drop the host's caches before every run (needs root)
//   --limit MM-DD-YYYY  the search's date: files not newer than it (default
//              06-30-1985, some 0.25% of the files: the table of 32,767
//              holds every match of a tree of 10,000,000, so that no size
//              times a search cut short by a full table)
//   --root DIR where the tree is built and kept (default /tmp/kestrix-bench-N)
// search_bench --one-search ROOT THREADS MM-DD-YYYY   one search (reading ahead
//   on THREADS threads, 0: none), its figures on standard output

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bak_search.h"
#include "bench_runs.h"
#include "bench_tree.h"
#include "engine/tree_search.h"
#include "headless_devices.h"
#include "platform/disk/host_disk.h"
#include "platform/seam/console.h"
#include "screens/search_progress_screen.h"
#include "state/global_state.h"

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

// The screen side runs as in the program, on a console nobody sees; the
// totals come from the search itself.
class CountingScreen : public SearchProgressScreen {
  public:
    using SearchProgressScreen::SearchProgressScreen;
    void DirectoryListed(std::string_view, const SearchCounts& c) override { counts = c; }
    void FileExamined(const SearchCounts& c) override {
        SearchProgressScreen::FileExamined(c);
        counts.files = c.files;
    }
    SearchCounts counts;
};

// The date of the search: a month, a day and a year as the program takes them.
struct LimitDate {
    int month = 6;
    int day = 30;
    int year = 1985;
};

// Noon of the day `days` after d, local time.
std::tm NoonAfter(const LimitDate& d, int days) {
    std::tm tm{};
    tm.tm_year = d.year - 1900;
    tm.tm_mon = d.month - 1;
    tm.tm_mday = d.day + days;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    std::mktime(&tm);
    return tm;
}

LimitDate ParseLimit(const std::string& text) {
    LimitDate d;
    char tail = 0;
    const bool read =
        std::sscanf(text.c_str(), "%2d-%2d-%4d%c", &d.month, &d.day, &d.year, &tail) == 3;
    // A day the calendar lacks (02-30) would come back as another one.
    const std::tm same = NoonAfter(d, 0);
    if (!read || d.year < 1980 || same.tm_mon != d.month - 1 || same.tm_mday != d.day)
        throw std::runtime_error("a date is MM-DD-YYYY, not " + text);
    return d;
}

std::string TextOf(const LimitDate& d) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", d.month, d.day, d.year);
    return text;
}

// The day after: find and fd take "not newer than the limit" as modified
// before the next midnight.
std::string DayAfter(const LimitDate& d) {
    const std::tm next = NoonAfter(d, 1);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &next);
    return text;
}

// One search as the program makes it, .BAK files not newer than `limit`.
int OneSearch(const std::string& root, unsigned readAheadThreads, const LimitDate& limit) {
    Console console;
    EnterKeyboard keyboard;
    FixedClock clock;
    Silence sound;
    NoPrinter printer;
    DriveMap map;
    map.roots[2] = root;
    map.startDirectory = root;
    std::unique_ptr<Disk> disk = MakeHostDisk(map, HostDiskTuning{readAheadThreads});
    Host host{console, keyboard, clock, sound, printer, *disk, MemoryFigures{}, std::string{}};
    GlobalState g(host);
    const std::string date = TextOf(limit);
    bench::PrepareBakSearch(g, date.substr(0, 2), date.substr(3, 2), date.substr(6, 4));
    CountingScreen progress(g);
    SearchDrives(g, progress);
    std::printf("%d %lld %lld %d\n", g.MatchCount, static_cast<long long>(progress.counts.files),
                static_cast<long long>(progress.counts.directories), g.MatchCapacity);
    return 0;
}

struct Options {
    int files = 200'000;
    int directories = 0;  // 0: files / 20
    int runs = 5;
    bool cold = false;
    LimitDate limit;
    std::string root;
};

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--files" && hasValue)
            o.files = std::max(1, std::atoi(argv[++i]));
        else if (a == "--dirs" && hasValue)
            o.directories = std::max(1, std::atoi(argv[++i]));
        else if (a == "--runs" && hasValue)
            o.runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--root" && hasValue)
            o.root = argv[++i];
        else if (a == "--limit" && hasValue)
            o.limit = ParseLimit(argv[++i]);
        else if (a == "--cold")
            o.cold = true;
        else
            throw std::runtime_error("unknown argument " + a);
    }
    if (o.directories == 0) o.directories = std::max(1, o.files / 20);
    if (o.root.empty())
        o.root =
            "/tmp/kestrix-bench-" + std::to_string(o.files) + "-" + std::to_string(o.directories);
    return o;
}

std::string FdProgram() {
    for (const char* name : {"fdfind", "fd"})
        if (bench::RunChild({"sh", "-c", std::string("command -v ") + name}).lines > 0) return name;
    return {};
}

struct Program {
    std::string name;
    std::vector<std::string> args;
    std::vector<double> seconds;
    long peakKib = 0;
    long matches = -1;
    int capacity = 0;  // the search's table capacity when it ended
};

std::string SelfPath() {
    std::vector<char> buffer(4096);
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    return n > 0 ? std::string(buffer.data(), static_cast<size_t>(n)) : "search_bench";
}

std::vector<Program> Programs(const Options& o) {
    // The program as it runs (reading ahead on the threads this host gets),
    // and on one thread alone.
    const std::string limit = TextOf(o.limit);
    const std::string before = DayAfter(o.limit);
    std::vector<Program> programs(3);
    programs[0].name = "kestrix";
    programs[0].args = {SelfPath(), "--one-search", o.root, std::to_string(ReadAheadThreads()),
                        limit};
    programs[1].name = "kestrix-1";
    programs[1].args = {SelfPath(), "--one-search", o.root, "0", limit};
    programs[2].name = "find";
    programs[2].args = {"find", o.root, "-type", "f", "-iname", "*.bak", "!", "-newermt", before};
    const std::string fd = FdProgram();
    if (fd.empty()) {
        std::printf("fd not found (scripts/setup.sh bench installs it): timed without it\n");
        return programs;
    }
    const std::vector<std::string> fdArgs = {"--no-ignore", "--type", "f",
                                             "--extension", "bak",    "--changed-before",
                                             before,        ".",      o.root};
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (const unsigned threads : {1u, cores}) {
        Program p;
        p.name = "fd -j" + std::to_string(threads);
        p.args = {fd, "-j", std::to_string(threads)};
        p.args.insert(p.args.end(), fdArgs.begin(), fdArgs.end());
        programs.push_back(p);
    }
    return programs;
}

void TimeOnce(Program& p, const Options& o) {
    if (o.cold) bench::DropCaches();
    const bench::ChildRun run = bench::RunChild(p.args);
    p.seconds.push_back(run.seconds);
    p.peakKib = std::max(p.peakKib, run.peakKib);
    if (p.name.starts_with("kestrix")) {
        long long files = 0, directories = 0;
        std::sscanf(run.output.c_str(), "%ld %lld %lld %d", &p.matches, &files, &directories,
                    &p.capacity);
    } else {
        p.matches = run.lines;
    }
}

void PrintMachine(const Options& o, const bench::TreeShape& shape) {
    std::printf("%s\n", bench::MachineLine().c_str());
    std::printf("tree: %s, %d files in %d directories; cache: %s; %d runs of each, alternating\n",
                o.root.c_str(), shape.files, shape.directories,
                o.cold ? "cold (page cache, dentries and inodes dropped before each run)" : "warm",
                o.runs);
    std::printf("search: .BAK files not newer than %s (find and fd: modified before %s)\n",
                TextOf(o.limit).c_str(), DayAfter(o.limit).c_str());
}

void PrintResults(const Options& o, const std::vector<Program>& programs) {
    std::printf("kestrix reads ahead on %u threads; kestrix-1 is the same search on one\n",
                ReadAheadThreads());
    std::printf("%-10s %9s %9s %9s %9s %10s\n", "program", "median s", "min s", "max s", "matches",
                "peak MB");
    for (const Program& p : programs) {
        const bench::Spread s = bench::SpreadOf(p.seconds);
        std::printf("%-10s %9.3f %9.3f %9.3f %9ld %10.1f\n", p.name.c_str(), s.median, s.min, s.max,
                    p.matches, static_cast<double>(p.peakKib) * 1024.0 / 1e6);
    }
    const double ours = bench::SpreadOf(programs[0].seconds).median;
    std::printf("kestrix: %.2f us a file; table capacity at the end %d\n", ours * 1e6 / o.files,
                programs[0].capacity);
    for (size_t i = 1; i < programs.size(); ++i)
        std::printf("kestrix / %-8s %.2f\n", programs[i].name.c_str(),
                    ours / bench::SpreadOf(programs[i].seconds).median);
    const bool same = std::all_of(programs.begin(), programs.end(), [&](const Program& p) {
        return p.matches == programs[0].matches;
    });
    std::printf("matches %s\n", same ? "agree" : "DIFFER");
    if (programs[0].matches + 1 >= programs[0].capacity)
        std::printf(
            "TABLE FULL: kestrix stopped at %ld matches, its time is of part of the tree; "
            "give an earlier --limit\n",
            programs[0].matches);
    // One row for the README's table.
    std::printf("| %d | %d | %s |", o.files, o.directories, o.cold ? "cold" : "warm");
    for (const Program& p : programs) {
        const bench::Spread s = bench::SpreadOf(p.seconds);
        std::printf(" %.3f (%.3f-%.3f) |", s.median, s.min, s.max);
    }
    for (size_t i = 1; i < programs.size(); ++i)
        std::printf(" %.2f |", ours / bench::SpreadOf(programs[i].seconds).median);
    std::printf(" %.1f |\n", static_cast<double>(programs[0].peakKib) * 1024.0 / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 5 && std::string(argv[1]) == "--one-search")
            return OneSearch(argv[2], static_cast<unsigned>(std::atoi(argv[3])),
                             ParseLimit(argv[4]));
        const Options o = Parse(argc, argv);
        if (o.cold && !bench::CanDropCaches()) {
            std::printf(
                "cold runs need the host's caches dropped, which this user may not do "
                "(%s is not writable): not measured\n",
                bench::kDropCaches);
            return 3;
        }
        bench::TreeShape shape;
        shape.files = o.files;
        shape.directories = o.directories;
        const auto start = std::chrono::steady_clock::now();
        const bool built = bench::GenerateTree(o.root, shape);
        PrintMachine(o, shape);
        if (built)
            std::printf(
                "tree built in %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        std::fflush(stdout);

        std::vector<Program> programs = Programs(o);
        if (!o.cold)
            for (Program& p : programs) bench::RunChild(p.args);  // warm the cache
        const long dropsBefore = bench::CacheDropsSoFar();
        for (int r = 0; r < o.runs; ++r)
            for (size_t k = 0; k < programs.size(); ++k)
                TimeOnce(programs[(static_cast<size_t>(r) + k) % programs.size()], o);
        PrintResults(o, programs);
        const long drops = bench::CacheDropsSoFar() - dropsBefore;
        if (!o.cold && dropsBefore >= 0 && drops > 0)
            std::printf(
                "NOT WARM: the host's caches were dropped %ld times during the runs "
                "(by another program); run again\n",
                drops);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "search_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}

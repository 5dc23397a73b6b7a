// Times the search against find with the same name and date tests, against
// fd with one thread and with all, and against a walker that asks for the
// status of matching names only, over the same generated tree: alternating
// runs, medians with min and max, warm or cold. The search runs twice over:
// in process (SearchDrives through the real disk adapter and a headless
// console, each run a fresh process) and as the user meets it (the real
// program on a pseudo-terminal, tty_search, from the key F to the list).
// Every program's peak memory is its own (see measured_run.h).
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
//   --slow-us N search the tree through slow_fs, a pass-through file system
//              whose every metadata call waits N microseconds, mounted afresh
//              for every run (needs FUSE; without the one-thread runs
//              kestrix-1 and fd -j1)
//   --slow-cache S  how long the kernel keeps what the slow drive told it
//              (default 3600, as for a disk; 0: nothing, as on a network
//              file system without attribute caching)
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
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bak_search.h"
#include "bench_runs.h"
#include "bench_tree.h"
#include "engine/tree_search.h"
#include "goals.h"
#include "headless_devices.h"
#include "platform/disk/host_disk.h"
#include "platform/posix/large_blocks.h"
#include "platform/seam/console.h"
#include "screens/search_progress_screen.h"
#include "slow_mount.h"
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
// Its memory is taken from the host as the program takes it.
int OneSearch(const std::string& root, unsigned readAheadThreads, const LimitDate& limit) {
    GiveLargeBlocksBack();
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
    long slowUs = 0;  // through the slow drive, each metadata call waiting this long
    double slowCache = 3600;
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
        else if (a == "--slow-us" && hasValue)
            o.slowUs = std::max(1L, std::atol(argv[++i]));
        else if (a == "--slow-cache" && hasValue)
            o.slowCache = std::max(0.0, std::atof(argv[++i]));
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

enum class Kind { InProcess, Terminal, Other };

struct Program {
    std::string name;
    Kind kind = Kind::Other;
    std::vector<std::string> args;
    std::vector<double> seconds;
    long peakKib = 0;
    long matches = -1;
    int capacity = 0;  // the in-process search's table capacity when it ended
};

std::vector<Program> Programs(const Options& o, const std::string& root) {
    // The program as it runs (reading ahead on the threads this host gets),
    // on one thread alone, and the real binary on a terminal.
    const std::string limit = TextOf(o.limit);
    const std::string before = DayAfter(o.limit);
    const std::string here = bench::OwnDirectory();
    std::vector<Program> programs(5);
    programs[0].name = "kestrix";
    programs[0].kind = Kind::InProcess;
    programs[0].args = {here + "/search_bench", "--one-search", root,
                        std::to_string(ReadAheadThreads()), limit};
    programs[1].name = "kestrix-1";
    programs[1].kind = Kind::InProcess;
    programs[1].args = {here + "/search_bench", "--one-search", root, "0", limit};
    programs[2].name = "real";
    programs[2].kind = Kind::Terminal;
    programs[2].args = {here + "/tty_search", here + "/kestrix", root, limit};
    programs[3].name = "find";
    programs[3].args = {"find", root, "-type", "f", "-iname", "*.bak", "!", "-newermt", before};
    programs[4].name = "walker";
    programs[4].args = {here + "/match_walker", root, before};
    const std::string fd = FdProgram();
    if (fd.empty()) {
        std::printf("fd not found (scripts/setup.sh bench installs it): timed without it\n");
        return programs;
    }
    const std::vector<std::string> fdArgs = {
        "--no-ignore", "--type", "f", "--extension", "bak", "--changed-before", before, ".", root};
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (const unsigned threads : {1u, cores}) {
        Program p;
        p.name = "fd -j" + std::to_string(threads);
        p.args = {fd, "-j", std::to_string(threads)};
        p.args.insert(p.args.end(), fdArgs.begin(), fdArgs.end());
        programs.push_back(p);
    }
    // On the slow drive the single threads take minutes and answer nothing
    // that the goals ask.
    if (o.slowUs > 0)
        std::erase_if(programs,
                      [](const Program& p) { return p.name == "kestrix-1" || p.name == "fd -j1"; });
    return programs;
}

void TimeOnce(Program& p, const Options& o) {
    if (o.cold) bench::DropCaches();
    const bench::ChildRun run = bench::RunChild(p.args);
    if (run.status != 0)
        throw std::runtime_error(p.name + " failed (status " + std::to_string(run.status) + ")");
    p.seconds.push_back(run.seconds);
    p.peakKib = std::max(p.peakKib, run.peakKib);
    long long files = 0, directories = 0;
    double search = 0, deletion = 0;
    long peak = 0;
    switch (p.kind) {
        case Kind::InProcess:
            std::sscanf(run.output.c_str(), "%ld %lld %lld %d", &p.matches, &files, &directories,
                        &p.capacity);
            break;
        case Kind::Terminal:
            // The time from the key to the list, and the program's own peak.
            std::sscanf(run.output.c_str(), "%lf %lf %ld %ld", &search, &deletion, &peak,
                        &p.matches);
            p.seconds.back() = search;
            p.peakKib = std::max(p.peakKib, peak);
            break;
        case Kind::Other:
            p.matches = run.lines;
            break;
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

const Program* Find(const std::vector<Program>& programs, std::string_view prefix) {
    for (const Program& p : programs)
        if (p.name.starts_with(prefix)) return &p;
    return nullptr;
}

double Median(const Program& p) {
    return bench::SpreadOf(p.seconds).median;
}

double Megabytes(long kib) {
    return static_cast<double>(kib) * 1024.0 / 1e6;
}

// What the tree is called in the goals: the shapes the goals name.
std::string ShapeName(const Options& o) {
    std::string name = std::to_string(o.files) + " files in " + std::to_string(o.directories) +
                       (o.directories == 1 ? " directory" : " directories");
    if (o.slowUs > 0) return name + (o.slowCache > 0 ? ", slow drive" : ", slow drive, uncached");
    return name + (o.cold ? ", cold" : ", warm");
}

void PrintGoals(const Options& o, const std::vector<Program>& programs) {
    const Program& real = *Find(programs, "real");
    const Program& inProcess = *Find(programs, "kestrix");
    const Program* fdAll =
        Find(programs, "fd -j" + std::to_string(std::max(1u, std::thread::hardware_concurrency())));
    const Program* fdOne = Find(programs, "fd -j1");
    const std::string shape = ShapeName(o);
    const bool flat = o.directories == 1;
    const bool small = o.directories * 3 == o.files;
    const bool standard = o.directories * 20 == o.files;
    if (o.slowUs > 0 || o.cold) {
        if (fdAll)
            bench::PrintGoal("real binary / " + fdAll->name + ", " + shape,
                             Median(real) / Median(*fdAll), 1.0, "x");
    } else if (standard) {
        bench::PrintGoal("real binary / find, " + shape,
                         Median(real) / Median(*Find(programs, "find")), 1.0, "x");
        bench::PrintGoal("real binary / in-process search, " + shape,
                         Median(real) / Median(inProcess), 1.1, "x");
    }
    if ((flat || small) && fdOne && o.slowUs == 0 && !o.cold)
        bench::PrintGoal("real binary / fd -j1, " + shape, Median(real) / Median(*fdOne), 1.0, "x");
    if (o.slowUs == 0)
        bench::PrintGoal("real binary / walker, " + shape,
                         Median(real) / Median(*Find(programs, "walker")), 1.3, "x");
    const double peak = Megabytes(std::max(real.peakKib, inProcess.peakKib));
    if (o.files <= 1'000'000)
        bench::PrintGoal("peak memory, " + shape, peak, 40, " MB");
    else if (o.files <= 10'000'000)
        bench::PrintGoal("peak memory, " + shape, peak, 64, " MB");
}

void PrintRow(const char* table, const Options& o) {
    const char* cache = o.cold ? "cold" : "warm";
    if (o.slowUs > 0) cache = o.slowCache > 0 ? "slow" : "slow, uncached";
    std::printf("%-6s | %d | %d | %s |", table, o.files, o.directories, cache);
}

// Rows for the README's tables: the times, the ratios, the peaks.
void PrintTableRows(const Options& o, const std::vector<Program>& programs) {
    const Program& real = *Find(programs, "real");
    const Program& inProcess = *Find(programs, "kestrix");
    PrintRow("times", o);
    for (const Program& p : programs) {
        const bench::Spread s = bench::SpreadOf(p.seconds);
        std::printf(" %.3f (%.3f-%.3f) |", s.median, s.min, s.max);
    }
    std::printf("\n");
    PrintRow("ratios", o);
    for (const Program* ours : {&real, &inProcess})
        for (const Program& p : programs)
            if (&p != ours && p.name != "kestrix-1" && &p != &real)
                std::printf(" %.2f |", Median(*ours) / Median(p));
    std::printf("\n");
    PrintRow("peaks", o);
    for (const Program& p : programs) std::printf(" %.1f |", Megabytes(p.peakKib));
    std::printf("\n");
    // The columns of the rows above.
    std::printf("%-6s | files | directories | cache |", "times");
    for (const Program& p : programs) std::printf(" %s |", p.name.c_str());
    std::printf("\n%-6s | files | directories | cache |", "ratios");
    for (const Program* ours : {&real, &inProcess})
        for (const Program& p : programs)
            if (&p != ours && p.name != "kestrix-1" && &p != &real)
                std::printf(" %s / %s |", ours->name.c_str(), p.name.c_str());
    std::printf("\n%-6s | files | directories | cache |", "peaks");
    for (const Program& p : programs) std::printf(" %s |", p.name.c_str());
    std::printf("\n");
}

void PrintResults(const Options& o, const std::vector<Program>& programs) {
    std::printf(
        "kestrix: the search in process, reading ahead on %u threads; kestrix-1: the same on "
        "one;\n"
        "real: the real binary on an 80 x 25 terminal, from the key F to the list screen\n",
        ReadAheadThreads());
    std::printf("%-10s %9s %9s %9s %9s %10s\n", "program", "median s", "min s", "max s", "matches",
                "peak MB");
    for (const Program& p : programs) {
        const bench::Spread s = bench::SpreadOf(p.seconds);
        std::printf("%-10s %9.3f %9.3f %9.3f %9ld %10.1f\n", p.name.c_str(), s.median, s.min, s.max,
                    p.matches, Megabytes(p.peakKib));
    }
    const Program& real = *Find(programs, "real");
    const Program& inProcess = *Find(programs, "kestrix");
    std::printf("kestrix: %.2f us a file; table capacity at the end %d\n",
                Median(inProcess) * 1e6 / o.files, inProcess.capacity);
    for (const Program* ours : {&real, &inProcess})
        for (const Program& p : programs)
            if (&p != ours && p.name != "kestrix-1" && &p != &real)
                std::printf("%-7s / %-8s %.2f\n", ours->name.c_str(), p.name.c_str(),
                            Median(*ours) / Median(p));
    const bool same = std::all_of(programs.begin(), programs.end(), [&](const Program& p) {
        return p.matches == programs[0].matches;
    });
    std::printf("matches %s\n", same ? "agree" : "DIFFER");
    if (inProcess.matches + 1 >= inProcess.capacity)
        std::printf(
            "TABLE FULL: kestrix stopped at %ld matches, its time is of part of the tree; "
            "give an earlier --limit\n",
            inProcess.matches);
    PrintTableRows(o, programs);
    PrintGoals(o, programs);
}

// Every program over `root`, alternating, each run after `prepare`; the
// results printed.
void Compare(
    const Options& o, const std::string& root, const std::function<void()>& prepare = [] {}) {
    std::vector<Program> programs = Programs(o, root);
    if (!o.cold && o.slowUs == 0)
        for (Program& p : programs) bench::RunChild(p.args);  // warm the cache
    const long dropsBefore = bench::CacheDropsSoFar();
    for (int r = 0; r < o.runs; ++r)
        for (size_t k = 0; k < programs.size(); ++k) {
            prepare();
            TimeOnce(programs[(static_cast<size_t>(r) + k) % programs.size()], o);
        }
    PrintResults(o, programs);
    const long drops = bench::CacheDropsSoFar() - dropsBefore;
    if (!o.cold && dropsBefore >= 0 && drops > 0)
        std::printf(
            "NOT WARM: the host's caches were dropped %ld times during the runs "
            "(by another program); run again\n",
            drops);
}

// The same over the slow drive mounted on the tree, afresh for every run so
// that each starts with nothing known; nothing where the host has no FUSE.
int SlowSearch(const Options& o) {
    const std::string mountPoint = o.root + "-slow";
    std::optional<bench::SlowMount> mount;
    mount.emplace(o.root, mountPoint, o.slowUs, o.slowCache);
    if (!mount->Mounted()) {
        std::printf("slow drive: not measured: %s\n", mount->Why().c_str());
        return 0;
    }
    std::printf(
        "slow drive: %s, every metadata call waiting %ld us, what it told kept by the kernel "
        "for %g s, mounted afresh for every run\n",
        mountPoint.c_str(), o.slowUs, o.slowCache);
    std::fflush(stdout);
    Compare(o, mountPoint, [&] {
        mount.reset();
        mount.emplace(o.root, mountPoint, o.slowUs, o.slowCache);
        if (!mount->Mounted()) throw std::runtime_error("slow drive: " + mount->Why());
    });
    return 0;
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

        if (o.slowUs > 0) return SlowSearch(o);
        Compare(o, o.root);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "search_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}

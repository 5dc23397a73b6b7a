// Group copy and group delete through the real runs (GroupRun over a
// filled table, as after a search), against references doing the same work
// over the same data: alternating runs, medians with min and max, the ratio.
//
// usage: fileops_bench [--runs N] [--delete-files N] [--only copy64|copy1g|delete] [WORK-DIR]
//   (WORK-DIR defaults to $TMPDIR or /tmp; about 3 GiB free needed there)
//
// Copies: the copy is made under a temporary name, flushed to the device and
// dropped from the cache, read back and compared with the source, given the
// source's time stamp and attributes, and renamed into place; the directory
// is flushed once for the batch. References: an equal-work floor making
// exactly those calls itself (the same pieces, the same read-ahead
// requests), and the tools
// (cp --preserve=timestamps, sync of each copy, the copies dropped from the
// cache, diff -rq against the source). Sources are dropped from the cache
// before every run, so every program reads them from the device.
// Copies are also measured against a plain verified copy (MiB pieces, no
// read-ahead requests, no owner or permission bits).
// Deletes: the matches of a tree (every tenth file). The real program on a
// terminal (tty_search) searching and deleting them as a group, timed as the
// user waits for each, against find -iname '*.bak' -delete; and the delete
// run alone, over the table its search filled before the timing, against an
// unlink (lstat and unlink) of the known list. Each tree is made afresh.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bak_search.h"
#include "bench_runs.h"
#include "bench_tree.h"
#include "engine/match_table.h"
#include "engine/tree_search.h"
#include "flow/runs.h"
#include "goals.h"
#include "headless_devices.h"
#include "platform/disk/host_disk.h"
#include "platform/seam/console.h"
#include "platform/seam/devices.h"
#include "platform/seam/host.h"
#include "screens/search_progress_screen.h"
#include "state/global_state.h"

namespace {

using namespace kestrix;
using bench::NoPrinter;
using bench::Silence;
namespace fs = std::filesystem;
using Timer = std::chrono::steady_clock;

class NoKeys : public Keyboard {
  public:
    std::string PollKey() override { return {}; }
    bool WaitForKey(int) override { throw std::runtime_error("the run asked for a key"); }
};

class SteadyClock : public kestrix::Clock {
  public:
    LocalTime Now() override { return {}; }
    double SecondsSinceMidnight() override { return 0; }
    int64_t MonotonicMs() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   Timer::now().time_since_epoch())
            .count();
    }
};

double Seconds(Timer::time_point start) {
    return std::chrono::duration<double>(Timer::now() - start).count();
}

// The processor time, user and system, of this process and of the children
// it has waited for: a figure the other programs on a shared machine disturb
// less than the wall time.
double CpuSeconds() {
    double total = 0;
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage r{};
        ::getrusage(who, &r);
        total += static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
                 static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
    }
    return total;
}

void Shell(const std::string& command) {
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

std::string Quote(const fs::path& p) {
    return "'" + p.string() + "'";
}

// A program over drive C: = root, its table holding the given DOS paths.
struct BenchProgram {
    explicit BenchProgram(const fs::path& root)
        : disk(MakeHostDisk(Map(root))),
          host{console, keys, clock, sound, printer, *disk, MemoryFigures{}, std::string{}},
          g(host) {
        g.StartDirectory = "C:\\";
    }
    static DriveMap Map(const fs::path& root) {
        DriveMap map;
        map.roots[2] = root.string();
        map.startDirectory = root.string();
        return map;
    }
    void Fill(const fs::path& root, const std::vector<std::string>& dosPaths) {
        const size_t rows = dosPaths.size() + 2;
        g.MatchTable.assign(rows, MatchEntry{});
        g.MatchIdentities.assign(rows, MatchIdentity{});
        g.MatchCapacity = static_cast<int>(rows - 1);
        g.MatchCount = 0;
        for (const std::string& path : dosPaths) {
            const int slot = ++g.MatchCount;
            MatchEntry& e = g.MatchTable[static_cast<size_t>(slot)];
            e.attribute = 32;
            e.date = {2020, 1, 1};
            std::string hostPath = path.substr(3);
            for (char& c : hostPath)
                if (c == '\\') c = '/';
            struct stat st {};
            ::stat((root / hostPath).c_str(), &st);
            e.size = static_cast<uint64_t>(st.st_size);
            e.path = path;
            g.MatchIdentities[static_cast<size_t>(slot)] = {
                st.st_dev,
                st.st_ino,
                static_cast<uint64_t>(st.st_size),
                {},
                st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec,
                {}};
        }
    }
    // Searches drive C: for every .BAK file, of any date.
    void Search() {
        bench::PrepareBakSearch(g, "??", "??", "19??");
        SearchProgressScreen progress(g);
        SearchDrives(g, progress);
    }
    void Run(Operation operation, const std::string& destination) {
        g.FileOperation = operation;
        g.DestinationPath = destination;
        GroupRun(g);
    }
    Console console;
    NoKeys keys;
    SteadyClock clock;
    Silence sound;
    NoPrinter printer;
    std::unique_ptr<Disk> disk;
    Host host;
    GlobalState g;
};

// Writes the files out and drops them from the page cache.
void Evict(const fs::path& directory) {
    ::sync();
    for (const auto& entry : fs::directory_iterator(directory)) {
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

void Check(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error(what);
}

// The program's hints for a long file: two windows of 128 MiB ahead of the
// reading at its start, one more each time a window has been read.
class Ahead {
  public:
    static constexpr off_t kWindow = off_t{128} << 20;
    Ahead(int fd, off_t length) : fd_(fd), next_(length > kWindow ? kWindow : length + 1) {
        if (length > kWindow) ::posix_fadvise(fd_, 0, 2 * kWindow, POSIX_FADV_WILLNEED);
    }
    void At(off_t done) {
        if (done < next_) return;
        ::posix_fadvise(fd_, next_ + kWindow, kWindow, POSIX_FADV_WILLNEED);
        next_ += kWindow;
    }

  private:
    int fd_;
    off_t next_;
};

// The copy's own calls, made directly: the least any verified copy can cost.
void FloorCopyFile(const fs::path& source, const fs::path& directory, std::vector<char>& a,
                   std::vector<char>& b) {
    const fs::path temporary = directory / (".tmp-" + source.filename().string());
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    Check(in >= 0 && out >= 0, "floor: cannot open " + source.string());
    struct stat st {};
    ::fstat(in, &st);
    Ahead copying(in, st.st_size);
    off_t done = 0;
    for (ssize_t n = 0; copying.At(done), (n = ::read(in, a.data(), a.size())) > 0; done += n)
        Check(::write(out, a.data(), static_cast<size_t>(n)) == n, "floor: short write");
    Check(::fsync(out) == 0, "floor: fsync");
    ::posix_fadvise(out, 0, 0, POSIX_FADV_DONTNEED);
    ::lseek(in, 0, SEEK_SET);
    ::lseek(out, 0, SEEK_SET);
    Ahead sourceAhead(in, st.st_size), copyAhead(out, st.st_size);
    for (done = 0;;) {
        sourceAhead.At(done);
        copyAhead.At(done);
        const ssize_t n = ::read(in, a.data(), b.size());
        if (n <= 0) break;
        Check(::read(out, b.data(), static_cast<size_t>(n)) == n &&
                  std::memcmp(a.data(), b.data(), static_cast<size_t>(n)) == 0,
              "floor: read-back differs");
        done += n;
    }
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out, times);
    Check(::fchown(out, st.st_uid, st.st_gid) == 0 || errno == EPERM, "floor: fchown");
    ::fchmod(out, st.st_mode & 07777);
    ::close(in);
    ::close(out);
    Check(::rename(temporary.c_str(), (directory / source.filename()).c_str()) == 0,
          "floor: rename");
}

void FloorCopy(const fs::path& from, const fs::path& to) {
    // The program's pieces: a MiB copied at a time, read back in halves.
    std::vector<char> a(size_t{1} << 20), b(size_t{1} << 19);
    std::vector<fs::path> sources;
    for (const auto& entry : fs::directory_iterator(from)) sources.push_back(entry.path());
    std::sort(sources.begin(), sources.end());
    for (const fs::path& source : sources) FloorCopyFile(source, to, a, b);
    const int directoryFd = ::open(to.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(directoryFd);
    ::close(directoryFd);
}

// A plain verified copy, none of the program's own choices: MiB reads and
// writes, fsync, the copy dropped from the cache, both read back in MiBs and
// compared, the times set, the temporary renamed into place, and the
// directory flushed once for the whole batch.
void PlainCopyFile(const fs::path& source, const fs::path& directory, std::vector<char>& a,
                   std::vector<char>& b) {
    const fs::path temporary = directory / (".tmp-" + source.filename().string());
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    Check(in >= 0 && out >= 0, "plain: cannot open " + source.string());
    for (ssize_t n = 0; (n = ::read(in, a.data(), a.size())) > 0;)
        Check(::write(out, a.data(), static_cast<size_t>(n)) == n, "plain: short write");
    Check(::fsync(out) == 0, "plain: fsync");
    ::posix_fadvise(out, 0, 0, POSIX_FADV_DONTNEED);
    ::lseek(in, 0, SEEK_SET);
    ::lseek(out, 0, SEEK_SET);
    for (ssize_t n = 0; (n = ::read(in, a.data(), a.size())) > 0;)
        Check(::read(out, b.data(), static_cast<size_t>(n)) == n &&
                  std::memcmp(a.data(), b.data(), static_cast<size_t>(n)) == 0,
              "plain: read-back differs");
    struct stat st {};
    ::fstat(in, &st);
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out, times);
    ::close(in);
    ::close(out);
    Check(::rename(temporary.c_str(), (directory / source.filename()).c_str()) == 0,
          "plain: rename");
}

void PlainCopy(const fs::path& from, const fs::path& to) {
    std::vector<char> a(size_t{1} << 20), b(size_t{1} << 20);
    std::vector<fs::path> sources;
    for (const auto& entry : fs::directory_iterator(from)) sources.push_back(entry.path());
    std::sort(sources.begin(), sources.end());
    for (const fs::path& source : sources) PlainCopyFile(source, to, a, b);
    const int directoryFd = ::open(to.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(directoryFd);
    ::close(directoryFd);
}

void ToolsCopy(const fs::path& from, const fs::path& to) {
    Shell("cp --preserve=timestamps " + Quote(from) + "/* " + Quote(to) + "/");
    Shell("sync " + Quote(to) + "/*");
    Evict(to);
    Shell("diff -rq " + Quote(from) + " " + Quote(to) + " >/dev/null");
}

// A timed program: runs once per call on fresh data that `prepare` made.
// Work in this process is timed here; a program started as a child times
// itself (seconds returned) and reports its own peak memory.
struct Contender {
    std::string name;
    std::function<void()> prepare;
    std::function<void()> work;
    std::function<void()> check = [] {};  // after the timing: the work was done right
    std::function<double(long& peakKib)> child = nullptr;  // in place of work
    std::vector<double> seconds;
    std::vector<double> cpu;
    long peakKib = 0;
};

Contender InProcess(
    std::string name, std::function<void()> prepare, std::function<void()> work,
    std::function<void()> check = [] {}) {
    Contender c;
    c.name = std::move(name);
    c.prepare = std::move(prepare);
    c.work = std::move(work);
    c.check = std::move(check);
    return c;
}

Contender Child(std::string name, std::function<void()> prepare,
                std::function<double(long& peakKib)> child, std::function<void()> check) {
    Contender c;
    c.name = std::move(name);
    c.prepare = std::move(prepare);
    c.child = std::move(child);
    c.check = std::move(check);
    return c;
}

void RunAlternating(std::vector<Contender>& contenders, int runs) {
    for (int r = 0; r < runs; ++r)
        for (size_t k = 0; k < contenders.size(); ++k) {
            Contender& c = contenders[(static_cast<size_t>(r) + k) % contenders.size()];
            c.prepare();
            const double cpu = CpuSeconds();
            const auto start = Timer::now();
            if (c.child) {
                c.seconds.push_back(c.child(c.peakKib));
            } else {
                c.work();
                c.seconds.push_back(Seconds(start));
            }
            c.cpu.push_back(CpuSeconds() - cpu);
            c.check();
        }
}

void Report(const std::string& what, const std::vector<Contender>& contenders) {
    std::printf("%s\n", what.c_str());
    for (const Contender& c : contenders) {
        const bench::Spread s = bench::SpreadOf(c.seconds);
        std::printf("  %-8s median %8.3f s  min %8.3f  max %8.3f  cpu median %.3f s",
                    c.name.c_str(), s.median, s.min, s.max, bench::SpreadOf(c.cpu).median);
        if (c.child) std::printf("  peak %.1f MB", static_cast<double>(c.peakKib) * 1024 / 1e6);
        std::printf("\n");
    }
    // Every run in order, with its processor time: modes show here that a
    // median hides.
    for (const Contender& c : contenders) {
        std::printf("  %-8s runs, s (cpu s):", c.name.c_str());
        for (size_t i = 0; i < c.seconds.size(); ++i)
            std::printf(" %.3f (%.3f)", c.seconds[i], c.cpu[i]);
        std::printf("\n");
    }
    const double ours = bench::SpreadOf(contenders[0].seconds).median;
    for (size_t i = 1; i < contenders.size(); ++i)
        std::printf("  %s / %-6s %.2f\n", contenders[0].name.c_str(), contenders[i].name.c_str(),
                    ours / bench::SpreadOf(contenders[i].seconds).median);
    std::printf("| %s |", what.c_str());
    for (const Contender& c : contenders) {
        const bench::Spread s = bench::SpreadOf(c.seconds);
        std::printf(" %.3f (%.3f-%.3f) |", s.median, s.min, s.max);
    }
    for (size_t i = 1; i < contenders.size(); ++i)
        std::printf(" %.2f |", ours / bench::SpreadOf(contenders[i].seconds).median);
    for (const Contender& c : contenders)  // the peaks of the programs run as children
        if (c.child) std::printf(" %.1f |", static_cast<double>(c.peakKib) * 1024 / 1e6);
    std::printf("\n");
    std::fflush(stdout);
}

void CopyBench(const fs::path& work, const std::string& what, int files, size_t size, int runs,
               double goal) {
    const fs::path root = work / "copy";
    fs::remove_all(root);
    fs::create_directories(root / "SRC");
    std::vector<std::string> paths;
    for (int i = 0; i < files; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%05d.BIN", i);
        bench::WriteRandomFile(root / "SRC" / name, size, static_cast<unsigned>(i + 1));
        paths.push_back(std::string("C:\\SRC\\") + name);
    }
    const fs::path out = root / "OUT";
    const auto fresh = [&] {
        fs::remove_all(out);
        fs::create_directories(out);
        Evict(root / "SRC");
    };
    // Every program's copies are compared with the sources after its timing.
    const auto same = [&] {
        Shell("diff -rq " + Quote(root / "SRC") + " " + Quote(out) + " >/dev/null");
    };
    // The program's table is filled before the timing, as a run follows a search.
    std::unique_ptr<BenchProgram> program;
    std::vector<Contender> contenders = {
        InProcess(
            "kestrix",
            [&] {
                program.reset();
                fresh();
                program = std::make_unique<BenchProgram>(root);
                program->Fill(root, paths);
            },
            [&] { program->Run(Operation::Copy, "C:\\OUT\\"); }, same),
        InProcess(
            "plain", fresh, [&] { PlainCopy(root / "SRC", out); }, same),
        InProcess(
            "floor", fresh, [&] { FloorCopy(root / "SRC", out); }, same),
        InProcess(
            "tools", fresh, [&] { ToolsCopy(root / "SRC", out); }, same),
    };
    // One copy untimed first: the run that follows the making of the sources
    // pays for the device's writing them out, and the first program is always
    // the same one.
    fresh();
    FloorCopy(root / "SRC", out);
    RunAlternating(contenders, runs);
    Report(what, contenders);
    bench::PrintGoal("kestrix / plain, " + what,
                     bench::SpreadOf(contenders[0].seconds).median /
                         bench::SpreadOf(contenders[1].seconds).median,
                     goal, "x");
    fs::remove_all(root);
}

// A tree of `files` files in directories of 200, every tenth one .BAK.
std::vector<std::string> MakeDeleteTree(const fs::path& root, int files) {
    fs::remove_all(root);
    std::vector<std::string> paths;
    for (int i = 0; i < files; ++i) {
        char dir[16];
        char name[16];
        std::snprintf(dir, sizeof dir, "D%04d", i / 200);
        const bool bak = i % 10 == 0;
        std::snprintf(name, sizeof name, bak ? "F%03d.BAK" : "F%03d.TXT", i % 200);
        if (i % 200 == 0) fs::create_directories(root / dir);
        const int fd = ::open((root / dir / name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0) ::close(fd);
        if (bak) paths.push_back(std::string("C:\\") + dir + "\\" + name);
    }
    ::sync();
    return paths;
}

// The host paths of the DOS paths of drive C: = root.
std::vector<std::string> HostPaths(const fs::path& root, const std::vector<std::string>& dos) {
    std::vector<std::string> paths;
    for (std::string path : dos) {
        std::replace(path.begin(), path.end(), '\\', '/');
        paths.push_back((root / path.substr(3)).string());
    }
    return paths;
}

void CheckNoneLeft(const std::vector<std::string>& matches) {
    for (const std::string& path : matches) {
        struct stat st {};
        Check(::lstat(path.c_str(), &st) != 0, path + " was not deleted");
    }
}

double Median(const Contender& c) {
    return bench::SpreadOf(c.seconds).median;
}

// What the user waits for: the real program's search and its group delete
// (tty_search), against find searching and deleting in one.
void SearchAndDeleteBench(const fs::path& root, int files, int runs) {
    const std::string here = bench::OwnDirectory();
    std::vector<std::string> matches;
    const auto fresh = [&] { matches = HostPaths(root, MakeDeleteTree(root, files)); };
    const auto none = [&] { CheckNoneLeft(matches); };
    std::vector<double> searches, deletes;
    std::vector<Contender> contenders = {
        Child(
            "real", fresh,
            [&](long& peakKib) {
                const bench::ChildRun run = bench::RunChild(
                    {here + "/tty_search", here + "/kestrix", root.string(), "none", "--delete"});
                double search = 0, deletion = 0;
                long peak = 0, shown = 0;
                Check(run.status == 0 && std::sscanf(run.output.c_str(), "%lf %lf %ld %ld", &search,
                                                     &deletion, &peak, &shown) == 4,
                      "the real program's search and delete failed");
                Check(static_cast<size_t>(shown) == matches.size(),
                      "the real program found " + std::to_string(shown) + " of " +
                          std::to_string(matches.size()) + " files");
                searches.push_back(search);
                deletes.push_back(deletion);
                peakKib = std::max(peakKib, peak);
                return search + deletion;
            },
            none),
        Child(
            "find", fresh,
            [&](long& peakKib) {
                const bench::ChildRun run =
                    bench::RunChild({"find", root.string(), "-iname", "*.bak", "-delete"});
                Check(run.status == 0, "find -delete failed");
                peakKib = std::max(peakKib, run.peakKib);
                return run.seconds;
            },
            none),
    };
    RunAlternating(contenders, runs);
    const std::string what = "search and group delete, " + std::to_string(files / 10) + " of " +
                             std::to_string(files) + " files";
    Report(what, contenders);
    const bench::Spread search = bench::SpreadOf(searches), deletion = bench::SpreadOf(deletes);
    std::printf("  real: search median %.3f s (%.3f-%.3f), delete median %.3f s (%.3f-%.3f)\n",
                search.median, search.min, search.max, deletion.median, deletion.min, deletion.max);
    bench::PrintGoal("real binary / find -delete, " + what,
                     Median(contenders[0]) / Median(contenders[1]), 1.0, "x");
}

// The delete alone: the run over the table its search filled (the search
// before the timing) against an unlink of the known list.
void DeleteAloneBench(const fs::path& root, int files, int runs) {
    std::unique_ptr<BenchProgram> program;
    std::vector<std::string> matches;
    const auto none = [&] { CheckNoneLeft(matches); };
    std::vector<Contender> contenders = {
        InProcess(
            "kestrix",
            [&] {
                program.reset();
                matches = HostPaths(root, MakeDeleteTree(root, files));
                program = std::make_unique<BenchProgram>(root);
                program->Search();
                Check(static_cast<size_t>(program->g.MatchCount) == matches.size(),
                      "the search found " + std::to_string(program->g.MatchCount) + " of " +
                          std::to_string(matches.size()) + " files");
            },
            [&] { program->Run(Operation::Delete, ""); }, none),
        InProcess(
            "unlink", [&] { matches = HostPaths(root, MakeDeleteTree(root, files)); },
            [&] {
                for (const std::string& path : matches) {
                    struct stat st {};
                    Check(::lstat(path.c_str(), &st) == 0 && ::unlink(path.c_str()) == 0,
                          "cannot delete " + path);
                }
            },
            none),
    };
    RunAlternating(contenders, runs);
    Report("group delete alone, " + std::to_string(files / 10) + " of " + std::to_string(files) +
               " files",
           contenders);
}

void DeleteBench(const fs::path& work, int files, int runs) {
    const fs::path root = work / "delete";
    SearchAndDeleteBench(root, files, runs);
    DeleteAloneBench(root, files, runs);
    fs::remove_all(root);
}

struct Options {
    int runs = 5;
    int deleteFiles = 200'000;
    std::string only;
    fs::path base;
};

Options Parse(int argc, char** argv) {
    Options o;
    const char* tmp = std::getenv("TMPDIR");
    o.base = tmp && *tmp ? tmp : "/tmp";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            o.runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--delete-files" && i + 1 < argc)
            o.deleteFiles = std::min(std::max(10, std::atoi(argv[++i])), 327'660);
        else if (a == "--only" && i + 1 < argc)
            o.only = argv[++i];
        else
            o.base = a;
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = Parse(argc, argv);
    const fs::path work = o.base / ("kestrix-bench-" + std::to_string(::getpid()));
    fs::create_directories(work);
    std::printf("%s; %d runs each, alternating\n", bench::MachineLine().c_str(), o.runs);
    try {
        const auto want = [&](const char* part) { return o.only.empty() || o.only == part; };
        if (want("copy64"))
            CopyBench(work, "group copy, 2,000 files of 64 KiB", 2000, 64 << 10, o.runs, 1.1);
        if (want("copy1g"))
            CopyBench(work, "group copy, one file of 1 GiB", 1, size_t{1} << 30, o.runs, 1.05);
        if (want("delete")) DeleteBench(work, o.deleteFiles, o.runs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fileops_bench: %s\n", e.what());
        fs::remove_all(work);
        return 1;
    }
    fs::remove_all(work);
    return 0;
}

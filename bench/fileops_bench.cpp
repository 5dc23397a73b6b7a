// Group copy and group delete through the real runs, against the standard
// tools over the same data in the same run. Prints each ratio (ours / tools).
//
//   build/fileops_bench [work-directory]      (default: $TMPDIR or /tmp)

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/global_state.h"
#include "headless_devices.h"
#include "fileops/runs.h"
#include "platform/console.h"
#include "platform/devices.h"
#include "platform/host.h"
#include "platform/host_disk.h"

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

void WriteFile(const fs::path& path, size_t size, unsigned seed) {
    std::string data(size, '\0');
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        data[i] = static_cast<char>(x);
    }
    std::ofstream(path, std::ios::binary).write(data.data(), static_cast<std::streamsize>(size));
}

double Shell(const std::string& command) {
    const auto start = Timer::now();
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
    return Seconds(start);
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
            e.attr = {32, ' '};
            Assign(e.dateText, " 01 Jan 2020");
            std::string host = path.substr(3);
            for (char& c : host)
                if (c == '\\') c = '/';
            struct stat st {};
            ::stat((root / host).c_str(), &st);
            Assign(e.sizeText, " " + std::to_string(st.st_size));
            Assign(e.path, path);
            g.MatchIdentities[static_cast<size_t>(slot)] = {
                st.st_dev, st.st_ino, static_cast<uint64_t>(st.st_size), {}};
        }
    }
    double Run(Operation operation, const std::string& destination) {
        g.FileOperation = operation;
        g.DestinationPath = destination;
        const auto start = Timer::now();
        GroupRun(g);
        return Seconds(start);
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

void Report(const char* what, double ours, double tools, double goal) {
    std::printf("%-44s ours %8.3f s  tools %8.3f s  ratio %5.2f  (goal %.1f)\n", what, ours, tools,
                ours / tools, goal);
    std::fflush(stdout);
}

void CopyBench(const fs::path& work, const char* what, int files, size_t size, double goal) {
    const fs::path root = work / "copy";
    fs::remove_all(root);
    fs::create_directories(root / "SRC");
    fs::create_directories(root / "OUT");
    fs::create_directories(root / "CP");
    std::vector<std::string> paths;
    for (int i = 0; i < files; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%05d.BIN", i);
        WriteFile(root / "SRC" / name, size, static_cast<unsigned>(i + 1));
        paths.push_back(std::string("C:\\SRC\\") + name);
    }
    Shell("sync");
    BenchProgram p(root);
    p.Fill(root, paths);
    const double ours = p.Run(Operation::Copy, "C:\\OUT\\");
    Shell("diff -rq " + Quote(root / "SRC") + " " + Quote(root / "OUT") +
          " >/dev/null");  // our copy is right
    const double tools = Shell("cp --preserve=timestamps " + Quote(root / "SRC") + "/* " +
                               Quote(root / "CP") + "/ && sync && cd " + Quote(root / "SRC") +
                               " && for f in *; do cmp -s \"$f\" ../CP/\"$f\" || exit 1; done");
    Report(what, ours, tools, goal);
    fs::remove_all(root);
}

void DeleteBench(const fs::path& work) {
    const fs::path ours = work / "delete-ours";
    const fs::path theirs = work / "delete-find";
    fs::remove_all(ours);
    fs::remove_all(theirs);
    std::vector<std::string> paths;
    for (int d = 0; d < 100; ++d) {
        char dir[16];
        std::snprintf(dir, sizeof dir, "D%03d", d);
        fs::create_directories(ours / dir);
        for (int f = 0; f < 200; ++f) {
            char name[16];
            const bool bak = f % 10 == 0;
            std::snprintf(name, sizeof name, bak ? "F%03d.BAK" : "F%03d.TXT", f);
            std::ofstream(ours / dir / name) << name;
            if (bak) paths.push_back(std::string("C:\\") + dir + "\\" + name);
        }
    }
    fs::copy(ours, theirs, fs::copy_options::recursive);
    Shell("sync");
    BenchProgram p(ours);
    p.Fill(ours, paths);
    const double mine = p.Run(Operation::Delete, "");
    const double tools = Shell("find " + Quote(theirs) + " -iname '*.bak' -delete");
    Report("group delete, 2,000 of 20,000 files", mine, tools, 1.2);
    fs::remove_all(ours);
    fs::remove_all(theirs);
}

}  // namespace

int main(int argc, char** argv) {
    const char* tmp = std::getenv("TMPDIR");
    const fs::path base = argc > 1 ? fs::path(argv[1]) : fs::path(tmp && *tmp ? tmp : "/tmp");
    const fs::path work = base / ("kestrix-bench-" + std::to_string(::getpid()));
    fs::create_directories(work);
    try {
        CopyBench(work, "group copy, 2,000 files of 64 KiB", 2000, size_t{64} * 1024, 3.0);
        CopyBench(work, "group copy, one file of 1 GiB", 1, size_t{1} << 30, 2.5);
        DeleteBench(work);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fileops_bench: %s\n", e.what());
        fs::remove_all(work);
        return 1;
    }
    fs::remove_all(work);
    return 0;
}

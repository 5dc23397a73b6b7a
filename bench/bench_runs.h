#pragma once
// Timing helpers shared by the benchmarks: child processes timed from spawn
// to exit with their peak memory, the page cache dropped on request, and
// medians with the spread of the runs.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace kestrix::bench {

// When and where the figures were taken: the date, the host and its cores,
// and how loaded it was as the benchmark started.
inline std::string MachineLine() {
    utsname host{};
    uname(&host);
    const std::time_t now = std::time(nullptr);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
    double load[3] = {};
    getloadavg(load, 3);
    char line[256];
    std::snprintf(line, sizeof line, "date: %s; host: %s %s, %u cores; load average at start %.1f",
                  date, host.sysname, host.release, std::thread::hardware_concurrency(), load[0]);
    return line;
}

struct Spread {
    double median = 0;
    double min = 0;
    double max = 0;
};

inline Spread SpreadOf(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {median, v.front(), v.back()};
}

struct ChildRun {
    double seconds = 0;
    long peakKib = 0;  // the child's largest resident set
    int status = -1;
    std::string output;  // the start of its standard output
    long lines = 0;      // in all of its standard output
};

// Runs argv[0] (looked up in PATH) with its standard output captured, timing
// it from spawn to exit.
inline ChildRun RunChild(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::vector<std::string> copy = args;
    argv.reserve(copy.size() + 1);
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeEnds[2];
    ChildRun run;
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned == 0) {
        char buffer[65536];
        ssize_t n = 0;
        while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
            run.lines += std::count(buffer, buffer + n, '\n');
            if (run.output.size() < 4096) run.output.append(buffer, static_cast<size_t>(n));
        }
        rusage usage{};
        wait4(pid, &run.status, 0, &usage);
        run.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.peakKib = usage.ru_maxrss;
    }
    close(pipeEnds[0]);
    return run;
}

constexpr const char* kDropCaches = "/proc/sys/vm/drop_caches";

// Whether this process may drop the host's caches (root, and the file writable).
inline bool CanDropCaches() {
    return access(kDropCaches, W_OK) == 0;
}

// How often anyone on the host has dropped its caches since boot (-1: not
// known): a warm benchmark that sees this move timed reads from the disk.
inline long CacheDropsSoFar() {
    std::ifstream in("/proc/vmstat");
    std::string key;
    long value = 0;
    long drops = -1;
    while (in >> key >> value)
        if (key == "drop_slab") drops = value;
    return drops;
}

// Writes dirty pages out, then drops the page cache, dentries and inodes.
inline bool DropCaches() {
    sync();
    std::ofstream out(kDropCaches);
    out << "3\n";
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace kestrix::bench

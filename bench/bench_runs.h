#pragma once
// Timing helpers shared by the benchmarks: child processes timed from spawn
// to exit with their own peak memory, the page cache dropped on request, and
// medians with the spread of the runs.

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "measured_run.h"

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

// Runs args[0] (looked up in PATH) with its standard output captured, timed
// from spawn to exit, through the launcher built beside this program so that
// its peak memory is its own.
inline ChildRun RunChild(const std::vector<std::string>& args) {
    return RunMeasured(OwnDirectory() + "/run_measured", args);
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

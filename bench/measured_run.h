#pragma once
// One program run through the launcher (launcher/run_measured.cpp): its
// standard output captured, its wall time and its own peak memory as the
// launcher saw them.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace kestrix::bench {

struct ChildRun {
    double seconds = 0;
    long peakKib = 0;    // the program's largest resident set, its own
    int status = -1;     // exit status; 128 + signal; -1 not started
    std::string output;  // the start of its standard output
    long lines = 0;      // in all of its standard output
};

// The descriptor on which the launcher reports.
constexpr int kReportFd = 3;

// Runs args[0] (looked up in PATH) through `launcher`.
inline ChildRun RunMeasured(const std::string& launcher, const std::vector<std::string>& args) {
    std::vector<std::string> words = {launcher, std::to_string(kReportFd)};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    ChildRun run;
    int output[2];
    int report[2];
    if (pipe2(output, O_CLOEXEC) != 0) return run;
    if (pipe2(report, O_CLOEXEC) != 0) {
        close(output[0]);
        close(output[1]);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_adddup2(&actions, report[1], kReportFd);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    close(report[1]);
    if (spawned == 0) {
        char buffer[65536];
        ssize_t n = 0;
        while ((n = read(output[0], buffer, sizeof buffer)) > 0) {
            run.lines += std::count(buffer, buffer + n, '\n');
            if (run.output.size() < 4096) run.output.append(buffer, static_cast<size_t>(n));
        }
        n = read(report[0], buffer, sizeof buffer - 1);
        buffer[std::max<ssize_t>(n, 0)] = '\0';
        if (std::sscanf(buffer, "%d %lf %ld", &run.status, &run.seconds, &run.peakKib) != 3)
            run.status = -1;
        int launcherStatus = 0;
        waitpid(pid, &launcherStatus, 0);
    }
    close(output[0]);
    close(report[0]);
    return run;
}

// The directory of the running program, where the launcher and the other
// benchmark programs are built beside it.
inline std::string OwnDirectory() {
    std::vector<char> path(4096);
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    const std::string self = n > 0 ? std::string(path.data(), static_cast<size_t>(n)) : ".";
    const size_t slash = self.rfind('/');
    return slash == std::string::npos ? "." : self.substr(0, slash);
}

}  // namespace kestrix::bench

// Runs one program and reports its wall time and its own peak memory:
//   run_measured REPORT_FD PROGRAM [ARGS...]
// The program inherits standard input, output and error; REPORT_FD gets one
// line "STATUS SECONDS PEAK_KIB" once it has ended (STATUS -1: not started).
//
// A child's peak resident set as the kernel reports it includes the memory of
// the process it was forked or spawned from, up to its exec. A benchmark that
// has grown large therefore starts its programs through this launcher, a
// fresh exec of a few hundred KiB, so that each figure is the program's own.
// It uses no iostreams and allocates nothing, to stay that small.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

extern char** environ;

namespace {

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s REPORT_FD PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const int report = std::atoi(argv[1]);
    // The program never sees the report's end.
    if (fcntl(report, F_SETFD, FD_CLOEXEC) != 0) {
        std::perror("run_measured: report descriptor");
        return 2;
    }
    const double start = Now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[2], nullptr, nullptr, argv + 2, environ) != 0) {
        dprintf(report, "-1 0 0\n");
        return 127;
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0) {
    }
    const double seconds = Now() - start;
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    dprintf(report, "%d %.6f %ld\n", code, seconds, usage.ru_maxrss);
    return 0;
}

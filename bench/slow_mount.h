#pragma once
// The slow drive mounted for the length of a benchmark: slow_fs (built beside
// the benchmark where libfuse3 is installed) serving a directory through a
// FUSE mount whose every metadata call waits a set delay.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "measured_run.h"

extern char** environ;

namespace kestrix::bench {

class SlowMount {
  public:
    // Mounts `backing` on `mountPoint` (made if missing), the kernel keeping
    // what it is told for `cacheSeconds`. Where the host cannot, Mounted() is
    // false and Why() says why.
    SlowMount(const std::string& backing, const std::string& mountPoint, long delayUs,
              double cacheSeconds)
        : mountPoint_(mountPoint) {
        const std::string program = OwnDirectory() + "/slow_fs";
        if (access(program.c_str(), X_OK) != 0) {
            why_ = "slow_fs was not built (libfuse3-dev missing: scripts/setup.sh bench)";
            return;
        }
        if (access("/dev/fuse", R_OK | W_OK) != 0) {
            why_ = "this host has no usable /dev/fuse";
            return;
        }
        mkdir(mountPoint.c_str(), 0755);
        std::vector<std::string> words = {
            program, backing, mountPoint, std::to_string(delayUs), std::to_string(cacheSeconds),
            "-f"};
        std::vector<char*> argv;
        argv.reserve(words.size() + 1);
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        // Its messages (FUSE's notices, its count of calls) would come once a
        // run; they go nowhere.
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawn(&pid_, argv[0], &quiet, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&quiet);
        if (spawned != 0) {
            pid_ = -1;
            why_ = "slow_fs would not start";
            return;
        }
        // Mounted once the mount point is another device than its parent.
        for (int i = 0; i < 100 && !mounted_; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            mounted_ = DeviceOf(mountPoint) != DeviceOf(mountPoint + "/..");
        }
        if (!mounted_) why_ = "the host refused the FUSE mount";
    }
    SlowMount(const SlowMount&) = delete;
    SlowMount& operator=(const SlowMount&) = delete;
    ~SlowMount() {
        if (mounted_) umount2(mountPoint_.c_str(), MNT_DETACH);
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        rmdir(mountPoint_.c_str());
    }

    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }

  private:
    static dev_t DeviceOf(const std::string& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 ? st.st_dev : 0;
    }

    std::string mountPoint_;
    pid_t pid_ = -1;
    bool mounted_ = false;
    std::string why_;
};

}  // namespace kestrix::bench

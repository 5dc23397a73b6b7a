#include "support/flow_drives.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "app/main_flow.h"

namespace kestrix::testing {

FlowDrives::FlowDrives() {
    root.MakeDir("c/DEST");
    root.Write("c/NOTES.TXT", "x");
    root.MakeDir("d");
    root.MakeDir("f");
}

DriveMap FlowDrives::Map() const {
    DriveMap map;
    map.roots[1] = root / "missing";
    map.roots[2] = root / "c";
    map.roots[3] = root / "d";
    map.roots[5] = root / "f";
    map.startDirectory = root / "c";
    return map;
}

FlowProgram::FlowProgram() : p(drives.Map()) {
    p.g.StartDirectory = p.disk->CurrentDirectory();
    p.g.ConfigPath = "C:\\CONFIG.KSX";
    p.g.MatchCapacity = 300;
    p.g.StartCapacity = 300;
}

FlowEnd RunFlow(GlobalState& g, FlowState first) {
    try {
        MainFlow(g, first);
    } catch (const ProgramExit&) {
        return FlowEnd::ProgramExit;
    } catch (const KeysExhausted&) {
        return FlowEnd::KeysExhausted;
    }
    return FlowEnd::KeysExhausted;
}

namespace {

void WriteFile(const char* path, const std::string& text) {
    if (FILE* f = std::fopen(path, "w")) {
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
}

// Without the right to mount here, a user namespace that maps us to root.
bool EnterUserNamespace() {
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    WriteFile("/proc/self/setgroups", "deny");
    WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
    WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    return true;
}

}  // namespace

int WithReadOnlyMount(const std::string& directory, const std::function<int()>& body) {
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 && !EnterUserNamespace()) _exit(200);
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(200);
        if (mount(directory.c_str(), directory.c_str(), nullptr, MS_BIND, nullptr) != 0) _exit(200);
        if (mount(nullptr, directory.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
            0)
            _exit(200);
        int status = 1;
        try {
            status = body();
        } catch (...) {
            status = 201;
        }
        _exit(status);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    const int code = WEXITSTATUS(status);
    return code == 200 ? -1 : code;
}

}  // namespace kestrix::testing

/*
 * Runs test bodies in a forked child that first enters a private mount namespace or sheds its
 * privileges, and brings the outcome back as text. RunInChild is the shared core: the child
 * reports through a pipe and its exit status, and the parent combines both into a result, or
 * nullopt when the setup step failed. The mount helpers are meant to be called from a body inside
 * the namespace, whereas GiveToUnprivileged and RefuseRemovals prepare directories through
 * ownership, permissions or flags.
 */
#include "support/isolated.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>

namespace kestrix::testing {

namespace {

// Exit status reserved for a failed setup step; RunInChild's other explicit exits are 0, 1 and 2.
constexpr int kNotPermitted = 77;
constexpr uid_t kUnprivilegedUser = 65534;  // nobody
constexpr gid_t kUnprivilegedGroup = 65534;

// Writes in a single call, since the kernel accepts an id map in one write; a short write counts
// as failure. Without O_CREAT, a missing file fails too.
bool WriteFile(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

bool EnterMountNamespace() {
    if (::unshare(CLONE_NEWNS) != 0) {
        // Without the capability: a user namespace that maps us to root.
        const uid_t uid = ::getuid();
        // Both ids are read before unshare, because in a new user namespace they show as the
        // overflow id until a map exists.
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        // An unprivileged process may write gid_map only after setgroups has been denied, so this
        // comes first.
        WriteFile("/proc/self/setgroups", "deny");
        // For user 1000 the map is "0 1000 1": inside id 0 stands for outside id 1000, for a range
        // of one id.
        if (!WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")) return false;
        if (!WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) return false;
    }
    // Nothing mounted here may reach the parent's namespace.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Runs `body` in a child once `enter` has made the child what it needs,
// with what the body gave through a pipe; nullopt where `enter` could not.
std::optional<std::string> RunInChild(const std::function<bool()>& enter,
                                      const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return std::string("pipe failed");
    // Flushes stdio before the fork, or text still buffered would be copied into the child and
    // could be printed twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return std::string("fork failed");
    if (pid == 0) {
        ::close(fds[0]);
        // Leaves through _exit so the child does not run the exit handlers and static destructors
        // it inherited from the test process.
        if (!enter()) ::_exit(kNotPermitted);
        std::string result;
        try {
            result = body();
        } catch (const std::exception& e) {
            result = std::string("exception: ") + e.what();
        } catch (...) {
            result = "unknown exception";
        }
        // Empty text exits 0 and any other text exits 1, so status 1 with text is an ordinary
        // failed body; 2 means the text could not be written.
        if (!result.empty() && ::write(fds[1], result.data(), result.size()) < 0) ::_exit(2);
        ::_exit(result.empty() ? 0 : 1);
    }
    ::close(fds[1]);
    std::string result;
    char buf[512];
    // Reads to end of file before waiting: a child with more text than the pipe holds would block
    // in write while the parent blocked in waitpid. The end arrives because the parent has closed
    // its own write end.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        result.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNotPermitted) return std::nullopt;
    // A signal takes precedence over text already received, which may be incomplete.
    if (!WIFEXITED(status))
        return std::string("child ended by signal ") + std::to_string(WTERMSIG(status));
    // Catches a child that failed without a word, for example a body that itself called exit with
    // a nonzero status.
    if (WEXITSTATUS(status) != 0 && result.empty()) return std::string("child failed");
    return result;
}

bool HasCapabilities() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> data{};
    // When the capabilities cannot be read they count as held, so RunUnprivileged gives nullopt
    // rather than running the body with unknown powers.
    if (::syscall(SYS_capget, &header, data.data()) != 0) return true;
    return std::any_of(data.begin(), data.end(),
                       [](const __user_cap_data_struct& d) { return d.effective != 0; });
}

// Root gives up its user, groups and with them its capabilities.
bool DropPrivileges() {
    // Groups go first and the user last, because giving up uid 0 also drops the capabilities that
    // setgroups and setgid need.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedGroup) != 0 ||
                             ::setuid(kUnprivilegedUser) != 0))
        return false;
    return !HasCapabilities();
}

}  // namespace

std::optional<std::string> RunInMountNamespace(const std::function<std::string()>& body) {
    return RunInChild(EnterMountNamespace, body);
}

std::optional<std::string> RunUnprivileged(const std::function<std::string()>& body) {
    return RunInChild(DropPrivileges, body);
}

bool GiveToUnprivileged(const std::string& tree) {
    // A test not run as root keeps its own user in RunUnprivileged, so ownership can stay as it
    // is.
    if (::geteuid() != 0) return true;
    std::error_code ec;
    // lchown changes a symbolic link itself, not the file it points to, which may lie outside the
    // tree.
    const auto give = [](const std::filesystem::path& p) {
        return ::lchown(p.c_str(), kUnprivilegedUser, kUnprivilegedGroup) == 0;
    };
    if (!give(tree)) return false;
    for (auto it = std::filesystem::recursive_directory_iterator(tree, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (!give(it->path())) return false;
    // An iteration error ends the loop early and is reported here, so a partly walked tree does
    // not count as given.
    return !ec;
}

bool MountSmallTmpfs(const std::string& directory, uint64_t bytes) {
    const std::string options = "size=" + std::to_string(bytes);
    return ::mount("tmpfs", directory.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

bool MountReadOnly(const std::string& directory) {
    // The bind mount makes the directory a mount point of its own; the read-only flag then needs a
    // second call, as Linux ignores it on the initial bind.
    if (::mount(directory.c_str(), directory.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
    return ::mount(nullptr, directory.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                   nullptr) == 0;
}

bool MountWritableAgain(const std::string& directory) {
    // Leaving out MS_RDONLY clears it on the existing mount; MS_BIND confines the change to this
    // mount rather than the whole file system.
    return ::mount(nullptr, directory.c_str(), nullptr, MS_REMOUNT | MS_BIND, nullptr) == 0;
}

bool RefuseRemovals(const std::string& directory, bool refuse) {
    if (::geteuid() != 0) {
        // Without privileges a directory we cannot write is enough.
        return ::chmod(directory.c_str(), refuse ? 0555 : 0755) == 0;
    }
    // Privileges pass over permissions, not over the immutable flag.
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    // Reads the current flags first so that only the immutable bit changes; a file system without
    // such flags fails here and gives false.
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = refuse ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

}  // namespace kestrix::testing

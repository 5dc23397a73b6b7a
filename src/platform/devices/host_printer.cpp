#include "platform/devices/host_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/posix/signal_mask.h"
#include "platform/seam/error_codes.h"

namespace kestrix {

namespace {

// Exit statuses of the shell for a command that could not be started.
constexpr int kShellNotExecutable = 126;
constexpr int kShellNotFound = 127;

bool Blank(const std::string& s) {
    return s.find_first_not_of(" \t") == std::string::npos;
}

using SteadyClock = std::chrono::steady_clock;

int MsLeft(SteadyClock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// A command left running is reaped as soon as it ends, so that it never
// stays a zombie.
void ReapWhenDone(pid_t pid) {
    try {
        StartHelperThread<std::thread>([pid] {
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to wait with: the command stays a zombie until the
        // program ends, which is better than waiting for it now.
    }
}

// The command's wait status, or nullopt while it still runs at the deadline.
std::optional<int> WaitUntil(pid_t pid, SteadyClock::time_point deadline) {
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return status;
        if (r < 0 && errno != EINTR) return 0;  // not ours to wait for any more
        if (MsLeft(deadline) == 0) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

[[noreturn]] void RaiseForWrite(int error) {
    if (error == ENOSPC || error == EDQUOT) Raise(ErrorCode::OutOfPaper, "printer: no space left");
    Raise(ErrorCode::DeviceIoError, "printer: write failed");
}

}  // namespace

std::optional<PrinterTarget> ParsePrinterSetting(const std::optional<std::string>& value,
                                                 bool lpOnPath) {
    if (!value)
        return lpOnPath ? PrinterTarget{PrinterTarget::Kind::Command, "lp"} : PrinterTarget{};
    if (!value->empty() && (*value)[0] == '|') {
        const std::string command = value->substr(1);
        if (Blank(command)) return std::nullopt;
        return PrinterTarget{PrinterTarget::Kind::Command, command};
    }
    if (value->empty()) return std::nullopt;
    return PrinterTarget{PrinterTarget::Kind::File, *value};
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    const std::string all = path;
    size_t start = 0;
    while (start <= all.size()) {
        const size_t end = std::min(all.find(':', start), all.size());
        const std::string dir = end > start ? all.substr(start, end - start) : ".";
        const std::string file = (dir + "/").append(program);
        struct stat st {};
        if (stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(file.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

HostPrinter::~HostPrinter() {
    if (fd_.valid()) Stop();
}

void HostPrinter::Start() {
    if (target_.kind == PrinterTarget::Kind::NotReady)
        Raise(ErrorCode::DeviceTimeout, "printer not ready");
    // A reader that goes away must be an error code here, not the end of the process.
    signal(SIGPIPE, SIG_IGN);
    if (target_.kind == PrinterTarget::Kind::Command) return StartCommand();
    // Never blocking: a FIFO with no reader is not ready (ENXIO) at once.
    fd_ = Fd(
        open(target_.where.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644));
    if (!fd_.valid()) Raise(ErrorCode::DeviceTimeout, "printer: cannot open " + target_.where);
}

void HostPrinter::StartCommand() {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) Raise(ErrorCode::DeviceTimeout, "printer: cannot start");
    Fd readEnd(pipeFds[0]);
    Fd writeEnd(pipeFds[1]);
    const pid_t pid = fork();
    if (pid < 0) Raise(ErrorCode::DeviceTimeout, "printer: cannot start");
    if (pid == 0) {
        // The command reads the listing; whatever it says must not land on the screen.
        dup2(readEnd.get(), STDIN_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        signal(SIGPIPE, SIG_DFL);
        execl("/bin/sh", "sh", "-c", target_.where.c_str(), static_cast<char*>(nullptr));
        _exit(kShellNotFound);
    }
    fcntl(writeEnd.get(), F_SETFL, O_NONBLOCK);  // a command that reads nothing must not hold us
    fd_ = std::move(writeEnd);
    child_ = pid;
}

void HostPrinter::Write(std::string_view bytes) {
    if (!fd_.valid()) Start();
    auto deadline = SteadyClock::now() + patience_;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_.get(), bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
            deadline = SteadyClock::now() + patience_;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK) {
            WaitForRoom(deadline);
        } else {
            FailWrite(errno);
        }
    }
}

void HostPrinter::WaitForRoom(SteadyClock::time_point deadline) {
    const int left = MsLeft(deadline);
    if (left == 0) {
        Abandon();
        Raise(ErrorCode::DeviceTimeout, "printer: takes nothing");
    }
    pollfd p{fd_.get(), POLLOUT, 0};
    poll(&p, 1, left);
}

void HostPrinter::FailWrite(int error) {
    if (error == EPIPE && child_ < 0) {
        Stop();
        Raise(ErrorCode::DeviceTimeout, "printer: nothing reads the file any more");
    }
    if (error == EPIPE) {
        // The command stopped reading: its status says why.
        const int status = Stop();
        if (status == kShellNotFound || status == kShellNotExecutable)
            Raise(ErrorCode::DeviceTimeout, "printer: command cannot start");
        if (status != 0) Raise(ErrorCode::DeviceFault, "printer: command failed");
        Raise(ErrorCode::DeviceIoError, "printer: command stopped reading");
    }
    Stop();
    RaiseForWrite(error);
}

void HostPrinter::Abandon() {
    fd_.Close();
    if (child_ > 0) ReapWhenDone(child_);
    child_ = -1;
}

int HostPrinter::Stop() {
    int result = 0;
    if (fd_.valid() && fd_.Close() != 0 && child_ < 0)
        result = errno == ENOSPC || errno == EDQUOT ? -ENOSPC : -EIO;
    if (child_ > 0) {
        const std::optional<int> ended = WaitUntil(child_, SteadyClock::now() + patience_);
        if (!ended) {
            // Still printing: it finishes on its own, and the listing counts as printed.
            ReapWhenDone(child_);
            child_ = -1;
            return 0;
        }
        const int status = *ended;
        child_ = -1;
        result = WIFEXITED(status) ? WEXITSTATUS(status)
                                   : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    }
    return result;
}

void HostPrinter::Finish() {
    if (!fd_.valid()) return;
    const bool command = child_ > 0;
    const int status = Stop();
    if (!command) {
        if (status == -ENOSPC) Raise(ErrorCode::OutOfPaper, "printer: no space left");
        if (status != 0) Raise(ErrorCode::DeviceIoError, "printer: close failed");
        return;
    }
    if (status == kShellNotFound || status == kShellNotExecutable)
        Raise(ErrorCode::DeviceTimeout, "printer: command cannot start");
    if (status != 0) Raise(ErrorCode::DeviceFault, "printer: command failed");
}

}  // namespace kestrix

#pragma once
// The first parallel printer on this host: a file each listing is appended
// to, or a command each listing is piped into.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/posix/fd.h"
#include "platform/seam/devices.h"

namespace kestrix {

struct PrinterTarget {
    enum class Kind { NotReady, File, Command } kind = Kind::NotReady;
    std::string where;  // the path, or the command for the shell
};

// KESTRIX_PRINTER's value (nullopt: unset) as a target; `lpOnPath` says
// whether "lp" can stand in when it is unset. An empty path or command is a
// setting that cannot be used: nullopt.
std::optional<PrinterTarget> ParsePrinterSetting(const std::optional<std::string>& value,
                                                 bool lpOnPath);
// Whether `program` is an executable file in one of PATH's directories.
bool OnPath(const std::string& program);

// How long the printer may make no progress before it counts as not ready,
// and how long a command may go on after its listing was closed.
inline constexpr std::chrono::milliseconds kPrinterPatience{10000};

// The program never waits on the printer for longer than its patience: a
// write that makes no progress for that long is a device timeout, a FIFO with
// no reader is not ready at once, and a command still running that long after
// its listing ended is left to finish on its own (and reaped when it does).
class HostPrinter : public Printer {
  public:
    explicit HostPrinter(PrinterTarget target,
                         std::chrono::milliseconds patience = kPrinterPatience)
        : target_(std::move(target)), patience_(patience) {}
    ~HostPrinter() override;
    HostPrinter(const HostPrinter&) = delete;
    HostPrinter& operator=(const HostPrinter&) = delete;

    // Opens the file or starts the command on the first write of a listing.
    void Write(std::string_view bytes) override;
    // Closes the file, or the pipe and waits for the command (DeviceFault when it fails).
    void Finish() override;

  private:
    void Start();
    void StartCommand();
    // Waits until the reader takes more; gives up at the deadline.
    void WaitForRoom(std::chrono::steady_clock::time_point deadline);
    // Turns a failed write into the printer's error.
    [[noreturn]] void FailWrite(int error);
    // Closes; waits for the command for the patience at most and returns its
    // exit status (0 for a file, and for a command left running).
    int Stop();
    // Closes and leaves a command running to finish on its own.
    void Abandon();

    PrinterTarget target_;
    std::chrono::milliseconds patience_;
    Fd fd_;
    pid_t child_ = -1;
};

}  // namespace kestrix

#pragma once
// The first parallel printer on this host: a file each listing is appended
// to, or a command each listing is piped into.

#include <sys/types.h>

#include <optional>
#include <string>

#include "platform/devices.h"
#include "platform/fd.h"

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

class HostPrinter : public Printer {
  public:
    explicit HostPrinter(PrinterTarget target) : target_(std::move(target)) {}
    ~HostPrinter() override;
    HostPrinter(const HostPrinter&) = delete;
    HostPrinter& operator=(const HostPrinter&) = delete;

    // Opens the file or starts the command on the first write of a listing.
    void Write(std::string_view bytes) override;
    // Closes the file, or the pipe and waits for the command (25 when it fails).
    void Finish() override;

  private:
    void Start();
    // Closes and reaps; returns the command's exit status (0 for a file).
    int Stop();

    PrinterTarget target_;
    Fd fd_;
    pid_t child_ = -1;
};

}  // namespace kestrix

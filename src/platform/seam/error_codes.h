#pragma once
// Numbered failures of the host services. Every host failure travels as a
// HostError carrying one of these codes to a local trap or the program-wide one.

#include <stdexcept>
#include <string>

namespace kestrix {

enum class ErrorCode : int {
    IllegalFunctionCall = 5,
    DeviceTimeout = 24,
    DeviceFault = 25,
    OutOfPaper = 27,
    FileNotFound = 53,
    DeviceIoError = 57,
    DiskFull = 61,
    BadFileName = 64,
    DeviceUnavailable = 68,
    PermissionDenied = 70,
    DiskNotReady = 71,
    DiskMediaError = 72,
    PathFileAccessError = 75,
    PathNotFound = 76,
};

class HostError : public std::runtime_error {
  public:
    explicit HostError(ErrorCode code, const std::string& detail = {})
        : HostError(static_cast<int>(code), detail) {}
    explicit HostError(int code, const std::string& detail = {})
        : std::runtime_error("error " + std::to_string(code) +
                             (detail.empty() ? "" : ": " + detail)),
          code_(code) {}
    int Code() const { return code_; }
    bool Is(ErrorCode c) const { return code_ == static_cast<int>(c); }

  private:
    int code_;
};

[[noreturn]] inline void Raise(ErrorCode code, const std::string& detail = {}) {
    throw HostError(code, detail);
}

// Thrown by EndProgram: unwinds the whole run (closing every resource on the
// way) to the top, where the process exits with the status.
struct ProgramExit {
    int status = 0;
};

}  // namespace kestrix

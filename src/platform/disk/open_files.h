#pragma once
// The files open under DOS file numbers, with their byte and 12-byte record I/O.

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "platform/disk/host_status.h"
#include "platform/posix/fd.h"
#include "platform/seam/disk.h"
#include "platform/seam/error_codes.h"

namespace kestrix {

struct OpenFile {
    Fd fd;
    bool writable = false;
    EntryStat at;  // what was opened, as it was then
};

// Opens the regular file `host` of an open directory as `mode` asks, never
// following a link; `path` names it in errors. A file that cannot be written
// opens for reading where the mode allows it.
// The code for a name that is no file for DOS and where none can be made:
// FileNotFound for the modes that need an existing file, PathFileAccessError
// for the others.
ErrorCode NoFileCode(OpenMode mode);
// Makes the regular file `host` empty where there is none and `mode` may
// make one (true when it did); raises where the name holds no file.
bool CreateUnlessThere(int directory, const std::string& host, OpenMode mode,
                       const std::string& path);

OpenFile OpenRegularFile(int directory, const std::string& host, OpenMode mode,
                         const std::string& path);

// Every failure raises HostError: IllegalFunctionCall for a number that names
// no open file,
// the host's code for a failed transfer.
class OpenFiles {
  public:
    static constexpr int64_t kRecordLength = 12;
    using Record = std::array<char, kRecordLength>;

    // The smallest number not in use.
    int FreeNumber() const;
    // Raises IllegalFunctionCall unless the number can be opened under (1 or more, not in use).
    void CheckUnused(int number) const;
    void Add(int number, Fd fd, bool writable);
    void Close(int number) { files_.erase(number); }

    OpenFile& File(int number);

    std::string ReadBytes(int number, size_t count);
    size_t ReadInto(int number, std::span<char> buffer);
    void WriteBytes(int number, std::string_view bytes);
    // Asks the host to start reading the range into the cache; a hint only.
    void WillRead(int number, int64_t offset, int64_t length);
    // Record 1 is the first; a record past the end reads as NUL bytes, and
    // writing one extends the file.
    Record ReadRecord(int number, int record);
    void WriteRecord(int number, int record, const Record& bytes);
    int64_t Length(int number);
    void Rewind(int number);
    // Writes the file through to the device and drops it from the cache.
    void Flush(int number);

  private:
    int SeekRecord(int number, int record);

    std::map<int, OpenFile> files_;
};

}  // namespace kestrix

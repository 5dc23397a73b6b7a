/*
 * Opens regular files by mode and keeps them in a table under the program's file numbers. The free
 * functions create or open a file; the methods look its number up and work on the handle. The file
 * position belongs to the handle, so reads, writes, record access and rewinding all move the same
 * one. Sequential calls therefore continue wherever the last operation left off, while asking the
 * length leaves the position alone. An unknown number or a host failure raises an error.
 */
#include "platform/disk/open_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/posix/errno_codes.h"
#include "platform/seam/error_codes.h"

namespace kestrix {

// The two binary modes need the file to exist; CreateUnlessThere uses this answer to decide
// whether a missing file may be created.
ErrorCode NoFileCode(OpenMode mode) {
    return mode == OpenMode::Binary || mode == OpenMode::BinaryRead
               ? ErrorCode::FileNotFound
               : ErrorCode::PathFileAccessError;
}

// Returns true only if this call made the file. Something there that is not a regular file, a link
// included, raises instead of being replaced.
bool CreateUnlessThere(int directory, const std::string& host, OpenMode mode,
                       const std::string& path) {
    struct stat st {};
    if (::fstatat(directory, host.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(st.st_mode)) Raise(NoFileCode(mode), path);
        return false;
    }
    if (errno != ENOENT) RaiseErrno(errno, HostAction::File, path);
    if (NoFileCode(mode) == ErrorCode::FileNotFound) Raise(ErrorCode::FileNotFound, path);
    // O_EXCL makes the creation fail if the name has appeared since the check above, so an
    // existing file is never taken for a new one. The 0666 is narrowed by the process's umask.
    const Fd created(::openat(directory, host.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!created.valid()) RaiseErrno(errno, HostAction::File, path);
    return true;
}

OpenFile OpenRegularFile(int directory, const std::string& host, OpenMode mode,
                         const std::string& path) {
    const int base = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    OpenFile file;
    // Only the two reading modes start without write access. The others try for both, and all but
    // RecordReadWrite settle for reading when the refusal is one of the four listed below;
    // `writable` then tells WriteBytes to refuse.
    file.writable = mode != OpenMode::RecordRead && mode != OpenMode::BinaryRead;
    if (file.writable) file.fd = Fd(::openat(directory, host.c_str(), O_RDWR | base));
    // A read-only file or disk, or a program that is running, still opens for
    // reading, as DOS's default access does.
    if (!file.fd.valid() && mode != OpenMode::RecordReadWrite &&
        (!file.writable || errno == EACCES || errno == EROFS || errno == ETXTBSY)) {
        file.writable = false;
        file.fd = Fd(::openat(directory, host.c_str(), O_RDONLY | base));
    }
    if (!file.fd.valid()) RaiseErrno(errno, HostAction::File, path);
    // Checked on the open handle rather than the name, so the answer is about the file that will
    // be used. This also fills `at` for the caller.
    if (StatHandle(file.fd.get(), file.at) != 0 || !S_ISREG(file.at.st.st_mode))
        Raise(ErrorCode::PathFileAccessError, path);
    // Opened without blocking so that a pipe put in its place cannot hang the
    // program; the file itself is used blocking.
    ::fcntl(file.fd.get(), F_SETFL, 0);
    return file;
}

// The lowest number not in use, counting from 1: with 1, 2 and 4 open it gives 3. Nothing is
// reserved until Add.
int OpenFiles::FreeNumber() const {
    int n = 1;
    while (files_.contains(n)) ++n;
    return n;
}

void OpenFiles::CheckUnused(int number) const {
    if (number < 1 || files_.contains(number))
        Raise(ErrorCode::IllegalFunctionCall, "file number " + std::to_string(number));
}

// The number is checked first because emplace would silently keep an existing entry. The status in
// `at` stays empty for files added this way.
void OpenFiles::Add(int number, Fd fd, bool writable) {
    CheckUnused(number);
    files_.emplace(number, OpenFile{std::move(fd), writable, {}});
}

OpenFile& OpenFiles::File(int number) {
    const auto it = files_.find(number);
    if (it == files_.end())
        Raise(ErrorCode::IllegalFunctionCall, "file number " + std::to_string(number));
    return it->second;
}

std::string OpenFiles::ReadBytes(int number, size_t count) {
    // The whole `count` is allocated before reading, then cut to what arrived; a shorter string
    // means the end of the file was reached.
    std::string bytes(count, '\0');
    bytes.resize(ReadInto(number, bytes));
    return bytes;
}

// One read may return less than asked, so it repeats until the buffer is full or the file ends.
// Asking for 100 bytes with 30 left returns 30, and the rest of the buffer is untouched.
size_t OpenFiles::ReadInto(int number, std::span<char> buffer) {
    const int fd = File(number).fd.get();
    size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t n = ::read(fd, buffer.data() + done, buffer.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) RaiseErrno(errno, HostAction::File);
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return done;
}

void OpenFiles::WriteBytes(int number, std::string_view bytes) {
    OpenFile& file = File(number);
    if (!file.writable) Raise(ErrorCode::PermissionDenied, "file opened for reading");
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(file.fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) RaiseErrno(errno, HostAction::File);
        // A write that takes nothing without an error would loop forever, so it is reported as a
        // full disk.
        if (n == 0) Raise(ErrorCode::DiskFull);
        done += static_cast<size_t>(n);
    }
}

void OpenFiles::WillRead(int number, int64_t offset, int64_t length) {
    // A file system that takes no hints reads as it would have anyway.
    ::posix_fadvise(File(number).fd.get(), offset, length, POSIX_FADV_WILLNEED);
}

// Records count from 1, so record 1 starts at offset 0. Seeking past the end is allowed and does
// not lengthen the file by itself.
int OpenFiles::SeekRecord(int number, int record) {
    const int fd = File(number).fd.get();
    if (record < 1) Raise(ErrorCode::IllegalFunctionCall, "record " + std::to_string(record));
    if (::lseek(fd, (record - 1) * kRecordLength, SEEK_SET) < 0)
        RaiseErrno(errno, HostAction::File);
    return fd;
}

OpenFiles::Record OpenFiles::ReadRecord(int number, int record) {
    const int fd = SeekRecord(number, record);
    Record bytes{};  // past the end: NUL bytes
    const std::string read = ReadBytes(number, bytes.size());
    std::copy(read.begin(), read.end(), bytes.begin());
    // A short read stops at the end of the file; this puts the position at the start of the next
    // record all the same, as after a full one.
    if (::lseek(fd, record * kRecordLength, SEEK_SET) < 0) RaiseErrno(errno, HostAction::File);
    return bytes;
}

// Writing beyond the end leaves a gap that reads as NUL bytes. The position ends just after the
// record.
void OpenFiles::WriteRecord(int number, int record, const Record& bytes) {
    SeekRecord(number, record);
    WriteBytes(number, std::string_view(bytes.data(), bytes.size()));
}

int64_t OpenFiles::Length(int number) {
    struct stat st {};
    if (::fstat(File(number).fd.get(), &st) != 0) RaiseErrno(errno, HostAction::File);
    return st.st_size;
}

void OpenFiles::Rewind(int number) {
    if (::lseek(File(number).fd.get(), 0, SEEK_SET) < 0) RaiseErrno(errno, HostAction::File);
}

void OpenFiles::Flush(int number) {
    const int fd = File(number).fd.get();
    // EINVAL means the handle's kind cannot be synced, which is no failure here. The sync comes
    // before the hint to drop cached pages, since pages not yet written would stay in the cache.
    if (::fsync(fd) != 0 && errno != EINVAL) RaiseErrno(errno, HostAction::File);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
}

}  // namespace kestrix

#include "platform/disk/host_disk.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/disk/directory_listing.h"
#include "platform/disk/directory_walker.h"
#include "platform/disk/dos_path.h"
#include "platform/disk/host_status.h"
#include "platform/disk/open_files.h"
#include "platform/posix/errno_codes.h"
#include "platform/posix/fd.h"
#include "platform/posix/temporary_file_guard.h"
#include "platform/seam/ascii.h"
#include "platform/seam/dos_attributes.h"
#include "platform/seam/drive_letters.h"
#include "platform/seam/error_codes.h"

namespace kestrix {

namespace {

class HostDisk : public Disk {
  public:
    HostDisk(const DriveMap& map, const HostDiskTuning& tuning);
    ~HostDisk() override { ForgetTemporary(); }
    HostDisk(const HostDisk&) = delete;
    HostDisk& operator=(const HostDisk&) = delete;

    std::string CurrentDirectory() override;
    void ChangeDrive(std::string_view drive) override;
    void ChangeDirectory(std::string_view path) override;
    void MakeDirectory(std::string_view name) override;
    void RemoveDirectory(std::string_view name) override;

    void SetTransferArea(DirectoryEntry* record) override { search_.SetTransferArea(record); }
    bool FindFirst(std::string_view pattern, int attributes) override;
    bool FindNext() override { return search_.Next(); }

    FreeSpaceInfo FreeSpace(int drive) override;
    int DriveAllocation(int drive) override;
    DriveBytes DriveSpace(int drive) override;

    void SetAttributes(std::string_view path, int attributes) override;
    int HostHandle(int fileNumber) override { return files_.File(fileNumber).fd.get(); }
    PackedStamp GetFileTime(int handle) override;
    void SetFileTime(int handle, PackedStamp stamp) override;

    int FreeFileNumber() override { return files_.FreeNumber(); }
    void Open(std::string_view path, OpenMode mode, int fileNumber) override;
    std::string ReadBytes(int fileNumber, size_t count) override {
        return files_.ReadBytes(fileNumber, count);
    }
    size_t ReadInto(int fileNumber, std::span<char> buffer) override {
        return files_.ReadInto(fileNumber, buffer);
    }
    void WriteBytes(int fileNumber, std::string_view bytes) override {
        files_.WriteBytes(fileNumber, bytes);
    }
    void WillRead(int fileNumber, int64_t offset, int64_t length) override {
        files_.WillRead(fileNumber, offset, length);
    }
    std::array<char, 12> ReadRecord(int fileNumber, int recordNumber) override {
        return files_.ReadRecord(fileNumber, recordNumber);
    }
    void WriteRecord(int fileNumber, int recordNumber,
                     const std::array<char, 12>& record) override {
        files_.WriteRecord(fileNumber, recordNumber, record);
    }
    int64_t Length(int fileNumber) override { return files_.Length(fileNumber); }
    int64_t Position(int fileNumber) override { return files_.Position(fileNumber); }
    void Rewind(int fileNumber) override { files_.Rewind(fileNumber); }
    void Close(int fileNumber) override { files_.Close(fileNumber); }
    void Delete(std::string_view path) override;

    void ListEntries(std::string_view directory, int attributes,
                     const std::function<bool(std::string_view dosName)>& wanted,
                     std::vector<FoundEntry>& out, DotEntries dots) override;
    void OpenListingSession() override { walker_.OpenSession(); }
    void CloseListingSession() override;
    void ExpectWalk(int drive, std::function<bool(std::string_view)> wantedExtension) override;
    void KeepNames(std::string_view directory, const std::vector<std::string>& dosNames) override {
        walker_.names().KeepOnly(directory, dosNames);
    }

    void OpenFileStep() override { walker_.OpenStep(); }
    void CloseFileStep() override { walker_.CloseStep(); }
    void OpenRunOfFiles() override { walker_.OpenRun(); }
    void CloseRunOfFiles() override { walker_.CloseRun(); }
    void RecheckDirectories() override { walker_.Recheck(); }
    std::optional<FileStatus> Status(std::string_view path) override;
    std::optional<FileStatus> DirectoryStatus(std::string_view directory) override;
    std::string JoinHostName(std::string_view directory, std::string_view sourcePath) override;
    std::optional<std::string> DosNameOfHostName(std::string_view directory,
                                                 std::string_view hostName) override;
    std::string CreateTemporary(std::string_view directory) override {
        return MakeTemporary(directory, 0);
    }
    std::string CreateOpenTemporary(std::string_view directory, int fileNumber) override {
        files_.CheckUnused(fileNumber);
        return MakeTemporary(directory, fileNumber);
    }
    void KeepSourceMetadata(int sourceFile, int copyFile, int attributes) override {
        KeepMetadata(files_.File(sourceFile).fd.get(), files_.File(copyFile).fd.get(),
                     !IsReadOnly(static_cast<uint8_t>(attributes)),
                     "file " + std::to_string(copyFile));
    }
    std::optional<FileStatus> DeleteIf(
        std::string_view path, const std::function<bool(const FileStatus&)>& wanted) override;
    bool MayRemove(std::string_view path) override;
    void Rename(std::string_view from, std::string_view to) override {
        RenameEntry(from, to, true);
    }
    bool RenameIfFree(std::string_view from, std::string_view to) override {
        return RenameEntry(from, to, false);
    }
    void Flush(int fileNumber) override { files_.Flush(fileNumber); }
    void FlushDirectory(std::string_view directory) override;

    // The DOS form of a host directory inside a drive, or nullopt.
    std::optional<std::string> DosFormOf(int drive, const std::string& relativeHostPath);
    void StartAt(int drive) { current_ = drive; }

  private:
    // Whether a path must end in a name (raised as 75 before anything is entered).
    enum class Leaf { Optional, Required, RequiredDosName };
    // A path entered as far as the directory that holds its last name.
    struct Resolved {
        ParsedPath parsed;
        Place place;
        std::optional<std::string> host;  // of the leaf; nullopt: no such name (or no leaf)
    };

    ParsedPath Parse(std::string_view path, bool wantLeaf) const;
    // What a rename moves: its directory (held or owned) and host name.
    struct RenameSource {
        std::shared_ptr<const Fd> hold;
        Fd place;
        int directory = -1;
        std::string host;
    };
    RenameSource SourceOf(const ParsedPath& source, std::string_view from);
    bool RenameEntry(std::string_view from, std::string_view to, bool replace);
    // A new temporary file, left open under `fileNumber` unless it is 0.
    std::string MakeTemporary(std::string_view directory, int fileNumber);
    bool DeleteHeldTemporary(std::string_view path);
    Resolved Resolve(ParsedPath parsed);
    Resolved Resolve(std::string_view path, Leaf leaf);
    // The status of a name looked up in its directory, or nullopt when there is none.
    std::optional<EntryStat> LookAt(const Resolved& r, std::string_view path);
    // The drive a Disk call names by number: 0 for the current one.
    int DriveOf(int number) const { return number == 0 ? current_ : number; }
    std::vector<std::string>& DirectoriesOf(int drive) { return directories_[drive - 1]; }

    // The temporary file a signal would remove, by the path CreateTemporary gave.
    void ForgetTemporary(std::string_view path = {}) {
        if (heldTemporary_.empty() || (!path.empty() && path != heldTemporary_)) return;
        ReleaseTemporaryFile();
        heldTemporary_.clear();
        heldTemporaryDirectory_.reset();
    }

    DirectoryWalker walker_;
    DriveMap map_;
    HostDiskTuning tuning_;
    std::unique_ptr<ReadAhead> readAhead_;  // while a session walks a drive
    std::string heldTemporary_;
    // The directory it was made in, whatever its path names since.
    std::shared_ptr<const Fd> heldTemporaryDirectory_;
    std::string heldTemporaryHost_;
    int current_ = 3;  // C:
    std::array<std::vector<std::string>, kDriveCount> directories_;
    DirectorySearch search_;
    OpenFiles files_;
};

HostDisk::HostDisk(const DriveMap& map, const HostDiskTuning& tuning)
    : walker_(map), map_(map), tuning_(tuning) {}

ParsedPath HostDisk::Parse(std::string_view path, bool wantLeaf) const {
    const DrivePrefix prefix = SplitDrive(path);
    ParsedPath parsed;
    parsed.drive = prefix.letter ? DriveNumber(prefix.letter).value_or(0) : current_;
    if (!walker_.Mapped(parsed.drive)) {
        const char letter = prefix.letter ? AsciiUpper(prefix.letter) : DriveLetter(current_);
        Raise(ErrorCode::DeviceUnavailable, std::string(1, letter) + ":");
    }
    if (!StartsAtRoot(prefix.rest)) parsed.directories = directories_[parsed.drive - 1];
    ParseComponents(prefix.rest, wantLeaf, parsed);
    return parsed;
}

// Parse, enter the directories, look the last name up.
HostDisk::Resolved HostDisk::Resolve(ParsedPath parsed) {
    Resolved r{std::move(parsed), {}, {}};
    r.place = walker_.Enter(r.parsed.drive, r.parsed.directories);
    if (!r.parsed.leaf.empty()) r.host = walker_.names().HostNameOf(r.place, r.parsed.leaf);
    return r;
}

HostDisk::Resolved HostDisk::Resolve(std::string_view path, Leaf leaf) {
    ParsedPath parsed = Parse(path, true);
    if (leaf != Leaf::Optional &&
        (parsed.leaf.empty() || (leaf == Leaf::RequiredDosName && IsEncoded(parsed.leaf))))
        Raise(ErrorCode::PathFileAccessError, std::string(path));
    return Resolve(std::move(parsed));
}

// The host name of a name that must exist, else `missing`.
const std::string& Existing(const std::optional<std::string>& host, ErrorCode missing,
                            std::string_view path) {
    if (!host) Raise(missing, std::string(path));
    return *host;
}

// The entry as it is, never through a link.
struct stat EntryOf(const Place& place, const std::string& host, HostAction action,
                    std::string_view path) {
    struct stat st {};
    if (::fstatat(place.fd.get(), host.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        RaiseErrno(errno, action, std::string(path));
    return st;
}

// Whether `host` in the open directory is a directory (never through a link).
bool TakenByDirectory(int directory, const std::string& host) {
    struct stat st {};
    return ::fstatat(directory, host.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

// Drives and directories.

std::string HostDisk::CurrentDirectory() {
    return DosPathOf(current_, DirectoriesOf(current_));
}

void HostDisk::ChangeDrive(std::string_view drive) {
    if (drive.empty()) return;
    const char letter = AsciiUpper(drive[0]);
    if (letter < 'A' || letter > 'Z') Raise(ErrorCode::IllegalFunctionCall, std::string(drive));
    const int number = DriveNumber(letter).value_or(0);
    walker_.Root(number);  // 68 or 71
    current_ = number;
}

void HostDisk::ChangeDirectory(std::string_view path) {
    const ParsedPath parsed = Parse(path, false);
    walker_.Enter(parsed.drive, parsed.directories);
    DirectoriesOf(parsed.drive) = parsed.directories;
}

void HostDisk::MakeDirectory(std::string_view name) {
    const Resolved r = Resolve(name, Leaf::RequiredDosName);
    // A name once given keeps its host name, even while its entry is gone.
    const std::string host = r.host.value_or(r.parsed.leaf);
    if (::mkdirat(r.place.fd.get(), host.c_str(), 0777) != 0)
        RaiseErrno(errno, HostAction::MakeDirectory, std::string(name));
    walker_.names().Named(r.place, host);
}

void HostDisk::RemoveDirectory(std::string_view name) {
    const Resolved r = Resolve(name, Leaf::Required);
    const std::string& host = Existing(r.host, ErrorCode::PathNotFound, name);
    const struct stat st = EntryOf(r.place, host, HostAction::RemoveDirectory, name);
    if (!S_ISDIR(st.st_mode)) Raise(ErrorCode::PathNotFound, std::string(name));
    if (::unlinkat(r.place.fd.get(), host.c_str(), AT_REMOVEDIR) != 0)
        RaiseErrno(errno, HostAction::RemoveDirectory, std::string(name));
}

// Directory search.

bool HostDisk::FindFirst(std::string_view pattern, int attributes) {
    search_.Clear();
    const SearchPattern split = SplitPattern(pattern);
    if (split.names.empty()) return false;
    try {
        const ParsedPath parsed = Parse(split.directory, false);
        search_.Start(walker_.Enter(parsed.drive, parsed.directories), walker_.names(), split.names,
                      attributes);
    } catch (const HostError&) {
        search_.Clear();
        return false;
    }
    return search_.Next();
}

void HostDisk::ListEntries(std::string_view directory, int attributes,
                           const std::function<bool(std::string_view dosName)>& wanted,
                           std::vector<FoundEntry>& out, DotEntries dots) {
    out.clear();
    try {
        const ParsedPath parsed = Parse(directory, false);
        const Place place = walker_.EnterForListing(parsed.drive, parsed.directories);
        std::unique_ptr<ListingAhead> ahead;
        if (readAhead_) ahead = readAhead_->Take(place.st, place.rootDevice, place.rootMount);
        ListPlace(place, walker_.names(), attributes, wanted, out, dots, ahead.get());
        if (walker_.InSession()) {
            walker_.names().Listed(std::string(directory), place);
            walker_.Listed(place);
        }
    } catch (const HostError&) {
        out.clear();  // as the directory search: an unreadable directory lists nothing
    }
}

void HostDisk::CloseListingSession() {
    walker_.CloseSession();
    if (walker_.InSession()) return;
    readAhead_.reset();
    walker_.names().ForgetListed();
}

void HostDisk::ExpectWalk(int drive, std::function<bool(std::string_view)> wantedExtension) {
    readAhead_.reset();
    if (!walker_.InSession() || tuning_.readAheadThreads == 0 || !walker_.Mapped(drive)) return;
    try {
        // The readers open what they read from the root the walk holds.
        const Place root = walker_.Root(drive);
        EntryStat at;
        at.st = root.st;
        at.mount = root.rootMount;
        readAhead_ = std::make_unique<ReadAhead>(root.hold, at, std::move(wantedExtension),
                                                 tuning_.readAheadThreads);
    } catch (const HostError&) {
        // A drive not there now: the walk finds it so, with nothing read ahead.
    }
}

// Space.

FreeSpaceInfo HostDisk::FreeSpace(int drive) {
    if (!walker_.Mapped(DriveOf(drive))) return {65535, 0, 0, 0};
    const DriveBytes bytes = DriveSpace(DriveOf(drive));
    return Geometry(bytes.capacity, bytes.free);
}

int HostDisk::DriveAllocation(int drive) {
    if (!walker_.Mapped(DriveOf(drive))) return 255;
    return FreeSpace(DriveOf(drive)).sectorsPerCluster;
}

DriveBytes HostDisk::DriveSpace(int drive) {
    const Place root = walker_.Root(DriveOf(drive));
    return SpaceOf(root.fd.get());
}

// Attributes and time stamps.

void HostDisk::SetAttributes(std::string_view path, int attributes) {
    const Resolved r = Resolve(path, Leaf::Optional);
    SetOwnerWrite(r.place.fd.get(), Existing(r.host, ErrorCode::FileNotFound, path),
                  !IsReadOnly(static_cast<uint8_t>(attributes)), std::string(path));
}

PackedStamp HostDisk::GetFileTime(int handle) {
    return StampOf(files_.ByHandle(handle).fd.get());
}

void HostDisk::SetFileTime(int handle, PackedStamp stamp) {
    SetStamp(files_.ByHandle(handle).fd.get(), stamp);
}

// Files.

void HostDisk::Open(std::string_view path, OpenMode mode, int fileNumber) {
    files_.CheckUnused(fileNumber);
    const Resolved r = Resolve(path, Leaf::Required);
    const Place& place = r.place;
    // A name once given keeps its host name, even while its file is gone.
    const std::string host = r.host.value_or(r.parsed.leaf);
    if (CreateUnlessThere(place.fd.get(), host, mode, std::string(path)))
        walker_.names().Named(place, host);
    OpenFile file = OpenRegularFile(place.fd.get(), host, mode, std::string(path));
    // A file bound in from another mount is no part of the drive.
    if (!OnMount(file.at, place.rootDevice, place.rootMount))
        Raise(NoFileCode(mode), std::string(path));
    files_.Add(fileNumber, std::move(file.fd), file.writable);
}

void HostDisk::Delete(std::string_view path) {
    if (DeleteHeldTemporary(path)) return;
    const Resolved r = Resolve(path, Leaf::Optional);
    const std::string& host = Existing(r.host, ErrorCode::FileNotFound, path);
    const struct stat st = EntryOf(r.place, host, HostAction::File, path);
    if (!S_ISREG(st.st_mode)) Raise(ErrorCode::FileNotFound, std::string(path));
    // A read-only file is refused, as DOS refuses it.
    if (!(st.st_mode & S_IWUSR)) Raise(ErrorCode::PermissionDenied, std::string(path));
    // A file the host will not let go of (one bound in from another mount
    // gives EBUSY) is refused as a read-only one is.
    if (::unlinkat(r.place.fd.get(), host.c_str(), 0) != 0)
        RaiseErrno(errno == EBUSY ? EACCES : errno, HostAction::File, std::string(path));
    ForgetTemporary(path);
}

// The program's own temporary file goes from the directory it was made in,
// even where that directory was renamed or replaced since, and whatever
// attributes it was given: nothing else is ever removed this way.
bool HostDisk::DeleteHeldTemporary(std::string_view path) {
    if (heldTemporary_.empty() || path != heldTemporary_ || !heldTemporaryDirectory_) return false;
    const std::string& host = heldTemporaryHost_;
    struct stat st {};
    const int directory = heldTemporaryDirectory_->get();
    if (::fstatat(directory, host.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        RaiseErrno(errno, HostAction::File, std::string(path));
    if (!S_ISREG(st.st_mode)) Raise(ErrorCode::FileNotFound, std::string(path));
    if (::unlinkat(directory, host.c_str(), 0) != 0)
        RaiseErrno(errno, HostAction::File, std::string(path));
    ForgetTemporary();
    return true;
}

bool HostDisk::MayRemove(std::string_view path) {
    const Resolved r = Resolve(path, Leaf::Optional);
    if (!r.host) return true;  // nothing there to keep: the removal finds it gone
    return MayRemoveFrom(r.place.fd.get(),
                         EntryOf(r.place, *r.host, HostAction::File, path).st_uid) &&
           !RemovalBarred(r.place.fd.get(), *r.host);
}

// Beyond DOS.

std::optional<EntryStat> HostDisk::LookAt(const Resolved& r, std::string_view path) {
    if (!r.host) return std::nullopt;
    EntryStat entry;
    if (StatEntry(r.place.fd.get(), r.host->c_str(), entry) != 0) {
        if (errno == ENOENT) return std::nullopt;
        RaiseErrno(errno, HostAction::File, std::string(path));
    }
    return entry;
}

FileStatus StatusIn(const EntryStat& entry, const Place& place) {
    FileStatus status = StatusOf(entry.st, entry.birth);
    // What lies on another mount is no part of the drive: a system entry to DOS.
    if (!OnMount(entry, place.rootDevice, place.rootMount))
        status.attribute = Bit(DosAttribute::System);
    return status;
}

std::optional<FileStatus> HostDisk::Status(std::string_view path) {
    const Resolved r = Resolve(path, Leaf::Optional);
    if (r.parsed.leaf.empty()) return StatusOf(r.place.st);
    const std::optional<EntryStat> entry = LookAt(r, path);
    if (!entry) return std::nullopt;
    return StatusIn(*entry, r.place);
}

// One look-up of the directory for both the look and the delete, and one
// status of the file: the file deleted is the one `wanted` was shown, unless
// it was replaced in the moment between.
std::optional<FileStatus> HostDisk::DeleteIf(std::string_view path,
                                             const std::function<bool(const FileStatus&)>& wanted) {
    Resolved r{Parse(path, true), {}, {}};
    r.place = walker_.EnterForRun(r.parsed.drive, r.parsed.directories);
    if (r.parsed.leaf.empty()) {
        const FileStatus directory = StatusOf(r.place.st);
        if (wanted(directory)) Raise(ErrorCode::FileNotFound, std::string(path));
        return directory;
    }
    r.host = walker_.names().HostNameOf(r.place, r.parsed.leaf);
    const std::optional<EntryStat> entry = LookAt(r, path);
    if (!entry) return std::nullopt;
    const FileStatus status = StatusIn(*entry, r.place);
    if (!wanted(status)) return status;
    if (!S_ISREG(entry->st.st_mode)) Raise(ErrorCode::FileNotFound, std::string(path));
    if (!(entry->st.st_mode & S_IWUSR)) Raise(ErrorCode::PermissionDenied, std::string(path));
    if (::unlinkat(r.place.fd.get(), r.host->c_str(), 0) != 0)
        RaiseErrno(errno == EBUSY ? EACCES : errno, HostAction::File, std::string(path));
    ForgetTemporary(path);
    return status;
}

std::optional<FileStatus> HostDisk::DirectoryStatus(std::string_view directory) {
    try {
        const ParsedPath parsed = Parse(directory, false);
        return StatusOf(walker_.Enter(parsed.drive, parsed.directories).st);
    } catch (const HostError& e) {
        // Nothing there, or no directory: no status.
        if (!e.Is(ErrorCode::PathNotFound)) throw;
        return std::nullopt;
    }
}

std::string HostDisk::JoinHostName(std::string_view directory, std::string_view sourcePath) {
    const Resolved r = Resolve(sourcePath, Leaf::Optional);
    return JoinToken(directory, Existing(r.host, ErrorCode::FileNotFound, sourcePath));
}

std::optional<std::string> HostDisk::DosNameOfHostName(std::string_view directory,
                                                       std::string_view hostName) {
    if (ValidDosForm(hostName) || hostName == "." || hostName == "..") return std::nullopt;
    try {
        const ParsedPath parsed = Parse(directory, false);
        return walker_.names().SoleDosNameOf(walker_.Enter(parsed.drive, parsed.directories),
                                             hostName);
    } catch (const HostError&) {
        return std::nullopt;
    }
}

std::string HostDisk::MakeTemporary(std::string_view directory, int fileNumber) {
    const ParsedPath parsed = Parse(directory, false);
    Place place = walker_.Enter(parsed.drive, parsed.directories);
    const int access = fileNumber == 0 ? O_WRONLY : O_RDWR;
    for (int attempt = 0; attempt < 100; ++attempt) {
        uint32_t random = 0;
        if (::getrandom(&random, sizeof random, 0) != sizeof random)
            random = static_cast<uint32_t>(attempt * 7919);
        // Hidden, so that no search lists one a SIGKILL left behind, and
        // named for what it is; its owner's alone while it is written.
        const std::string name = TemporaryName(random);
        const StoppingSignalsDeferred deferred;
        Fd fd(::openat(place.fd.get(), name.c_str(),
                       access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!fd.valid()) {
            if (errno == EEXIST) continue;
            RaiseErrno(errno, HostAction::File, place.DosPath());
        }
        ForgetTemporary();
        HoldTemporaryFile(place.fd.get(), name);
        walker_.names().Named(place, name);
        heldTemporary_ = JoinToken(place.DosPath(), name);
        heldTemporaryDirectory_ = place.hold;
        heldTemporaryHost_ = name;
        if (fileNumber != 0) files_.Add(fileNumber, std::move(fd), true);
        return heldTemporary_;
    }
    Raise(ErrorCode::PathFileAccessError, place.DosPath());
}

// The directory and host name of what a rename moves: the program's own
// temporary file from the directory it was made in, whatever that
// directory's path names since; anything else as its path names it now.
HostDisk::RenameSource HostDisk::SourceOf(const ParsedPath& source, std::string_view from) {
    RenameSource found;
    if (from == heldTemporary_ && heldTemporaryDirectory_) {
        found.hold = heldTemporaryDirectory_;
        found.host = heldTemporaryHost_;
    } else {
        Resolved s = Resolve(source);
        found.host = Existing(s.host, ErrorCode::FileNotFound, from);
        found.hold = s.place.hold;
        found.place = std::move(s.place.fd);
    }
    found.directory = found.place.valid() ? found.place.get() : found.hold->get();
    struct stat st {};
    if (::fstatat(found.directory, found.host.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        RaiseErrno(errno, HostAction::File, std::string(from));
    if (!S_ISREG(st.st_mode)) Raise(ErrorCode::PathFileAccessError, std::string(from));
    return found;
}

bool HostDisk::RenameEntry(std::string_view from, std::string_view to, bool replace) {
    const ParsedPath source = Parse(from, true);
    const ParsedPath target = Parse(to, true);
    if (source.drive != target.drive) Raise(ErrorCode::PathFileAccessError, "rename across drives");
    if (source.leaf.empty() || target.leaf.empty())
        Raise(ErrorCode::PathFileAccessError, std::string(to));
    // Even within a step: what is renamed into place lands in the directory
    // its path names now, never in one renamed or replaced meanwhile.
    walker_.Recheck();
    const RenameSource s = SourceOf(source, from);
    const std::string& sourceHost = s.host;

    const Resolved t = Resolve(target);
    std::string targetHost = t.host.value_or(t.parsed.leaf);
    if (IsEncoded(targetHost)) targetHost = DecodeHostName(targetHost);
    const int fromDirectory = s.directory;
    const int toDirectory = t.place.fd.get();
    // The name must still be free as the rename happens: never replace what
    // arrived meanwhile. A file system without that check gets the plain rename.
    int done = replace ? -1
                       : ::renameat2(fromDirectory, sourceHost.c_str(), toDirectory,
                                     targetHost.c_str(), RENAME_NOREPLACE);
    if (done != 0 && !replace && errno == EEXIST) {
        if (TakenByDirectory(toDirectory, targetHost))
            Raise(ErrorCode::PathFileAccessError, std::string(to));
        return false;
    }
    if (done != 0 && (replace || errno == EINVAL)) {
        struct stat existing {};
        const bool taken =
            ::fstatat(toDirectory, targetHost.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
        if (taken && S_ISDIR(existing.st_mode))
            Raise(ErrorCode::PathFileAccessError, std::string(to));
        if (taken && !replace) return false;
        done = ::renameat(fromDirectory, sourceHost.c_str(), toDirectory, targetHost.c_str());
    }
    if (done != 0) RaiseErrno(errno == EXDEV ? EBUSY : errno, HostAction::File, std::string(to));
    ForgetTemporary(from);
    walker_.names().Named(t.place, targetHost);
    return true;
}

void HostDisk::FlushDirectory(std::string_view directory) {
    const ParsedPath parsed = Parse(directory, false);
    const Place place = walker_.Enter(parsed.drive, parsed.directories);
    if (::fsync(place.fd.get()) != 0 && errno != EINVAL)
        RaiseErrno(errno, HostAction::File, place.DosPath());
}

std::optional<std::string> HostDisk::DosFormOf(int drive, const std::string& relativeHostPath) {
    try {
        const auto place = walker_.EnterHostPath(drive, relativeHostPath);
        if (!place) return std::nullopt;
        DirectoriesOf(drive) = place->components;
        return place->DosPath();
    } catch (const HostError&) {
        return std::nullopt;
    }
}

}  // namespace

std::unique_ptr<Disk> MakeHostDisk(const DriveMap& map, const HostDiskTuning& tuning) {
    auto disk = std::make_unique<HostDisk>(map, tuning);
    const StartPlace start = StartPlaceOf(map);
    if (start.drive > 0 && disk->DosFormOf(start.drive, start.relative)) {
        disk->StartAt(start.drive);
        return disk;
    }
    throw std::runtime_error(
        "the current directory " + start.directory +
        " lies on no drive: set KESTRIX_DRIVE_A .. KESTRIX_DRIVE_F so that one of them holds it");
}

}  // namespace kestrix

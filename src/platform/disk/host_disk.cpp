/*
 * Turns DOS paths into open host directories and carries out directory, search and free-space
 * requests there. Parse applies the current drive and directory, the walker enters the result as a
 * Place, and the walker's name table finds the host name of the last component; system calls then
 * work relative to the Place's descriptor. The current drive and the per-drive directory lists are
 * shared by these calls, and are changed here only once the walker has reached the new place.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <utility>

#include "platform/disk/host_disk_adapter.h"
#include "platform/posix/fd.h"
#include "platform/seam/ascii.h"
#include "platform/seam/dos_attributes.h"

namespace kestrix {

// The walker gets the parameters, not map_ and tuning_: it is declared before them and so is built
// first.
HostDisk::HostDisk(const DriveMap& map, const HostDiskTuning& tuning)
    : walker_(map, tuning.realTime), map_(map), tuning_(tuning) {}

ParsedPath HostDisk::Parse(std::string_view path, bool wantLeaf) const {
    const DrivePrefix prefix = SplitDrive(path);
    ParsedPath parsed;
    parsed.drive = prefix.letter ? DriveNumber(prefix.letter).value_or(0) : current_;
    // Must come before directories_ is indexed by drive - 1 below.
    if (!walker_.Mapped(parsed.drive)) {
        const char letter = prefix.letter ? AsciiUpper(prefix.letter) : DriveLetter(current_);
        Raise(ErrorCode::DeviceUnavailable, std::string(1, letter) + ":");
    }
    // Each drive keeps its own directory: with C: current, "D:X" continues from directories_[3],
    // D: being drive 4, while a path from the root starts with an empty list.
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
    // RequiredDosName also refuses an encoded host name, so MakeDirectory never creates an entry
    // spelled like the token.
    if (leaf != Leaf::Optional &&
        (parsed.leaf.empty() || (leaf == Leaf::RequiredDosName && IsEncoded(parsed.leaf))))
        Raise(ErrorCode::PathFileAccessError, std::string(path));
    return Resolve(std::move(parsed));
}

// The host name of a name that must exist, else `missing`.
const std::string& Existing(const std::optional<std::string>& host, ErrorCode missing,
                            std::string_view path) {
    // The result refers into `host`, so the caller must keep that optional alive while using it.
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

// Drives and directories.

std::string HostDisk::CurrentDirectory() {
    return DosPathOf(current_, DirectoriesOf(current_));
}

// An empty argument changes nothing, and only the first character counts: "d:" and "Data" both
// select drive 4.
void HostDisk::ChangeDrive(std::string_view drive) {
    if (drive.empty()) return;
    const char letter = AsciiUpper(drive[0]);
    if (letter < 'A' || letter > 'Z') Raise(ErrorCode::IllegalFunctionCall, std::string(drive));
    const int number = DriveNumber(letter).value_or(0);
    // Called for its exceptions alone; if it raises, current_ keeps its old value.
    walker_.Root(number);  // DeviceUnavailable or DiskNotReady
    current_ = number;
}

void HostDisk::ChangeDirectory(std::string_view path) {
    const ParsedPath parsed = Parse(path, false);
    // Raises before the assignment when the directory cannot be entered. Changing another drive's
    // directory leaves current_ alone.
    walker_.Enter(parsed.drive, parsed.directories);
    DirectoriesOf(parsed.drive) = parsed.directories;
}

void HostDisk::MakeDirectory(std::string_view name) {
    const Resolved r = Resolve(name, Leaf::RequiredDosName);
    // A name once given keeps its host name, even while its entry is gone.
    const std::string host = r.host.value_or(r.parsed.leaf);
    if (::mkdirat(r.place.fd.get(), host.c_str(), 0777) != 0)
        RaiseErrno(errno, HostAction::MakeDirectory, std::string(name));
    // Recorded only after mkdirat succeeded, so a failed call adds no name.
    walker_.names().Named(r.place, host);
}

void HostDisk::RemoveDirectory(std::string_view name) {
    const Resolved r = Resolve(name, Leaf::Required);
    const std::string& host = Existing(r.host, ErrorCode::PathNotFound, name);
    const struct stat st = EntryOf(r.place, host, HostAction::RemoveDirectory, name);
    // A link to a directory fails this test too, as EntryOf does not follow it.
    if (!S_ISDIR(st.st_mode)) Raise(ErrorCode::PathNotFound, std::string(name));
    if (::unlinkat(r.place.fd.get(), host.c_str(), AT_REMOVEDIR) != 0)
        RaiseErrno(errno, HostAction::RemoveDirectory, std::string(name));
}

// The host's own answers, so that the test leaves no trace of itself: not
// even for a moment, nor after a signal, does an entry appear.
void HostDisk::CheckWritable() {
    const Place place = walker_.Enter(current_, DirectoriesOf(current_));
    struct statvfs vfs {};
    if (::fstatvfs(place.fd.get(), &vfs) == 0 && (vfs.f_flag & ST_RDONLY) != 0)
        RaiseErrno(EROFS, HostAction::MakeDirectory, place.DosPath());
    // Creating an entry takes both write and search permission; AT_EACCESS tests the effective
    // ids, which mkdirat would use.
    if (::faccessat(place.fd.get(), ".", W_OK | X_OK, AT_EACCESS) != 0)
        RaiseErrno(errno, HostAction::MakeDirectory, place.DosPath());
}

// Directory search.

bool HostDisk::FindFirst(std::string_view pattern, int attributes) {
    search_.Clear();
    const SearchPattern split = SplitPattern(pattern);
    if (split.names.empty()) return false;
    try {
        const ParsedPath parsed = Parse(split.directory, false);
        // Parse, Enter and Start may raise; each such failure becomes "nothing found". Next runs
        // outside the try, so its exceptions reach the caller.
        search_.Start(walker_.Enter(parsed.drive, parsed.directories), walker_.names(), split.names,
                      attributes);
    } catch (const HostError&) {
        // Keeps a later FindNext from continuing a half-started search.
        search_.Clear();
        return false;
    }
    return search_.Next();
}

// Space.

int HostDisk::DriveAllocation(int drive) {
    // An unmapped drive gives 255 instead of an exception; a mapped one whose root cannot be
    // entered still raises in DriveSpace.
    if (!walker_.Mapped(DriveOf(drive))) return 255;
    const DriveBytes bytes = DriveSpace(DriveOf(drive));
    return Geometry(bytes.capacity, bytes.free).sectorsPerCluster;
}

DriveBytes HostDisk::DriveSpace(int drive) {
    const Place root = walker_.Root(DriveOf(drive));
    return SpaceOf(root.fd.get());
}

std::optional<std::string> HostDisk::DosFormOf(int drive, const std::string& relativeHostPath) {
    try {
        const auto place = walker_.EnterHostPath(drive, relativeHostPath);
        if (!place) return std::nullopt;
        // Besides translating the path, success makes it the drive's current directory. `drive`
        // must be a real number, as 0 is not replaced by the current drive here.
        DirectoriesOf(drive) = place->components;
        return place->DosPath();
    } catch (const HostError&) {
        return std::nullopt;
    }
}

std::unique_ptr<Disk> MakeHostDisk(const DriveMap& map, const HostDiskTuning& tuning) {
    auto disk = std::make_unique<HostDisk>(map, tuning);
    const StartPlace start = StartPlaceOf(map);
    // The zero test must come first, since DosFormOf indexes by drive - 1. DosFormOf sets the
    // starting directory, and StartAt then only selects the drive.
    if (start.drive > 0 && disk->DosFormOf(start.drive, start.relative)) {
        disk->StartAt(start.drive);
        return disk;
    }
    throw std::runtime_error(
        "the current directory " + start.directory +
        " lies on no drive: set KESTRIX_DRIVE_A .. KESTRIX_DRIVE_F so that one of them holds it");
}

}  // namespace kestrix

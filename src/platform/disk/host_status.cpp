/*
 * Turns host status into the program's own records and changes the few host properties DOS knows
 * of. Status is read through one function that prefers statx and falls back to fstatat; the record
 * builders then work from the result without asking the host again. The functions that alter files
 * act through open handles where they can, so that a name changing underneath does not redirect
 * them. Failures are either returned with errno, answered with a plain no, or raised with the
 * caller's path.
 */
#include "platform/disk/host_status.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/disk/dos_time.h"
#include "platform/posix/errno_codes.h"
#include "platform/posix/fd.h"
#include "platform/seam/dos_attributes.h"
#include "platform/seam/error_codes.h"

namespace kestrix {

namespace {

void CopyStatx(const struct statx& x, EntryStat& out) {
    struct stat& st = out.st;
    // Cleared first, since `out` may hold an earlier entry's values and not every field is set
    // below.
    st = {};
    st.st_dev = makedev(x.stx_dev_major, x.stx_dev_minor);
    st.st_rdev = makedev(x.stx_rdev_major, x.stx_rdev_minor);
    st.st_ino = x.stx_ino;
    st.st_mode = x.stx_mode;
    st.st_nlink = x.stx_nlink;
    st.st_uid = x.stx_uid;
    st.st_gid = x.stx_gid;
    st.st_size = static_cast<off_t>(x.stx_size);
    st.st_blksize = x.stx_blksize;
    st.st_blocks = static_cast<blkcnt_t>(x.stx_blocks);
    st.st_atim = {x.stx_atime.tv_sec, x.stx_atime.tv_nsec};
    st.st_mtim = {x.stx_mtime.tv_sec, x.stx_mtime.tv_nsec};
    st.st_ctim = {x.stx_ctime.tv_sec, x.stx_ctime.tv_nsec};
    out.birth = {};
    if (x.stx_mask & STATX_BTIME) out.birth = {x.stx_btime.tv_sec, x.stx_btime.tv_nsec, true};
    out.mount = (x.stx_mask & STATX_MNT_ID) ? x.stx_mnt_id : 0;
    // The mask says whether the file system reports this attribute at all; without it a clear bit
    // means nothing, and the entry counts as no mount root.
    out.mountRoot = (x.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) &&
                    (x.stx_attributes & STATX_ATTR_MOUNT_ROOT);
}

}  // namespace

int StatAt(int directory, const char* name, int flags, EntryStat& out) {
    struct statx x {};
    constexpr unsigned kMask = STATX_BASIC_STATS | STATX_BTIME | STATX_MNT_ID;
    if (::statx(directory, name, flags, kMask, &x) != 0) {
        // A kernel or sandbox without statx: what fstatat says, and no birth time.
        if (errno != ENOSYS && errno != EPERM) return -1;
        // Resetting everything leaves the mount id at 0, which makes OnMount compare devices
        // instead.
        out = {};
        return ::fstatat(directory, name, &out.st, flags);
    }
    CopyStatx(x, out);
    return 0;
}

int StatEntry(int directory, const char* name, EntryStat& out) {
    return StatAt(directory, name, AT_SYMLINK_NOFOLLOW, out);
}

// The empty name with AT_EMPTY_PATH makes the call describe `fd` itself, so a rename in the
// meantime does not matter.
int StatHandle(int fd, EntryStat& out) {
    return StatAt(fd, "", AT_EMPTY_PATH, out);
}

uint8_t FileAttribute(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return Bit(DosAttribute::Directory);
    if (!S_ISREG(st.st_mode)) return Bit(DosAttribute::System);
    // Only the owner's bit counts: a file of mode 0464 is read-only here although its group may
    // write it.
    return (st.st_mode & S_IWUSR) ? kArchiveOnly : kArchiveReadOnly;
}

// The record is reset first, so a directory keeps size 0 and a short name leaves the rest of its
// field as the reset made it. Sizes past 32 bits are held at 4294967295 rather than wrapping, so a
// 5 GiB file does not look like 1 GiB. At most 12 characters of the name are copied: eight, a dot
// and three.
void FillEntry(const struct stat& st, std::string_view dosName, DirectoryEntry& e) {
    e = DirectoryEntry{};
    e.attribute = FileAttribute(st);
    const PackedStamp stamp = PackLocalTime(st.st_mtim.tv_sec);
    e.time = stamp.time;
    e.date = stamp.date;
    if (S_ISREG(st.st_mode))
        e.size = static_cast<uint32_t>(std::min<uint64_t>(st.st_size, UINT32_MAX));
    std::copy_n(dosName.begin(), std::min<size_t>(dosName.size(), 12), e.name.begin());
}

EntryFacts EntryFacts::Of(const EntryStat& entry) {
    const struct stat& st = entry.st;
    return {st.st_mode,
            st.st_uid,
            st.st_dev,
            st.st_ino,
            st.st_size,
            st.st_blocks,
            static_cast<uint64_t>(st.st_nlink),
            st.st_mtim,
            st.st_ctim,
            entry.birth,
            entry.mount};
}

// The inverse of Of for the fields kept. `mountRoot` is not among them and comes back false, so it
// has to be read from the original status.
EntryStat EntryFacts::Status() const {
    EntryStat entry;
    struct stat& st = entry.st;
    st.st_mode = mode;
    st.st_uid = owner;
    st.st_dev = device;
    st.st_ino = inode;
    st.st_size = size;
    st.st_blocks = blocks;
    st.st_nlink = static_cast<nlink_t>(links);
    st.st_mtim = modified;
    st.st_ctim = changed;
    entry.birth = birth;
    entry.mount = mount;
    return entry;
}

// Asks for the effective user on every call; a loop over many entries should ask once and pass it
// to the other overload.
FileStatus StatusOf(const struct stat& st, const BirthTime& birth) {
    return StatusOf(st, birth, ::geteuid());
}

FileStatus StatusOf(const struct stat& st, const BirthTime& birth, uid_t user) {
    FileStatus s;
    s.birth = birth;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
    s.attribute = FileAttribute(st);
    s.isDirectory = S_ISDIR(st.st_mode);
    s.isRegular = S_ISREG(st.st_mode);
    s.ownedByUser = st.st_uid == user;
    // Widened before multiplying, so seconds and nanoseconds join in one 64-bit count that can be
    // compared directly.
    s.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    s.changedNs = static_cast<int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
    s.allocated = static_cast<uint64_t>(st.st_blocks) * 512;  // st_blocks counts 512-byte units
    s.links = static_cast<uint64_t>(st.st_nlink);
    return s;
}

// The order matters: ownership is settled before the mode, because the group bits depend on
// whether the group was kept, and because changing the owner can itself clear mode bits. Neither
// later step disturbs the modification time set first. A failure to set times or the write bit
// raises; a refused owner or group only narrows the rights.
void KeepMetadata(int source, int copy, bool ownerWrites, const std::string& path) {
    struct stat st {};
    if (::fstat(source, &st) != 0) RaiseErrno(errno, HostAction::File, path);
    const timespec times[2] = {st.st_atim, st.st_mtim};
    if (::futimens(copy, times) != 0) RaiseErrno(errno, HostAction::File, path);
    // Owner and group together, else the group alone (a group the user is
    // in); a user may give a file to no one else.
    bool groupKept = ::fchown(copy, st.st_uid, st.st_gid) == 0;
    // An owner of -1 leaves the owner as it is and changes the group alone.
    if (!groupKept) groupKept = ::fchown(copy, static_cast<uid_t>(-1), st.st_gid) == 0;
    mode_t mode = st.st_mode & 0777;
    // Shifts the rights of others into the group's place and drops any group right not among them.
    // With 0664, others have read, so group write goes and 0644 remains; 0640 becomes 0600.
    if (!groupKept) mode &= ~(S_IRWXG & ~((mode & S_IRWXO) << 3));
    mode = ownerWrites ? (mode | S_IWUSR) : (mode & ~S_IWUSR);
    // A file system without permission bits keeps the temporary's 0600:
    // never more open than the source. The owner's write bit is the DOS
    // read-only attribute, which such a file system may still keep.
    if (::fchmod(copy, mode) == 0) return;
    // The full mode was refused, so start from what the copy has now and change the owner's write
    // bit alone. If that bit already agrees, nothing is left to do and the refusal is not an
    // error.
    struct stat now {};
    if (::fstat(copy, &now) != 0) RaiseErrno(errno, HostAction::File, path);
    const mode_t old = now.st_mode & 07777;
    const mode_t only = ownerWrites ? (old | S_IWUSR) : (old & ~S_IWUSR);
    if (only != old && ::fchmod(copy, only) != 0) RaiseErrno(errno, HostAction::File, path);
}

bool MayRemoveFrom(int directory, uid_t owner) {
    // AT_EACCESS checks the effective user, the one removal is judged by; plain access checks use
    // the real one.
    if (::faccessat(directory, ".", W_OK | X_OK, AT_EACCESS) != 0) return false;
    struct stat dir {};
    if (::fstat(directory, &dir) != 0) return false;
    if (!(dir.st_mode & S_ISVTX)) return true;
    const uid_t self = ::geteuid();
    // In a sticky directory write permission is not enough: root, the entry's owner or the
    // directory's owner may remove.
    return self == 0 || self == owner || self == dir.st_uid;
}

bool RemovalBarred(int directory, const std::string& host) {
    constexpr int kKept = FS_IMMUTABLE_FL | FS_APPEND_FL;
    // A file system without these flags keeps nothing this way.
    auto flagsOf = [](int fd) {
        int flags = 0;
        return ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 ? flags : 0;
    };
    if (flagsOf(directory) & kKept) return true;
    // The flags need a handle that can be read through. O_NONBLOCK keeps a pipe of that name from
    // stalling the open, and an entry that cannot be opened counts as not barred.
    const Fd file(::openat(directory, host.c_str(),
                           O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    return file.valid() && (flagsOf(file.get()) & kKept);
}

void SetOwnerWrite(int directory, const std::string& host, bool writable, const std::string& path) {
    // A handle on the entry itself, so that a link put in its place is never followed.
    Fd fd(::openat(directory, host.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid()) RaiseErrno(errno, HostAction::File, path);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) RaiseErrno(errno, HostAction::File, path);
    if (!S_ISREG(st.st_mode)) Raise(ErrorCode::PathFileAccessError, path);
    const mode_t old = st.st_mode & 07777;
    const mode_t mode = writable ? (old | S_IWUSR) : (old & ~S_IWUSR);
    if (mode == old) return;
    // An O_PATH handle cannot be given to fchmod, but its link under /proc leads chmod to the very
    // file held.
    const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
    if (::chmod(self.c_str(), mode) == 0) return;
    if (errno != ENOENT) RaiseErrno(errno, HostAction::File, path);
    // Without /proc: change it by name, once it is plainly still the same file.
    struct stat again {};
    // Device and inode together must match those of the handle, which is still open, so the inode
    // number cannot have passed to another file.
    if (::fstatat(directory, host.c_str(), &again, AT_SYMLINK_NOFOLLOW) != 0 ||
        again.st_ino != st.st_ino || again.st_dev != st.st_dev || !S_ISREG(again.st_mode))
        Raise(ErrorCode::FileNotFound, path);
    if (::fchmodat(directory, host.c_str(), mode, 0) != 0)
        RaiseErrno(errno, HostAction::File, path);
}

DriveBytes SpaceOf(int fd) {
    struct statvfs vfs {};
    if (::fstatvfs(fd, &vfs) != 0) Raise(ErrorCode::DiskNotReady, std::strerror(errno));
    // Block counts are in units of `f_frsize`; the preferred transfer size stands in only where
    // that is zero.
    const uint64_t unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
    struct stat st {};
    const uint64_t device = ::fstat(fd, &st) == 0 ? static_cast<uint64_t>(st.st_dev) : 0;
    // `f_bavail` leaves out blocks reserved for root, so free space is what an ordinary user can
    // fill.
    return {static_cast<uint64_t>(vfs.f_blocks) * unit, static_cast<uint64_t>(vfs.f_bavail) * unit,
            device};
}

FreeSpaceInfo Geometry(uint64_t capacity, uint64_t free) {
    FreeSpaceInfo info;
    info.bytesPerSector = 512;
    // Doubles the cluster until the count fits 16 bits. For 1 GiB, 32 sectors would give 65536
    // clusters, one too many, so it stops at 64 sectors and 32768 clusters. The limit of 32768
    // sectors is the largest power of two the field holds; beyond it the counts are capped at
    // 65535 and the drive looks smaller than it is.
    uint64_t sectors = 1;
    while (sectors < 32768 && capacity / (512 * sectors) > 65535) sectors *= 2;
    const uint64_t cluster = 512 * sectors;
    info.sectorsPerCluster = static_cast<uint16_t>(sectors);
    info.totalClusters = static_cast<uint16_t>(std::min<uint64_t>(capacity / cluster, 65535));
    info.freeClusters = static_cast<uint16_t>(std::min<uint64_t>(free / cluster, 65535));
    return info;
}

}  // namespace kestrix

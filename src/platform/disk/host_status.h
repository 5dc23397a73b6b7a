#pragma once
// What the host says of an entry, in DOS's terms: attributes, time stamps,
// identity, and the space of a drive.

#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "platform/seam/disk.h"

namespace kestrix {

// An entry's status with what plain stat cannot give: its birth time and the
// mount it is reached through.
struct EntryStat {
    struct stat st {};
    BirthTime birth;
    uint64_t mount = 0;      // the mount id; 0 where the host does not say
    bool mountRoot = false;  // the root of a mount
};

// What a listing takes of an entry's status: its kind and rights, owner,
// links, identity, size and room, times and mount. A directory read ahead
// keeps this for every file the walk will ask about, a third the size of
// the whole status.
struct EntryFacts {
    uint32_t mode = 0;
    uint32_t owner = 0;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t blocks = 0;
    uint64_t links = 0;
    timespec modified{};
    timespec changed{};
    BirthTime birth;
    uint64_t mount = 0;

    static EntryFacts Of(const EntryStat& entry);
    // The status with these facts, its other fields zero.
    EntryStat Status() const;
};

// fstatat (never following a link) that also asks for the birth time and the
// mount; one call either way. 0 or -1 with errno, as fstatat.
int StatEntry(int directory, const char* name, EntryStat& out);
// The same of an open file or directory.
int StatHandle(int fd, EntryStat& out);
// The same with the caller's flags (AT_SYMLINK_NOFOLLOW, AT_EMPTY_PATH).
int StatAt(int directory, const char* name, int flags, EntryStat& out);

// Whether an entry lies on the mount of a drive's root: what lies on another
// is no part of the drive. The mount id decides where the host gives both;
// the device only where it does not, since an overlay's files report the
// device of the layer they come from, which differs from its root's.
inline bool OnMount(const EntryStat& entry, dev_t device, uint64_t mount) {
    if (entry.mount != 0 && mount != 0) return entry.mount == mount;
    return entry.st.st_dev == device;
}

// Read-only from the owner's write bit, archive on every file; system for
// whatever is neither a regular file nor a directory.
uint8_t FileAttribute(const struct stat& st);
// The directory search's record for an entry of that status and DOS name.
void FillEntry(const struct stat& st, std::string_view dosName, DirectoryEntry& e);
FileStatus StatusOf(const struct stat& st, const BirthTime& birth = {});
// The same for `user` the program's effective user, asked once for many entries.
FileStatus StatusOf(const struct stat& st, const BirthTime& birth, uid_t user);

inline bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Sets or clears the owner's write bit of the regular file `host` inside the
// open directory; `path` names it in errors. A link is never followed.
void SetOwnerWrite(int directory, const std::string& host, bool writable, const std::string& path);

// Gives the open `copy` the exact access and modification times of the open
// `source`, its owner and group where the host lets the program set them, and
// its permission bits without the set-id and sticky bits. Group bits are kept
// only with the group: a copy left in the program's own group gets no more
// for its group than the source gives others. The owner's write bit is then
// set or cleared as `ownerWrites` says.
void KeepMetadata(int source, int copy, bool ownerWrites, const std::string& path);

// Whether the program may remove an entry owned by `owner` from the open
// directory: write and search rights there (a read-only mount refuses them),
// and in a sticky directory the entry or the directory its own.
bool MayRemoveFrom(int directory, uid_t owner);
// Whether inode flags keep `host` in the open directory whatever the rights
// say: the file immutable or append-only, or the directory append-only.
bool RemovalBarred(int directory, const std::string& host);

// The capacity and free bytes of the file system holding an open directory (DiskNotReady on
// failure).
DriveBytes SpaceOf(int fd);
// A drive's space in clusters, as DOS gives it.
struct FreeSpaceInfo {
    uint16_t sectorsPerCluster = 0;
    uint16_t freeClusters = 0;
    uint16_t bytesPerSector = 0;
    uint16_t totalClusters = 0;
};

// Cluster geometry in 16-bit fields whose product is the byte count where it fits.
FreeSpaceInfo Geometry(uint64_t capacity, uint64_t free);

}  // namespace kestrix

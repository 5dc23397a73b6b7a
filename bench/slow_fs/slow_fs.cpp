// A slow drive for the benchmarks: a read-only pass-through file system over
// a directory whose every metadata call (status, directory open and read,
// access, space) waits a set delay before it is served, as on a disk that
// seeks or a network file system. The kernel keeps the entries and statuses
// it was given for CACHE_S seconds, as it does for a disk (0: it keeps none
// and asks again each time, as on a network file system without attribute
// caching); a fresh mount starts with nothing known.
//
// usage: slow_fs BACKING MOUNTPOINT DELAY_US CACHE_S [FUSE OPTIONS...]
//   e.g. slow_fs /tmp/tree /tmp/slow 1000 3600 -f   (in the foreground)

#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

// What every call needs: the backing directory and the delay; and how many
// calls waited, told when the drive is unmounted.
struct SlowDrive {
    int backing = -1;
    long delayUs = 0;
    double cacheSeconds = 0;
    std::atomic<long> calls{0};
    // The open listings, by the number the kernel holds for each.
    std::mutex listingsLock;
    std::vector<DIR*> listings;

    uint64_t Keep(DIR* listing) {
        const std::lock_guard<std::mutex> lock(listingsLock);
        const auto free = std::find(listings.begin(), listings.end(), nullptr);
        if (free != listings.end()) {
            *free = listing;
            return static_cast<uint64_t>(free - listings.begin());
        }
        listings.push_back(listing);
        return listings.size() - 1;
    }
    DIR* Listing(uint64_t number) {
        const std::lock_guard<std::mutex> lock(listingsLock);
        return listings[number];
    }
    DIR* Forget(uint64_t number) {
        const std::lock_guard<std::mutex> lock(listingsLock);
        return std::exchange(listings[number], nullptr);
    }
};

SlowDrive& Drive() {
    return *static_cast<SlowDrive*>(fuse_get_context()->private_data);
}

void Wait() {
    ++Drive().calls;
    const long us = Drive().delayUs;
    timespec t{us / 1'000'000, (us % 1'000'000) * 1000};
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

// The backing entry of a path of the mount, relative to the backing root.
std::string Relative(const char* path) {
    return path[1] == '\0' ? std::string(".") : std::string(path + 1);
}

int Failed() {
    return -errno;
}

void* Init(fuse_conn_info* connection, fuse_config* config) {
    // Listings come as names alone, each entry's status only when asked for:
    // a listing that brought every status would wait once for each entry.
    connection->want &= ~FUSE_CAP_READDIRPLUS;
    config->use_ino = 1;
    config->readdir_ino = 1;
    const SlowDrive& drive = *static_cast<SlowDrive*>(fuse_get_context()->private_data);
    config->entry_timeout = drive.cacheSeconds;
    config->attr_timeout = drive.cacheSeconds;
    config->negative_timeout = 0;
    return fuse_get_context()->private_data;
}

int GetAttr(const char* path, struct stat* st, fuse_file_info* file) {
    Wait();
    const int r = file != nullptr
                      ? fstat(static_cast<int>(file->fh), st)
                      : fstatat(Drive().backing, Relative(path).c_str(), st, AT_SYMLINK_NOFOLLOW);
    return r == 0 ? 0 : Failed();
}

int Access(const char* path, int mode) {
    Wait();
    return faccessat(Drive().backing, Relative(path).c_str(), mode, AT_SYMLINK_NOFOLLOW) == 0
               ? 0
               : Failed();
}

int OpenDir(const char* path, fuse_file_info* file) {
    Wait();
    const int fd = openat(Drive().backing, Relative(path).c_str(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return Failed();
    DIR* listing = fdopendir(fd);
    if (listing == nullptr) {
        close(fd);
        return Failed();
    }
    file->fh = Drive().Keep(listing);
    return 0;
}

int ReadDir(const char*, void* buffer, fuse_fill_dir_t fill, off_t offset, fuse_file_info* file,
            fuse_readdir_flags) {
    Wait();
    DIR* listing = Drive().Listing(file->fh);
    if (offset != 0) seekdir(listing, offset);
    errno = 0;
    while (const dirent* e = readdir(listing)) {
        struct stat st {};
        st.st_ino = e->d_ino;
        st.st_mode = static_cast<mode_t>(e->d_type) << 12;
        if (fill(buffer, e->d_name, &st, telldir(listing), static_cast<fuse_fill_dir_flags>(0)))
            return 0;  // the kernel's buffer is full; the rest comes on the next call
    }
    return errno == 0 ? 0 : Failed();
}

int ReleaseDir(const char*, fuse_file_info* file) {
    closedir(Drive().Forget(file->fh));
    return 0;
}

int Open(const char* path, fuse_file_info* file) {
    Wait();
    if ((file->flags & O_ACCMODE) != O_RDONLY) return -EROFS;
    const int fd =
        openat(Drive().backing, Relative(path).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return Failed();
    file->fh = static_cast<uint64_t>(fd);
    return 0;
}

int Read(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* file) {
    const ssize_t n = pread(static_cast<int>(file->fh), buffer, size, offset);
    return n >= 0 ? static_cast<int>(n) : Failed();
}

int Release(const char*, fuse_file_info* file) {
    close(static_cast<int>(file->fh));
    return 0;
}

int StatFs(const char*, struct statvfs* st) {
    Wait();
    return fstatvfs(Drive().backing, st) == 0 ? 0 : Failed();
}

fuse_operations Operations() {
    fuse_operations ops{};
    ops.init = Init;
    ops.getattr = GetAttr;
    ops.access = Access;
    ops.opendir = OpenDir;
    ops.readdir = ReadDir;
    ops.releasedir = ReleaseDir;
    ops.open = Open;
    ops.read = Read;
    ops.release = Release;
    ops.statfs = StatFs;
    return ops;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s BACKING MOUNTPOINT DELAY_US CACHE_S [FUSE OPTIONS...]\n",
                     argv[0]);
        return 2;
    }
    SlowDrive drive;
    drive.backing = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    drive.delayUs = std::atol(argv[3]);
    drive.cacheSeconds = std::atof(argv[4]);
    if (drive.backing < 0 || drive.delayUs < 0) {
        std::fprintf(stderr, "slow_fs: cannot open %s\n", argv[1]);
        return 2;
    }
    // The mount point and the options go to FUSE: read-only, and enough
    // threads that many waiting calls overlap, as on a device with a queue.
    std::vector<std::string> words = {argv[0], argv[2],          "-o", "ro,fsname=slow_fs",
                                      "-o",    "max_threads=128"};
    for (int i = 5; i < argc; ++i) words.emplace_back(argv[i]);
    std::vector<char*> args;
    args.reserve(words.size());
    for (std::string& w : words) args.push_back(w.data());
    const fuse_operations ops = Operations();
    const int status = fuse_main(static_cast<int>(args.size()), args.data(), &ops, &drive);
    std::fprintf(stderr, "slow_fs: %ld metadata calls waited %ld us each\n", drive.calls.load(),
                 drive.delayUs);
    return status;
}

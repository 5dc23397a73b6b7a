/*
 * Serves DOS drive, directory and file calls from host directories, one root for each mapped
 * drive. A path is parsed into a drive and DOS components, then walked down from the root by
 * descriptor, each component turned into its host name through the name table of the directory
 * above. Those tables live as long as the disk and are filled by reading directories, so a DOS
 * name keeps its meaning between calls. Searches and listings share one scratch listing, and open
 * files are handed to OpenFiles. MakeHostDisk picks the starting drive and directory.
 */
#include "platform/host_disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "platform/ascii.h"
#include "platform/dos_attributes.h"
#include "platform/dos_names.h"
#include "platform/dos_path.h"
#include "platform/drive_letters.h"
#include "platform/dos_time.h"
#include "platform/errno_codes.h"
#include "platform/error_codes.h"
#include "platform/fd.h"
#include "platform/host_status.h"
#include "platform/open_files.h"

namespace kestrix {

namespace {

constexpr int kDrives = 6;
// List leaves out entries whose DOS path would be longer than these limits.
constexpr size_t kLongestDirectoryPath = 93;
constexpr size_t kLongestFilePath = 106;

// Identifies a directory by what it is and not by its path, so its names follow it when it or a
// directory above it is renamed. An inode number is unique only within one device, hence the pair.
struct DirectoryKey {
    dev_t device;
    ino_t inode;
    bool operator==(const DirectoryKey&) const = default;
};

struct DirectoryKeyHash {
    size_t operator()(const DirectoryKey& k) const {
        return std::hash<uint64_t>{}(static_cast<uint64_t>(k.inode) * 1000003u ^
                                     static_cast<uint64_t>(k.device));
    }
};

// The names of one host directory and when they were last read from it.
struct DirectoryNames {
    // Keeps names of entries that have since vanished; a later file of the same DOS name gets the
    // old host name back.
    DosNameTable table;
    bool read = false;
    // The directory's own times from before the last reading, compared by HostNameOf to tell
    // whether another reading could find anything new.
    timespec modified{};
    timespec changed{};
    timespec readAt{};
};

// A directory reached from a drive's root.
struct Place {
    int drive = 0;
    std::vector<std::string> components;  // DOS names from the root
    Fd fd;
    struct stat st {};  // taken when it was reached, before any reading of it
    dev_t rootDevice = 0;
    // Mutable because ReadDirectory takes a const Place yet moves the read position of its
    // descriptor.
    mutable bool streamUsed = false;  // its entries were read through fd

    std::string DosPath() const { return DosPathOf(drive + 1, components); }
};

struct HostEntry {
    // An offset and not a pointer, since the text may move while the listing is still being
    // filled.
    uint32_t offset;  // of the NUL-ended name in the listing's text
    uint32_t length;
    unsigned char type;    // DT_REG or DT_DIR
    // Points into the name table's text and so is valid only until names are added to that table.
    std::string_view dos;  // empty: no DOS name
};

// The visible entries of one directory read, their names in one text so that
// a large directory costs no allocation per entry.
struct HostListing {
    std::string text;
    std::vector<HostEntry> entries;
    std::string_view Name(const HostEntry& e) const { return {text.data() + e.offset, e.length}; }
    const char* CName(const HostEntry& e) const { return text.data() + e.offset; }
};

// One directory of a kept chain: its DOS and host names in the one above.
struct KeptDirectory {
    std::string dos;
    std::string host;
    Fd fd;
    struct stat st {};
};

// The directories above the last one a listing session listed, from the
// drive's root down. Listings in breadth-first order share most of them.
struct KeptChain {
    int drive = -1;
    dev_t rootDevice = 0;
    std::vector<KeptDirectory> levels;  // [0] the root
    // Closes the kept descriptors and sets a drive number that no parsed path has, so the next
    // EnterKept starts from the root.
    void Drop() {
        levels.clear();
        drive = -1;
    }
};

struct OpenedChild {
    Fd fd;
    struct stat st {};
    std::string host;
};

class HostDisk : public Disk {
  public:
    explicit HostDisk(const DriveMap& map);

    std::string CurrentDirectory() override;
    void ChangeDrive(std::string_view drive) override;
    void ChangeDirectory(std::string_view path) override;
    void MakeDirectory(std::string_view name) override;
    void RemoveDirectory(std::string_view name) override;

    // The record stays the caller's and must outlive the search, because FindNext writes into it.
    // Null is allowed: the search then advances without copying.
    void SetTransferArea(DirectoryEntry* record) override { transfer_ = record; }
    bool FindFirst(std::string_view pattern, int attributes) override;
    bool FindNext() override;

    FreeSpaceInfo FreeSpace(int drive) override;
    int DriveAllocation(int drive) override;
    DriveBytes DriveSpace(int drive) override;

    void SetAttributes(std::string_view path, int attributes) override;
    // The descriptor stays owned by files_; the caller must not close it.
    int HostHandle(int fileNumber) override { return files_.File(fileNumber).fd.get(); }
    PackedStamp GetFileTime(int handle) override;
    void SetFileTime(int handle, PackedStamp stamp) override;

    int FreeFileNumber() override { return files_.FreeNumber(); }
    void Open(std::string_view path, OpenMode mode, int fileNumber) override;
    std::string ReadBytes(int fileNumber, size_t count) override {
        return files_.ReadBytes(fileNumber, count);
    }
    void WriteBytes(int fileNumber, std::string_view bytes) override {
        files_.WriteBytes(fileNumber, bytes);
    }
    std::array<char, 12> ReadRecord(int fileNumber, int recordNumber) override {
        return files_.ReadRecord(fileNumber, recordNumber);
    }
    void WriteRecord(int fileNumber, int recordNumber, const std::array<char, 12>& record) override {
        files_.WriteRecord(fileNumber, recordNumber, record);
    }
    int64_t Length(int fileNumber) override { return files_.Length(fileNumber); }
    int64_t Position(int fileNumber) override { return files_.Position(fileNumber); }
    void Close(int fileNumber) override { files_.Close(fileNumber); }
    void Delete(std::string_view path) override;

    void ListEntries(std::string_view directory, int attributes,
                     const std::function<bool(std::string_view dosName)>& wanted,
                     std::vector<FoundEntry>& out, DotEntries dots) override;
    // Sessions nest. The directories held open are let go when the last one closes, and a surplus
    // close does nothing.
    void OpenListingSession() override { ++sessions_; }
    void CloseListingSession() override {
        if (sessions_ > 0 && --sessions_ == 0) kept_.Drop();
    }

    std::optional<FileStatus> Status(std::string_view path) override;
    std::string JoinHostName(std::string_view directory, std::string_view sourcePath) override;
    std::string CreateTemporary(std::string_view directory) override;
    void Rename(std::string_view from, std::string_view to) override;
    void Flush(int fileNumber) override { files_.Flush(fileNumber); }
    void FlushDirectory(std::string_view directory) override;

    // The DOS form of a host directory inside a drive, or nullopt.
    std::optional<std::string> DosFormOf(int drive, const std::string& relativeHostPath);
    // Opens and checks nothing; MakeHostDisk calls it after DosFormOf has walked the directory on
    // that drive.
    void StartAt(int drive) { current_ = drive; }

  private:
    ParsedPath Parse(std::string_view path, bool wantLeaf) const;
    Place OpenRoot(int drive) const;
    Place Enter(int drive, const std::vector<std::string>& components);
    Place EnterKept(int drive, const std::vector<std::string>& components);
    bool KeptRootHolds();
    OpenedChild OpenChild(const Place& place, const std::string& dosName);
    void EnterChild(Place& place, const std::string& dosName);
    // Makes an empty record for a directory not met before. The reference stays valid while other
    // directories are added, as unordered_map does not move its elements.
    DirectoryNames& NamesOf(const Place& place) {
        return names_[{place.st.st_dev, place.st.st_ino}];
    }
    void ReadDirectory(const Place& place, HostListing& listing);
    void Refresh(const Place& place, DirectoryNames& names, HostListing& listing);
    std::optional<std::string> HostNameOf(const Place& place, const std::string& leaf);
    void Named(const Place& place, const std::string& hostName) {
        NamesOf(place).table.Add({hostName});
    }
    void List(const Place& place, int attributes,
              const std::function<bool(std::string_view)>& wanted, std::vector<FoundEntry>& out,
              DotEntries dots);

    DriveMap map_;
    // Counts from 0, so 2 is C:. The public calls for space count from 1 and take 0 as the current
    // drive.
    int current_ = 2;
    // One current directory per drive, as DOS components from its root. They are names only: the
    // directory may vanish on the host meanwhile.
    std::array<std::vector<std::string>, kDrives> directories_;
    std::unordered_map<DirectoryKey, DirectoryNames, DirectoryKeyHash> names_;
    DirectoryEntry* transfer_ = nullptr;
    std::vector<FoundEntry> found_;
    size_t nextFound_ = 0;
    OpenFiles files_;
    // Shared by List, HostNameOf and DosFormOf. Each Refresh overwrites it, so nothing in it may
    // be relied on after a call that can read a directory.
    HostListing scratch_;
    std::vector<char> direntBuffer_ = std::vector<char>(32 * 1024);
    int sessions_ = 0;
    KeptChain kept_;
};

HostDisk::HostDisk(const DriveMap& map) : map_(map) {}

ParsedPath HostDisk::Parse(std::string_view path, bool wantLeaf) const {
    const DrivePrefix prefix = SplitDrive(path);
    ParsedPath parsed;
    // DriveNumber counts from 1; an unknown letter becomes 0 and is refused just below. Without a
    // letter the current drive is used.
    parsed.drive = prefix.letter ? DriveNumber(prefix.letter).value_or(0) : current_ + 1;
    if (parsed.drive < 1 || !map_.roots[parsed.drive - 1]) {
        const char letter = prefix.letter ? AsciiUpper(prefix.letter) : DriveLetter(current_ + 1);
        Raise(ErrorCode::DeviceUnavailable, std::string(1, letter) + ":");
    }
    --parsed.drive;
    // A relative path goes on from the current directory of its own drive: with B: at \DATA, "B:X"
    // starts from DATA and "B:\X" from the root.
    if (!StartsAtRoot(prefix.rest)) parsed.directories = directories_[parsed.drive];
    ParseComponents(prefix.rest, wantLeaf, parsed);
    return parsed;
}

Place HostDisk::OpenRoot(int drive) const {
    if (drive < 0 || drive >= kDrives || !map_.roots[drive])
        Raise(ErrorCode::DeviceUnavailable, std::string(1, static_cast<char>('A' + drive)) + ":");
    Place place;
    place.drive = drive;
    const std::string& root = *map_.roots[drive];
    // The root may itself be a link, since the user configured it; directories below it are opened
    // with O_NOFOLLOW.
    place.fd = Fd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!place.fd.valid()) Raise(ErrorCode::DiskNotReady, root + ": " + std::strerror(errno));
    if (::fstat(place.fd.get(), &place.st) != 0) Raise(ErrorCode::DiskNotReady, root);
    // The device each directory further down is compared with, to notice mount points.
    place.rootDevice = place.st.st_dev;
    return place;
}

OpenedChild HostDisk::OpenChild(const Place& place, const std::string& dosName) {
    auto host = HostNameOf(place, dosName);
    if (!host) Raise(ErrorCode::PathNotFound, place.DosPath() + "\\" + dosName);
    OpenedChild child;
    // Opening relative to the parent's descriptor keeps the walk in the directory already checked,
    // even if one above it is renamed meanwhile.
    child.fd = Fd(
        ::openat(place.fd.get(), host->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!child.fd.valid()) {
        // A link or a file where a directory was expected is no directory.
        const int error = errno == ELOOP ? ENOTDIR : errno;
        RaiseErrno(error, HostAction::PathDirectory, place.DosPath() + "\\" + dosName);
    }
    // Taken from the open descriptor, so the device test below concerns the very directory that
    // will be used.
    if (::fstat(child.fd.get(), &child.st) != 0)
        RaiseErrno(errno, HostAction::PathDirectory, dosName);
    // Another file system mounted inside a drive is not part of it.
    if (child.st.st_dev != place.rootDevice)
        Raise(ErrorCode::PathNotFound, place.DosPath() + "\\" + dosName);
    child.host = std::move(*host);
    return child;
}

// Place changes only after OpenChild has succeeded, so on an error it still describes the parent.
// The new descriptor has not been read yet, hence the reset of streamUsed.
void HostDisk::EnterChild(Place& place, const std::string& dosName) {
    OpenedChild child = OpenChild(place, dosName);
    place.fd = std::move(child.fd);
    place.st = child.st;
    place.streamUsed = false;
    place.components.push_back(dosName);
}

// Walks the whole path anew: for C:\A\B it opens the root, then A, then B, keeping just the last.
// Raises when any step fails.
Place HostDisk::Enter(int drive, const std::vector<std::string>& components) {
    Place place = OpenRoot(drive);
    for (const auto& c : components) EnterChild(place, c);
    return place;
}

// The kept root still is what the drive's root path names.
bool HostDisk::KeptRootHolds() {
    struct stat st {};
    KeptDirectory& root = kept_.levels.front();
    // Follows links as OpenRoot does, so a root path that now leads to another directory is
    // noticed.
    if (::stat(map_.roots[kept_.drive]->c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_dev != root.st.st_dev || st.st_ino != root.st.st_ino)
        return false;
    // Newer times let HostNameOf see that the directory has changed since its names were read.
    root.st = st;
    return true;
}

// As Enter, but the directories above the last one come from the kept chain
// where each still is what its parent names (never a link: the check does not
// follow one, and a directory held open keeps its inode number to itself).
// The last one is always opened afresh, so that reading it is checked as any
// opening is.
Place HostDisk::EnterKept(int drive, const std::vector<std::string>& components) {
    // The order of the tests matters: KeptRootHolds reads the first level and the drive's root
    // path, which exist only while a drive is kept.
    if (components.empty() || kept_.drive != drive || !KeptRootHolds()) {
        kept_.Drop();
        Place root = OpenRoot(drive);
        if (components.empty()) return root;
        // Set after OpenRoot has succeeded; had it raised, the chain would stay empty with no
        // drive.
        kept_.drive = drive;
        kept_.rootDevice = root.rootDevice;
        kept_.levels.push_back({"", "", std::move(root.fd), root.st});
    }
    // Describes the directory that many levels down, counting the root as one. It borrows the kept
    // descriptor, so the result must not outlive that level.
    auto view = [this](size_t levels) {
        Place place;
        place.drive = kept_.drive;
        place.rootDevice = kept_.rootDevice;
        const KeptDirectory& last = kept_.levels[levels - 1];
        place.fd = Fd::Borrowed(last.fd.get());
        place.streamUsed = true;  // names may have been read through it before
        place.st = last.st;
        for (size_t i = 1; i < levels; ++i) place.components.push_back(kept_.levels[i].dos);
        return place;
    };
    const size_t above = components.size() - 1;
    // After listing \A\B\C the chain holds the root, A and B. Listing \A\B\D then checks A and B
    // with one fstatat each and opens only D; listing \A\X\Y drops B and opens X and Y.
    for (size_t i = 0; i < above; ++i) {
        if (i + 1 < kept_.levels.size()) {
            KeptDirectory& parent = kept_.levels[i];
            KeptDirectory& child = kept_.levels[i + 1];
            struct stat st {};
            if (child.dos == components[i] &&
                ::fstatat(parent.fd.get(), child.host.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISDIR(st.st_mode) && st.st_dev == child.st.st_dev &&
                st.st_ino == child.st.st_ino) {
                // The fresh times matter as for the root: with the old ones a name added since
                // would be taken for missing.
                child.st = st;
                continue;
            }
            // What lies below a directory that no longer fits is dropped with it. The chain then
            // has exactly i + 1 levels, so the push below lands at the right depth.
            kept_.levels.resize(i + 1);
        }
        OpenedChild opened = OpenChild(view(i + 1), components[i]);
        kept_.levels.push_back(
            {components[i], std::move(opened.host), std::move(opened.fd), opened.st});
    }
    kept_.levels.resize(above + 1);
    Place place = view(above + 1);
    // Replaces the borrowed descriptor with an owned one, so the returned place does not depend on
    // the chain.
    EnterChild(place, components.back());
    return place;
}

// Fills the listing with the regular files and directories of a place, in the order the host gives
// them. Links, devices and names starting with a dot are left out.
void HostDisk::ReadDirectory(const Place& place, HostListing& listing) {
    listing.text.clear();
    listing.entries.clear();
    const int fd = place.fd.get();
    // A descriptor read before stands at its end and would yield nothing more. The flag is set
    // before reading starts, so that a reading broken off by an error is also rewound next time.
    if (place.streamUsed && ::lseek(fd, 0, SEEK_SET) != 0)
        RaiseErrno(errno, HostAction::PathDirectory, place.DosPath());
    place.streamUsed = true;
    for (;;) {
        const ssize_t n = ::getdents64(fd, direntBuffer_.data(), direntBuffer_.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) RaiseErrno(errno, HostAction::PathDirectory, place.DosPath());
        if (n == 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* d = reinterpret_cast<const dirent64*>(direntBuffer_.data() + at);
            // Records vary in length; the step is taken here so that each continue below moves on
            // to the next one.
            at += d->d_reclen;
            if (d->d_name[0] == '.') continue;  // hidden, and "." and ".."
            unsigned char type = d->d_type;
            // Some file systems do not tell the type in the entry, so the inode has to be asked.
            // An entry that cannot be examined is skipped.
            if (type == DT_UNKNOWN) {
                struct stat st {};
                if (::fstatat(fd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
                type = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_UNKNOWN;
            }
            if (type != DT_REG && type != DT_DIR) continue;  // system entries are never seen
            const size_t length = std::strlen(d->d_name);
            listing.entries.push_back({static_cast<uint32_t>(listing.text.size()),
                                       static_cast<uint32_t>(length),
                                       type,
                                       {}});
            // The extra byte is the terminating NUL, which lets CName hand the name straight to
            // system calls.
            listing.text.append(d->d_name, length + 1);
        }
    }
}

// Reads a directory, names what has no DOS name yet and fills in the DOS name of each entry. Names
// already given are left alone, even if their entries are gone.
void HostDisk::Refresh(const Place& place, DirectoryNames& names, HostListing& listing) {
    timespec readAt{};
    // Taken before the reading, so that a change made while it runs cannot look older than it.
    clock_gettime(CLOCK_REALTIME, &readAt);
    // Its times from before this reading; no older than when it was reached.
    const struct stat& before = place.st;
    ReadDirectory(place, listing);
    // In host name order, as listings give them and new names are named.
    std::sort(listing.entries.begin(), listing.entries.end(),
              [&listing](const HostEntry& a, const HostEntry& b) {
                  return listing.Name(a) < listing.Name(b);
              });
    std::vector<std::string_view> fresh;
    // With an empty table the look-ups would find nothing, so each entry goes straight to the new
    // names.
    const bool firstReading = names.table.size() == 0;
    for (HostEntry& e : listing.entries) {
        if (!firstReading)
            e.dos = names.table.DosName(listing.Name(e)).value_or(std::string_view{});
        if (e.dos.empty()) fresh.emplace_back(listing.Name(e));
    }
    if (!fresh.empty()) {
        // The views point into the listing's text, which stays unchanged while the table copies
        // them.
        names.table.AddViews(std::move(fresh));
        // Adding may move the table's text: look every name up again.
        for (HostEntry& e : listing.entries)
            e.dos = names.table.DosName(listing.Name(e)).value_or(std::string_view{});
    }
    names.read = true;
    // The times from before the reading are kept: if the directory changes during it, the next
    // comparison finds a difference and reads again.
    names.modified = before.st_mtim;
    names.changed = before.st_ctim;
    names.readAt = readAt;
}

// Finds the host name for a DOS name, reading the directory if the table does not know it. An
// encoded name is decoded without the table. A hit does not prove that the entry still exists, so
// callers find that out from their own system call. The result is a copy, since the table's text
// may move.
std::optional<std::string> HostDisk::HostNameOf(const Place& place, const std::string& leaf) {
    if (IsEncoded(leaf)) return DecodeHostName(leaf);
    DirectoryNames& names = NamesOf(place);
    if (const auto host = names.table.HostName(leaf)) return std::string(*host);
    // Read again unless the directory has plainly not changed since it was
    // last read (unchanged times, and read well after its last change).
    const bool settled = names.read && SameTime(names.modified, place.st.st_mtim) &&
                         SameTime(names.changed, place.st.st_ctim) &&
                         names.readAt.tv_sec > place.st.st_mtim.tv_sec + 3 &&
                         names.readAt.tv_sec > place.st.st_ctim.tv_sec + 3;
    if (settled) return std::nullopt;
    Refresh(place, names, scratch_);
    if (const auto host = names.table.HostName(leaf)) return std::string(*host);
    return std::nullopt;
}

// Rereads the directory and turns its entries into DOS records. The callback is asked about files
// only and runs while the shared scratch listing is walked, so it must not call back into this
// disk.
void HostDisk::List(const Place& place, int attributes,
                    const std::function<bool(std::string_view)>& wanted,
                    std::vector<FoundEntry>& out, DotEntries dots) {
    out.clear();
    DirectoryNames& names = NamesOf(place);
    HostListing& listing = scratch_;
    Refresh(place, names, listing);
    const std::vector<HostEntry>& entries = listing.entries;
    const bool directories = IsDirectory(static_cast<uint8_t>(attributes));
    // Two more than the entries, for "." and "..".
    out.reserve(entries.size() + 2);

    // A drive's root has no dot entries, as in DOS, even though the host directory has a parent.
    if (directories && !place.components.empty() && dots == DotEntries::Listed) {
        struct stat self {
        }, parent{};
        if (::fstat(place.fd.get(), &self) == 0 &&
            ::fstatat(place.fd.get(), "..", &parent, AT_SYMLINK_NOFOLLOW) == 0) {
            for (const auto& [st, name] : {std::pair{&self, "."}, std::pair{&parent, ".."}}) {
                FoundEntry& f = out.emplace_back();
                FillEntry(*st, name, f.entry);
                f.entry.attribute = Bit(DosAttribute::Directory);
                f.status = StatusOf(*st);
                f.filled = true;
            }
        }
    }
    for (const HostEntry& e : entries) {
        const std::string_view dos = e.dos;
        // No alias number was left for it, so DOS programs cannot reach it.
        if (dos.empty()) continue;
        const bool isDirectory = e.type == DT_DIR;
        if (isDirectory && !directories) continue;
        if (EntryPathLength(place.components, dos.size()) >
            (isDirectory ? kLongestDirectoryPath : kLongestFilePath))
            continue;
        // An unwanted file still gets a record, with its name and attribute but filled left false.
        // That saves a system call for each file the caller only needs to know by name.
        if (!isDirectory && !wanted(dos)) {
            FoundEntry& f = out.emplace_back();
            std::copy_n(dos.begin(), std::min<size_t>(dos.size(), 12), f.entry.name.begin());
            f.entry.attribute = Bit(DosAttribute::Archive);
            continue;
        }
        EntryStat entry;
        // The entry may have been deleted since the directory was read; it is then left out
        // instead of failing the listing.
        if (StatEntry(place.fd.get(), listing.CName(e), entry) != 0) continue;
        const struct stat& st = entry.st;
        // The type is tested again because the name may stand for something else by now. Mount
        // points are hidden here just as OpenChild refuses to enter them.
        if (isDirectory ? (!S_ISDIR(st.st_mode) || st.st_dev != place.rootDevice)
                        : !S_ISREG(st.st_mode))
            continue;
        FoundEntry& f = out.emplace_back();
        FillEntry(st, dos, f.entry);
        f.status = StatusOf(st, entry.birth);
        f.filled = true;
    }
}

// Drives and directories.

std::string HostDisk::CurrentDirectory() {
    // Serves only to format the path; no directory is opened, so this works even when the host
    // directory is gone.
    Place place;
    place.drive = current_;
    place.components = directories_[current_];
    return place.DosPath();
}

void HostDisk::ChangeDrive(std::string_view drive) {
    if (drive.empty()) return;
    const char letter = AsciiUpper(drive[0]);
    if (letter < 'A' || letter > 'Z') Raise(ErrorCode::IllegalFunctionCall, std::string(drive));
    const int index = DriveNumber(letter).value_or(kDrives + 1) - 1;
    // Called for its errors alone: a drive without a mapped root or one that cannot be opened
    // raises, and current_ stays as it was.
    OpenRoot(index);  // 68 or 71
    current_ = index;
}

// Sets the directory of the drive named in the path without changing the current drive. Enter
// comes first, so a path that cannot be walked leaves the old directory in place.
void HostDisk::ChangeDirectory(std::string_view path) {
    const ParsedPath parsed = Parse(path, false);
    Enter(parsed.drive, parsed.directories);
    directories_[parsed.drive] = parsed.directories;
}

void HostDisk::MakeDirectory(std::string_view name) {
    const ParsedPath parsed = Parse(name, true);
    if (parsed.leaf.empty() || IsEncoded(parsed.leaf))
        Raise(ErrorCode::PathFileAccessError, std::string(name));
    Place place = Enter(parsed.drive, parsed.directories);
    // A name once given keeps its host name, even while its entry is gone.
    const auto host = HostNameOf(place, parsed.leaf).value_or(parsed.leaf);
    if (::mkdirat(place.fd.get(), host.c_str(), 0777) != 0)
        RaiseErrno(errno, HostAction::MakeDirectory, std::string(name));
    // Named after the call has succeeded, so a failed attempt claims no DOS name.
    Named(place, host);
}

void HostDisk::RemoveDirectory(std::string_view name) {
    const ParsedPath parsed = Parse(name, true);
    if (parsed.leaf.empty()) Raise(ErrorCode::PathFileAccessError, std::string(name));
    Place place = Enter(parsed.drive, parsed.directories);
    const auto host = HostNameOf(place, parsed.leaf);
    if (!host) Raise(ErrorCode::PathNotFound, std::string(name));
    struct stat st {};
    if (::fstatat(place.fd.get(), host->c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        RaiseErrno(errno, HostAction::RemoveDirectory, std::string(name));
    // Tested before unlinkat so that a file of that name gives PathNotFound and not the host's own
    // error.
    if (!S_ISDIR(st.st_mode)) Raise(ErrorCode::PathNotFound, std::string(name));
    // AT_REMOVEDIR refuses a directory that is not empty, including one whose remaining entries
    // are hidden from DOS.
    if (::unlinkat(place.fd.get(), host->c_str(), AT_REMOVEDIR) != 0)
        RaiseErrno(errno, HostAction::RemoveDirectory, std::string(name));
}

// Directory search.

bool HostDisk::FindFirst(std::string_view pattern, int attributes) {
    found_.clear();
    nextFound_ = 0;
    try {
        const size_t cut = pattern.find_last_of("\\:");
        // The separator stays with the directory: "C:\*.TXT" splits into "C:\" and "*.TXT".
        // Without it "C:" would mean the current directory of that drive.
        const std::string_view directory =
            cut == std::string_view::npos ? std::string_view{} : pattern.substr(0, cut + 1);
        std::string names(cut == std::string_view::npos ? pattern : pattern.substr(cut + 1));
        for (char& c : names)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (names.empty()) return false;
        const ParsedPath parsed = Parse(directory, false);
        Place place = Enter(parsed.drive, parsed.directories);
        auto matches = [&names](std::string_view dosName) {
            return MatchesDosPattern(dosName, names);
        };
        List(place, attributes, matches, found_, DotEntries::Listed);
        // Drops the unfilled records of files that did not match. Directories and dot entries come
        // from List without being asked about, so the pattern is applied to them here.
        std::erase_if(found_, [&](const FoundEntry& f) {
            return !f.filled || !matches(std::string_view(f.entry.name.data()));
        });
    } catch (const HostError&) {
        found_.clear();
        return false;
    }
    return FindNext();
}

bool HostDisk::FindNext() {
    if (nextFound_ >= found_.size()) return false;
    if (transfer_) *transfer_ = found_[nextFound_].entry;
    ++nextFound_;
    return true;
}

// During a listing session the directories above the last one are reused from the kept chain;
// otherwise the path is walked anew.
void HostDisk::ListEntries(std::string_view directory, int attributes,
                           const std::function<bool(std::string_view dosName)>& wanted,
                           std::vector<FoundEntry>& out, DotEntries dots) {
    out.clear();
    try {
        const ParsedPath parsed = Parse(directory, false);
        Place place = sessions_ > 0 ? EnterKept(parsed.drive, parsed.directories)
                                    : Enter(parsed.drive, parsed.directories);
        List(place, attributes, wanted, out, dots);
    } catch (const HostError&) {
        out.clear();  // as the directory search: an unreadable directory lists nothing
    }
}

// Space.

FreeSpaceInfo HostDisk::FreeSpace(int drive) {
    const int index = drive == 0 ? current_ : drive - 1;
    if (index < 0 || index >= kDrives || !map_.roots[index]) return {65535, 0, 0, 0};
    const DriveBytes bytes = DriveSpace(index + 1);
    return Geometry(bytes.capacity, bytes.free);
}

int HostDisk::DriveAllocation(int drive) {
    const int index = drive == 0 ? current_ : drive - 1;
    // Tested here because FreeSpace would return its own mark for a missing drive, not 255.
    if (index < 0 || index >= kDrives || !map_.roots[index]) return 255;
    return FreeSpace(index + 1).sectorsPerCluster;
}

DriveBytes HostDisk::DriveSpace(int drive) {
    const Place root = OpenRoot(drive == 0 ? current_ : drive - 1);
    return SpaceOf(root.fd.get());
}

// Attributes and time stamps.

void HostDisk::SetAttributes(std::string_view path, int attributes) {
    const ParsedPath parsed = Parse(path, true);
    Place place = Enter(parsed.drive, parsed.directories);
    const auto host = parsed.leaf.empty() ? std::nullopt : HostNameOf(place, parsed.leaf);
    if (!host) Raise(ErrorCode::FileNotFound, std::string(path));
    SetOwnerWrite(place.fd.get(), *host, !IsReadOnly(static_cast<uint8_t>(attributes)),
                  std::string(path));
}

// The handle is the descriptor HostHandle gave out. It is looked up among the open files and not
// used directly.
PackedStamp HostDisk::GetFileTime(int handle) { return StampOf(files_.ByHandle(handle).fd.get()); }

void HostDisk::SetFileTime(int handle, PackedStamp stamp) {
    SetStamp(files_.ByHandle(handle).fd.get(), stamp);
}

// Files.

void HostDisk::Open(std::string_view path, OpenMode mode, int fileNumber) {
    // Tested first, so that a number already in use does not leave a newly created file behind.
    files_.CheckUnused(fileNumber);
    const ParsedPath parsed = Parse(path, true);
    if (parsed.leaf.empty()) Raise(ErrorCode::PathFileAccessError, std::string(path));
    Place place = Enter(parsed.drive, parsed.directories);
    // A name once given keeps its host name, even while its file is gone.
    const auto host = HostNameOf(place, parsed.leaf).value_or(parsed.leaf);
    struct stat st {};
    if (::fstatat(place.fd.get(), host.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        // No file for DOS, and none can be made in its place.
        if (!S_ISREG(st.st_mode))
            Raise(
                mode == OpenMode::Binary ? ErrorCode::FileNotFound : ErrorCode::PathFileAccessError,
                std::string(path));
    } else if (errno != ENOENT) {
        RaiseErrno(errno, HostAction::File, std::string(path));
    } else {
        if (mode == OpenMode::Binary) Raise(ErrorCode::FileNotFound, std::string(path));
        // O_EXCL makes this fail if something has appeared under the name since the check above.
        // The descriptor just creates the file and is closed with this block; OpenRegularFile then
        // opens it in the wanted mode.
        Fd created(::openat(place.fd.get(), host.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!created.valid()) RaiseErrno(errno, HostAction::File, std::string(path));
        Named(place, host);
    }
    OpenFile file = OpenRegularFile(place.fd.get(), host, mode, std::string(path));
    files_.Add(fileNumber, std::move(file.fd), file.writable);
}

void HostDisk::Delete(std::string_view path) {
    const ParsedPath parsed = Parse(path, true);
    Place place = Enter(parsed.drive, parsed.directories);
    const auto host = parsed.leaf.empty() ? std::nullopt : HostNameOf(place, parsed.leaf);
    if (!host) Raise(ErrorCode::FileNotFound, std::string(path));
    // The host's unlink goes by the directory's permissions and ignores those of the file, so the
    // mode is read first for the read-only test below.
    struct stat st {};
    if (::fstatat(place.fd.get(), host->c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        RaiseErrno(errno, HostAction::File, std::string(path));
    if (!S_ISREG(st.st_mode)) Raise(ErrorCode::FileNotFound, std::string(path));
    // A read-only file is refused, as DOS refuses it.
    if (!(st.st_mode & S_IWUSR)) Raise(ErrorCode::PermissionDenied, std::string(path));
    if (::unlinkat(place.fd.get(), host->c_str(), 0) != 0)
        RaiseErrno(errno, HostAction::File, std::string(path));
}

// Beyond DOS.

std::optional<FileStatus> HostDisk::Status(std::string_view path) {
    const ParsedPath parsed = Parse(path, true);
    Place place = Enter(parsed.drive, parsed.directories);
    if (parsed.leaf.empty()) return StatusOf(place.st);
    const auto host = HostNameOf(place, parsed.leaf);
    if (!host) return std::nullopt;
    EntryStat entry;
    if (StatEntry(place.fd.get(), host->c_str(), entry) != 0) {
        if (errno == ENOENT) return std::nullopt;
        RaiseErrno(errno, HostAction::File, std::string(path));
    }
    return StatusOf(entry.st, entry.birth);
}

// Joins a directory with the host name of the source, so that a target can carry the long name and
// not its alias. The directory is only text here and is not opened.
std::string HostDisk::JoinHostName(std::string_view directory, std::string_view sourcePath) {
    const ParsedPath parsed = Parse(sourcePath, true);
    Place place = Enter(parsed.drive, parsed.directories);
    const auto host = parsed.leaf.empty() ? std::nullopt : HostNameOf(place, parsed.leaf);
    if (!host) Raise(ErrorCode::FileNotFound, std::string(sourcePath));
    return JoinToken(directory, *host);
}

// Creates an empty file and returns its path. The file stays on disk, and the caller has to open
// and remove it.
std::string HostDisk::CreateTemporary(std::string_view directory) {
    const ParsedPath parsed = Parse(directory, false);
    Place place = Enter(parsed.drive, parsed.directories);
    for (int attempt = 0; attempt < 100; ++attempt) {
        uint32_t random = 0;
        if (::getrandom(&random, sizeof random, 0) != sizeof random)
            random = static_cast<uint32_t>(attempt * 7919);
        char name[16];
        // Twenty bits print as five hex digits, so the name is a valid 8.3 name of 8 + 1 + 3
        // characters and fits the buffer with its NUL.
        std::snprintf(name, sizeof name, "~KX%05X.TMP", random & 0xFFFFF);
        Fd fd(::openat(place.fd.get(), name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                       0666));
        if (!fd.valid()) {
            // The name exists already; another is tried, up to 100 in all.
            if (errno == EEXIST) continue;
            RaiseErrno(errno, HostAction::File, place.DosPath());
        }
        Named(place, name);
        return JoinToken(place.DosPath(), name);
    }
    Raise(ErrorCode::PathFileAccessError, place.DosPath());
}

void HostDisk::Rename(std::string_view from, std::string_view to) {
    const ParsedPath source = Parse(from, true);
    const ParsedPath target = Parse(to, true);
    if (source.drive != target.drive) Raise(ErrorCode::PathFileAccessError, "rename across drives");
    if (source.leaf.empty() || target.leaf.empty())
        Raise(ErrorCode::PathFileAccessError, std::string(to));
    Place sourcePlace = Enter(source.drive, source.directories);
    const auto sourceHost = HostNameOf(sourcePlace, source.leaf);
    if (!sourceHost) Raise(ErrorCode::FileNotFound, std::string(from));
    struct stat st {};
    if (::fstatat(sourcePlace.fd.get(), sourceHost->c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        RaiseErrno(errno, HostAction::File, std::string(from));
    // Only regular files can be renamed; directories are refused.
    if (!S_ISREG(st.st_mode)) Raise(ErrorCode::PathFileAccessError, std::string(from));

    Place targetPlace = Enter(target.drive, target.directories);
    std::string targetHost = HostNameOf(targetPlace, target.leaf).value_or(target.leaf);
    if (IsEncoded(targetHost)) targetHost = DecodeHostName(targetHost);
    struct stat existing {};
    // A directory in the target's place is refused, while an existing file there is replaced by
    // renameat.
    if (::fstatat(targetPlace.fd.get(), targetHost.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(existing.st_mode))
        Raise(ErrorCode::PathFileAccessError, std::string(to));
    if (::renameat(sourcePlace.fd.get(), sourceHost->c_str(), targetPlace.fd.get(),
                   targetHost.c_str()) != 0) {
        const int error = errno == EXDEV ? EBUSY : errno;
        RaiseErrno(error, HostAction::File, std::string(to));
    }
    // Gives the new host name a DOS name in the target directory. The old name stays in the source
    // directory's table.
    Named(targetPlace, targetHost);
}

// Makes changes to the directory's entries, such as a rename or a new file, last through a crash.
// EINVAL means that the file system cannot sync a directory, and is let pass.
void HostDisk::FlushDirectory(std::string_view directory) {
    const ParsedPath parsed = Parse(directory, false);
    const Place place = Enter(parsed.drive, parsed.directories);
    if (::fsync(place.fd.get()) != 0 && errno != EINVAL)
        RaiseErrno(errno, HostAction::File, place.DosPath());
}

// Walks down the host path, naming each directory as it goes. On success it also makes the result
// that drive's current directory. A part that the readings leave out, such as one starting with a
// dot, has no DOS name and gives nullopt.
std::optional<std::string> HostDisk::DosFormOf(int drive, const std::string& relativeHostPath) {
    try {
        Place place = OpenRoot(drive);
        size_t start = 0;
        while (start < relativeHostPath.size()) {
            size_t end = relativeHostPath.find('/', start);
            if (end == std::string::npos) end = relativeHostPath.size();
            const std::string host = relativeHostPath.substr(start, end - start);
            start = end + 1;
            // The path usually begins with the slash left after the root was cut off, which gives
            // an empty first part.
            if (host.empty()) continue;
            DirectoryNames& names = NamesOf(place);
            if (!names.table.Contains(host)) Refresh(place, names, scratch_);
            const auto dos = names.table.DosName(host);
            if (!dos) return std::nullopt;
            EnterChild(place, std::string(*dos));
        }
        directories_[drive] = place.components;
        return place.DosPath();
    } catch (const HostError&) {
        return std::nullopt;
    }
}

// Resolves links and dots so that paths can be compared as text; empty if the path does not exist
// or cannot be resolved.
std::string Canonical(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return {};
    std::string out(real);
    std::free(real);
    return out;
}

}  // namespace

DriveMap DriveMapFromEnvironment() {
    DriveMap map;
    bool any = false;
    for (int i = 0; i < kDrives; ++i) {
        const std::string name = std::string("KESTRIX_DRIVE_") + static_cast<char>('A' + i);
        const char* value = std::getenv(name.c_str());
        // A variable that is set but empty counts as not set.
        if (value && *value) {
            map.roots[i] = value;
            any = true;
        }
    }
    char* cwd = ::getcwd(nullptr, 0);
    if (cwd) {
        map.startDirectory = cwd;
        std::free(cwd);
    }
    // With no drive configured, C: is the directory the program was started in.
    if (!any) map.roots[2] = map.startDirectory;
    return map;
}

// Builds the disk and places it in the drive and DOS directory that hold the start directory.
// Throws when no drive holds it or a part of the way has no DOS name.
std::unique_ptr<Disk> MakeHostDisk(const DriveMap& map) {
    auto disk = std::make_unique<HostDisk>(map);
    std::string start = map.startDirectory;
    if (start.empty()) {
        // No start given: the first drive there is, at its root.
        for (int i = 0; i < kDrives && start.empty(); ++i)
            if (map.roots[i]) start = *map.roots[i];
    }
    const std::string real = Canonical(start);
    int best = -1;
    size_t bestLength = 0;
    for (int i = 0; i < kDrives; ++i) {
        if (!map.roots[i]) continue;
        const std::string root = Canonical(*map.roots[i]);
        if (root.empty()) continue;
        // The character after the root must be a slash: /srv/data2 does not lie in /srv/data. The
        // root "/" is a case of its own, as its slash is already part of it.
        const bool holds = real == root || root == "/" ||
                           (real.size() > root.size() && real.compare(0, root.size(), root) == 0 &&
                            real[root.size()] == '/');
        // With C: at /srv and D: at /srv/data, a start in /srv/data/x belongs to D:, the longer
        // root, and leaves "/x". Of two equal roots the lower letter wins.
        if (holds && (best < 0 || root.size() > bestLength)) {
            best = i;
            bestLength = root.size();
        }
    }
    if (!real.empty() && best >= 0) {
        const std::string relative =
            real.size() > bestLength ? real.substr(bestLength) : std::string{};
        if (disk->DosFormOf(best, relative)) {
            disk->StartAt(best);
            return disk;
        }
    }
    throw std::runtime_error(
        "the current directory " + (real.empty() ? start : real) +
        " lies on no drive: set KESTRIX_DRIVE_A .. KESTRIX_DRIVE_F so that one of them holds it");
}

}  // namespace kestrix

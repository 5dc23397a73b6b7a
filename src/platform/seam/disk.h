#pragma once
// DOS disk services over host directories: drives A: to F:, upper-case DOS
// paths, the 43-byte directory entry, attributes and numbered files, in four
// roles (drives and space, numbered files, tree listing, safe transfer) that
// `Disk` brings together. Code that needs one role takes that role.
// Every failure raises HostError with its numbered code.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/seam/error_codes.h"

namespace kestrix {

#pragma pack(push, 1)
struct DirectoryEntry {
    std::array<uint8_t, 21> reserved{};
    uint8_t attribute = 0;  // bit 0 read-only, 1 hidden, 2 system, 4 directory, 5 archive
    uint16_t time = 0;      // hours 15..11, minutes 10..5, two-second units 4..0
    uint16_t date = 0;      // year-1980 15..9, month 8..5, day 4..0
    uint32_t size = 0;
    std::array<char, 13> name{};  // 8.3 name ended by NUL
};
#pragma pack(pop)
static_assert(sizeof(DirectoryEntry) == 43);

struct DriveBytes {
    uint64_t capacity = 0;
    uint64_t free = 0;
    // The file system the drive lies on: drives with one figure share their
    // space (0 where the host cannot tell).
    uint64_t fileSystem = 0;
};

// When the file system made the file. A file made later under an inode number
// set free by a deleted one is told apart by it; a file rewritten in place keeps it.
struct BirthTime {
    int64_t seconds = 0;
    uint32_t nanoseconds = 0;
    bool known = false;  // false where the file system keeps no birth time
};

// Whether two birth times may be one file's: equal, or either one not known.
inline bool MayBeSameBirth(const BirthTime& a, const BirthTime& b) {
    return !a.known || !b.known || (a.seconds == b.seconds && a.nanoseconds == b.nanoseconds);
}

// Identity and state of a file as the host holds it (never following links).
struct FileStatus {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    uint8_t attribute = 0;
    bool isDirectory = false;
    bool isRegular = false;    // an ordinary file, not a link, device or pipe
    bool ownedByUser = false;  // the program's user owns it
    BirthTime birth;           // known for files; directories may leave it unknown
    // The host's modification and status-change times, in nanoseconds since
    // the epoch: a file written, renamed, linked or chmod'ed since shows it.
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;
    uint64_t allocated = 0;  // the bytes the host has given it, which may differ from size
    uint64_t links = 1;      // names it has: removing one of several frees nothing
    bool SameFile(const FileStatus& o) const {
        return device == o.device && inode == o.inode && MayBeSameBirth(birth, o.birth);
    }
};

// One entry of a directory listing for the search's fast path.
struct FoundEntry {
    DirectoryEntry entry;  // name and attribute bit 4 always; the rest when `filled`
    bool filled = false;
    // Of an ordinary file's entry: how many ordinary files in a row it
    // stands for, its own first (an unfilled one is named for the first;
    // after a filled one come files the caller did not want), so that a
    // large directory of files a search passes over costs no entry for each.
    uint32_t files = 1;
    FileStatus status;  // when `filled`
};

// What one delete of DeleteEachIf saw and did.
struct DeleteAttempt {
    std::optional<FileStatus> seen;  // nullopt: nothing there, or not looked at
    bool deleted = false;
    // What the host raised: before the look when nothing was seen.
    std::optional<HostError> error;
};

// Whether a listing with attribute 16 gives "." and ".." as DOS does, or
// leaves them out for a caller that skips them anyway.
enum class DotEntries { Listed, Omitted };

enum class OpenMode {
    Binary,           // read and write at any position; the file must exist
    BinaryRead,       // as Binary, for reading only (a copy's source is never written)
    RecordReadWrite,  // 12-byte records; an absent file is created empty
    RecordDefault,
    RecordRead,
};

// Drives, directories, the DOS directory search and the drives' space.
class Drives {
  public:
    virtual ~Drives() = default;

    virtual std::string CurrentDirectory() = 0;
    virtual void ChangeDrive(std::string_view drive) = 0;
    virtual void ChangeDirectory(std::string_view path) = 0;
    virtual void MakeDirectory(std::string_view name) = 0;
    virtual void RemoveDirectory(std::string_view name) = 0;
    // The write test of the current directory of the current drive: raises
    // PermissionDenied when entries could not be made there (a file system
    // mounted read-only, a directory the user may not write in). It makes and
    // removes nothing.
    virtual void CheckWritable() = 0;

    // Directory search.
    virtual void SetTransferArea(DirectoryEntry* record) = 0;
    virtual bool FindFirst(std::string_view pattern, int attributes) = 0;
    virtual bool FindNext() = 0;
    // For a name typed where it is no DOS name: the DOS name of the one entry
    // of the DOS directory whose host name it is, ignoring case. Nullopt for a
    // valid DOS name (which names by its DOS name alone), and when there is no
    // such entry or more than one.
    virtual std::optional<std::string> DosNameOfHostName(std::string_view directory,
                                                         std::string_view hostName) = 0;
    // The host path of the entry a DOS path names, from its drive's root
    // ("src/App/Draft.BAK"), as text to show, never to open: control and
    // invalid bytes written out visibly (ShownHostText). Nullopt where the
    // path names nothing now.
    virtual std::optional<std::string> HostPathText(std::string_view path) = 0;

    // Space: sectors a cluster (255 for a drive not there), and the true
    // 64-bit figures from the drive's root. Drive 0 is the current one.
    virtual int DriveAllocation(int drive) = 0;
    virtual DriveBytes DriveSpace(int drive) = 0;
};

// Files opened under numbers, read and written as bytes or 12-byte records.
class NumberedFiles {
  public:
    virtual ~NumberedFiles() = default;

    virtual int FreeFileNumber() = 0;
    virtual void Open(std::string_view path, OpenMode mode, int fileNumber) = 0;
    // Into the caller's buffer (kept from piece to piece); gives the number
    // of bytes read, fewer only at the end of the file.
    virtual size_t ReadInto(int fileNumber, std::span<char> buffer) = 0;
    virtual void WriteBytes(int fileNumber, std::string_view bytes) = 0;
    // A hint: `length` bytes from `offset` of the file will be read soon, so
    // the host may start fetching them. Nothing else changes.
    virtual void WillRead(int fileNumber, int64_t offset, int64_t length) {
        (void)fileNumber;
        (void)offset;
        (void)length;
    }
    virtual std::array<char, 12> ReadRecord(int fileNumber, int recordNumber) = 0;
    virtual void WriteRecord(int fileNumber, int recordNumber,
                             const std::array<char, 12>& record) = 0;
    virtual int64_t Length(int fileNumber) = 0;
    // Back to the file's first byte.
    virtual void Rewind(int fileNumber) = 0;
    virtual void Close(int fileNumber) = 0;
    virtual void Delete(std::string_view path) = 0;
    // Bit 0 of `attributes` is the read-only attribute.
    virtual void SetAttributes(std::string_view path, int attributes) = 0;
};

// The search's walk over the trees: listings, the sessions that keep
// directories open between them, and hints about what is wanted.
class TreeListing {
  public:
    virtual ~TreeListing() = default;

    // The entries that FindFirst(directory + "\\*.*", attributes) and FindNext
    // would give, in the same order and with the same DirectoryEntry contents,
    // except that an ordinary file whose DOS name `wanted` rejects may be left
    // unfilled (not asked of the host), and such files in a row may come as
    // one entry, or be counted in the entry of the ordinary file listed just
    // before them (`files` says how many). A directory that cannot be read
    // raises its HostError with `out` left empty: PermissionDenied where the
    // host refuses it, PathNotFound where the path names no directory of the
    // drive now (gone, a link or a file in its place, another mount).
    virtual void ListEntries(std::string_view directory, int attributes,
                             const std::function<bool(std::string_view dosName)>& wanted,
                             std::vector<FoundEntry>& out,
                             DotEntries dots = DotEntries::Listed) = 0;
    // While a listing session is open, ListEntries may keep the directories
    // above the one it lists open for the next listing. Each is checked
    // against the directory above it before it is used again, so a listing
    // always reads the directory its DOS path names at that moment. Sessions
    // nest; closing the last releases what was kept.
    virtual void OpenListingSession() {}
    virtual void CloseListingSession() {}
    // Within a session: the directories of `drive` are about to be listed
    // breadth-first from its root, their ordinary files filled where
    // `wantedExtension` accepts the DOS extension (up to three characters).
    // The disk may read ahead of the listings on other threads, calling
    // `wantedExtension` there; what the listings give does not change, but
    // that the files of the drive's listings whose extension it rejects may
    // come unfilled without a name (ListEntries' `wanted` must take none of them),
    // and their subdirectories unfilled (name and attribute only): one that is
    // no directory of the drive by then lists nothing when it is listed.
    // The test is a sink that adapters move from; this default keeps nothing.
    // NOLINTBEGIN(performance-unnecessary-value-param)
    virtual void ExpectWalk(int drive,
                            std::function<bool(std::string_view extension)> wantedExtension) {
        (void)drive;
        (void)wantedExtension;
    }
    // NOLINTEND(performance-unnecessary-value-param)
    // Within a session, for a directory ListEntries gave: only these DOS
    // names of its entries will be asked for again (the matches in it and
    // the directories leading to them), so the others' names may be
    // forgotten. With no names, nothing in or below it will be. Names given
    // before hold for what is kept; a name forgotten is given afresh.
    virtual void KeepNames(std::string_view directory, const std::vector<std::string>& dosNames) {
        (void)directory;
        (void)dosNames;
    }
};

// Beyond DOS, for safe file operations: what a run checks, the temporary a
// copy is written to, and the renames and flushes that put it in place.
class SafeTransfer {
  public:
    virtual ~SafeTransfer() = default;

    // Within a file step (a run's work on one file) the drive's root and the
    // directories its paths lead through are checked at their first use, as
    // every call outside a step checks them, and then used unchecked until
    // the step ends; a rename checks them again first. Steps nest.
    virtual void OpenFileStep() {}
    virtual void CloseFileStep() {}
    // Within a step: what was checked is checked again at its next use.
    virtual void RecheckDirectories() {}
    // Within a run of files (one group run), DeleteIf keeps the directory of
    // one file for the next: a later delete there checks in one call that
    // the directory's host path from the held root still names it, and only
    // one in another directory checks the root's path and each directory on
    // the way, as every delete outside a run does. Runs nest.
    virtual void OpenRunOfFiles() {}
    virtual void CloseRunOfFiles() {}
    // The status of the entry a DOS path names, or nullopt when there is none.
    virtual std::optional<FileStatus> Status(std::string_view path) = 0;
    // The status of a DOS directory (with or without its last backslash), or
    // nullopt where the path leads to no directory.
    virtual std::optional<FileStatus> DirectoryStatus(std::string_view directory) {
        if (directory.size() > 3 && directory.back() == '\\') directory.remove_suffix(1);
        std::optional<FileStatus> status = Status(directory);
        if (status && !status->isDirectory) return std::nullopt;
        return status;
    }
    // A path naming the host name of the source file inside a DOS directory
    // (ending with a backslash): a copy or move keeps its source's host name.
    // The result is accepted by every operation that takes a path.
    virtual std::string JoinHostName(std::string_view directory, std::string_view sourcePath) = 0;
    // Creates an empty, new file with a unique hidden name in the DOS
    // directory, readable by its owner only, left open for reading and
    // writing under `fileNumber`, and returns a path naming it. Until it is
    // renamed or deleted, a signal that stops the program removes it.
    virtual std::string CreateOpenTemporary(std::string_view directory, int fileNumber) = 0;
    // Gives an open copy what the host keeps of its open source beyond the
    // bytes: the exact modification time, the permission bits (never set-id)
    // and, where the program may, the owner and group; then the read-only
    // attribute of `attributes` clears the owner's write bit, and its
    // absence sets it.
    virtual void KeepSourceMetadata(int sourceFile, int copyFile, int attributes) = 0;
    // Whether the host would let the program remove the file: its directory
    // writable (also as a mount) and, in a sticky directory, the file or the
    // directory the program's own, and neither the file immutable or
    // append-only nor the directory append-only.
    virtual bool MayRemove(std::string_view path) = 0;
    // Looks at the entry a DOS path names, as Status does, and deletes it, as
    // Delete does, only when `wanted` accepts what was seen, in one look-up of
    // its directory: a run's delete of a file it must first know to be the one
    // it means. Gives what was seen.
    virtual std::optional<FileStatus> DeleteIf(
        std::string_view path, const std::function<bool(const FileStatus&)>& wanted) = 0;
    // DeleteIf for each of `paths`, `wanted(i, status)` deciding for paths[i];
    // one result a path, in their order. Deletes in different directories may
    // happen at once on other threads (files of one directory that follow one
    // another in `paths` in their order), so `wanted` may be called there and
    // must look at nothing but its arguments and what stays unchanged until
    // the call returns. A path's error does not stop the others. This default
    // is DeleteOneAfterAnother.
    virtual std::vector<DeleteAttempt> DeleteEachIf(
        std::span<const std::string_view> paths,
        const std::function<bool(size_t, const FileStatus&)>& wanted);
    // Renames within one drive, replacing the target.
    virtual void Rename(std::string_view from, std::string_view to) = 0;
    // Renames within one drive unless the target name is taken, even by an
    // entry that appears just as the rename happens: false then, nothing changed.
    virtual bool RenameIfFree(std::string_view from, std::string_view to) = 0;
    // Writes an open file through to the device and drops it from the cache.
    virtual void Flush(int fileNumber) = 0;
    virtual void FlushDirectory(std::string_view directory) = 0;
};

// DeleteEachIf made of one DeleteIf of `disk` after another, on this thread.
std::vector<DeleteAttempt> DeleteOneAfterAnother(
    SafeTransfer& disk, std::span<const std::string_view> paths,
    const std::function<bool(size_t, const FileStatus&)>& wanted);

// The whole disk, for code that needs several roles and for the program's
// globals, which hand it on.
class Disk : public Drives, public NumberedFiles, public TreeListing, public SafeTransfer {};

// A listing session for the life of a scope.
class ListingSession {
  public:
    explicit ListingSession(TreeListing& disk) : disk_(disk) { disk_.OpenListingSession(); }
    ~ListingSession() { disk_.CloseListingSession(); }
    ListingSession(const ListingSession&) = delete;
    ListingSession& operator=(const ListingSession&) = delete;

  private:
    TreeListing& disk_;
};

// A run of files for the life of a scope.
class RunOfFiles {
  public:
    explicit RunOfFiles(SafeTransfer& disk) : disk_(disk) { disk_.OpenRunOfFiles(); }
    ~RunOfFiles() { disk_.CloseRunOfFiles(); }
    RunOfFiles(const RunOfFiles&) = delete;
    RunOfFiles& operator=(const RunOfFiles&) = delete;

  private:
    SafeTransfer& disk_;
};

// A file step for the life of a scope.
class FileStep {
  public:
    explicit FileStep(SafeTransfer& disk) : disk_(disk) { disk_.OpenFileStep(); }
    ~FileStep() { disk_.CloseFileStep(); }
    FileStep(const FileStep&) = delete;
    FileStep& operator=(const FileStep&) = delete;

  private:
    SafeTransfer& disk_;
};

}  // namespace kestrix

#pragma once
// The host disk adapter's class. Its members are defined by concern: paths,
// drives and space in host_disk.cpp, and the other roles' calls in
// host_disk_files.cpp, host_disk_listing.cpp and host_disk_transfer.cpp,
// the only files that include this.

#include <sys/stat.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk/directory_listing.h"
#include "platform/disk/directory_walker.h"
#include "platform/disk/dos_path.h"
#include "platform/disk/host_disk.h"
#include "platform/disk/host_status.h"
#include "platform/disk/open_files.h"
#include "platform/disk/read_ahead.h"
#include "platform/posix/errno_codes.h"
#include "platform/posix/fd.h"
#include "platform/posix/temporary_file_guard.h"
#include "platform/seam/dos_attributes.h"
#include "platform/seam/drive_letters.h"
#include "platform/seam/error_codes.h"

namespace kestrix {

class TaskCrew;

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
    void CheckWritable() override;

    void SetTransferArea(DirectoryEntry* record) override { search_.SetTransferArea(record); }
    bool FindFirst(std::string_view pattern, int attributes) override;
    bool FindNext() override { return search_.Next(); }

    int DriveAllocation(int drive) override;
    DriveBytes DriveSpace(int drive) override;

    void SetAttributes(std::string_view path, int attributes) override;

    int FreeFileNumber() override { return files_.FreeNumber(); }
    void Open(std::string_view path, OpenMode mode, int fileNumber) override;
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
    void Rewind(int fileNumber) override { files_.Rewind(fileNumber); }
    void Close(int fileNumber) override { files_.Close(fileNumber); }
    void Delete(std::string_view path) override;

    void ListEntries(std::string_view directory, int attributes,
                     const std::function<bool(std::string_view dosName)>& wanted,
                     std::vector<FoundEntry>& out, DotEntries dots) override;
    void OpenListingSession() override { walker_.OpenSession(); }
    void CloseListingSession() override;
    void ExpectWalk(int drive, std::function<bool(std::string_view)> wantedExtension) override;
    void KeepNames(std::string_view directory, const std::vector<std::string>& dosNames) override;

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
    std::optional<std::string> HostPathText(std::string_view path) override;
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
    std::vector<DeleteAttempt> DeleteEachIf(
        std::span<const std::string_view> paths,
        const std::function<bool(size_t, const FileStatus&)>& wanted) override;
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
    // How many host names the disk holds DOS names for, over every directory read.
    size_t NamesHeld() const { return walker_.names().NamesHeld(); }

    // A batch of DeleteEachIf, and the files of one directory in it (named
    // here for the helpers' work beside the members).
    struct DeleteBatch;
    struct BatchDirectory;

  private:
    // Enters the directory of the batch's path `i` (the one entered before
    // goes to the crew when it is another) and notes the file there.
    void AddToBatch(DeleteBatch& batch, size_t i, std::optional<BatchDirectory>& entered,
                    TaskCrew& crew);
    // The batch's path `i` as DeleteIf deletes it, on this thread.
    void DeleteOnItsOwn(DeleteBatch& batch, size_t i);
    // Whether a path must end in a name (raised as PathFileAccessError before anything is entered).
    enum class Leaf { Optional, Required, RequiredDosName };
    // A path entered as far as the directory that holds its last name.
    struct Resolved {
        ParsedPath parsed;
        Place place;
        std::optional<std::string> host;  // of the leaf; nullopt: no such name (or no leaf)
    };

    ParsedPath Parse(std::string_view path, bool wantLeaf) const;
    Place EnterToList(const ParsedPath& parsed, std::unique_ptr<ListingAhead>& ahead);
    // What a rename moves: its directory (held or owned) and host name.
    struct RenameSource {
        std::shared_ptr<const Fd> hold;
        Fd place;
        int directory = -1;
        std::string host;
    };
    RenameSource SourceOf(const ParsedPath& source, std::string_view from);
    bool RenameEntry(std::string_view from, std::string_view to, bool replace);
    // A new temporary file, left open under `fileNumber`.
    std::string MakeTemporary(std::string_view directory, int fileNumber);
    bool DeleteHeldTemporary(std::string_view path);
    Resolved Resolve(ParsedPath parsed);
    Resolved Resolve(std::string_view path, Leaf leaf);
    // The status of a name looked up in its directory, or nullopt when there is none.
    std::optional<EntryStat> LookAt(const Resolved& r, std::string_view path);
    // The drive a Disk call names by number: 0 for the current one.
    int DriveOf(int number) const { return number == 0 ? current_ : number; }
    std::vector<std::string>& DirectoriesOf(int drive) { return directories_[drive - 1]; }

    // The temporary file a signal would remove, by the path CreateOpenTemporary gave.
    void ForgetTemporary(std::string_view path = {}) {
        if (heldTemporary_.empty() || (!path.empty() && path != heldTemporary_)) return;
        ReleaseTemporaryFile();
        heldTemporary_.clear();
        heldTemporaryDirectory_.reset();
    }

    void NoteLastListed(std::string_view directory, const Place& place);

    DirectoryWalker walker_;
    // The walk expected in the listing session, and the drive it walks.
    WalkWants walkWants_;
    int walkDrive_ = 0;
    // The directory the session listed last, by its whole DOS path and its
    // identity: a walk keeps its names just after listing it, and finds it
    // so without parsing the path and going down to it again.
    std::string lastListedPath_;
    struct stat lastListedAt_ {};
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

// The host name of a name that must exist, else `missing`.
const std::string& Existing(const std::optional<std::string>& host, ErrorCode missing,
                            std::string_view path);
// The entry as it is, never through a link.
struct stat EntryOf(const Place& place, const std::string& host, HostAction action,
                    std::string_view path);

}  // namespace kestrix

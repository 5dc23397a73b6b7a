/*
 * Lets a caller that expects a Disk work through a wrapper without knowing it. A call lands first
 * in the derived class if that overrides it, and otherwise goes straight to the inner disk. An
 * override may act before or after passing the call on, change what it passes or returns, or throw
 * instead of passing it on.
 */
#pragma once
// A disk that passes every call of every role to another: derive from it and
// override the calls to watch or disturb, as the tests and the picture tool do.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/seam/disk.h"

namespace kestrix {

// A new pure virtual in Disk leaves this class abstract until it is forwarded here. A new virtual
// that has a body there would compile without a forwarder and run that body instead of the inner
// disk's, so it needs adding by hand.
class DiskForwarder : public Disk {
  public:
    // To stack this on another plain DiskForwarder, pass that one as a Disk&; otherwise the
    // implicit copy constructor is the better match, and it does not wrap.
    explicit DiskForwarder(Disk& inner) : inner_(inner) {}

    // Drives.
    std::string CurrentDirectory() override;
    void ChangeDrive(std::string_view drive) override;
    void ChangeDirectory(std::string_view path) override;
    void MakeDirectory(std::string_view name) override;
    void RemoveDirectory(std::string_view name) override;
    void CheckWritable() override;
    // Takes a raw pointer and does not own the record.
    void SetTransferArea(DirectoryEntry* record) override;
    bool FindFirst(std::string_view pattern, int attributes) override;
    bool FindNext() override;
    std::optional<std::string> DosNameOfHostName(std::string_view directory,
                                                 std::string_view hostName) override;
    std::optional<std::string> HostPathText(std::string_view path) override;
    int DriveAllocation(int drive) override;
    DriveBytes DriveSpace(int drive) override;

    // Numbered files.
    int FreeFileNumber() override;
    void Open(std::string_view path, OpenMode mode, int fileNumber) override;
    size_t ReadInto(int fileNumber, std::span<char> buffer) override;
    void WriteBytes(int fileNumber, std::string_view bytes) override;
    void WillRead(int fileNumber, int64_t offset, int64_t length) override;
    std::array<char, 12> ReadRecord(int fileNumber, int recordNumber) override;
    void WriteRecord(int fileNumber, int recordNumber, const std::array<char, 12>& record) override;
    int64_t Length(int fileNumber) override;
    void Rewind(int fileNumber) override;
    void Close(int fileNumber) override;
    void Delete(std::string_view path) override;
    void SetAttributes(std::string_view path, int attributes) override;

    // Tree listing.
    void ListEntries(std::string_view directory, int attributes,
                     const std::function<bool(std::string_view dosName)>& wanted,
                     std::vector<FoundEntry>& out, DotEntries dots) override;
    void OpenListingSession() override;
    void CloseListingSession() override;
    void ExpectWalk(int drive, std::function<bool(std::string_view extension)> wanted) override;
    void KeepNames(std::string_view directory, const std::vector<std::string>& dosNames) override;

    // Safe transfer.
    void OpenFileStep() override;
    void CloseFileStep() override;
    void RecheckDirectories() override;
    void OpenRunOfFiles() override;
    void CloseRunOfFiles() override;
    std::optional<FileStatus> Status(std::string_view path) override;
    std::optional<FileStatus> DirectoryStatus(std::string_view directory) override;
    std::string JoinHostName(std::string_view directory, std::string_view sourcePath) override;
    std::string CreateOpenTemporary(std::string_view directory, int fileNumber) override;
    void KeepSourceMetadata(int sourceFile, int copyFile, int attributes) override;
    bool MayRemove(std::string_view path) override;
    std::optional<FileStatus> DeleteIf(
        std::string_view path, const std::function<bool(const FileStatus&)>& wanted) override;
    std::vector<DeleteAttempt> DeleteEachIf(
        std::span<const std::string_view> paths,
        const std::function<bool(size_t, const FileStatus&)>& wanted) override;
    void Rename(std::string_view from, std::string_view to) override;
    bool RenameIfFree(std::string_view from, std::string_view to) override;
    void Flush(int fileNumber) override;
    void FlushDirectory(std::string_view directory) override;

  private:
    // Not owned: the wrapped disk has to outlive the forwarder, and the reference cannot be
    // pointed at another disk later. Being private, it is reached from a derived class through the
    // base version, such as DiskForwarder::Delete(path); a plain Delete(path) inside an override
    // of Delete would call itself without end.
    Disk& inner_;
};

}  // namespace kestrix

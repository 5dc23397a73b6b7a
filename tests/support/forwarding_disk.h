#pragma once
// A disk that passes every call to another and lets a test watch or disturb
// chosen calls: the real adapter with a hook or a tally where a test needs one.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/seam/disk.h"

namespace kestrix::testing {

class ForwardingDisk : public Disk {
  public:
    explicit ForwardingDisk(Disk& inner) : inner_(inner) {}

    // Drive letter current at each MakeDirectory (the write tests).
    std::vector<char> madeDirectoryOn;
    // Called before each WriteBytes with the file number.
    std::function<void(int)> beforeWrite;
    // May change what ReadBytes gives (file number, bytes read).
    std::function<void(int, std::string&)> afterRead;
    // Called before each Rename and RenameIfFree with its two paths (may throw, as a full disk
    // would).
    std::function<void(std::string_view, std::string_view)> beforeRename;
    // Called before each Delete (and each delete DeleteIf makes) with its path,
    // and each DriveSpace with its drive.
    std::function<void(std::string_view)> beforeDelete;
    std::function<void(int)> beforeDriveSpace;
    // Called before each ListEntries with its directory.
    std::function<void(std::string_view)> beforeList;
    // When set, stands in for the drive's space figures (a drive of any size).
    std::function<DriveBytes(int)> driveSpace;
    // The names each KeepNames asked the disk to keep, by directory (the last call).
    std::map<std::string, std::vector<std::string>> keptNames;
    // The path each open file number was opened with.
    std::map<int, std::string> openPaths;

    std::string CurrentDirectory() override { return inner_.CurrentDirectory(); }
    void ChangeDrive(std::string_view d) override { inner_.ChangeDrive(d); }
    void ChangeDirectory(std::string_view p) override { inner_.ChangeDirectory(p); }
    void MakeDirectory(std::string_view n) override {
        const std::string current = inner_.CurrentDirectory();
        madeDirectoryOn.push_back(current.empty() ? '?' : current[0]);
        inner_.MakeDirectory(n);
    }
    void RemoveDirectory(std::string_view n) override { inner_.RemoveDirectory(n); }
    void SetTransferArea(DirectoryEntry* r) override { inner_.SetTransferArea(r); }
    bool FindFirst(std::string_view p, int a) override { return inner_.FindFirst(p, a); }
    bool FindNext() override { return inner_.FindNext(); }
    FreeSpaceInfo FreeSpace(int d) override { return inner_.FreeSpace(d); }
    int DriveAllocation(int d) override { return inner_.DriveAllocation(d); }
    DriveBytes DriveSpace(int d) override {
        if (beforeDriveSpace) beforeDriveSpace(d);
        return driveSpace ? driveSpace(d) : inner_.DriveSpace(d);
    }
    void SetAttributes(std::string_view p, int a) override { inner_.SetAttributes(p, a); }
    int HostHandle(int n) override { return inner_.HostHandle(n); }
    PackedStamp GetFileTime(int h) override { return inner_.GetFileTime(h); }
    void SetFileTime(int h, PackedStamp s) override { inner_.SetFileTime(h, s); }
    int FreeFileNumber() override { return inner_.FreeFileNumber(); }
    void Open(std::string_view p, OpenMode m, int n) override {
        inner_.Open(p, m, n);
        openPaths[n] = std::string(p);
    }
    std::string ReadBytes(int n, size_t c) override {
        std::string bytes = inner_.ReadBytes(n, c);
        if (afterRead) afterRead(n, bytes);
        return bytes;
    }
    void WriteBytes(int n, std::string_view b) override {
        if (beforeWrite) beforeWrite(n);
        inner_.WriteBytes(n, b);
    }
    void WillRead(int n, int64_t o, int64_t l) override { inner_.WillRead(n, o, l); }
    std::array<char, 12> ReadRecord(int n, int r) override { return inner_.ReadRecord(n, r); }
    void WriteRecord(int n, int r, const std::array<char, 12>& rec) override {
        inner_.WriteRecord(n, r, rec);
    }
    int64_t Length(int n) override { return inner_.Length(n); }
    int64_t Position(int n) override { return inner_.Position(n); }
    void Rewind(int n) override { inner_.Rewind(n); }
    void Close(int n) override { inner_.Close(n); }
    void Delete(std::string_view p) override {
        if (beforeDelete) beforeDelete(p);
        inner_.Delete(p);
    }
    void ListEntries(std::string_view d, int a, const std::function<bool(std::string_view)>& w,
                     std::vector<FoundEntry>& out, DotEntries dots) override {
        if (beforeList) beforeList(d);
        inner_.ListEntries(d, a, w, out, dots);
    }
    void OpenListingSession() override { inner_.OpenListingSession(); }
    void CloseListingSession() override { inner_.CloseListingSession(); }
    void ExpectWalk(int drive, std::function<bool(std::string_view)> wanted) override {
        inner_.ExpectWalk(drive, std::move(wanted));
    }
    void KeepNames(std::string_view directory, const std::vector<std::string>& dosNames) override {
        keptNames[std::string(directory)] = dosNames;
        inner_.KeepNames(directory, dosNames);
    }
    void OpenFileStep() override { inner_.OpenFileStep(); }
    void CloseFileStep() override { inner_.CloseFileStep(); }
    void OpenRunOfFiles() override { inner_.OpenRunOfFiles(); }
    void CloseRunOfFiles() override { inner_.CloseRunOfFiles(); }
    void RecheckDirectories() override { inner_.RecheckDirectories(); }
    std::optional<FileStatus> Status(std::string_view p) override { return inner_.Status(p); }
    std::optional<FileStatus> DirectoryStatus(std::string_view d) override {
        return inner_.DirectoryStatus(d);
    }
    std::string JoinHostName(std::string_view d, std::string_view s) override {
        return inner_.JoinHostName(d, s);
    }
    std::optional<std::string> DosNameOfHostName(std::string_view d, std::string_view h) override {
        return inner_.DosNameOfHostName(d, h);
    }
    std::optional<std::string> HostPathText(std::string_view p) override {
        return inner_.HostPathText(p);
    }
    std::string CreateTemporary(std::string_view d) override { return inner_.CreateTemporary(d); }
    std::string CreateOpenTemporary(std::string_view d, int n) override {
        std::string path = inner_.CreateOpenTemporary(d, n);
        openPaths[n] = path;
        return path;
    }
    void KeepSourceMetadata(int s, int c, int a) override { inner_.KeepSourceMetadata(s, c, a); }
    std::optional<FileStatus> DeleteIf(
        std::string_view p, const std::function<bool(const FileStatus&)>& wanted) override {
        return inner_.DeleteIf(p, [&](const FileStatus& status) {
            const bool deleting = wanted(status);
            if (deleting && beforeDelete) beforeDelete(p);
            return deleting;
        });
    }
    bool MayRemove(std::string_view p) override { return inner_.MayRemove(p); }
    void Rename(std::string_view f, std::string_view t) override {
        if (beforeRename) beforeRename(f, t);
        inner_.Rename(f, t);
    }
    bool RenameIfFree(std::string_view f, std::string_view t) override {
        if (beforeRename) beforeRename(f, t);
        return inner_.RenameIfFree(f, t);
    }
    void Flush(int n) override { inner_.Flush(n); }
    void FlushDirectory(std::string_view d) override { inner_.FlushDirectory(d); }

  private:
    Disk& inner_;
};

}  // namespace kestrix::testing

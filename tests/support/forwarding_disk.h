#pragma once
// A disk that passes every call to another and lets a test watch or disturb
// chosen calls: the real adapter with a hook or a tally where a test needs one.

#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "doubles/disk_forwarder.h"

namespace kestrix::testing {

class ForwardingDisk : public DiskForwarder {
  public:
    using DiskForwarder::DiskForwarder;

    // Drive letter current at each write test.
    std::vector<char> writeCheckedOn;
    // Called before each write test (may throw, as a drive that refuses it would).
    std::function<void()> beforeWriteCheck;
    // Called before each WriteBytes with the file number.
    std::function<void(int)> beforeWrite;
    // May change the bytes each ReadInto gave (file number, bytes read).
    std::function<void(int, std::span<char>)> afterRead;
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
    // What happened, in order, of renames, deletes and directory flushes:
    // "rename D:\OUT\A.BAK", "delete C:\A.BAK", "flush D:\OUT\".
    std::vector<std::string> events;
    // The events with each rename as "rename" alone (its target is a token).
    std::vector<std::string> Steps() const {
        std::vector<std::string> steps;
        steps.reserve(events.size());
        for (const std::string& e : events)
            steps.push_back(e.starts_with("rename ") ? "rename" : e);
        return steps;
    }

    void CheckWritable() override {
        const std::string current = CurrentDirectory();
        writeCheckedOn.push_back(current.empty() ? '?' : current[0]);
        if (beforeWriteCheck) beforeWriteCheck();
        DiskForwarder::CheckWritable();
    }
    DriveBytes DriveSpace(int d) override {
        if (beforeDriveSpace) beforeDriveSpace(d);
        return driveSpace ? driveSpace(d) : DiskForwarder::DriveSpace(d);
    }
    void Open(std::string_view p, OpenMode m, int n) override {
        DiskForwarder::Open(p, m, n);
        openPaths[n] = std::string(p);
    }
    size_t ReadInto(int n, std::span<char> buffer) override {
        const size_t read = DiskForwarder::ReadInto(n, buffer);
        if (afterRead) afterRead(n, buffer.first(read));
        return read;
    }
    void WriteBytes(int n, std::string_view b) override {
        if (beforeWrite) beforeWrite(n);
        DiskForwarder::WriteBytes(n, b);
    }
    void Delete(std::string_view p) override {
        events.push_back("delete " + std::string(p));
        if (beforeDelete) beforeDelete(p);
        DiskForwarder::Delete(p);
    }
    void ListEntries(std::string_view d, int a, const std::function<bool(std::string_view)>& w,
                     std::vector<FoundEntry>& out, DotEntries dots) override {
        if (beforeList) beforeList(d);
        DiskForwarder::ListEntries(d, a, w, out, dots);
    }
    void KeepNames(std::string_view directory, const std::vector<std::string>& dosNames) override {
        keptNames[std::string(directory)] = dosNames;
        DiskForwarder::KeepNames(directory, dosNames);
    }
    std::string CreateOpenTemporary(std::string_view d, int n) override {
        std::string path = DiskForwarder::CreateOpenTemporary(d, n);
        openPaths[n] = path;
        return path;
    }
    std::optional<FileStatus> DeleteIf(
        std::string_view p, const std::function<bool(const FileStatus&)>& wanted) override {
        return DiskForwarder::DeleteIf(p, [&](const FileStatus& status) {
            const bool deleting = wanted(status);
            if (deleting) events.push_back("delete " + std::string(p));
            if (deleting && beforeDelete) beforeDelete(p);
            return deleting;
        });
    }
    // With a hook on deletes, one DeleteIf after another on this thread; else
    // the disk's own batch, its deletes noted once it is done.
    std::vector<DeleteAttempt> DeleteEachIf(
        std::span<const std::string_view> paths,
        const std::function<bool(size_t, const FileStatus&)>& wanted) override {
        if (beforeDelete) return DeleteOneAfterAnother(*this, paths, wanted);
        std::vector<DeleteAttempt> attempts = DiskForwarder::DeleteEachIf(paths, wanted);
        for (size_t i = 0; i < paths.size(); ++i)
            if (attempts[i].deleted) events.push_back("delete " + std::string(paths[i]));
        return attempts;
    }
    void Rename(std::string_view f, std::string_view t) override {
        if (beforeRename) beforeRename(f, t);
        DiskForwarder::Rename(f, t);
        events.push_back("rename " + std::string(t));
    }
    bool RenameIfFree(std::string_view f, std::string_view t) override {
        if (beforeRename) beforeRename(f, t);
        const bool renamed = DiskForwarder::RenameIfFree(f, t);
        if (renamed) events.push_back("rename " + std::string(t));
        return renamed;
    }
    void FlushDirectory(std::string_view d) override {
        DiskForwarder::FlushDirectory(d);
        events.push_back("flush " + std::string(d));
    }
};

}  // namespace kestrix::testing

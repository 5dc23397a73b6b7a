/*
 * Hands each call to the wrapped disk with the arguments as they came and gives back its answer
 * unchanged. No open file, listing session or current drive is recorded here, so calls have to
 * arrive in the order the inner disk needs. Nothing is caught, so an exception from the inner disk
 * reaches the caller as it was thrown. Calls the inner disk makes on itself are dispatched on that
 * object and do not come back through the forwarder.
 */
#include "doubles/disk_forwarder.h"

#include <utility>

namespace kestrix {

// Drives.

std::string DiskForwarder::CurrentDirectory() {
    return inner_.CurrentDirectory();
}
void DiskForwarder::ChangeDrive(std::string_view drive) {
    inner_.ChangeDrive(drive);
}
void DiskForwarder::ChangeDirectory(std::string_view path) {
    inner_.ChangeDirectory(path);
}
void DiskForwarder::MakeDirectory(std::string_view name) {
    inner_.MakeDirectory(name);
}
void DiskForwarder::RemoveDirectory(std::string_view name) {
    inner_.RemoveDirectory(name);
}
void DiskForwarder::CheckWritable() {
    inner_.CheckWritable();
}
// The caller's own pointer goes on and no copy is kept, so a derived class that wants to look at
// the record after FindFirst or FindNext has to override this call too and remember the pointer.
void DiskForwarder::SetTransferArea(DirectoryEntry* record) {
    inner_.SetTransferArea(record);
}
bool DiskForwarder::FindFirst(std::string_view pattern, int attributes) {
    return inner_.FindFirst(pattern, attributes);
}
bool DiskForwarder::FindNext() {
    return inner_.FindNext();
}
std::optional<std::string> DiskForwarder::DosNameOfHostName(std::string_view directory,
                                                            std::string_view hostName) {
    return inner_.DosNameOfHostName(directory, hostName);
}
std::optional<std::string> DiskForwarder::HostPathText(std::string_view path) {
    return inner_.HostPathText(path);
}
int DiskForwarder::DriveAllocation(int drive) {
    return inner_.DriveAllocation(drive);
}
DriveBytes DiskForwarder::DriveSpace(int drive) {
    return inner_.DriveSpace(drive);
}

// Numbered files.

int DiskForwarder::FreeFileNumber() {
    // The inner disk picks the number, and the caller gives it back in later calls, as RecordFile
    // does with Open, ReadRecord and Close. A derived class that hands out numbers of its own has
    // to translate them in each call that takes one, including both numbers of KeepSourceMetadata.
    return inner_.FreeFileNumber();
}
void DiskForwarder::Open(std::string_view path, OpenMode mode, int fileNumber) {
    inner_.Open(path, mode, fileNumber);
}
size_t DiskForwarder::ReadInto(int fileNumber, std::span<char> buffer) {
    // The span refers to the caller's memory, so an override can alter the bytes in place once
    // this call has returned.
    return inner_.ReadInto(fileNumber, buffer);
}
void DiskForwarder::WriteBytes(int fileNumber, std::string_view bytes) {
    inner_.WriteBytes(fileNumber, bytes);
}
void DiskForwarder::WillRead(int fileNumber, int64_t offset, int64_t length) {
    inner_.WillRead(fileNumber, offset, length);
}
std::array<char, 12> DiskForwarder::ReadRecord(int fileNumber, int recordNumber) {
    return inner_.ReadRecord(fileNumber, recordNumber);
}
void DiskForwarder::WriteRecord(int fileNumber, int recordNumber,
                                const std::array<char, 12>& record) {
    inner_.WriteRecord(fileNumber, recordNumber, record);
}
int64_t DiskForwarder::Length(int fileNumber) {
    return inner_.Length(fileNumber);
}
void DiskForwarder::Rewind(int fileNumber) {
    inner_.Rewind(fileNumber);
}
void DiskForwarder::Close(int fileNumber) {
    inner_.Close(fileNumber);
}
void DiskForwarder::Delete(std::string_view path) {
    inner_.Delete(path);
}
void DiskForwarder::SetAttributes(std::string_view path, int attributes) {
    inner_.SetAttributes(path, attributes);
}

// Tree listing.

void DiskForwarder::ListEntries(std::string_view directory, int attributes,
                                const std::function<bool(std::string_view dosName)>& wanted,
                                std::vector<FoundEntry>& out, DotEntries dots) {
    // The vector is the caller's own, so an override that hides or adds entries edits it after
    // this call; to change the choice itself it passes on a different function as wanted.
    inner_.ListEntries(directory, attributes, wanted, out, dots);
}
void DiskForwarder::OpenListingSession() {
    inner_.OpenListingSession();
}
void DiskForwarder::CloseListingSession() {
    inner_.CloseListingSession();
}
void DiskForwarder::ExpectWalk(int drive, std::function<bool(std::string_view extension)> wanted) {
    // The function arrives by value and is moved on to spare a second copy. Its state is
    // unspecified afterwards, so code added after this line must not call it.
    inner_.ExpectWalk(drive, std::move(wanted));
}
void DiskForwarder::KeepNames(std::string_view directory,
                              const std::vector<std::string>& dosNames) {
    inner_.KeepNames(directory, dosNames);
}

// Safe transfer.

void DiskForwarder::OpenFileStep() {
    inner_.OpenFileStep();
}
void DiskForwarder::CloseFileStep() {
    inner_.CloseFileStep();
}
void DiskForwarder::RecheckDirectories() {
    inner_.RecheckDirectories();
}
void DiskForwarder::OpenRunOfFiles() {
    inner_.OpenRunOfFiles();
}
void DiskForwarder::CloseRunOfFiles() {
    inner_.CloseRunOfFiles();
}
std::optional<FileStatus> DiskForwarder::Status(std::string_view path) {
    // An empty result is passed on as it is. The configuration code takes it to mean an absent
    // file, so an override can imitate one by returning std::nullopt.
    return inner_.Status(path);
}
std::optional<FileStatus> DiskForwarder::DirectoryStatus(std::string_view directory) {
    return inner_.DirectoryStatus(directory);
}
std::string DiskForwarder::JoinHostName(std::string_view directory, std::string_view sourcePath) {
    return inner_.JoinHostName(directory, sourcePath);
}
std::string DiskForwarder::CreateOpenTemporary(std::string_view directory, int fileNumber) {
    // The forwarder's Open is not called on this path, so a derived class that keeps track of
    // opened numbers has to override both.
    return inner_.CreateOpenTemporary(directory, fileNumber);
}
void DiskForwarder::KeepSourceMetadata(int sourceFile, int copyFile, int attributes) {
    inner_.KeepSourceMetadata(sourceFile, copyFile, attributes);
}
bool DiskForwarder::MayRemove(std::string_view path) {
    return inner_.MayRemove(path);
}
std::optional<FileStatus> DiskForwarder::DeleteIf(
    std::string_view path, const std::function<bool(const FileStatus&)>& wanted) {
    return inner_.DeleteIf(path, wanted);
}
std::vector<DeleteAttempt> DiskForwarder::DeleteEachIf(
    std::span<const std::string_view> paths,
    const std::function<bool(size_t, const FileStatus&)>& wanted) {
    // The whole span goes on in one call. With three paths, a derived class that overrides only
    // DeleteIf sees none of the three here, because its override is not called.
    return inner_.DeleteEachIf(paths, wanted);
}
void DiskForwarder::Rename(std::string_view from, std::string_view to) {
    inner_.Rename(from, to);
}
bool DiskForwarder::RenameIfFree(std::string_view from, std::string_view to) {
    return inner_.RenameIfFree(from, to);
}
void DiskForwarder::Flush(int fileNumber) {
    inner_.Flush(fileNumber);
}
void DiskForwarder::FlushDirectory(std::string_view directory) {
    inner_.FlushDirectory(directory);
}

}  // namespace kestrix

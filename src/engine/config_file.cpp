// CONFIG.KSX: 16 records of 12 bytes. Records 1..10 hold the extension list
// (one extension each), records 11..16 the drive selection (A..F). Each
// section is written without touching the other's records, so the two can be
// saved and loaded independently.
#include "engine/config_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "engine/drive_check.h"
#include "platform/seam/disk.h"
#include "platform/seam/drive_letters.h"
#include "platform/seam/error_codes.h"

namespace kestrix {

namespace {

constexpr int kExtensionRecords = 10;  // records 1..10
constexpr int kFirstDriveRecord = 11;  // records 11..16
constexpr int kLastDriveRecord = 16;
constexpr int64_t kRecordBytes = 12;

// The bytes after `present` and `selected` in every drive record.
constexpr std::array<char, 10> kDriveFiller = {0, 0, 0, ' ', 0, ' ', 0, ' ', ' ', ' '};

// One open record file; closed on every path out of the routine.
class RecordFile {
  public:
    RecordFile(NumberedFiles& disk, const std::string& path, OpenMode mode)
        : disk_(disk), number_(disk.FreeFileNumber()) {
        disk_.Open(path, mode, number_);
        open_ = true;
    }
    ~RecordFile() {
        if (!open_) return;
        try {
            disk_.Close(number_);
        } catch (const HostError&) {
            // Already unwinding from another failure: that one is reported.
        }
    }
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    int64_t Length() { return disk_.Length(number_); }
    ConfigRecord Read(int record) { return disk_.ReadRecord(number_, record); }
    void Write(int record, const ConfigRecord& bytes) { disk_.WriteRecord(number_, record, bytes); }
    void Close() {
        open_ = false;
        disk_.Close(number_);
    }

  private:
    NumberedFiles& disk_;
    int number_;
    bool open_ = false;
};

// The write check every routine begins with; leaves the path's drive current.
DriveCheckResult WriteCheck(GlobalState& g, const std::string& path) {
    g.CurrentDrive = DriveNumberOfPath(path).value_or(0);
    return DriveCheck(g, "", path, DriveCheckMode::Writable);
}

// The failed write check as the result of a load or a save; Done when it passed.
ConfigResult CheckResult(DriveCheckResult check) {
    if (check == DriveCheckResult::NotReady) return ConfigResult::NotReady;
    if (CannotWrite(check)) return ConfigResult::WriteProtected;
    return ConfigResult::Done;
}

// Only a file that is this program's alone is written or deleted: a link,
// a name of a file that has others, or another user's file is left as it
// is. An absent file is made afresh; a directory in its place is the
// error it always was.
bool OursToChange(Disk& disk, const std::string& path) {
    const std::optional<FileStatus> status = disk.Status(path);
    if (!status || status->isDirectory) return true;
    return status->isRegular && status->links == 1 && status->ownedByUser;
}

bool ValidPresent(char c) {
    return c == 'Y' || c == 'N';
}

// Reads each record and writes it back with an invalid `present` byte made "N"
// (a new file gets "N" records of NULs).
void RepairRecords(RecordFile& file, int first, int last) {
    for (int r = first; r <= last; ++r) {
        ConfigRecord rec = file.Read(r);
        if (!ValidPresent(rec[0])) rec[0] = 'N';
        file.Write(r, rec);
    }
}

void SaveDrives(GlobalState& g, RecordFile& file) {
    RepairRecords(file, 1, kExtensionRecords);
    int selected = 0;
    for (int d = 1; d <= 6; ++d) selected += g.DriveSelection[d];
    for (int r = kFirstDriveRecord; r <= kLastDriveRecord; ++r) {
        ConfigRecord rec = file.Read(r);  // overwritten whole below
        rec[0] = selected == 0 ? 'N' : 'Y';
        rec[1] = g.DriveSelection[r - 10] ? '1' : '0';
        std::copy(kDriveFiller.begin(), kDriveFiller.end(), rec.begin() + 2);
        file.Write(r, rec);
    }
}

void SaveExtensions(GlobalState& g, RecordFile& file) {
    RepairRecords(file, kFirstDriveRecord, kLastDriveRecord);
    const auto& list = g.ExtensionList;
    const char present = list.pattern[1][1] != '\0' ? 'Y' : 'N';
    for (int i = 1; i <= kExtensionRecords; ++i) {
        ConfigRecord rec{};  // every byte written below
        rec[0] = present;
        std::copy_n(list.pattern[i].begin() + 1, 3, rec.begin() + 1);
        std::copy_n(list.limitDay[i].begin(), 2, rec.begin() + 4);
        std::copy_n(list.limitMonth[i].begin(), 2, rec.begin() + 6);
        std::copy_n(list.limitYear[i].begin(), 4, rec.begin() + 8);
        file.Write(i, rec);
    }
}

// A stored drive is taken only where the drive-selection screen would take
// it: a file saved in another setup may name drives this run has not got.
// The test leaves the drive of `home` current, as it was.
bool DriveUsable(GlobalState& g, const std::string& home, int d) {
    return DriveCheck(g, home, std::string{DriveLetter(d), ':'}, DriveCheckMode::Ready) ==
           DriveCheckResult::Ok;
}

ConfigLoad LoadDrives(GlobalState& g, const std::string& path, RecordFile& file, bool& loaded) {
    std::array<bool, kDriveCount + 1> stored{};
    for (int r = kFirstDriveRecord; r <= kLastDriveRecord; ++r) {
        stored[r - 10] = file.Read(r)[1] == '1';
    }
    file.Close();
    bool dropped = false;  // a letter marked before the load that no longer is
    int selected = 0;
    for (int d = 1; d <= kDriveCount; ++d) {
        const bool before = g.DriveSelection[d];
        g.DriveSelection[d] = stored[d] && DriveUsable(g, path, d);
        dropped = dropped || (before && !g.DriveSelection[d]);
        selected += g.DriveSelection[d];
    }
    if (selected == 0) return {ConfigResult::NoDriveInformation, dropped};
    loaded = true;
    return {ConfigResult::Done, dropped};
}

ConfigResult LoadExtensions(GlobalState& g, RecordFile& file) {
    if (file.Read(1)[0] != 'Y') {
        file.Close();
        return ConfigResult::NoExtensionInformation;
    }
    g.ExtensionCount = 0;
    auto& list = g.ExtensionList;
    for (int i = 1; i <= kExtensionRecords; ++i) {
        const ConfigRecord rec = file.Read(i);
        std::copy_n(rec.begin() + 1, 3, list.pattern[i].begin() + 1);
        std::copy_n(rec.begin() + 4, 2, list.limitDay[i].begin());
        std::copy_n(rec.begin() + 6, 2, list.limitMonth[i].begin());
        std::copy_n(rec.begin() + 8, 4, list.limitYear[i].begin());
        if (list.limitMonth[i][0] == '\0') break;  // end of the stored list
        ++g.ExtensionCount;
    }
    file.Close();
    return ConfigResult::Done;
}

// Only a file this program could have written: whole records, sixteen at most.
bool CouldBeOurs(int64_t length) {
    return length >= 0 && length <= kLastDriveRecord * kRecordBytes && length % kRecordBytes == 0;
}

// Counts the records from `first` whose `present` is "Y", up to the first that is not.
bool AllPresent(RecordFile& file, int first, int last) {
    for (int r = first; r <= last; ++r) {
        if (file.Read(r)[0] != 'Y') return false;
    }
    return true;
}

}  // namespace

ConfigResult SaveConfig(GlobalState& g, const std::string& path, ConfigSection section) {
    const ConfigResult check = CheckResult(WriteCheck(g, path));
    if (check != ConfigResult::Done) return check;
    if (!OursToChange(g.host.disk, path)) return ConfigResult::NotOurs;
    RecordFile file(g.host.disk, path, OpenMode::RecordReadWrite);
    if (section == ConfigSection::Drives) SaveDrives(g, file);
    if (section == ConfigSection::Extensions) SaveExtensions(g, file);
    file.Close();
    return ConfigResult::Done;
}

ConfigLoad LoadConfig(GlobalState& g, const std::string& path, ConfigSection section,
                      bool& loaded) {
    const DriveCheckResult check = WriteCheck(g, path);
    // An access error does not stop a load: only writing needs the drive writable.
    if (check == DriveCheckResult::NotReady) return {ConfigResult::NotReady};
    if (check == DriveCheckResult::WriteProtected) return {ConfigResult::WriteProtected};
    RecordFile file(g.host.disk, path, OpenMode::RecordDefault);
    if (section == ConfigSection::Drives) return LoadDrives(g, path, file, loaded);
    return {LoadExtensions(g, file)};
}

ConfigResult ConfigHousekeeping(GlobalState& g, const std::string& path) {
    const ConfigResult check = CheckResult(WriteCheck(g, path));
    if (check != ConfigResult::Done) return check;
    if (!OursToChange(g.host.disk, path)) return ConfigResult::NotOurs;
    RecordFile file(g.host.disk, path, OpenMode::RecordRead);
    // Someone else's file: left as it is.
    if (!CouldBeOurs(file.Length())) return ConfigResult::Done;
    const bool keep = AllPresent(file, 1, kExtensionRecords) ||
                      AllPresent(file, kFirstDriveRecord, kLastDriveRecord);
    file.Close();
    if (!keep) g.host.disk.Delete(path);
    return ConfigResult::Done;
}

}  // namespace kestrix

/*
 * Implements the doubles and helpers that let a whole program run inside a test. Everything hangs
 * on one fake clock: queued keys fall due by it, and waiting for a key moves it on in place of
 * real time. TestProgram ties the parts together and picks its disk when it is built, either the
 * host adapter over given directories or a disk without drives. The remaining helpers make fixture
 * files and read back cells, bytes and listings.
 */
#include "support/fakes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kestrix::testing {

namespace fs = std::filesystem;

// The milliseconds left over are carried: at 600 ms past the second, advancing by 1500 gives 2100,
// so two seconds are added and 100 ms remain. ms must not be negative, as the remainders would
// turn negative too.
void FakeClock::Advance(int64_t ms) {
    monotonicMs += ms;
    int64_t total = millisecondOfSecond + ms;
    millisecondOfSecond = static_cast<int>(total % 1000);
    int64_t seconds = now.hour * 3600 + now.minute * 60 + now.second + total / 1000;
    // Past midnight the time of day wraps while the date stays: 23:59:59 plus two seconds is
    // 00:00:01 on the same day.
    seconds %= 86400;
    now.hour = static_cast<int>(seconds / 3600);
    now.minute = static_cast<int>(seconds / 60 % 60);
    now.second = static_cast<int>(seconds % 60);
}

void ScriptedKeyboard::TypeText(const std::string& text) {
    for (char c : text) Type(std::string(1, c));
}

std::string ScriptedKeyboard::PollKey() {
    // Only the front key is looked at. Keys come out in the order they were queued, not by time,
    // so one queued behind a later key waits for it.
    if (keys_.empty() || keys_.front().at > clock_.monotonicMs) return {};
    std::string key = keys_.front().key;
    keys_.pop_front();
    idleSince_ = clock_.monotonicMs;
    return key;
}

// Tells whether a key falls due within the timeout but leaves it queued for PollKey. At 1000 with
// a key due at 1500, a timeout of 2000 moves the clock to 1500 and returns true; a timeout of 200
// moves it to 1200 and returns false.
bool ScriptedKeyboard::WaitForKey(int timeoutMs) {
    if (!keys_.empty()) {
        const int64_t due = keys_.front().at;
        if (due <= clock_.monotonicMs) return true;
        if (due <= clock_.monotonicMs + timeoutMs) {
            clock_.Advance(due - clock_.monotonicMs);
            return true;
        }
        clock_.Advance(timeoutMs);
        return false;
    }
    // At least 1 ms passes even for a zero timeout, so a loop that merely polls still reaches the
    // idle limit. Idle time counts from the last key taken.
    clock_.Advance(std::max(timeoutMs, 1));
    if (clock_.monotonicMs - idleSince_ > idleLimitMs) throw KeysExhausted{};
    return false;
}

void RecordingPrinter::Write(std::string_view data) {
    // The limit itself may be reached. With failAfterBytes 10 and 8 bytes stored, 2 more are kept,
    // while a write of 3 raises and none of it is stored.
    if (failCode && bytes.size() + data.size() > failAfterBytes) throw HostError(*failCode);
    bytes.append(data);
}

// Operations that need a drive raise through None, whose noreturn lets functions with a result do
// without a return statement. Searches and lookups report nothing found instead, and Close does
// nothing, so clean-up code can run.
class NoDisk : public Disk {
  public:
    [[noreturn]] static void None() { Raise(ErrorCode::DeviceUnavailable); }
    std::string CurrentDirectory() override { return "C:\\"; }
    void ChangeDrive(std::string_view) override { None(); }
    void ChangeDirectory(std::string_view) override { None(); }
    void MakeDirectory(std::string_view) override { None(); }
    void RemoveDirectory(std::string_view) override { None(); }
    void CheckWritable() override { None(); }
    void SetTransferArea(DirectoryEntry*) override {}
    bool FindFirst(std::string_view, int) override { return false; }
    bool FindNext() override { return false; }
    std::optional<std::string> DosNameOfHostName(std::string_view, std::string_view) override {
        return std::nullopt;
    }
    std::optional<std::string> HostPathText(std::string_view) override { return std::nullopt; }
    int DriveAllocation(int) override { return 255; }
    DriveBytes DriveSpace(int) override { None(); }
    int FreeFileNumber() override { return 1; }
    void Open(std::string_view, OpenMode, int) override { None(); }
    size_t ReadInto(int, std::span<char>) override { None(); }
    void WriteBytes(int, std::string_view) override { None(); }
    std::array<char, 12> ReadRecord(int, int) override { None(); }
    void WriteRecord(int, int, const std::array<char, 12>&) override { None(); }
    int64_t Length(int) override { None(); }
    void Rewind(int) override { None(); }
    void Close(int) override {}
    void Delete(std::string_view) override { None(); }
    void SetAttributes(std::string_view, int) override { None(); }
    void ListEntries(std::string_view, int, const std::function<bool(std::string_view)>&,
                     std::vector<FoundEntry>&, DotEntries) override {}
    std::optional<FileStatus> Status(std::string_view) override { return std::nullopt; }
    std::string JoinHostName(std::string_view, std::string_view) override { None(); }
    std::string CreateOpenTemporary(std::string_view, int) override { None(); }
    void KeepSourceMetadata(int, int, int) override { None(); }
    bool MayRemove(std::string_view) override { None(); }
    std::optional<FileStatus> DeleteIf(std::string_view,
                                       const std::function<bool(const FileStatus&)>&) override {
        return std::nullopt;
    }
    void Rename(std::string_view, std::string_view) override { None(); }
    bool RenameIfFree(std::string_view, std::string_view) override { None(); }
    void Flush(int) override { None(); }
    void FlushDirectory(std::string_view) override { None(); }
};

std::vector<std::string> Names(const std::string& hostDirectory) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(hostDirectory))
        names.push_back(e.path().filename().string());
    // directory_iterator gives no fixed order; sorting makes the result comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// Index 2 is drive C, counting from A as 0. The map holds only the path, so dir must outlive its
// use.
DriveMap DriveC(const TempDir& dir) {
    DriveMap map;
    map.roots[2] = dir.path();
    map.startDirectory = dir.path();
    return map;
}

TempDir::TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "kestrix-test-XXXXXX").string();
    // mkdtemp writes the unique name over the X characters in place, hence the modifiable string.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Restore write bits so that read-only fixtures can be removed.
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Symbolic links are skipped because the change would follow them to their target, perhaps
        // outside this directory. A directory gets its permissions back here before the iterator
        // steps into it.
        if (!it->is_symlink())
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& relative, const std::string& contents) const {
    const fs::path p = fs::path(path_) / relative;
    fs::create_directories(p.parent_path());
    // An existing file is replaced. The stream closes on return, so the contents are written out
    // before the caller gets the path.
    std::ofstream out(p, std::ios::binary);
    out << contents;
    return p.string();
}

std::string TempDir::MakeDir(const std::string& relative) const {
    const fs::path p = fs::path(path_) / relative;
    fs::create_directories(p);
    return p.string();
}

// A missing file reads as an empty string; Exists tells the two apart.
std::string TempDir::Read(const std::string& relative) const {
    std::ifstream in(fs::path(path_) / relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool TempDir::Exists(const std::string& relative) const {
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling link counts as existing.
    return fs::exists(fs::symlink_status(fs::path(path_) / relative, ec));
}

namespace {
std::unique_ptr<Disk> MakeDisk(const std::optional<DriveMap>& drives,
                               const HostDiskTuning& tuning) {
    if (drives) return MakeHostDisk(*drives, tuning);
    return std::make_unique<NoDisk>();
}
}  // namespace

// Members are initialised in the order the class declares them: the devices and the disk come
// before host, which refers to them, and g comes last because it takes host.
TestProgram::TestProgram(const std::optional<DriveMap>& drives, const HostDiskTuning& tuning)
    : disk(MakeDisk(drives, tuning)),
      host{console, keys, clock, sound, printer, *disk, MemoryFigures{}, std::string{}},
      g(host) {}

TestProgram::~TestProgram() = default;

// Reads the page being written, which need not be the one shown, so text composed out of sight can
// be checked.
std::string TestProgram::TextAt(int row, int column, int length) const {
    return console.TextAt(console.WrittenPage(), row, column, length);
}

const Cell& TestProgram::CellAt(int row, int column) const {
    return console.TextCell(console.WrittenPage(), row, column);
}

std::string CreateTemporary(Disk& disk, std::string_view directory) {
    const int n = disk.FreeFileNumber();
    std::string path = disk.CreateOpenTemporary(directory, n);
    disk.Close(n);
    return path;
}

std::string ReadBytes(NumberedFiles& disk, int fileNumber, size_t count) {
    std::string bytes(count, '\0');
    // Cut to the count ReadInto returns: asking for 10 bytes with 4 left gives a string of 4,
    // without zero padding.
    bytes.resize(disk.ReadInto(fileNumber, bytes));
    return bytes;
}

std::vector<std::string> ListedNames(Disk& disk, const std::string& directory) {
    std::vector<FoundEntry> found;
    disk.ListEntries(
        directory, 16, [](std::string_view) { return true; }, found, DotEntries::Omitted);
    std::vector<std::string> names;
    names.reserve(found.size());
    // The name is read as a C string, up to its first zero byte.
    for (const FoundEntry& f : found) names.emplace_back(f.entry.name.data());
    return names;
}

}  // namespace kestrix::testing

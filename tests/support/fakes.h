#pragma once
// Test doubles for the platform seam and a whole program built on them.

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/disk/host_disk.h"
#include "platform/seam/console.h"
#include "platform/seam/devices.h"
#include "platform/seam/disk.h"
#include "platform/seam/error_codes.h"
#include "platform/seam/host.h"
#include "state/global_state.h"

namespace kestrix::testing {

// A clock the test sets and advances; pauses take no real time.
class FakeClock : public Clock {
  public:
    LocalTime now{1991, 3, 15, 13, 0, 0, 5};
    int64_t monotonicMs = 0;
    int millisecondOfSecond = 0;

    LocalTime Now() override { return now; }
    double SecondsSinceMidnight() override {
        return now.hour * 3600 + now.minute * 60 + now.second + millisecondOfSecond / 1000.0;
    }
    int64_t MonotonicMs() override { return monotonicMs; }
    // Moves both clocks on, carrying seconds into the local time (within the day).
    void Advance(int64_t ms);
};

struct KeysExhausted {};

// Keys typed by the script, each waiting from its time on (fake milliseconds).
// A wait with no key left that goes on for idleLimitMs throws KeysExhausted,
// so that a test never hangs.
class ScriptedKeyboard : public Keyboard {
  public:
    explicit ScriptedKeyboard(FakeClock& clock) : clock_(clock) {}
    void Type(const std::string& key) { keys_.push_back({clock_.monotonicMs, key}); }
    void TypeAt(int64_t ms, const std::string& key) { keys_.push_back({ms, key}); }
    // Each character a key of its own.
    void TypeText(const std::string& text);
    size_t Pending() const { return keys_.size(); }
    std::string PollKey() override;
    bool WaitForKey(int timeoutMs) override;
    int64_t idleLimitMs = 3'600'000;

  private:
    struct Timed {
        int64_t at;
        std::string key;
    };
    FakeClock& clock_;
    std::deque<Timed> keys_;
    int64_t idleSince_ = 0;
};

// Special keys as PollKey gives them.
inline const std::string kEnter = "\r";
inline const std::string kEscape = "\x1b";
inline const std::string kBackspace = "\b";
inline std::string Extended(int scanCode) {
    return std::string(1, '\0') + static_cast<char>(scanCode);
}

class RecordingSound : public Sound {
  public:
    struct ToneCall {
        int frequency;
        int ticks;
        bool operator==(const ToneCall&) const = default;
    };
    std::vector<ToneCall> tones;
    void Tone(int frequency, int ticks) override { tones.push_back({frequency, ticks}); }
};

class RecordingPrinter : public Printer {
  public:
    std::string bytes;
    int finishes = 0;
    // When set, the write that would pass failAfterBytes raises failCode.
    std::optional<ErrorCode> failCode;
    size_t failAfterBytes = 0;
    void Write(std::string_view data) override;
    void Finish() override { ++finishes; }
};

// A disk with no drives at all: every operation raises 68.
class NoDisk;

// A fresh temporary directory, removed (write bits restored) at the end.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // Creates the file (and its directories) with the contents.
    std::string Write(const std::string& relative, const std::string& contents = {}) const;
    std::string MakeDir(const std::string& relative) const;
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

  private:
    std::string path_;
};

// The host names in a directory, sorted.
std::vector<std::string> Names(const std::string& hostDirectory);

// Drive C: over the directory, the start drive.
DriveMap DriveC(const TempDir& dir);

// A whole program over the doubles: console, scripted keys, fake clock,
// recorded sound and printer, and the real disk adapter over the drive map
// (or no drives at all).
class TestProgram {
  public:
    explicit TestProgram(const std::optional<DriveMap>& drives = std::nullopt,
                         const HostDiskTuning& tuning = {});
    ~TestProgram();

    Console console;
    FakeClock clock;
    ScriptedKeyboard keys{clock};
    RecordingSound sound;
    RecordingPrinter printer;
    std::unique_ptr<Disk> disk;
    Host host;
    GlobalState g;

    // The text of `length` cells of the written text page from (row, column).
    std::string TextAt(int row, int column, int length) const;
    const Cell& CellAt(int row, int column) const;
};

// A new temporary file in the DOS directory, closed again: the path naming it.
std::string CreateTemporary(Disk& disk, std::string_view directory);

// Up to `count` bytes of an open file from where it stands.
std::string ReadBytes(NumberedFiles& disk, int fileNumber, size_t count);

// The names `directory` lists, dot entries left out.
std::vector<std::string> ListedNames(Disk& disk, const std::string& directory);

}  // namespace kestrix::testing

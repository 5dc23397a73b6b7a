#pragma once
// The program's whole working state: every table and scalar that the
// routines read and write, in one object owned by the program and passed by
// reference. A test builds as many of them as it likes, side by side.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/seam/host.h"
#include "state/match_entry.h"

namespace kestrix {

template <size_t N>
using TextCell = std::array<char, N>;

// Fills a fixed cell: the text, then blanks to the right.
template <size_t N>
void Assign(TextCell<N>& cell, std::string_view text) {
    for (size_t i = 0; i < N; ++i) cell[i] = i < text.size() ? text[i] : ' ';
}
template <size_t N>
std::string Text(const TextCell<N>& cell) {
    return std::string(cell.data(), N);
}

using ConfigRecord = std::array<char, 12>;

struct ExtensionTables {
    std::array<std::array<char, 5>, 17> pattern{};  // [0..16][0..4]; places 1..3, 4 a work place
    std::array<TextCell<2>, 11> limitDay{};
    std::array<TextCell<2>, 11> limitMonth{};  // first byte NUL: empty slot
    std::array<TextCell<4>, 11> limitYear{};
};

struct DriveStatsRow {
    int64_t totalBytes = 0;
    int64_t freeAtFirstSearch = 0;
    bool searched = false;
    int64_t freeNow = 0;
    bool unavailable = false;  // its figures are not to be trusted
    // The bytes this program's own deletes, moves and copies took on the
    // drive (negative: freed), as allocated; other programs' writes to the
    // same disk never show here.
    int64_t netChange = 0;
    uint64_t fileSystem = 0;  // as DriveBytes gives it: drives sharing one count it once
};

// The directories the last search had to pass over, by why.
struct PassedOver {
    int64_t refused = 0;     // the host refused to open or read them
    int64_t unreadable = 0;  // the host could not name or read them
    int64_t Total() const { return refused + unreadable; }
};

struct ColourTables {
    std::array<int, 43> ColourFg{};
    std::array<int, 43> ColourBg{};
};

// FileOperation: what a run does with each entry; None until a menu or a key
// of the individual run chooses one, and again after each run.
enum class Operation { Delete, Move, Copy, None };

// ReadOnlyFound: the read-only leftovers of a run, and so the list the list
// view shows: the ordinary list (Normal, and Remaining once after an
// individual run left with Escape) or the read-only entries.
enum class ListMode { Normal = 0, ReadOnly = 1, Remaining = 2 };

// How the lists show a file: by its DOS path or by its host path.
enum class PathForm { Dos, Host };

// CancelFlag: what a step leaves for its caller.
enum class Cancel { GoOn = 0, Abandon = 1, BackOneField = 2 };

// ProgramSection: the screen the program is in, as the error screen reports it.
enum class Section { Start = 0, DriveSelect = 1, ExtensionSelect = 2, Termination = 3 };

struct GlobalState {
    explicit GlobalState(Host& h) : host(h) {}
    Host& host;

    // Tables.
    std::vector<MatchEntry> MatchTable = std::vector<MatchEntry>(51);  // rows 0..upper
    std::vector<MatchIdentity> MatchIdentities = std::vector<MatchIdentity>(51);
    ExtensionTables ExtensionList{};
    std::array<DriveStatsRow, 7> DriveStats{};  // rows 1..6 = A..F
    std::array<bool, 7> DriveSelection{};       // 1..6
    std::array<char, 65> PathChars{};           // destination entry buffer, cells 1..64
    int PathPos = 0;
    ColourTables ColourScheme{};

    // Scalars.
    bool MonochromeMode = false;  // text mode, monochrome scheme, no graphic title
    bool SoundOn = false;
    bool FastTitle = false;
    Section ProgramSection = Section::Start;
    std::string StartDirectory;
    std::string ConfigPath;
    int MatchCapacity = 0;
    int StartCapacity = 0;
    int MatchCount = 0;
    int ExtensionCount = 0;
    int EntryPosition = 0;
    int CurrentDrive = 0;
    Operation FileOperation = Operation::None;
    bool IndividualMode = false;  // file by file, not as a group
    std::string DestinationPath;
    Cancel CancelFlag = Cancel::GoOn;
    ListMode ReadOnlyFound = ListMode::Normal;
    PathForm ListPaths = PathForm::Dos;  // switched with H in the lists
    std::vector<int> ListPageSlots;      // the entries on the list's page shown, row by row
    bool ListReturn = false;             // the list view was left for the extension selection
    bool DrivesChosen = false;           // a drive was picked or loaded
    std::string LastDeletePath;

    // What the last search passed over.
    PassedOver SearchPassedOver;
    // A notice stands in the bottom frame (ShowFrameNotice).
    bool FrameNoticeShown = false;

    // The code of the error being reported on the error screen.
    int ErrorNumber = 0;

    // Files that moves have put in place during this run of the program: the
    // only copies of files moved away, which no later transfer replaces.
    std::vector<MatchIdentity> MovedIntoPlace;
    // Files the group or individual run under way has put in place: a match
    // of the same name later in the run never replaces one (both were chosen).
    std::vector<MatchIdentity> WrittenThisRun;
    // DOS directories that copies were renamed into whose entries are not yet
    // flushed to the device (FlushNewNames).
    std::vector<std::string> UnflushedDirectories;
};

// Upper index of MatchTable as last allocated (rows 0..upper).
inline int MatchTableUpper(const GlobalState& g) {
    return static_cast<int>(g.MatchTable.size()) - 1;
}

// Re-creates MatchTable empty with rows 0..upper (contents discarded).
void RecreateMatchTable(GlobalState& g, int upper);

// Empties the extension list and re-creates MatchTable with rows 0..upper.
void ResetTables(GlobalState& g, int upper);

// Bytes of the memory budget still free for tables.
int64_t LargestFreeBlock(const GlobalState& g);

// The identity the search recorded for slot i, or nullptr when it has none.
const MatchIdentity* RecordedIdentity(const GlobalState& g, int slot);

// Makes the drive of `directory` current again; an empty text changes nothing.
void ReturnToDrive(GlobalState& g, const std::string& directory);

}  // namespace kestrix

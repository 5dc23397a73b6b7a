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

// One matching file: 128 characters, blank padded.
struct MatchEntry {
    TextCell<2> attr{};
    TextCell<12> dateText{};
    TextCell<8> sizeText{};
    TextCell<106> path{};
};
static_assert(sizeof(MatchEntry) == 128);

// Kept beside each match: what the host said of the file when it was found,
// so that later operations act only on that same file.
struct MatchIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;  // the true size, whatever sizeText can hold
    BirthTime birth;    // tells a new file under a reused inode number apart
    // The state it was seen in: with a modification time, the file must
    // still have it and the size; with a change time too, nothing may have
    // written, linked, renamed or chmod'ed it since. Unset: not compared.
    std::optional<int64_t> modifiedNs;
    std::optional<int64_t> changedNs;
};

// The file as found: another modification time or size later means it changed.
inline MatchIdentity IdentityOf(const FileStatus& status) {
    return {status.device, status.inode, status.size, status.birth, status.modifiedNs, {}};
}
// The file exactly as it is now, its status-change time included.
inline MatchIdentity ExactIdentityOf(const FileStatus& status) {
    MatchIdentity id = IdentityOf(status);
    id.changedNs = status.changedNs;
    return id;
}

// Whether the same file is still in the state `id` saw it in.
inline bool IsUnchanged(const MatchIdentity& id, const FileStatus& status) {
    if (id.modifiedNs && (status.modifiedNs != *id.modifiedNs || status.size != id.size))
        return false;
    return !id.changedNs || status.changedNs == *id.changedNs;
}

// Whether `status` is of the file `id` was taken from. Where either side has
// no birth time, device and inode alone decide.
inline bool IsSameFile(const MatchIdentity& id, const FileStatus& status) {
    return status.device == id.device && status.inode == id.inode &&
           MayBeSameBirth(status.birth, id.birth);
}

// One file of the directory being scanned: 35 characters.
struct ListingEntry {
    TextCell<2> attr{};
    TextCell<13> name{};
    TextCell<8> sizeText{};
    TextCell<4> monthText{};
    TextCell<4> dayText{};
    TextCell<4> yearText{};
};
static_assert(sizeof(ListingEntry) == 35);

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
};

struct ColourTables {
    std::array<int, 43> ColourFg{};
    std::array<int, 43> ColourBg{};
};

// FileOperation: what a run does with each entry.
enum class Operation { Delete = 0, Move = 1, Copy = 2 };

// ReadOnlyFound: the read-only leftovers of a run, and so the list the list
// view shows: the ordinary list (Normal, and Remaining once after an
// individual run left with Escape) or the read-only entries.
enum class ListMode { Normal = 0, ReadOnly = 1, Remaining = 2 };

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

    // Record buffers.
    MatchEntry MatchRecord{};
    ConfigRecord ConfigRecordBuffer{};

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
    Operation FileOperation = Operation::Delete;
    bool IndividualMode = false;  // file by file, not as a group
    std::string DestinationPath;
    Cancel CancelFlag = Cancel::GoOn;
    ListMode ReadOnlyFound = ListMode::Normal;
    bool ListReturn = false;    // the list view was left for the extension selection
    bool DrivesChosen = false;  // a drive was picked or loaded
    std::string Key;
    int BoxWidth = 0;
    int BoxColour = 0;
    int BoxRowOffset = 0;
    std::string LastDeletePath;

    // List view and progress gauges.
    int ProcessedCount = 0;
    int ReadOnlyCount = 0;
    int SearchScale = 0;
    int MatchScale = 0;
    int SearchArrow = 0;
    int MatchArrow = 0;
    int MatchTick = 0;
    int SearchTick = 0;
    int SearchStepTick = 0;

    // The code of the error being reported on the error screen.
    int ErrorNumber = 0;

    // Files that moves have put in place during this run of the program: the
    // only copies of files moved away, which no later transfer replaces.
    std::vector<MatchIdentity> MovedIntoPlace;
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

}  // namespace kestrix

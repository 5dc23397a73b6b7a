#pragma once
// One match of a search, as the table keeps it: the facts of the file when it
// was found and where the runs have left it. The screens and the printed
// listing make their texts of it.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/seam/disk.h"
#include "platform/seam/dos_attributes.h"

namespace kestrix {

// What the memory budget charges for each row of the table, whatever a row
// holds in memory.
constexpr int64_t kMatchRowBytes = 128;

// Where the runs have left an entry.
enum class EntryState : uint8_t {
    Pending,   // not yet acted on, or kept for another try (a busy destination name)
    Done,      // deleted, or moved away: gone from its place
    ReadOnly,  // a read-only file, kept where it is
    Replaced,  // another file stands at its path now: kept, and listed as pending is
};

// A file date as the directory entry holds it.
struct FileDate {
    int year = 0;   // in full: 1980 to 2107
    int month = 0;  // 1 to 12; another figure when the entry's date is not a date
    int day = 0;    // 0 to 31
};

struct MatchEntry {
    std::string path;  // the DOS path; empty in a slot the search did not fill
    uint64_t size = 0;
    FileDate date;
    uint8_t attribute = 0;  // the DOS attribute byte as found
    EntryState state = EntryState::Pending;
};

// Deleted, moved away or kept as read-only: counted as processed, never offered again.
inline bool IsProcessed(const MatchEntry& entry) {
    return entry.state == EntryState::Done || entry.state == EntryState::ReadOnly;
}
// Still to be acted on, and found as a plain file that may be written.
inline bool IsWritableEntry(const MatchEntry& entry) {
    return !IsProcessed(entry) && (entry.attribute == 0 || entry.attribute == kArchiveOnly);
}
inline bool HasReadOnlyAttribute(const MatchEntry& entry) {
    return entry.attribute == Bit(DosAttribute::ReadOnly) || entry.attribute == kArchiveReadOnly;
}
// Still to be acted on, and found read-only: a run keeps it.
inline bool IsReadOnlyEntry(const MatchEntry& entry) {
    return !IsProcessed(entry) && HasReadOnlyAttribute(entry);
}
// Read-only as found or as a run kept it: a copy of it stays read-only.
inline bool IsReadOnlySource(const MatchEntry& entry) {
    return entry.state == EntryState::ReadOnly || HasReadOnlyAttribute(entry);
}

// Kept beside each match: what the host said of the file when it was found,
// so that later operations act only on that same file.
struct MatchIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    BirthTime birth;  // tells a new file under a reused inode number apart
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

}  // namespace kestrix

/*
 * Reads the path and attribute cells of match entries, and looks up drives and recorded identities
 * for the runs. IsMarked compares the whole attribute text, while the writable and read-only tests
 * judge its first byte alone, which is the byte a marker from MarkEntry overwrites.
 */
#include "state/entry_text.h"

#include "platform/seam/dos_attributes.h"

namespace kestrix {

std::string EntryPath(const MatchEntry& entry) {
    std::string path = Text(entry.path);
    if (!path.empty() && path[0] == '\0') return {};
    // The explicit length 2 keeps the NUL in the set; without it the literal would end after the
    // blank and NUL padding would stay on the path.
    const size_t end = path.find_last_not_of(std::string(" \0", 2));
    return end == std::string::npos ? std::string{} : path.substr(0, end + 1);
}

std::string EntryAttr(const MatchEntry& entry) {
    return Text(entry.attr);
}

bool IsMarked(const MatchEntry& entry) {
    const std::string attr = EntryAttr(entry);
    return attr == "**" || attr == "RO";
}

bool IsWritableEntry(const MatchEntry& entry) {
    const auto c = static_cast<unsigned char>(entry.attr[0]);
    return c == 0 || c == kArchiveOnly;
}

bool IsReadOnlyEntry(const MatchEntry& entry) {
    const auto c = static_cast<unsigned char>(entry.attr[0]);
    return c == Bit(DosAttribute::ReadOnly) || c == kArchiveReadOnly;
}

void MarkEntry(MatchEntry& entry, const char* marker) {
    Assign(entry.attr, marker);
}

void ReturnToDrive(GlobalState& g, const std::string& directory) {
    if (directory.size() >= 2) g.host.disk.ChangeDrive(directory.substr(0, 2));
}

const MatchIdentity* RecordedIdentity(const GlobalState& g, int slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= g.MatchIdentities.size()) return nullptr;
    const MatchIdentity& id = g.MatchIdentities[static_cast<size_t>(slot)];
    // A real file never has inode 0: such a slot was not filled by a search.
    return id.inode == 0 ? nullptr : &id;
}

}  // namespace kestrix

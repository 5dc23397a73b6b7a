/*
 * Translates between host file names and DOS names, one directory at a time. Name tables are kept
 * by device and inode, and a name a table lacks may lead to a fresh reading that adds it. Readings
 * share one listing buffer, so a later one overwrites what an earlier one returned. A separate map
 * from DOS paths lets a table be cut down without opening its directory.
 */
#include "platform/directory_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/ascii.h"
#include "platform/errno_codes.h"
#include "platform/host_entries.h"
#include "platform/host_status.h"

namespace kestrix {

void NameCache::ReadEntries(const Place& place) {
    listing_.text.clear();
    listing_.entries.clear();
    const int fd = place.fd.get();
    // The descriptor keeps its position after a reading, so without rewinding a second one would
    // start where the first ended.
    if (place.streamUsed && ::lseek(fd, 0, SEEK_SET) != 0)
        RaiseErrno(errno, HostAction::PathDirectory, place.DosPath());
    // Set before the read, so that one failing halfway is still rewound next time.
    place.streamUsed = true;
    if (const int error = ReadHostEntries(fd, direntBuffer_, listing_))
        RaiseErrno(error, HostAction::PathDirectory, place.DosPath());
}

void NameCache::Refresh(const Place& place, Names& names, HostListing* given) {
    timespec readAt{};
    clock_gettime(CLOCK_REALTIME, &readAt);
    // Its times from before this reading; no older than when it was reached.
    const struct stat& before = place.st;
    if (given)
        listing_ = std::move(*given);
    else
        ReadEntries(place);
    // In host name order, as listings give them and new names are named.
    HostListing& listing = listing_;
    std::sort(listing.entries.begin(), listing.entries.end(),
              [&listing](const HostEntry& a, const HostEntry& b) {
                  return listing.Name(a) < listing.Name(b);
              });
    std::vector<std::string_view> fresh;
    // An empty table can answer no lookup, so a first reading goes straight to adding names.
    const bool firstReading = names.table.size() == 0;
    for (HostEntry& e : listing.entries) {
        if (!firstReading)
            e.dos = names.table.DosName(listing.Name(e)).value_or(std::string_view{});
        if (e.dos.empty()) fresh.emplace_back(listing.Name(e));
    }
    if (!fresh.empty()) {
        names.table.AddViews(std::move(fresh));
        // Adding may move the table's text: look every name up again.
        for (HostEntry& e : listing.entries)
            e.dos = names.table.DosName(listing.Name(e)).value_or(std::string_view{});
    }
    names.read = true;
    names.modified = before.st_mtim;
    names.changed = before.st_ctim;
    names.readAt = readAt;
}

const HostListing& NameCache::Read(const Place& place, HostListing* given) {
    Refresh(place, Of(place), given);
    return listing_;
}

std::optional<std::string> NameCache::HostNameOf(const Place& place, const std::string& leaf) {
    // An encoded name carries its host name in itself and needs neither table nor reading.
    if (IsEncoded(leaf)) return DecodeHostName(leaf);
    Names& names = Of(place);
    if (const auto host = names.table.HostName(leaf)) return std::string(*host);
    // Read again unless the directory has plainly not changed since it was
    // last read (unchanged times, and read well after its last change).
    const bool settled = names.read && SameTime(names.modified, place.st.st_mtim) &&
                         SameTime(names.changed, place.st.st_ctim) &&
                         names.readAt.tv_sec > place.st.st_mtim.tv_sec + 3 &&
                         names.readAt.tv_sec > place.st.st_ctim.tv_sec + 3;
    // The margin covers coarse host times, where a change just after a reading may leave the same
    // time: after a change at second 100, a reading at 103 is not settled, one at 104 is.
    if (settled) return std::nullopt;
    Refresh(place, names);
    if (const auto host = names.table.HostName(leaf)) return std::string(*host);
    return std::nullopt;
}

// A host name missing from the table costs a full reading on each call: unlike in HostNameOf,
// unchanged times are not taken as an answer.
std::optional<std::string> NameCache::DosNameOf(const Place& place, const std::string& host) {
    Names& names = Of(place);
    if (!names.table.Contains(host)) Refresh(place, names);
    const auto dos = names.table.DosName(host);
    return dos ? std::optional<std::string>(*dos) : std::nullopt;
}

// Reads the directory afresh, since another entry can undo the answer: with both Readme and README
// present, asking for either gives nullopt.
std::optional<std::string> NameCache::SoleDosNameOf(const Place& place, std::string_view host) {
    const HostListing& listing = Read(place);
    const std::string wanted = AsciiUpper(host);
    std::optional<std::string> dos;
    for (const HostEntry& e : listing.entries) {
        if (AsciiUpper(listing.Name(e)) != wanted) continue;
        if (dos || e.dos.empty()) return std::nullopt;  // not the one entry of that name
        dos = std::string(e.dos);
    }
    return dos;
}

void NameCache::Named(const Place& place, const std::string& host) {
    Of(place).table.Add({host});
}

void NameCache::Listed(std::string dosPath, const Place& place) {
    listed_.insert_or_assign(std::move(dosPath), Key{place.st.st_dev, place.st.st_ino});
}

bool NameCache::ListedAs(const std::string& dosPath, dev_t& device, ino_t& inode) const {
    const auto note = listed_.find(dosPath);
    if (note == listed_.end()) return false;
    device = note->second.device;
    inode = note->second.inode;
    return true;
}

// An empty list drops the table and the path's note together; otherwise the note stays, so that
// the path can be cut down again. Without a note nothing changes.
void NameCache::KeepOnly(std::string_view dosPath, const std::vector<std::string>& dosNames) {
    const auto note = listed_.find(std::string(dosPath));
    if (note == listed_.end()) return;
    const auto names = names_.find(note->second);
    if (dosNames.empty()) {
        if (names != names_.end()) names_.erase(names);
        listed_.erase(note);
    } else if (names != names_.end()) {
        names->second.table.Retain(dosNames);
        // No longer all of the directory: a name not in it is looked for again.
        names->second.read = false;
    }
}

}  // namespace kestrix

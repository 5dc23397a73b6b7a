#include "platform/disk/directory_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/disk/host_entries.h"
#include "platform/disk/host_status.h"
#include "platform/posix/errno_codes.h"
#include "platform/seam/ascii.h"

namespace kestrix {

namespace {

constexpr size_t kKeptRoom = 16384;  // names a reading's working room is kept for

int64_t NanosecondsOf(const timespec& t) {
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// The first eight bytes of a name as a number that orders as the names do,
// so that most comparisons of a sort need not reach the text.
uint64_t SortKey(const char* name, size_t length) {
    uint64_t key = 0;
    for (size_t i = 0; i < 8; ++i)
        key = (key << 8) | (i < length ? static_cast<unsigned char>(name[i]) : 0u);
    return key;
}

// In host name order, as listings give them and new names are named. Names
// hold no NUL, so equal keys mean equal first eight bytes (or equal names).
void SortByName(HostListing& listing) {
    for (HostEntry& e : listing.entries) e.key = SortKey(listing.CName(e), e.length);
    std::sort(listing.entries.begin(), listing.entries.end(),
              [&listing](const HostEntry& a, const HostEntry& b) {
                  if (a.key != b.key) return a.key < b.key;
                  const std::string_view x = listing.Name(a);
                  const std::string_view y = listing.Name(b);
                  return x.substr(std::min<size_t>(8, x.size())) <
                         y.substr(std::min<size_t>(8, y.size()));
              });
}

}  // namespace

timespec HostRealTime() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

NameCache::Names& NameCache::Of(const Place& place) {
    const Key key{place.st.st_dev, place.st.st_ino};
    uint32_t slot = index_.Find(key.device, key.inode);
    if (slot != IdentityIndex::kNone) return IsCompact(slot) ? Expand(key, slot) : tables_[slot];
    if (freeTables_.empty()) {
        slot = static_cast<uint32_t>(tables_.size());
        tables_.emplace_back();
    } else {
        slot = freeTables_.back();
        freeTables_.pop_back();
    }
    index_.Put(key.device, key.inode, slot);
    return tables_[slot];
}

NameCache::Names& NameCache::Expand(const Key& key, uint32_t slot) {
    const CompactNames& compact = CompactAt(slot);
    Names names;
    names.table = compact.Table();
    names.notedIn = compact.Session();  // and not read whole: a cut-down table is not all of it
    FreeSlot(slot);
    index_.Erase(key.device, key.inode);
    // Taken as a new directory's table, then given the names it held.
    uint32_t full = 0;
    if (freeTables_.empty()) {
        full = static_cast<uint32_t>(tables_.size());
        tables_.emplace_back();
    } else {
        full = freeTables_.back();
        freeTables_.pop_back();
    }
    index_.Put(key.device, key.inode, full);
    tables_[full] = std::move(names);
    return tables_[full];
}

void NameCache::Compact(const Key& key, uint32_t slot) {
    const Names& names = tables_[slot];
    uint32_t compact = 0;
    if (freeCompact_.empty()) {
        compact = static_cast<uint32_t>(compact_.size());
        compact_.emplace_back();
    } else {
        compact = freeCompact_.back();
        freeCompact_.pop_back();
    }
    compact_[compact] = CompactNames(names.table, names.notedIn);
    FreeSlot(slot);
    index_.Put(key.device, key.inode, compact | kCompact);
}

void NameCache::FreeSlot(uint32_t slot) {
    oneByOne_.reset();
    if (IsCompact(slot)) {
        CompactAt(slot) = CompactNames{};
        freeCompact_.push_back(slot & ~kCompact);
        return;
    }
    if (lastRead_ == &tables_[slot]) lastRead_ = nullptr;
    tables_[slot] = Names{};
    freeTables_.push_back(slot);
}

bool NameCache::NotedNow(uint32_t slot) const {
    if (slot == IdentityIndex::kNone) return false;
    return (IsCompact(slot) ? CompactAt(slot).Session() : tables_[slot].notedIn) == session_;
}

bool NameCache::ListedIn(uint32_t slot, std::string_view dosName, std::string_view& host,
                         uint64_t& listed) const {
    return IsCompact(slot) ? CompactAt(slot).Listed(dosName, host, listed)
                           : tables_[slot].table.Listed(dosName, host, listed);
}

void NameCache::Forget(const Key& key) {
    const uint32_t slot = index_.Find(key.device, key.inode);
    if (slot == IdentityIndex::kNone) return;
    index_.Erase(key.device, key.inode);
    FreeSlot(slot);
}

void NameCache::ReadEntries(const Place& place) {
    listing_.text.clear();
    listing_.entries.clear();
    const int fd = place.fd.get();
    if (place.streamUsed && ::lseek(fd, 0, SEEK_SET) != 0)
        RaiseErrno(errno, HostAction::PathDirectory, place.DosPath());
    place.streamUsed = true;
    if (const int error = ReadHostEntries(fd, direntBuffer_, listing_))
        RaiseErrno(error, HostAction::PathDirectory, place.DosPath());
}

// Marks the files of the listing that the walk needs no DOS name for.
void NameCache::MarkUnwanted(HostListing& listing, const WalkWants& walkWants) {
    directoryExtensions_.clear();
    for (const HostEntry& e : listing.entries) {
        if (e.type != DT_DIR) continue;
        const DosExtension extension = DosExtensionIn(listing.Name(e));
        if (std::find(directoryExtensions_.begin(), directoryExtensions_.end(), extension) ==
            directoryExtensions_.end())
            directoryExtensions_.push_back(extension);
    }
    for (HostEntry& e : listing.entries) {
        if (e.type == DT_DIR) continue;
        const DosExtension extension = DosExtensionIn(listing.Name(e));
        e.unnamed = !walkWants(extension.View()) &&
                    std::find(directoryExtensions_.begin(), directoryExtensions_.end(),
                              extension) == directoryExtensions_.end();
    }
}

void NameCache::Refresh(const Place& place, Names& names, HostListing* given,
                        const WalkWants* walkWants) {
    const timespec readAt = now_();
    // Its times from before this reading; no older than when it was reached.
    const struct stat& before = place.st;
    if (given)
        listing_ = std::move(*given);
    else
        ReadEntries(place);
    HostListing& listing = listing_;
    SortByName(listing);
    if (walkWants) MarkUnwanted(listing, *walkWants);
    bool unnamed = false;
    DosNameTable& table = names.table;
    // Each entry's place in the table, looked up once: the names already
    // given, then the new ones as they are given.
    positions_.clear();
    fresh_.clear();
    freshAt_.clear();
    const bool firstReading = table.size() == 0;
    for (const HostEntry& e : listing.entries) {
        const uint32_t at = firstReading ? DosNameTable::kNone : table.Position(listing.Name(e));
        if (e.unnamed) {
            unnamed = true;
        } else if (at == DosNameTable::kNone) {
            freshAt_.push_back(static_cast<uint32_t>(positions_.size()));
            fresh_.emplace_back(listing.Name(e));
        }
        positions_.push_back(at);
    }
    if (!fresh_.empty()) {
        table.AddSorted(fresh_, given_, scratch_);
        for (size_t k = 0; k < freshAt_.size(); ++k) positions_[freshAt_[k]] = given_[k];
    }
    // Views into the table only now: adding may have moved its text.
    for (size_t i = 0; i < listing.entries.size(); ++i) {
        HostEntry& e = listing.entries[i];
        const uint32_t at = positions_[i];
        e.dos = at == DosNameTable::kNone || e.unnamed ? std::string_view{} : table.DosAt(at);
    }
    lastRead_ = &names;
    if (fresh_.capacity() > kKeptRoom) {
        // The room a very large directory needed is not kept for the rest of the run.
        fresh_ = {};
        freshAt_ = {};
        given_ = {};
    }
    // A table without some names of the directory is not all of it.
    names.read = !unnamed;
    names.modifiedNs = NanosecondsOf(before.st_mtim);
    names.changedNs = NanosecondsOf(before.st_ctim);
    names.readAtSeconds = readAt.tv_sec;
}

uint64_t NameCache::TakeListedInode(const Place& place, const std::string& dosName) {
    const uint32_t slot = index_.Find(place.st.st_dev, place.st.st_ino);
    if (!NotedNow(slot)) return 0;
    return IsCompact(slot) ? CompactAt(slot).TakeInode(dosName)
                           : tables_[slot].table.TakeInode(dosName);
}

uint64_t NameCache::ListedInode(const Place& place, const std::string& dosName) const {
    const uint32_t slot = index_.Find(place.st.st_dev, place.st.st_ino);
    if (!NotedNow(slot)) return 0;
    return IsCompact(slot) ? CompactAt(slot).InodeOf(dosName)
                           : tables_[slot].table.InodeOf(dosName);
}

const HostListing& NameCache::Read(const Place& place, HostListing* given,
                                   const WalkWants* walkWants) {
    Refresh(place, Of(place), given, walkWants);
    return listing_;
}

std::optional<std::string> NameCache::HostNameOf(const Place& place, const std::string& leaf) {
    if (IsEncoded(leaf)) return DecodeHostName(leaf);
    // A name a cut-down table holds is answered as it stands.
    if (const uint32_t slot = index_.Find(place.st.st_dev, place.st.st_ino);
        slot != IdentityIndex::kNone && IsCompact(slot))
        if (const auto host = CompactAt(slot).HostName(leaf)) return std::string(*host);
    Names& names = Of(place);
    if (const auto host = names.table.HostName(leaf)) return std::string(*host);
    // Read again unless the directory has plainly not changed since it was
    // last read (unchanged times, and read well after its last change).
    const bool settled = names.read && names.modifiedNs == NanosecondsOf(place.st.st_mtim) &&
                         names.changedNs == NanosecondsOf(place.st.st_ctim) &&
                         names.readAtSeconds > place.st.st_mtim.tv_sec + 3 &&
                         names.readAtSeconds > place.st.st_ctim.tv_sec + 3;
    if (settled) return std::nullopt;
    Refresh(place, names);
    if (const auto host = names.table.HostName(leaf)) return std::string(*host);
    return std::nullopt;
}

std::optional<std::string> NameCache::DosNameOf(const Place& place, const std::string& host) {
    if (const uint32_t slot = index_.Find(place.st.st_dev, place.st.st_ino);
        slot != IdentityIndex::kNone && IsCompact(slot))
        if (const auto dos = CompactAt(slot).DosName(host)) return std::string(*dos);
    Names& names = Of(place);
    if (!names.table.Contains(host)) Refresh(place, names);
    const auto dos = names.table.DosName(host);
    return dos ? std::optional<std::string>(*dos) : std::nullopt;
}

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
    Names& names = Of(place);
    const Key key{place.st.st_dev, place.st.st_ino};
    if (!oneByOne_ || oneByOne_->key.device != key.device || oneByOne_->key.inode != key.inode)
        oneByOne_.emplace(OneByOne{key, {}});
    names.table.AddNumbered(host, oneByOne_->numbering);
}

void NameCache::Listed(const Place& place) {
    // The inodes its listing gave its subdirectories, to tell them by when
    // they are entered in turn.
    const uint32_t slot = index_.Find(place.st.st_dev, place.st.st_ino);
    if (slot == IdentityIndex::kNone || IsCompact(slot) || &tables_[slot] != lastRead_) return;
    Names& names = tables_[slot];
    for (size_t i = 0; i < listing_.entries.size(); ++i)
        if (listing_.entries[i].type == DT_DIR && positions_[i] != DosNameTable::kNone)
            names.table.NoteInode(positions_[i], listing_.entries[i].inode);
    names.notedIn = session_;
}

void NameCache::ListedBelow(const struct stat& parent, std::string_view dosName, ino_t inode) {
    const uint32_t slot = index_.Find(parent.st_dev, parent.st_ino);
    if (!NotedNow(slot)) return;
    if (IsCompact(slot))
        CompactAt(slot).NoteListed(dosName, inode);
    else
        tables_[slot].table.NoteListed(dosName, inode);
}

std::optional<std::string> NameCache::ListedChild(const struct stat& parent,
                                                  std::string_view dosName, ino_t& inode) const {
    const uint32_t slot = index_.Find(parent.st_dev, parent.st_ino);
    if (!NotedNow(slot)) return std::nullopt;
    std::string_view host;
    uint64_t listed = 0;
    if (!ListedIn(slot, dosName, host, listed) || listed == 0) return std::nullopt;
    inode = static_cast<ino_t>(listed);
    return std::string(host);
}

size_t NameCache::NamesHeld() const {
    size_t names = 0;
    for (const Names& n : tables_) names += n.table.size();
    for (const CompactNames& c : compact_) names += c.size();
    return names;
}

void NameCache::KeepOnly(const struct stat& root, const std::vector<std::string>& components,
                         const std::vector<std::string>& dosNames) {
    // Each directory of the drive is on its root's device.
    Key key{root.st_dev, root.st_ino};
    for (const std::string& dos : components) {
        const uint32_t slot = index_.Find(key.device, key.inode);
        std::string_view host;
        uint64_t listed = 0;
        if (!NotedNow(slot) || !ListedIn(slot, dos, host, listed) || listed == 0) return;
        key.inode = static_cast<ino_t>(listed);
    }
    KeepOnlyIn(key, dosNames);
}

void NameCache::KeepOnlyIn(const struct stat& directory, const std::vector<std::string>& dosNames) {
    KeepOnlyIn(Key{directory.st_dev, directory.st_ino}, dosNames);
}

void NameCache::KeepOnlyIn(const Key& key, const std::vector<std::string>& dosNames) {
    const uint32_t slot = index_.Find(key.device, key.inode);
    if (!NotedNow(slot)) return;
    oneByOne_.reset();  // numbers it held may be free again
    if (IsCompact(slot)) {
        CompactNames& compact = CompactAt(slot);
        if (dosNames.empty() && !compact.HoldsUnrepeatable())
            Forget(key);
        else
            compact = compact.Retained(dosNames);
        return;
    }
    Names& names = tables_[slot];
    if (dosNames.empty() && !names.table.HoldsUnrepeatable()) {
        Forget(key);
        return;
    }
    if (lastRead_ == &names) lastRead_ = nullptr;  // its positions change
    names.table.Retain(dosNames);
    // No longer all of the directory: a name not in it is looked for again.
    names.read = false;
    if (names.table.size() <= CompactNames::kMostNames) Compact(key, slot);
}

}  // namespace kestrix

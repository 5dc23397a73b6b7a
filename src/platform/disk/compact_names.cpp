/*
 * Packs a few names with their inodes into a single allocation and answers lookups by walking it
 * from the front. Records vary in length, so each gives the offset of the next. Inodes have a
 * fixed width and are changed in place, while a different set of names needs a new block, built by
 * Of. Names handed out are views into the block and last only as long as it does.
 */
#include "platform/disk/compact_names.h"

#include <algorithm>
#include <cstring>

namespace kestrix {

namespace {

// Copied bytewise because the block is not aligned: its header is 9 bytes long, so the first
// record's inode starts at offset 9.
uint64_t Read64(const char* p) {
    uint64_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void Write64(char* p, uint64_t v) {
    std::memcpy(p, &v, sizeof v);
}

}  // namespace

CompactNames::CompactNames(const DosNameTable& table, uint64_t session) {
    std::vector<DosNameTable::HeldName> names;
    names.reserve(table.size());
    for (uint32_t i = 0; i < table.size(); ++i) names.push_back(table.Held(i));
    *this = Of(names, session);
}

// Sizes the block in one pass and fills it in a second, and the two must agree to the byte: one
// name with a 10-character host name and an 8-character DOS name takes 9 + 20 + 10 + 8 = 47.
CompactNames CompactNames::Of(const std::vector<DosNameTable::HeldName>& names, uint64_t session) {
    size_t bytes = kHeader;
    for (const DosNameTable::HeldName& n : names) bytes += kFixed + n.host.size() + n.dos.size();
    CompactNames c;
    c.bytes_ = std::make_unique<char[]>(bytes);
    char* p = c.bytes_.get();
    Write64(p, session);
    // One byte holds the count, so callers must stay within kMostNames.
    p[sizeof(uint64_t)] = static_cast<char>(names.size());
    p += kHeader;
    for (const DosNameTable::HeldName& n : names) {
        Write64(p, n.inode);
        Write64(p + 8, n.listed);
        p[16] = static_cast<char>(n.dos.size());
        const auto hostLength = static_cast<uint16_t>(n.host.size());
        std::memcpy(p + 17, &hostLength, sizeof hostLength);
        p[19] = n.unrepeatable ? 1 : 0;
        p = std::copy(n.host.begin(), n.host.end(), p + kFixed);
        p = std::copy(n.dos.begin(), n.dos.end(), p);
    }
    return c;
}

CompactNames::Record CompactNames::RecordAt(size_t at) const {
    const char* p = bytes_.get() + at;
    uint16_t hostLength = 0;
    std::memcpy(&hostLength, p + 17, sizeof hostLength);
    // Through unsigned char, so that a length above 127 does not turn negative where char is
    // signed.
    const auto dosLength = static_cast<unsigned char>(p[16]);
    const char* host = p + kFixed;
    return {
        at + kFixed + hostLength + dosLength,
        {{host, hostLength}, {host + hostLength, dosLength}, Read64(p), Read64(p + 8), p[19] != 0}};
}

size_t CompactNames::Find(std::string_view key, bool byHost) const {
    size_t at = kHeader;
    for (size_t i = 0; i < size(); ++i) {
        const Record r = RecordAt(at);
        if ((byHost ? r.name.host : r.name.dos) == key) return at;
        at = r.end;
    }
    return kNone;
}

DosNameTable CompactNames::Table() const {
    DosNameTable table;
    size_t at = kHeader;
    for (size_t i = 0; i < size(); ++i) {
        const Record r = RecordAt(at);
        table.Restore(r.name);
        at = r.end;
    }
    return table;
}

// A default-constructed object has no block: session and size are both 0, so walks over its
// records end before reading anything.
uint64_t CompactNames::Session() const {
    return bytes_ ? Read64(bytes_.get()) : 0;
}

size_t CompactNames::size() const {
    return bytes_ ? static_cast<unsigned char>(bytes_[sizeof(uint64_t)]) : 0;
}

bool CompactNames::HoldsUnrepeatable() const {
    size_t at = kHeader;
    for (size_t i = 0; i < size(); ++i) {
        const Record r = RecordAt(at);
        if (r.name.unrepeatable) return true;
        at = r.end;
    }
    return false;
}

std::optional<std::string_view> CompactNames::HostName(std::string_view dosName) const {
    const size_t at = Find(dosName, false);
    if (at == kNone) return std::nullopt;
    return RecordAt(at).name.host;
}

std::optional<std::string_view> CompactNames::DosName(std::string_view hostName) const {
    const size_t at = Find(hostName, true);
    if (at == kNone) return std::nullopt;
    return RecordAt(at).name.dos;
}

bool CompactNames::Listed(std::string_view dosName, std::string_view& hostName,
                          uint64_t& inode) const {
    const size_t at = Find(dosName, false);
    if (at == kNone) return false;
    const Record r = RecordAt(at);
    hostName = r.name.host;
    inode = r.name.listed;
    return true;
}

// Zero stands for no inode: a second call for the same name gives 0, as an unknown name does.
uint64_t CompactNames::TakeInode(std::string_view dosName) {
    const size_t at = Find(dosName, false);
    if (at == kNone) return 0;
    const uint64_t inode = Read64(bytes_.get() + at);
    Write64(bytes_.get() + at, 0);
    return inode;
}

uint64_t CompactNames::InodeOf(std::string_view dosName) const {
    const size_t at = Find(dosName, false);
    return at == kNone ? 0 : Read64(bytes_.get() + at);
}

void CompactNames::NoteListed(std::string_view dosName, uint64_t inode) {
    const size_t at = Find(dosName, false);
    // The listed inode sits 8 bytes into the record, after the inode that TakeInode clears.
    if (at != kNone) Write64(bytes_.get() + at + 8, inode);
}

// kept holds views into this block, which Of copies before returning. From A, B and C with B
// unrepeatable, asking for C twice gives C, then B; no record is kept twice, so the result never
// outgrows this block.
CompactNames CompactNames::Retained(const std::vector<std::string>& dosNames) const {
    std::vector<DosNameTable::HeldName> kept;
    const auto taken = [&kept](std::string_view dos) {
        return std::any_of(kept.begin(), kept.end(),
                           [dos](const DosNameTable::HeldName& n) { return n.dos == dos; });
    };
    for (const std::string& dos : dosNames) {
        const size_t at = Find(dos, false);
        if (at != kNone && !taken(dos)) kept.push_back(RecordAt(at).name);
    }
    size_t at = kHeader;
    for (size_t i = 0; i < size(); ++i) {
        const Record r = RecordAt(at);
        if (r.name.unrepeatable && !taken(r.name.dos)) kept.push_back(r.name);
        at = r.end;
    }
    return Of(kept, Session());
}

}  // namespace kestrix

#pragma once
// A directory's DOS names once cut down to a few, in one block of bytes.
// A search holds such a table for every directory it has read and not yet
// settled (the names of its subdirectories still to be searched, and of its
// matches): hundreds of thousands of them in a wide tree, where a full
// table's header, indexes and three allocations would cost several times
// the names themselves.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk/dos_names.h"

namespace kestrix {

class CompactNames {
  public:
    // Tables of more names stay full: these are searched name by name.
    static constexpr size_t kMostNames = 8;

    CompactNames() = default;
    // Every name of `table` (at most kMostNames) with what it notes, and the
    // listing session that noted its subdirectories' inodes.
    CompactNames(const DosNameTable& table, uint64_t session);

    // The full table again, holding the same names and notes.
    DosNameTable Table() const;
    uint64_t Session() const;
    size_t size() const;
    bool HoldsUnrepeatable() const;
    std::optional<std::string_view> HostName(std::string_view dosName) const;
    std::optional<std::string_view> DosName(std::string_view hostName) const;
    // As the full table's Listed, TakeInode, InodeOf and NoteListed.
    bool Listed(std::string_view dosName, std::string_view& hostName, uint64_t& inode) const;
    uint64_t TakeInode(std::string_view dosName);
    uint64_t InodeOf(std::string_view dosName) const;
    void NoteListed(std::string_view dosName, uint64_t inode);
    // What the full table's Retain keeps: the given DOS names, then every
    // name a fresh naming could not give again.
    CompactNames Retained(const std::vector<std::string>& dosNames) const;

  private:
    // The block: the session, the count, then each name: its inode, its
    // listed inode, the lengths of its DOS and host names, whether it is
    // unrepeatable, then the host name and the DOS name.
    static constexpr size_t kHeader = sizeof(uint64_t) + 1;
    static constexpr size_t kFixed = 2 * sizeof(uint64_t) + 1 + 2 + 1;
    struct Record {
        size_t end;  // of the record in the block: where the next begins
        DosNameTable::HeldName name;
    };
    Record RecordAt(size_t at) const;
    // The offset of the record whose DOS (or host) name is `key`, or kNone.
    size_t Find(std::string_view key, bool byHost) const;
    static CompactNames Of(const std::vector<DosNameTable::HeldName>& names, uint64_t session);

    static constexpr size_t kNone = SIZE_MAX;
    std::unique_ptr<char[]> bytes_;
};

}  // namespace kestrix

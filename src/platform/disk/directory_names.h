#pragma once
// The DOS names of every host directory the run has read, and the reading of
// a directory's entries through its handle.

#include <ctime>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/disk/compact_names.h"
#include "platform/disk/directory_place.h"
#include "platform/disk/dos_names.h"
#include "platform/disk/identity_index.h"

namespace kestrix {

struct HostEntry {
    uint32_t offset;       // of the NUL-ended name in the listing's text
    uint16_t length;       // a host name is at most 255 bytes
    unsigned char type;    // DT_REG or DT_DIR
    bool unnamed;          // a file a walk does not want, not given its DOS name
    std::string_view dos;  // empty: no DOS name
    uint64_t inode;        // as the listing gave it
    uint64_t key = 0;      // orders as the name's first eight bytes do (set to sort)
};

// The visible entries of one directory read, in host name order, their names
// in one text so that a large directory costs no allocation per entry.
struct HostListing {
    std::string text;
    std::vector<HostEntry> entries;
    std::string_view Name(const HostEntry& e) const { return {text.data() + e.offset, e.length}; }
    const char* CName(const HostEntry& e) const { return text.data() + e.offset; }
};

// The host's real time, as file times count it.
timespec HostRealTime();
using RealTimeSource = std::function<timespec()>;

// The test of a walk: the DOS extensions of the files it wants.
using WalkWants = std::function<bool(std::string_view extension)>;

class NameCache {
  public:
    // `now` tells when a directory is read, to know later whether it has
    // settled since its last change.
    explicit NameCache(RealTimeSource now = HostRealTime) : now_(std::move(now)) {}

    // Reads the directory and names what is new in it. The listing and its
    // DOS names stay valid until the next call on the cache. `given`: its
    // entries as read through another handle of the same directory, taken
    // instead of reading them again.
    // `walkWants`: as a walk reads it, naming only the files whose DOS
    // extension it accepts and those that share an extension with a
    // subdirectory (an extension's names are named together, as the aliases
    // of one extension never meet another's); the others stay unnamed until
    // the directory is read for them.
    const HostListing& Read(const Place& place, HostListing* given = nullptr,
                            const WalkWants* walkWants = nullptr);
    // The host name of a DOS name (or of a host-name token) in the directory,
    // reading it again unless it has plainly not changed since it was last read.
    std::optional<std::string> HostNameOf(const Place& place, const std::string& leaf);
    // The DOS name of a host name in the directory, reading it when the name is new.
    std::optional<std::string> DosNameOf(const Place& place, const std::string& host);
    // The DOS name of the one entry whose host name is `host` but for case;
    // nullopt when there is none, or more than one.
    std::optional<std::string> SoleDosNameOf(const Place& place, std::string_view host);
    // Gives a host name that the program has just made its DOS name.
    void Named(const Place& place, const std::string& host);

    // A directory just listed in this session, whose names a caller may then
    // cut down with KeepOnly until ForgetListed.
    void Listed(const Place& place);
    // Keeps only the given DOS names of a directory listed in this session,
    // found from the drive's root (`root`, its identity) by the DOS names of
    // the directories on the way, as their listings noted them; with no
    // names, its whole table goes. A directory not found so keeps all.
    void KeepOnly(const struct stat& root, const std::vector<std::string>& components,
                  const std::vector<std::string>& dosNames);
    // The same of the directory of that identity, listed in this session.
    void KeepOnlyIn(const struct stat& directory, const std::vector<std::string>& dosNames);
    void ForgetListed() { ++session_; }
    // The inode the directory's listing in this session gave its
    // subdirectory of that DOS name, once (0: none noted, or taken already).
    uint64_t TakeListedInode(const Place& place, const std::string& dosName);
    // As TakeListedInode, leaving it noted.
    uint64_t ListedInode(const Place& place, const std::string& dosName) const;
    // The names held, over every table.
    size_t NamesHeld() const;
    // What the last Read gave.
    const HostListing& LastRead() const { return listing_; }
    // A subdirectory of the directory `parent` names (by device and inode)
    // just listed: its inode as its listing saw it.
    void ListedBelow(const struct stat& parent, std::string_view dosName, ino_t inode);
    // The host name of a subdirectory listed in this session, and the inode
    // its listing saw; nullopt when it was not, or the parent was not listed
    // in this session before it.
    std::optional<std::string> ListedChild(const struct stat& parent, std::string_view dosName,
                                           ino_t& inode) const;

  private:
    // The names of one host directory and when they were last read from it.
    struct Names {
        DosNameTable table;
        bool read = false;
        int64_t modifiedNs = 0;  // the directory's times before it was read
        int64_t changedNs = 0;
        int64_t readAtSeconds = 0;
        uint64_t notedIn = 0;  // the session whose listing noted its subdirectories' inodes
    };
    struct Key {
        dev_t device;
        ino_t inode;
    };

    // The index tells a full table's slot from a cut-down one's by this bit.
    static constexpr uint32_t kCompact = 1u << 31;
    static bool IsCompact(uint32_t slot) { return (slot & kCompact) != 0; }
    CompactNames& CompactAt(uint32_t slot) { return compact_[slot & ~kCompact]; }
    const CompactNames& CompactAt(uint32_t slot) const { return compact_[slot & ~kCompact]; }
    // The full table of a directory, a cut-down one made full again.
    Names& Of(const Place& place);
    Names& Expand(const Key& key, uint32_t slot);
    // Keeps a full table cut down to a few names in its compact form.
    void Compact(const Key& key, uint32_t slot);
    void FreeSlot(uint32_t slot);
    // Whether the table of that slot was noted in this session.
    bool NotedNow(uint32_t slot) const;
    // The host name and listed inode of a subdirectory in the table of that slot.
    bool ListedIn(uint32_t slot, std::string_view dosName, std::string_view& host,
                  uint64_t& listed) const;
    void Forget(const Key& key);
    void KeepOnlyIn(const Key& key, const std::vector<std::string>& dosNames);
    void ReadEntries(const Place& place);
    void Refresh(const Place& place, Names& names, HostListing* given = nullptr,
                 const WalkWants* walkWants = nullptr);
    void MarkUnwanted(HostListing& listing, const WalkWants& walkWants);

    RealTimeSource now_;
    // The tables by directory identity; a table forgotten leaves its slot
    // to the next directory.
    IdentityIndex index_;
    std::deque<Names> tables_;
    std::vector<uint32_t> freeTables_;
    // The tables cut down to a few names, as most are while a search goes on.
    std::vector<CompactNames> compact_;
    std::vector<uint32_t> freeCompact_;
    HostListing listing_;
    const Names* lastRead_ = nullptr;  // whose names the listing and positions_ are
    uint64_t session_ = 1;             // ends with each ForgetListed
    // Kept from one reading to the next so that a reading allocates nothing.
    std::vector<uint32_t> positions_;
    std::vector<std::string_view> fresh_;
    std::vector<DosExtension> directoryExtensions_;
    std::vector<uint32_t> freshAt_;
    std::vector<uint32_t> given_;
    DosNameTable::Scratch scratch_;
    // The directory last given names one at a time, and the alias numbers
    // they reached; forgotten when a table loses names.
    struct OneByOne {
        Key key;
        DosNameTable::Numbering numbering;
    };
    std::optional<OneByOne> oneByOne_;
    std::vector<char> direntBuffer_ = std::vector<char>(std::size_t{32} * 1024);
};

}  // namespace kestrix

#pragma once
// Host names as DOS shows them: upper-case 8.3 names, and BASIS~N.EXT aliases
// for every host name that is not one, kept stable for a directory once given.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrix {

bool IsDosNameCharacter(char c);

// The upper-cased name when it is a valid 8.3 DOS name, else nullopt.
std::optional<std::string> ValidDosForm(std::string_view name);

// The extension of whatever DOS name a host name gets in its directory (its
// valid form or an alias): the same for both, up to three characters.
std::string DosExtensionOf(std::string_view hostName);
// The same as a value, for a listing that tests every name's extension.
struct DosExtension {
    std::array<char, 3> text{};
    uint8_t length = 0;
    std::string_view View() const { return {text.data(), length}; }
    bool operator==(const DosExtension&) const = default;
};
DosExtension DosExtensionIn(std::string_view hostName);

// Does an 8.3 name (upper case) fit a pattern with "?" and "*"?
bool MatchesDosPattern(std::string_view name, std::string_view pattern);

// The DOS names of one directory. Names once given hold for the table's life;
// new host names are named in sorted order of host names. Kept compact (one
// text for all names, open-addressed indexes): the tables of the directories
// a search still needs stay in memory.
class DosNameTable {
    struct NewName;

  public:
    static constexpr uint32_t kNone = UINT32_MAX;
    // Working room for AddSorted, kept by a caller that names many
    // directories so that naming one allocates nothing.
    class Scratch {
        friend class DosNameTable;
        static constexpr size_t kKept = 4096;  // names whose room outlasts the call
        std::vector<NewName> fresh;
        std::vector<uint32_t> firstWith;
        // Per basis and extension ("BASIS.EXT"), the smallest number that may
        // still be free: the first few in a list, as a directory mostly has
        // few. Numbers below it are all taken, so a later naming of the same
        // table that starts again from 1 finds the same aliases.
        struct Counter {
            std::array<char, 10> key{};
            uint8_t length = 0;
            int next = 1;
        };
        static constexpr size_t kListedCounters = 16;
        int& NextNumber(std::string_view key);
        std::vector<Counter> counters;
        std::unordered_map<std::string, int> moreCounters;
    };

    // Names every host name not yet named. A name whose valid upper-case form
    // is unique among the new names and not yet taken shows as that form;
    // the others get aliases. The table keeps copies of the names.
    void Add(const std::vector<std::string>& hostNames) {
        AddViews(std::vector<std::string_view>(hostNames.begin(), hostNames.end()));
    }
    // As Add, for names held elsewhere during the call.
    void AddViews(std::vector<std::string_view> hostNames);
    // The alias numbers that names added one at a time to one table have
    // reached, kept by the caller while only names are added to it (a run
    // renaming copies into a directory): each new alias goes on from there
    // rather than trying every number below again. The aliases are those Add
    // gives, since names below a number reached are all taken.
    class Numbering {
        friend class DosNameTable;
        Scratch scratch_;
    };
    // As Add for one host name, numbering its alias on from `numbering`.
    void AddNumbered(std::string_view hostName, Numbering& numbering);
    // As Add, for names in sorted order, each once and none named yet: a
    // directory's listing. `positions` gets the position of each one's name,
    // kNone where it got none.
    void AddSorted(std::span<const std::string_view> hostNames, std::vector<uint32_t>& positions,
                   Scratch& scratch);
    // nullopt when the host name has no DOS name yet. A view stays valid
    // until the next Add.
    std::optional<std::string_view> DosName(std::string_view hostName) const;
    std::optional<std::string_view> HostName(std::string_view dosName) const;
    // Where a host name's name is held (kNone: not named), and the DOS name held there.
    uint32_t Position(std::string_view hostName) const {
        return Find(hostName, Hash(hostName), true);
    }
    std::string_view DosAt(uint32_t position) const { return DosOf(names_[position]); }
    bool Contains(std::string_view hostName) const { return Position(hostName) != kNone; }
    bool Taken(std::string_view dosName) const {
        return Find(dosName, Hash(dosName), false) != kNone;
    }
    // The inode a listing gave the entry held at a position, until it is taken
    // once by its DOS name (0 when none is noted); what was noted of it as
    // listed itself goes.
    void NoteInode(uint32_t position, uint64_t inode) {
        names_[position].inode = inode;
        names_[position].listed = 0;
    }
    uint64_t TakeInode(std::string_view dosName);
    // As TakeInode, leaving it noted.
    uint64_t InodeOf(std::string_view dosName) const;
    // The inode of a subdirectory as its own listing saw it (0: none noted).
    void NoteListed(std::string_view dosName, uint64_t inode);
    // The host name of a DOS name, and what NoteListed noted of it; false
    // when the name is not in the table.
    bool Listed(std::string_view dosName, std::string_view& hostName, uint64_t& inode) const;
    // Forgets every name but the given DOS names (those not in the table are
    // ignored) and those a fresh naming could not give again. What is kept
    // holds as before; a host name forgotten is named afresh, as it was,
    // when the directory is read again unchanged.
    void Retain(const std::vector<std::string>& dosNames);
    // Whether every name the table holds is among these (told for a few only).
    bool AllAmong(const std::vector<std::string>& dosNames) const;
    // Some name could not be given again by naming the directory afresh: an
    // alias of a name whose own form another took, or one named after the
    // table's first names (its number follows theirs, not its sorted place).
    bool HoldsUnrepeatable() const { return unrepeatable_ > 0; }
    size_t size() const { return names_.size(); }

    // A name held and what is noted of it, for a store that keeps a
    // cut-down table in a form of its own and gives it back later.
    struct HeldName {
        std::string_view host;
        std::string_view dos;
        uint64_t inode = 0;
        uint64_t listed = 0;
        bool unrepeatable = false;
    };
    HeldName Held(uint32_t position) const {
        const Name& n = names_[position];
        return {HostOf(n), DosOf(n), n.inode, n.listed, n.unrepeatable};
    }
    // Gives a name as such a store held it (its host and DOS names new to the table).
    void Restore(const HeldName& name);

  private:
    // One new host name while it is named.
    // (Its host name is the caller's, at the same place.)
    struct NewName {
        size_t formHash = 0;
        std::array<char, 12> form{};
        uint8_t formLength = 0;  // 0: no valid form
        uint32_t first = 0;      // the first new name with the same form
        uint32_t sharing = 0;    // of the first: how many new names share its form
        std::string_view Form() const { return {form.data(), formLength}; }
    };
    // The DOS name follows the host name in the text.
    struct Name {
        uint32_t host;
        uint16_t hostLength;
        uint8_t dosLength;
        bool unrepeatable;
        uint64_t inode;
        uint64_t listed;
    };
    // A DOS name while it is made: at most eight, a dot and three.
    struct ShortName {
        std::array<char, 12> text{};
        size_t length = 0;
        std::string_view View() const { return {text.data(), length}; }
    };
    static constexpr size_t kSearchedInOrder = 8;
    static size_t Hash(std::string_view key);
    std::string_view HostOf(const Name& n) const { return {text_.data() + n.host, n.hostLength}; }
    std::string_view DosOf(const Name& n) const {
        return {text_.data() + n.host + n.hostLength, n.dosLength};
    }
    // The slots of one index: by host name, or by DOS name.
    std::span<const uint32_t> Index(bool byHost) const {
        const size_t half = slots_.size() / 2;
        return std::span<const uint32_t>(slots_).subspan(byHost ? 0 : half, half);
    }
    uint32_t Find(std::string_view key, size_t hash, bool byHost) const;
    void Insert(bool byHost, uint32_t name, size_t hash);
    void Grow(size_t names);
    // Gives the name held at `position` of another table, with what it notes.
    void Keep(const DosNameTable& from, uint32_t position);
    void Reserve(std::span<const std::string_view> hostNames);
    // AddSorted with the alias numbers `scratch` has reached.
    void GiveNames(std::span<const std::string_view> hostNames, std::vector<uint32_t>& positions,
                   Scratch& scratch);
    static void CountForms(std::span<const std::string_view> hostNames, Scratch& scratch);
    uint32_t Give(std::string_view hostName, size_t hostHash, std::string_view dosName,
                  size_t dosHash);
    // An alias not yet taken, and its hash; false when the numbers ran out.
    bool Alias(std::string_view hostName, ShortName& alias, size_t& hash, Scratch& scratch);

    std::string text_;
    std::vector<Name> names_;
    uint32_t unrepeatable_ = 0;
    // Two open-addressed indexes of equal size in one array, by host name
    // then by DOS name; slots hold a name's position + 1, 0 is empty.
    std::vector<uint32_t> slots_;
};

}  // namespace kestrix

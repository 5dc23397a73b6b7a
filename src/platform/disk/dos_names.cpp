/*
 * Gives host file names DOS 8.3 names that do not clash, finds either name from the other, and
 * matches names against wildcard patterns. New names come in through AddViews or AddNumbered and
 * meet in GiveNames, which lets a name keep its own valid form where nothing else claims it and
 * has Alias build a numbered one for the rest. Give then stores the pair: the texts end to end in
 * text_, the record in names_, and its position in both halves of slots_. Give and Insert make no
 * room in the index, so Grow must run first, as it does in Reserve, Retain and Restore.
 */
#include "platform/disk/dos_names.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>

namespace kestrix {

namespace {

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// One part of an 8.3 name against its pattern part, as DOS does it: "*"
// stands for "?" up to the end of the field, "?" takes any character or none.
bool MatchPart(std::string_view name, std::string_view pattern, size_t width) {
    // The comparison is exact, so both sides must already be in the same case. A part longer than
    // its field is cut to the field's width.
    std::string fieldName(name);
    fieldName.resize(width, ' ');
    std::string fieldPattern;
    for (char c : pattern) {
        if (c == '*') {
            // Whatever follows the "*" in this part is ignored: in a field of eight, "A*B" becomes
            // "A" and seven "?", the same as "A*".
            fieldPattern.resize(width, '?');
            break;
        }
        fieldPattern.push_back(c);
    }
    // The blanks make a short pattern refuse a longer name: "AB" has a blank where "ABC" has its
    // "C". A "?" also accepts a blank, so "AB?" takes "AB" too.
    fieldPattern.resize(width, ' ');
    for (size_t i = 0; i < width; ++i) {
        if (fieldPattern[i] != '?' && fieldPattern[i] != fieldName[i]) return false;
    }
    return true;
}

}  // namespace

namespace {

// Every name of a directory is tested character by character: one look-up each.
constexpr std::array<bool, 256> kDosNameCharacters = [] {
    // Lower-case letters, the dot, the blank and bytes above 127 stay false, so callers upper-case
    // a character first and treat the dot on their own.
    std::array<bool, 256> table{};
    for (char c = 'A'; c <= 'Z'; ++c) table[static_cast<unsigned char>(c)] = true;
    for (char c = '0'; c <= '9'; ++c) table[static_cast<unsigned char>(c)] = true;
    for (char c : std::string_view("!#$%&'()-@^_`{}~")) table[static_cast<unsigned char>(c)] = true;
    return table;
}();

}  // namespace

bool IsDosNameCharacter(char c) {
    // Without the cast, a byte above 127 would become a negative index where char is signed.
    return kDosNameCharacters[static_cast<unsigned char>(c)];
}

namespace {

// The valid upper-case 8.3 form of a name into `out` (twelve places); its
// length, 0 when the name has none.
size_t ValidFormInto(std::string_view name, char* out) {
    // On a result of 0, `out` may still hold the start of the name, so callers must go by the
    // length alone.
    const size_t n = name.size();
    if (n == 0 || n > 12) return 0;  // eight, a dot and three at most
    size_t dot = std::string_view::npos;
    for (size_t i = 0; i < n; ++i) {
        const char c = Upper(name[i]);
        if (c == '.') {
            if (dot != std::string_view::npos) return 0;
            dot = i;
        } else if (!IsDosNameCharacter(c)) {
            return 0;
        }
        out[i] = c;
    }
    if (dot == std::string_view::npos) return n <= 8 ? n : 0;
    const size_t extension = n - dot - 1;
    // "readme.md" has its dot at 6 and two characters after it, so the length 9 is returned.
    // ".bat" fails with its dot at 0, "a." with an empty extension and "index.html" with four
    // characters after the dot.
    return dot >= 1 && dot <= 8 && extension >= 1 && extension <= 3 ? n : 0;
}

// The first `limit` valid characters of a text, upper-cased, into `out`; how many.
size_t ValidCharactersInto(std::string_view text, size_t limit, char* out) {
    // Characters not allowed in DOS names are skipped and do not count towards the limit: with a
    // limit of 6, "my file" gives "MYFILE".
    size_t length = 0;
    for (const char c : text) {
        if (length == limit) break;
        const char u = Upper(c);
        if (IsDosNameCharacter(u)) out[length++] = u;
    }
    return length;
}

}  // namespace

std::optional<std::string> ValidDosForm(std::string_view name) {
    std::array<char, 12> form{};
    const size_t length = ValidFormInto(name, form.data());
    if (length == 0) return std::nullopt;
    return std::string(form.data(), length);
}

std::string DosExtensionOf(std::string_view hostName) {
    return std::string(DosExtensionIn(hostName).View());
}

DosExtension DosExtensionIn(std::string_view hostName) {
    DosExtension extension;
    // The last dot decides, so "a.tar.gz" gives "GZ"; "page.html" is cut to "HTM".
    const size_t lastDot = hostName.rfind('.');
    if (lastDot == std::string_view::npos) return extension;
    extension.length = static_cast<uint8_t>(
        ValidCharactersInto(hostName.substr(lastDot + 1), 3, extension.text.data()));
    return extension;
}

bool MatchesDosPattern(std::string_view name, std::string_view pattern) {
    // A text without a dot has an empty second part, which becomes blanks. So the pattern "*"
    // takes only names without an extension, while "*.*" takes "README" as well.
    auto split = [](std::string_view s) {
        const size_t dot = s.find('.');
        if (dot == std::string_view::npos) return std::pair{s, std::string_view{}};
        return std::pair{s.substr(0, dot), s.substr(dot + 1)};
    };
    const auto [base, ext] = split(name);
    const auto [patternBase, patternExt] = split(pattern);
    return MatchPart(base, patternBase, 8) && MatchPart(ext, patternExt, 3);
}

void DosNameTable::AddViews(std::vector<std::string_view> hostNames) {
    // Names already in the table keep the DOS names they have. Sorting the others makes their
    // numbers independent of the order in which they were passed.
    std::erase_if(hostNames, [this](std::string_view h) { return Contains(h); });
    if (hostNames.empty()) return;
    if (!std::is_sorted(hostNames.begin(), hostNames.end()))
        std::sort(hostNames.begin(), hostNames.end());
    // A name left in twice would share its valid form with itself, and both copies would get
    // aliases instead of the plain name.
    hostNames.erase(std::unique(hostNames.begin(), hostNames.end()), hostNames.end());
    std::vector<uint32_t> positions;
    Scratch scratch;
    AddSorted(hostNames, positions, scratch);
}

void DosNameTable::Reserve(std::span<const std::string_view> hostNames) {
    Grow(names_.size() + hostNames.size());
    // Room for all the new names at once, growing as a vector would.
    size_t text = text_.size();
    // Twelve is the longest DOS name: eight characters, a dot and three more.
    for (const std::string_view h : hostNames) text += h.size() + 12;
    text_.reserve(text);
    const size_t names = names_.size() + hostNames.size();
    if (names > names_.capacity()) names_.reserve(std::max(names, names_.capacity() * 2));
}

// How many new names share each valid form, counted in an open-addressed
// index of the first name that has it.
void DosNameTable::CountForms(std::span<const std::string_view> hostNames, Scratch& scratch) {
    const size_t count = hostNames.size();
    std::vector<NewName>& fresh = scratch.fresh;
    fresh.assign(count, NewName{});
    // At least twice as many slots as names means that probing always reaches an empty one, and a
    // power of two lets the mask pick the slot: 20 names get 64.
    size_t slots = 16;
    while (slots < count * 2) slots *= 2;
    std::vector<uint32_t>& firstWith = scratch.firstWith;
    firstWith.assign(slots, 0);  // position + 1; 0 is empty
    for (size_t i = 0; i < count; ++i) {
        NewName& n = fresh[i];
        n.formLength = static_cast<uint8_t>(ValidFormInto(hostNames[i], n.form.data()));
        if (n.formLength == 0) continue;
        n.formHash = Hash(n.Form());
        size_t slot = n.formHash & (slots - 1);
        while (firstWith[slot] != 0 && fresh[firstWith[slot] - 1].Form() != n.Form())
            slot = (slot + 1) & (slots - 1);
        if (firstWith[slot] == 0) firstWith[slot] = static_cast<uint32_t>(i + 1);
        n.first = firstWith[slot] - 1;
        // Only the first name with a form carries the count. With "A.TXT" and "a.txt" at 0 and 1,
        // both have `first` 0 and entry 0 counts 2, so GiveNames gives neither the plain form.
        ++fresh[n.first].sharing;
    }
}

void DosNameTable::AddNumbered(std::string_view hostName, Numbering& numbering) {
    // Unlike AddSorted, this leaves the counters standing, so a series of calls goes on from the
    // last number instead of trying the taken ones again.
    if (Contains(hostName)) return;
    std::vector<uint32_t> positions;
    GiveNames(std::span(&hostName, 1), positions, numbering.scratch_);
}

void DosNameTable::AddSorted(std::span<const std::string_view> hostNames,
                             std::vector<uint32_t>& positions, Scratch& scratch) {
    scratch.counters.clear();
    scratch.moreCounters.clear();
    GiveNames(hostNames, positions, scratch);
}

void DosNameTable::GiveNames(std::span<const std::string_view> hostNames,
                             std::vector<uint32_t>& positions, Scratch& scratch) {
    // Entry i belongs to hostNames[i], and the names must be distinct and new to the table. One
    // still at kNone at the end got no name: it is longer than the 16-bit hostLength can hold, or
    // the numbers ran out.
    positions.assign(hostNames.size(), kNone);
    if (hostNames.empty()) return;
    const bool wasEmpty = names_.empty();
    Reserve(hostNames);
    // A valid form shows as itself only when no other new name shares it and
    // no name already given is the same.
    CountForms(hostNames, scratch);
    const std::vector<NewName>& fresh = scratch.fresh;
    for (size_t i = 0; i < fresh.size(); ++i) {
        const NewName& n = fresh[i];
        const std::string_view host = hostNames[i];
        if (n.formLength == 0 || host.size() > 0xFFFF || fresh[n.first].sharing != 1) continue;
        // Forms unique among the new names can only meet names given before.
        if (!wasEmpty && Find(n.Form(), n.formHash, false) != kNone) continue;
        positions[i] = Give(host, Hash(host), n.Form(), n.formHash);
    }
    // Aliases after every plain name is in place, so that none collides.
    ShortName alias;
    size_t aliasHash = 0;
    for (size_t i = 0; i < fresh.size(); ++i) {
        const std::string_view host = hostNames[i];
        if (positions[i] != kNone || host.size() > 0xFFFF) continue;
        if (!Alias(host, alias, aliasHash, scratch)) continue;  // numbers ran out
        positions[i] = Give(host, Hash(host), alias.View(), aliasHash);
        // Marked are aliases given beside earlier names, or to a host that has a valid form but
        // could not keep it. Retain carries these over even when they are not asked for.
        if (!wasEmpty || fresh[i].formLength != 0) {
            names_[positions[i]].unrepeatable = true;
            ++unrepeatable_;
        }
    }
    // The room a very large directory needed is not kept for the rest of the run.
    if (fresh.capacity() > Scratch::kKept) scratch = Scratch{};
}

bool DosNameTable::AllAmong(const std::vector<std::string>& dosNames) const {
    // Worth telling only for the few names a walk keeps of most directories.
    constexpr size_t kFew = 16;
    if (names_.size() > dosNames.size() || dosNames.size() > kFew) return false;
    // Repeats in dosNames are counted once: for a table of A and B, asking for A twice must not
    // add up to 2 and pass as the whole table.
    size_t found = 0;
    for (auto dos = dosNames.begin(); dos != dosNames.end(); ++dos)
        if (std::find(dosNames.begin(), dos, *dos) == dos && Find(*dos, Hash(*dos), false) != kNone)
            ++found;
    return found == names_.size();
}

void DosNameTable::Retain(const std::vector<std::string>& dosNames) {
    // Keeping every name would only build the same table again.
    if (AllAmong(dosNames)) return;
    DosNameTable kept;
    // This covers the worst case, every name asked for plus every marked one, because Keep does
    // not grow the index. The names kept get new positions.
    kept.Grow(dosNames.size() + unrepeatable_);
    kept.names_.reserve(dosNames.size() + unrepeatable_);
    size_t text = 0;
    for (const std::string& dos : dosNames) {
        const uint32_t i = Find(dos, Hash(dos), false);
        if (i != kNone) text += names_[i].hostLength + names_[i].dosLength;
    }
    kept.text_.reserve(text);
    for (const std::string& dos : dosNames) {
        const uint32_t i = Find(dos, Hash(dos), false);
        if (i == kNone || kept.Taken(dos)) continue;
        kept.Keep(*this, i);
    }
    // Keep counts the marked names it copies, so this search ends once all of them are over, and
    // does not start if the loop above took them all.
    for (uint32_t i = 0; i < names_.size() && kept.unrepeatable_ < unrepeatable_; ++i)
        if (names_[i].unrepeatable && !kept.Taken(DosOf(names_[i]))) kept.Keep(*this, i);
    *this = std::move(kept);
}

void DosNameTable::Keep(const DosNameTable& from, uint32_t position) {
    // `from` must be another table: Give appends to this one's text while `host` and `dos` still
    // view the text of `from`.
    const Name& n = from.names_[position];
    const std::string_view host = from.HostOf(n);
    const std::string_view dos = from.DosOf(n);
    const uint32_t at = Give(host, Hash(host), dos, Hash(dos));
    names_[at].inode = n.inode;
    names_[at].listed = n.listed;
    names_[at].unrepeatable = n.unrepeatable;
    if (n.unrepeatable) ++unrepeatable_;
}

void DosNameTable::Restore(const HeldName& name) {
    // The pair goes in as it stands, without a look for an equal name, so the caller must not
    // restore a name the table already has.
    Grow(names_.size() + 1);
    const uint32_t at = Give(name.host, Hash(name.host), name.dos, Hash(name.dos));
    names_[at].inode = name.inode;
    names_[at].listed = name.listed;
    names_[at].unrepeatable = name.unrepeatable;
    if (name.unrepeatable) ++unrepeatable_;
}

void DosNameTable::NoteListed(std::string_view dosName, uint64_t inode) {
    const uint32_t i = Find(dosName, Hash(dosName), false);
    if (i != kNone) names_[i].listed = inode;
}

bool DosNameTable::Listed(std::string_view dosName, std::string_view& hostName,
                          uint64_t& inode) const {
    // When the name is unknown, hostName and inode are left untouched.
    const uint32_t i = Find(dosName, Hash(dosName), false);
    if (i == kNone) return false;
    hostName = HostOf(names_[i]);
    inode = names_[i].listed;
    return true;
}

uint64_t DosNameTable::TakeInode(std::string_view dosName) {
    const uint32_t i = Find(dosName, Hash(dosName), false);
    if (i == kNone) return 0;
    // The inode is handed out once: a second call returns 0, as for an unknown name. InodeOf reads
    // it without taking it.
    return std::exchange(names_[i].inode, 0);
}

uint64_t DosNameTable::InodeOf(std::string_view dosName) const {
    const uint32_t i = Find(dosName, Hash(dosName), false);
    return i == kNone ? 0 : names_[i].inode;
}

size_t DosNameTable::Hash(std::string_view key) {
    // Names are short: eight bytes at a time, mixed so that the low bits an
    // index uses depend on all of them.
    uint64_t h = 0x9E3779B97F4A7C15ull ^ key.size();
    const char* p = key.data();
    size_t n = key.size();
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t word = 0;
        std::memcpy(&word, p, 8);
        h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    // The last one to seven bytes are padded with zeros; the size mixed in at the start tells
    // apart keys that differ only in trailing zero bytes.
    uint64_t tail = 0;
    if (n > 0) std::memcpy(&tail, p, n);
    h = (h ^ tail) * 0x94D049BB133111EBull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return static_cast<size_t>(h ^ (h >> 32));
}

int& DosNameTable::Scratch::NextNumber(std::string_view key) {
    for (Counter& c : counters)
        if (std::string_view(c.key.data(), c.length) == key) return c.next;
    if (const auto more = moreCounters.find(std::string(key)); more != moreCounters.end())
        return more->second;
    if (counters.size() < kListedCounters) {
        // Reserving the whole list at once keeps references returned earlier valid when more
        // counters are added.
        if (counters.empty()) counters.reserve(kListedCounters);
        Counter& c = counters.emplace_back();
        std::copy(key.begin(), key.end(), c.key.begin());
        c.length = static_cast<uint8_t>(key.size());
        return c.next;
    }
    return moreCounters.try_emplace(std::string(key), 1).first->second;
}

bool DosNameTable::Alias(std::string_view hostName, ShortName& alias, size_t& hash,
                         Scratch& scratch) {
    const size_t lastDot = hostName.rfind('.');
    const std::string_view stem =
        lastDot == std::string_view::npos ? hostName : hostName.substr(0, lastDot);
    // Six characters, "~" and one digit fill the eight places. Nothing valid may be left:
    // ".profile" has an empty stem and becomes "~1.PRO".
    std::array<char, 6> basis{};
    const size_t basisLength = ValidCharactersInto(stem, basis.size(), basis.data());
    std::array<char, 3> ext{};
    const size_t extLength = lastDot == std::string_view::npos
                                 ? 0
                                 : ValidCharactersInto(hostName.substr(lastDot + 1), 3, ext.data());
    std::array<char, 10> key{};
    char* end = std::copy_n(basis.data(), basisLength, key.data());
    *end++ = '.';
    end = std::copy_n(ext.data(), extLength, end);
    int& next = scratch.NextNumber({key.data(), static_cast<size_t>(end - key.data())});
    for (int n = next; n <= 9'999'999; ++n) {
        std::array<char, 8> digits{};
        size_t digitCount = 0;
        for (int rest = n; rest > 0; rest /= 10)
            digits[digitCount++] = static_cast<char>('0' + rest % 10);
        // The base shrinks as the number grows: "Long File.html" gives "LONGFI~1.HTM", and with 10
        // it gives "LONGF~10.HTM". The loop's limit keeps the number to seven digits, so the
        // subtraction cannot wrap.
        const size_t keep = std::min(basisLength, 7 - digitCount);
        char* out = alias.text.data();
        out = std::copy_n(basis.data(), keep, out);
        *out++ = '~';
        // The digits were collected from the lowest up, so they are written backwards.
        for (size_t d = digitCount; d > 0; --d) *out++ = digits[d - 1];
        if (extLength > 0) {
            *out++ = '.';
            out = std::copy_n(ext.data(), extLength, out);
        }
        alias.length = static_cast<size_t>(out - alias.text.data());
        hash = Hash(alias.View());
        // The counter alone does not prove a name free, since shortened bases can meet: "LONGFI"
        // and "LONGFX" both come to "LONGF~10".
        if (Find(alias.View(), hash, false) == kNone) {
            next = n + 1;
            return true;
        }
    }
    // This lies past the loop's limit, so the next host with this key fails at once instead of
    // trying every number again.
    next = 10'000'000;
    return false;
}

uint32_t DosNameTable::Give(std::string_view hostName, size_t hostHash, std::string_view dosName,
                            size_t dosHash) {
    // Records hold offsets rather than pointers, so they stay right when text_ moves as it grows.
    Name n{};
    n.host = static_cast<uint32_t>(text_.size());
    n.hostLength = static_cast<uint16_t>(hostName.size());
    text_.append(hostName);
    n.dosLength = static_cast<uint8_t>(dosName.size());
    text_.append(dosName);
    names_.push_back(n);
    const auto position = static_cast<uint32_t>(names_.size() - 1);
    Insert(true, position, hostHash);
    Insert(false, position, dosHash);
    return position;
}

void DosNameTable::Grow(size_t names) {
    // A table of a few names, as most are once cut down, is searched name by
    // name; the others are indexed, at most half full.
    if (slots_.empty() && names <= kSearchedInOrder) return;
    size_t slots = slots_.empty() ? 16 : slots_.size() / 2;
    while (slots < names * 2) slots *= 2;
    if (slots * 2 == slots_.size()) return;
    slots_.assign(slots * 2, 0);
    // A new size changes where names belong, and names stored before there was an index have no
    // slot yet, so all are entered again.
    for (uint32_t i = 0; i < names_.size(); ++i) {
        Insert(true, i, Hash(HostOf(names_[i])));
        Insert(false, i, Hash(DosOf(names_[i])));
    }
}

void DosNameTable::Insert(bool byHost, uint32_t name, size_t hash) {
    if (slots_.empty()) return;
    const size_t half = slots_.size() / 2;
    const std::span<uint32_t> index = std::span<uint32_t>(slots_).subspan(byHost ? 0 : half, half);
    const size_t mask = index.size() - 1;
    size_t slot = hash & mask;
    while (index[slot] != 0) slot = (slot + 1) & mask;
    // Positions are stored plus one because 0 marks an empty slot; Find takes the one off again.
    index[slot] = name + 1;
}

uint32_t DosNameTable::Find(std::string_view key, size_t hash, bool byHost) const {
    const std::span<const uint32_t> index = Index(byHost);
    // Without an index the hash is not used and the first equal name wins.
    if (index.empty()) {
        for (uint32_t i = 0; i < names_.size(); ++i)
            if ((byHost ? HostOf(names_[i]) : DosOf(names_[i])) == key) return i;
        return kNone;
    }
    const size_t mask = index.size() - 1;
    // Names are not taken out of an index singly, so the first empty slot proves that the key is
    // absent.
    for (size_t slot = hash & mask; index[slot] != 0; slot = (slot + 1) & mask) {
        const Name& n = names_[index[slot] - 1];
        if ((byHost ? HostOf(n) : DosOf(n)) == key) return index[slot] - 1;
    }
    return kNone;
}

std::optional<std::string_view> DosNameTable::DosName(std::string_view hostName) const {
    const uint32_t i = Position(hostName);
    if (i == kNone) return std::nullopt;
    return DosOf(names_[i]);
}

std::optional<std::string_view> DosNameTable::HostName(std::string_view dosName) const {
    // The look-up is exact, so a DOS name must come in the upper case GiveNames stores. The view
    // returned is into the table's own text and may not outlast a change to the table.
    const uint32_t i = Find(dosName, Hash(dosName), false);
    if (i == kNone) return std::nullopt;
    return HostOf(names_[i]);
}

}  // namespace kestrix

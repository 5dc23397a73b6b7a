/*
 * Gives the host names of one directory upper-case 8.3 names and finds either name from the other.
 * Free functions check and match single names, while the table keeps both names of a pair in one
 * text and finds them through two hash indexes of positions. AddViews makes room, gives plain
 * forms first and aliases after them; Give stores a pair and Insert enters it in both indexes.
 * Grow has to run before Give, because Insert probes until it meets an empty slot.
 */
#include "platform/dos_names.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>

namespace kestrix {

namespace {

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Expects upper case, since the character table holds no lower-case letters. An empty part fails,
// so "NAME." and ".EXT" are not valid forms.
bool ValidPart(std::string_view part, size_t longest) {
    if (part.empty() || part.size() > longest) return false;
    return std::all_of(part.begin(), part.end(), IsDosNameCharacter);
}

// The first `limit` valid characters of a text, upper-cased.
std::string ValidCharacters(std::string_view text, size_t limit) {
    std::string out;
    for (char c : text) {
        if (out.size() == limit) break;
        const char u = Upper(c);
        if (IsDosNameCharacter(u)) out.push_back(u);
    }
    return out;
}

int Digits(int n) {
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

// One part of an 8.3 name against its pattern part, as DOS does it: "*"
// stands for "?" up to the end of the field, "?" takes any character or none.
bool MatchPart(std::string_view name, std::string_view pattern, size_t width) {
    std::string fieldName(name);
    // Blanks pad both sides to the field width, so a literal pattern has to match to the end: "AB"
    // does not fit "ABC", while "AB?" fits "AB" because "?" also takes the blank.
    fieldName.resize(width, ' ');
    std::string fieldPattern;
    for (char c : pattern) {
        if (c == '*') {
            fieldPattern.resize(width, '?');
            break;
        }
        fieldPattern.push_back(c);
    }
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
    std::array<bool, 256> table{};
    for (char c = 'A'; c <= 'Z'; ++c) table[static_cast<unsigned char>(c)] = true;
    for (char c = '0'; c <= '9'; ++c) table[static_cast<unsigned char>(c)] = true;
    for (char c : std::string_view("!#$%&'()-@^_`{}~")) table[static_cast<unsigned char>(c)] = true;
    return table;
}();

}  // namespace

bool IsDosNameCharacter(char c) {
    // A plain char may be signed; the cast keeps bytes above 127 from becoming negative indexes.
    return kDosNameCharacters[static_cast<unsigned char>(c)];
}

std::optional<std::string> ValidDosForm(std::string_view name) {
    if (name.size() > 12) return std::nullopt;  // eight, a dot and three at most
    std::string upper(name);
    std::transform(upper.begin(), upper.end(), upper.begin(), Upper);
    // The first dot splits the name, so a second one falls into the extension, where it is no
    // valid character: "A.B.C" is refused.
    const size_t dot = upper.find('.');
    const std::string_view all(upper);
    if (dot == std::string::npos) {
        if (!ValidPart(all, 8)) return std::nullopt;
    } else if (!ValidPart(all.substr(0, dot), 8) || !ValidPart(all.substr(dot + 1), 3)) {
        return std::nullopt;
    }
    return upper;
}

// Goes by the last dot and skips invalid characters: "a.tar.gz" gives "GZ" and "page.html" gives
// "HTM".
std::string DosExtensionOf(std::string_view hostName) {
    const size_t lastDot = hostName.rfind('.');
    if (lastDot == std::string_view::npos) return {};
    return ValidCharacters(hostName.substr(lastDot + 1), 3);
}

// A pattern without a dot has an empty extension part, so "*" fits "README" but not "A.TXT", which
// needs "*.*".
bool MatchesDosPattern(std::string_view name, std::string_view pattern) {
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
    // Names already in the table keep what they were given. One longer than 0xFFFF bytes would not
    // fit the 16-bit length Give stores, so it gets no DOS name.
    std::erase_if(hostNames,
                  [this](std::string_view h) { return Contains(h) || h.size() > 0xFFFF; });
    if (hostNames.empty()) return;
    if (!std::is_sorted(hostNames.begin(), hostNames.end()))
        std::sort(hostNames.begin(), hostNames.end());
    hostNames.erase(std::unique(hostNames.begin(), hostNames.end()), hostNames.end());
    Grow(names_.size() + hostNames.size());
    // Room for all the new names at once, growing as a vector would.
    size_t text = text_.size();
    // A DOS name has at most 12 characters, so the appends in Give stay within this reservation.
    for (const std::string_view h : hostNames) text += h.size() + 12;
    text_.reserve(text);
    const size_t names = names_.size() + hostNames.size();
    if (names > names_.capacity()) names_.reserve(std::max(names, names_.capacity() * 2));

    // A valid form shows as itself only when no other new name shares it and
    // no name already given is the same.
    const size_t count = hostNames.size();
    std::vector<std::optional<std::string>> forms;
    forms.reserve(count);
    for (const std::string_view h : hostNames) forms.push_back(ValidDosForm(h));
    // How many new names share each form, counted in an open-addressed index
    // of the first name that has it.
    size_t slots = 16;
    while (slots < count * 2) slots *= 2;
    // With at least twice as many slots as names, a probe is sure to meet an empty one; the power
    // of two lets a mask do the wrapping.
    std::vector<uint32_t> firstWith(slots, 0);  // position + 1; 0 is empty
    std::vector<uint32_t> sharing(count, 0);
    std::vector<uint32_t> first(count, 0);
    for (size_t i = 0; i < count; ++i) {
        if (!forms[i]) continue;
        size_t slot = std::hash<std::string_view>{}(*forms[i]) & (slots - 1);
        while (firstWith[slot] != 0 && *forms[firstWith[slot] - 1] != *forms[i])
            slot = (slot + 1) & (slots - 1);
        if (firstWith[slot] == 0) firstWith[slot] = static_cast<uint32_t>(i + 1);
        // For the new names "A.TXT" and "a.txt" both entries point at position 0, whose count
        // reaches 2. Neither then shows as A.TXT; they become A~1.TXT and A~2.TXT if those are
        // free.
        first[i] = firstWith[slot] - 1;
        ++sharing[first[i]];
    }
    std::vector<bool> named(count, false);
    for (size_t i = 0; i < count; ++i) {
        const auto& form = forms[i];
        if (!form || sharing[first[i]] != 1 || Taken(*form)) continue;
        Give(hostNames[i], *form);
        named[i] = true;
    }
    // Aliases after every plain name is in place, so that none collides.
    for (size_t i = 0; i < count; ++i) {
        if (named[i]) continue;
        const std::string alias = Alias(hostNames[i]);
        if (!alias.empty()) Give(hostNames[i], alias);  // else numbers ran out: out of reach
    }
}

// Keeps just the pairs whose DOS names are listed; unknown and repeated ones are passed over. The
// host views point into this table's text, so the new table is built apart and moved in last. Its
// number memory starts empty, so aliases that were let go can be given again.
void DosNameTable::Retain(const std::vector<std::string>& dosNames) {
    DosNameTable kept;
    kept.Grow(dosNames.size());
    for (const std::string& dos : dosNames) {
        const auto host = HostName(dos);
        if (host && !kept.Taken(dos)) kept.Give(*host, dos);
    }
    *this = std::move(kept);
}

std::string DosNameTable::Alias(std::string_view hostName) {
    const size_t lastDot = hostName.rfind('.');
    const std::string_view stem =
        lastDot == std::string_view::npos ? hostName : hostName.substr(0, lastDot);
    const std::string basis = ValidCharacters(stem, 6);
    const std::string ext = lastDot == std::string_view::npos
                                ? std::string{}
                                : ValidCharacters(hostName.substr(lastDot + 1), 3);
    // The remembered number spares a directory of many similar names from trying 1, 2, 3 and so on
    // for each of them.
    int& next = nextNumber_.try_emplace(basis + "." + ext, 1).first->second;
    for (int n = next; n <= 9'999'999; ++n) {
        // The number eats into the basis so that the part stays within eight characters: "Long
        // report.html" gives LONGRE~1.HTM, and number 10 gives LONGR~10.HTM. A shortened basis can
        // meet another one's alias, hence the Taken test.
        const size_t keep = std::min(basis.size(), static_cast<size_t>(7 - Digits(n)));
        std::string alias = basis.substr(0, keep) + "~" + std::to_string(n);
        if (!ext.empty()) alias += "." + ext;
        if (!Taken(alias)) {
            next = n + 1;
            return alias;
        }
    }
    next = 10'000'000;
    return {};
}

// Stores offsets instead of pointers, so a pair stays valid when the text moves.
void DosNameTable::Give(std::string_view hostName, std::string_view dosName) {
    Name n{};
    n.host = static_cast<uint32_t>(text_.size());
    n.hostLength = static_cast<uint16_t>(hostName.size());
    text_.append(hostName);
    n.dos = static_cast<uint32_t>(text_.size());
    n.dosLength = static_cast<uint8_t>(dosName.size());
    text_.append(dosName);
    names_.push_back(n);
    const auto position = static_cast<uint32_t>(names_.size() - 1);
    Insert(byHost_, position, true);
    Insert(byDos_, position, false);
}

// Keeps the indexes at most half full: 9 names need 18 slots, so 16 become 32. A new size changes
// the mask and with it the slots, so both indexes are filled again from names_.
void DosNameTable::Grow(size_t names) {
    size_t slots = byHost_.empty() ? 16 : byHost_.size();
    while (slots < names * 2) slots *= 2;
    if (slots == byHost_.size()) return;
    byHost_.assign(slots, 0);
    byDos_.assign(slots, 0);
    for (uint32_t i = 0; i < names_.size(); ++i) {
        Insert(byHost_, i, true);
        Insert(byDos_, i, false);
    }
}

void DosNameTable::Insert(std::vector<uint32_t>& index, uint32_t name, bool byHost) {
    const std::string_view key = byHost ? HostOf(names_[name]) : DosOf(names_[name]);
    const size_t mask = index.size() - 1;
    size_t slot = std::hash<std::string_view>{}(key)&mask;
    while (index[slot] != 0) slot = (slot + 1) & mask;
    index[slot] = name + 1;
}

// The probe may stop at the first empty slot because single entries are never removed. Slots hold
// position + 1, leaving 0 to mean empty.
uint32_t DosNameTable::Find(const std::vector<uint32_t>& index, std::string_view key,
                            bool byHost) const {
    if (index.empty()) return kNone;
    const size_t mask = index.size() - 1;
    for (size_t slot = std::hash<std::string_view>{}(key)&mask; index[slot] != 0;
         slot = (slot + 1) & mask) {
        const Name& n = names_[index[slot] - 1];
        if ((byHost ? HostOf(n) : DosOf(n)) == key) return index[slot] - 1;
    }
    return kNone;
}

std::optional<std::string_view> DosNameTable::DosName(std::string_view hostName) const {
    const uint32_t i = Find(byHost_, hostName, true);
    if (i == kNone) return std::nullopt;
    return DosOf(names_[i]);
}

std::optional<std::string_view> DosNameTable::HostName(std::string_view dosName) const {
    const uint32_t i = Find(byDos_, dosName, false);
    if (i == kNone) return std::nullopt;
    return HostOf(names_[i]);
}

}  // namespace kestrix

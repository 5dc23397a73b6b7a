#include "platform/dos_names.h"

#include <algorithm>
#include <string_view>

namespace kestrix {

namespace {

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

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

bool IsDosNameCharacter(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

std::optional<std::string> ValidDosForm(std::string_view name) {
    std::string upper(name);
    std::transform(upper.begin(), upper.end(), upper.begin(), Upper);
    const size_t dot = upper.find('.');
    const std::string_view all(upper);
    if (dot == std::string::npos) {
        if (!ValidPart(all, 8)) return std::nullopt;
    } else if (!ValidPart(all.substr(0, dot), 8) || !ValidPart(all.substr(dot + 1), 3)) {
        return std::nullopt;
    }
    return upper;
}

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

void DosNameTable::Add(std::vector<std::string> hostNames) {
    std::erase_if(hostNames, [this](const std::string& h) { return hostToDos_.contains(h); });
    if (hostNames.empty()) return;
    std::sort(hostNames.begin(), hostNames.end());
    hostNames.erase(std::unique(hostNames.begin(), hostNames.end()), hostNames.end());

    // A valid form shows as itself only when no other new name shares it and
    // no name already given is the same.
    hostToDos_.reserve(hostToDos_.size() + hostNames.size());
    dosToHost_.reserve(dosToHost_.size() + hostNames.size());
    std::vector<std::optional<std::string>> forms;
    forms.reserve(hostNames.size());
    std::unordered_map<std::string, int, Hash, std::equal_to<>> sharing;
    sharing.reserve(hostNames.size());
    for (const std::string& h : hostNames) {
        forms.push_back(ValidDosForm(h));
        if (forms.back()) ++sharing[*forms.back()];
    }
    std::vector<bool> named(hostNames.size(), false);
    for (size_t i = 0; i < hostNames.size(); ++i) {
        const auto& form = forms[i];
        if (!form || sharing[*form] != 1 || dosToHost_.contains(*form)) continue;
        hostToDos_.emplace(hostNames[i], *form);
        dosToHost_.emplace(*form, hostNames[i]);
        named[i] = true;
    }
    // Aliases after every plain name is in place, so that none collides.
    for (size_t i = 0; i < hostNames.size(); ++i) {
        if (named[i]) continue;
        std::string alias = Alias(hostNames[i]);
        if (alias.empty()) continue;  // numbers exhausted: the entry stays out of reach
        hostToDos_.emplace(hostNames[i], alias);
        dosToHost_.emplace(std::move(alias), hostNames[i]);
    }
}

std::string DosNameTable::Alias(std::string_view hostName) {
    const size_t lastDot = hostName.rfind('.');
    const std::string_view stem =
        lastDot == std::string_view::npos ? hostName : hostName.substr(0, lastDot);
    const std::string basis = ValidCharacters(stem, 6);
    const std::string ext = lastDot == std::string_view::npos
                                ? std::string{}
                                : ValidCharacters(hostName.substr(lastDot + 1), 3);
    const std::string key = basis + "." + ext;
    int& next = nextNumber_.try_emplace(key, 1).first->second;
    for (int n = next; n <= 9'999'999; ++n) {
        const size_t keep = std::min(basis.size(), static_cast<size_t>(7 - Digits(n)));
        std::string alias = basis.substr(0, keep) + "~" + std::to_string(n);
        if (!ext.empty()) alias += "." + ext;
        if (!dosToHost_.contains(alias)) {
            next = n + 1;
            return alias;
        }
    }
    next = 10'000'000;
    return {};
}

const std::string* DosNameTable::DosName(std::string_view hostName) const {
    const auto it = hostToDos_.find(hostName);
    return it == hostToDos_.end() ? nullptr : &it->second;
}

const std::string* DosNameTable::HostName(std::string_view dosName) const {
    const auto it = dosToHost_.find(dosName);
    return it == dosToHost_.end() ? nullptr : &it->second;
}

}  // namespace kestrix

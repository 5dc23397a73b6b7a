/*
 * Follows a directory tree as it is searched and tells the disk which names to keep. A listed
 * directory takes a numbered slot with its parent, its name and a count of unsettled
 * subdirectories. Settling sends its final list, frees the slot and climbs to the parent once that
 * count reaches zero. A directory must therefore be scanned before its last subdirectory settles.
 */
#include "engine/kept_names.h"

#include <algorithm>

namespace kestrix {

int KeptNames::Listed(int parent, const std::string& path, int subdirectories) {
    int slot = 0;
    if (free_.empty()) {
        slot = static_cast<int>(directories_.size());
        directories_.emplace_back();
    } else {
        slot = free_.back();
        free_.pop_back();
    }
    Directory& d = At(slot);
    d.parent = parent;
    d.open = subdirectories;
    const std::string_view whole = path;
    // C:\A\B is stored as B; a root has no parent to supply the rest, so it keeps its whole path.
    Name(slot, parent == kNoDirectory ? whole : whole.substr(whole.rfind('\\') + 1));
    return slot;
}

void KeptNames::Name(int directory, std::string_view name) {
    Directory& d = At(directory);
    if (name.size() > kInline) {
        // 13 only marks the name as held in longNames_; one of exactly 12 characters still fits in
        // place.
        d.length = kInline + 1;
        longNames_[directory] = name;
        return;
    }
    d.length = static_cast<uint8_t>(name.size());
    std::copy(name.begin(), name.end(), d.name.begin());
}

std::string_view KeptNames::NameOf(int directory) const {
    const Directory& d = At(directory);
    if (d.length > kInline) return longNames_.at(directory);
    return {d.name.data(), d.length};
}

void KeptNames::Matched(int directory, const std::string& dosName) {
    KeptBy(directory).push_back(dosName);
}

void KeptNames::Scanned(int directory, const std::string& path,
                        const std::vector<std::string>& subdirectories) {
    Directory& d = At(directory);
    if (d.open == 0) {
        Settle(directory, path);
        return;
    }
    // An interim list: Settle sends another later, with only the subdirectories that led to a
    // match.
    const std::vector<std::string>& kept = KeptOrNone(directory);
    names_.assign(kept.begin(), kept.end());
    names_.insert(names_.end(), subdirectories.begin(), subdirectories.end());
    disk_.KeepNames(path, names_);
}

void KeptNames::PathInto(int parent, std::string_view name, std::string& path) {
    if (parent == kNoDirectory) {
        path.assign(name);
        return;
    }
    // The directories a listing gave are read one after another: their
    // parent's path is put together once.
    if (parent != pathOf_) {
        parentPath_ = PathOf(parent);
        pathOf_ = parent;
    }
    path.assign(parentPath_).append("\\").append(name);
}

const std::vector<std::string>& KeptNames::KeptOrNone(int directory) const {
    // Looks up without inserting, since an empty list made here would have Settle pass the
    // directory's name up as leading to a match.
    const auto it = kept_.find(directory);
    return it == kept_.end() ? none_ : it->second;
}

// `directory` must be a real slot: with kNoDirectory there would be no last name to start from.
std::string KeptNames::PathOf(int directory) const {
    std::vector<std::string_view> names;
    for (int d = directory; d != kNoDirectory; d = At(d).parent) names.push_back(NameOf(d));
    std::string path(names.back());
    for (auto n = names.rbegin() + 1; n != names.rend(); ++n) path.append("\\").append(*n);
    return path;
}

void KeptNames::Settle(int directory, std::string_view path) {
    // The path of each directory above is that of the one below without its name.
    std::string_view settling = path;
    while (directory != kNoDirectory) {
        Directory& d = At(directory);
        disk_.KeepNames(settling, KeptOrNone(directory));
        const int parent = d.parent;
        const std::string_view name = NameOf(directory);
        // From C:\A\B the name B and its backslash go, two characters, leaving C:\A for the
        // parent.
        if (parent != kNoDirectory) settling.remove_suffix(name.size() + 1);
        // The name is a view into the slot or longNames_, so the parent gets its copy before
        // either is cleared.
        if (parent != kNoDirectory && kept_.contains(directory)) KeptBy(parent).emplace_back(name);
        kept_.erase(directory);
        if (d.length > kInline) longNames_.erase(directory);
        d = Directory{};
        free_.push_back(directory);
        if (directory == pathOf_) pathOf_ = kNoDirectory;  // its number goes to another
        if (parent == kNoDirectory || --At(parent).open > 0) return;
        directory = parent;
    }
}

}  // namespace kestrix

/*
 * Tracks, for each directory being searched, the names still needed, and reports them to the disk
 * in two stages. Scanned reports matches and pending subdirectories; Settle later reports the
 * final set and climbs to the parent once its last subdirectory has settled. Scanned must be
 * called for a directory before that happens, or it would be settled without its later matches.
 */
#include "search/kept_names.h"

#include <utility>

namespace kestrix {

int KeptNames::Listed(int parent, const std::string& path,
                      const std::vector<std::string>& subdirectories) {
    int slot = 0;
    if (free_.empty()) {
        slot = static_cast<int>(directories_.size());
        directories_.emplace_back();
    } else {
        slot = free_.back();
        free_.pop_back();
    }
    Directory& d = directories_[static_cast<size_t>(slot)];
    d.parent = parent;
    d.open = static_cast<int>(subdirectories.size());
    d.path = path;
    d.kept.clear();
    d.subdirectories = subdirectories;
    return slot;
}

void KeptNames::Matched(int directory, const std::string& dosName) {
    directories_[static_cast<size_t>(directory)].kept.push_back(dosName);
}

void KeptNames::Scanned(int directory) {
    Directory& d = directories_[static_cast<size_t>(directory)];
    if (d.open == 0) {
        Settle(directory);
        return;
    }
    // Until its subdirectories are searched their names must hold as well.
    std::vector<std::string> names = d.kept;
    names.insert(names.end(), d.subdirectories.begin(), d.subdirectories.end());
    d.subdirectories = {};
    disk_.KeepNames(d.path, names);
}

std::string KeptNames::NameOf(const Directory& d) const {
    // "C:\A\B" gives "B"; without a backslash, npos + 1 wraps to 0 and the whole path is returned.
    return d.path.substr(d.path.rfind('\\') + 1);
}

void KeptNames::Settle(int directory) {
    while (directory != kNoDirectory) {
        Directory& d = directories_[static_cast<size_t>(directory)];
        disk_.KeepNames(d.path, d.kept);
        const int parent = d.parent;
        if (parent != kNoDirectory && !d.kept.empty())
            directories_[static_cast<size_t>(parent)].kept.push_back(NameOf(d));
        // The parent number and name were taken above, because this wipes them before the slot is
        // offered for reuse.
        d = Directory{};
        free_.push_back(directory);
        if (parent == kNoDirectory || --directories_[static_cast<size_t>(parent)].open > 0) return;
        directory = parent;
    }
}

}  // namespace kestrix

#include "platform/disk/directory_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/disk/dos_names.h"
#include "platform/disk/dos_path.h"
#include "platform/disk/host_status.h"
#include "platform/seam/ascii.h"
#include "platform/seam/dos_attributes.h"

namespace kestrix {

namespace {

// "." and "..", as DOS lists them in every directory but a root.
void AddDotEntries(const Place& place, std::vector<FoundEntry>& out) {
    struct stat self {};
    struct stat parent {};
    if (::fstat(place.fd.get(), &self) != 0 ||
        ::fstatat(place.fd.get(), "..", &parent, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    for (const auto& [st, name] : {std::pair{&self, "."}, std::pair{&parent, ".."}}) {
        FoundEntry& f = out.emplace_back();
        FillEntry(*st, name, f.entry);
        f.entry.attribute = Bit(DosAttribute::Directory);
        f.status = StatusOf(*st);
        f.filled = true;
    }
}

// An ordinary file the caller does not want: one more for the entry of the
// ordinary file just before it, else an entry of its own with its name only.
void AddUnfilled(std::string_view dos, std::vector<FoundEntry>& out) {
    if (!out.empty() && !IsDirectory(out.back().entry.attribute)) {
        ++out.back().files;
        return;
    }
    FoundEntry& f = out.emplace_back();
    std::copy_n(dos.begin(), std::min<size_t>(dos.size(), 12), f.entry.name.begin());
    f.entry.attribute = Bit(DosAttribute::Archive);
}

// A subdirectory as a walk takes it: its name, as the listing gave it. Whether
// it is still a directory of the drive is told when the walk enters it,
// which checks it as every opening does, so it is not asked of the host here.
void AddWalkedDirectory(std::string_view dos, std::vector<FoundEntry>& out) {
    FoundEntry& f = out.emplace_back();
    std::copy_n(dos.begin(), std::min<size_t>(dos.size(), 12), f.entry.name.begin());
    f.entry.attribute = Bit(DosAttribute::Directory);
    f.filled = false;
}

// The entry as the host has it now, unless it is no longer what the listing
// saw or is not part of the drive.
// `ahead`: its status as the listing read ahead took it, if it did.
// `user`: the program's effective user, asked of the host once a listing
// and only where some entry is filled.
void AddFilled(const Place& place, const HostListing& listing, const HostEntry& e,
               const ListingAhead::Status* ahead, std::optional<uid_t>& user,
               std::vector<FoundEntry>& out) {
    EntryStat entry;
    if (ahead) {
        if (!ahead->found) return;
        entry = ahead->at.Status();
    } else if (StatEntry(place.fd.get(), listing.CName(e), entry) != 0) {
        return;
    }
    const struct stat& st = entry.st;
    const bool isDirectory = e.type == DT_DIR;
    if (!(isDirectory ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode)) ||
        !OnMount(entry, place.rootDevice, place.rootMount))
        return;
    if (!user) user = ::geteuid();
    FoundEntry& f = out.emplace_back();
    FillEntry(st, e.dos, f.entry);
    f.status = StatusOf(st, entry.birth, *user);
    f.filled = true;
}

}  // namespace

void ListPlace(const Place& place, NameCache& names, int attributes,
               const std::function<bool(std::string_view dosName)>& wanted,
               std::vector<FoundEntry>& out, DotEntries dots, ListingAhead* ahead,
               const WalkWants* walkWants) {
    out.clear();
    const HostListing& listing = names.Read(place, ahead ? &ahead->listing : nullptr, walkWants);
    const bool directories = IsDirectory(static_cast<uint8_t>(attributes));
    // Each entry given is a named one, or the row of unnamed files before the
    // first of them or after a directory.
    const size_t named =
        static_cast<size_t>(std::count_if(listing.entries.begin(), listing.entries.end(),
                                          [](const HostEntry& e) { return !e.unnamed; }));
    out.reserve(std::min(listing.entries.size(), named + 1) + 2);
    if (directories && !place.components.empty() && dots == DotEntries::Listed)
        AddDotEntries(place, out);
    std::optional<uid_t> user;
    for (const HostEntry& e : listing.entries) {
        if (e.unnamed) {
            // A DOS name is at most twelve characters: the file is within the limit.
            AddUnfilled({}, out);
            continue;
        }
        const std::string_view dos = e.dos;
        if (dos.empty()) continue;
        const bool isDirectory = e.type == DT_DIR;
        if (isDirectory && !directories) continue;
        if (isDirectory && walkWants)
            AddWalkedDirectory(dos, out);
        else if (!isDirectory && !wanted(dos))
            AddUnfilled(dos, out);
        else
            AddFilled(place, listing, e, ahead ? ahead->StatusOf(e) : nullptr, user, out);
    }
}

SearchPattern SplitPattern(std::string_view pattern) {
    const size_t cut = pattern.find_last_of("\\:");
    if (cut == std::string_view::npos) return {{}, AsciiUpper(pattern)};
    return {pattern.substr(0, cut + 1), AsciiUpper(pattern.substr(cut + 1))};
}

void DirectorySearch::Start(const Place& place, NameCache& names, const std::string& pattern,
                            int attributes) {
    Clear();
    auto matches = [&pattern](std::string_view dosName) {
        return MatchesDosPattern(dosName, pattern);
    };
    ListPlace(place, names, attributes, matches, found_, DotEntries::Listed);
    std::erase_if(found_, [&](const FoundEntry& f) {
        return !f.filled || !matches(std::string_view(f.entry.name.data()));
    });
}

bool DirectorySearch::Next() {
    if (next_ >= found_.size()) return false;
    if (transfer_) *transfer_ = found_[next_].entry;
    ++next_;
    return true;
}

}  // namespace kestrix

#pragma once
// A directory's entries as the directory search gives them: DOS names,
// attributes, times and sizes, within DOS's path limits.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk/directory_names.h"
#include "platform/disk/directory_place.h"
#include "platform/disk/listing_ahead.h"
#include "platform/seam/disk.h"

namespace kestrix {

// What Disk::ListEntries gives for the directory; files `wanted` rejects are
// left unfilled. `ahead`: the directory's listing as read ahead (taken), for
// its entries and the statuses it holds. `walkWants`: read as a walk reads
// it, whose `wanted` takes no file of an extension this rejects; such files
// come unfilled without a name, and subdirectories unfilled with theirs.
void ListPlace(const Place& place, NameCache& names, int attributes,
               const std::function<bool(std::string_view dosName)>& wanted,
               std::vector<FoundEntry>& out, DotEntries dots, ListingAhead* ahead = nullptr,
               const WalkWants* walkWants = nullptr);

// A search pattern taken apart: the directory (up to its last backslash or
// colon) and the names, upper-cased.
struct SearchPattern {
    std::string_view directory;
    std::string names;
};
SearchPattern SplitPattern(std::string_view pattern);

// The directory search of FindFirst and FindNext: the filled entries of one
// directory whose names match, handed out one by one into the transfer area.
class DirectorySearch {
  public:
    void SetTransferArea(DirectoryEntry* record) { transfer_ = record; }
    void Clear() {
        found_.clear();
        next_ = 0;
    }
    void Start(const Place& place, NameCache& names, const std::string& pattern, int attributes);
    bool Next();

  private:
    DirectoryEntry* transfer_ = nullptr;
    std::vector<FoundEntry> found_;
    size_t next_ = 0;
};

}  // namespace kestrix

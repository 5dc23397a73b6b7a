#pragma once
// A directory's entries as the directory search gives them: DOS names,
// attributes, times and sizes, within DOS's path limits.

#include <functional>
#include <string_view>
#include <vector>

#include "platform/directory_names.h"
#include "platform/directory_place.h"
#include "platform/disk.h"

namespace kestrix {

// What Disk::ListEntries gives for the directory; files `wanted` rejects are
// left unfilled.
void ListPlace(const Place& place, NameCache& names, int attributes,
               const std::function<bool(std::string_view dosName)>& wanted,
               std::vector<FoundEntry>& out, DotEntries dots);

}  // namespace kestrix

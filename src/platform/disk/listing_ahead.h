#pragma once
// A directory's listing read ahead of the walk on another thread: its
// entries as the host gave them and the status of those the walk will fill,
// for the walk to take instead of reading them again.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/disk/directory_names.h"
#include "platform/disk/host_status.h"
#include "platform/posix/fd.h"

namespace kestrix {

struct ListingAhead {
    // The status of one entry, by the offset of its name in the listing's text.
    struct Status {
        uint32_t offset = 0;
        bool found = false;  // false: it was gone by then
        EntryFacts at;
    };

    EntryStat at;                  // of the directory, taken before its entries were read
    HostListing listing;           // without DOS names
    std::vector<Status> statuses;  // by offset, ascending
    // The directory as the reader opened it, from the drive's held root by
    // `path` (none where too many are held): the walk may list through it
    // instead of opening the directory again.
    Fd fd;
    std::string path;

    // The status taken of the entry, or nullptr where none was.
    const Status* StatusOf(const HostEntry& e) const {
        const auto it =
            std::lower_bound(statuses.begin(), statuses.end(), e.offset,
                             [](const Status& s, uint32_t offset) { return s.offset < offset; });
        return it != statuses.end() && it->offset == e.offset ? &*it : nullptr;
    }
};

}  // namespace kestrix

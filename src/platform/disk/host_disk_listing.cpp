#include <utility>

#include "platform/disk/host_disk_adapter.h"

namespace kestrix {

void HostDisk::ListEntries(std::string_view directory, int attributes,
                           const std::function<bool(std::string_view dosName)>& wanted,
                           std::vector<FoundEntry>& out, DotEntries dots) {
    out.clear();
    lastListedPath_.clear();
    try {
        const ParsedPath parsed = Parse(directory, false);
        std::unique_ptr<ListingAhead> ahead;
        const Place place = EnterToList(parsed, ahead);
        const WalkWants* walk = walkWants_ && parsed.drive == walkDrive_ ? &walkWants_ : nullptr;
        ListPlace(place, walker_.names(), attributes, wanted, out, dots, ahead.get(), walk);
        if (walker_.InSession()) {
            walker_.names().Listed(place);
            walker_.Listed(place);
            NoteLastListed(directory, place);
        }
    } catch (const HostError&) {
        // The caller learns why the directory could not be read, with no
        // part of it taken for its entries.
        out.clear();
        throw;
    }
}

void HostDisk::NoteLastListed(std::string_view directory, const Place& place) {
    // Only a path from a drive's root names the same directory whatever the
    // current directories are by the time its names are kept.
    const DrivePrefix prefix = SplitDrive(directory);
    if (prefix.letter == 0 || !StartsAtRoot(prefix.rest)) return;
    lastListedPath_ = directory;
    lastListedAt_ = place.st;
}

// Through the handle the directory was read ahead by where it may be, else
// opened afresh, with the listing read ahead of it where there is one.
Place HostDisk::EnterToList(const ParsedPath& parsed, std::unique_ptr<ListingAhead>& ahead) {
    if (readAhead_ && readAhead_->Stopped()) readAhead_.reset();  // the walk reads on alone
    if (!readAhead_ || parsed.drive != walkDrive_)
        return walker_.EnterForListing(parsed.drive, parsed.directories);
    const auto take = [&](const Place& parent, const std::string& hostPath, uint64_t inode, Fd& fd,
                          EntryStat& at) {
        ahead = readAhead_->TakeOpened(inode, hostPath, parent.rootDevice, parent.rootMount);
        if (!ahead) return false;
        fd = std::move(ahead->fd);
        at = ahead->at;
        return true;
    };
    if (auto place = walker_.EnterOpened(parsed.drive, parsed.directories, take))
        return std::move(*place);
    Place place = walker_.EnterForListing(parsed.drive, parsed.directories);
    ahead = readAhead_->Take(place.st, place.rootDevice, place.rootMount);
    return place;
}

void HostDisk::KeepNames(std::string_view directory, const std::vector<std::string>& dosNames) {
    if (!lastListedPath_.empty() && directory == lastListedPath_) {
        walker_.names().KeepOnlyIn(lastListedAt_, dosNames);
        return;
    }
    try {
        const ParsedPath parsed = Parse(directory, false);
        if (const struct stat* root = walker_.HeldRootIdentity(parsed.drive))
            walker_.names().KeepOnly(*root, parsed.directories, dosNames);
    } catch (const HostError&) {
        // No such directory was listed: nothing to forget.
    }
}

void HostDisk::CloseListingSession() {
    walker_.CloseSession();
    if (walker_.InSession()) return;
    readAhead_.reset();
    walkWants_ = nullptr;
    walkDrive_ = 0;
    lastListedPath_.clear();
    walker_.names().ForgetListed();
}

void HostDisk::ExpectWalk(int drive, std::function<bool(std::string_view)> wantedExtension) {
    readAhead_.reset();
    walkWants_ = nullptr;
    walkDrive_ = 0;
    if (!walker_.InSession()) return;
    walkWants_ = wantedExtension;
    walkDrive_ = drive;
    if (tuning_.readAheadThreads == 0 || !walker_.Mapped(drive)) return;
    try {
        // The readers open what they read from the root the walk holds.
        const Place root = walker_.Root(drive);
        EntryStat at;
        at.st = root.st;
        at.mount = root.rootMount;
        readAhead_ = std::make_unique<ReadAhead>(root.hold, at, std::move(wantedExtension),
                                                 tuning_.readAheadThreads);
    } catch (const HostError&) {
        // A drive not there now: the walk finds it so, with nothing read ahead.
    }
}

}  // namespace kestrix

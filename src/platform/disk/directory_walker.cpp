#include "platform/disk/directory_walker.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/disk/open_beneath.h"
#include "platform/posix/errno_codes.h"
#include "platform/seam/error_codes.h"

namespace kestrix {

bool DirectoryWalker::Mapped(int drive) const {
    return drive >= 1 && drive <= kDriveCount && map_.roots[drive - 1].has_value();
}

namespace {

bool SameDirectory(const EntryStat& a, const EntryStat& b) {
    return S_ISDIR(a.st.st_mode) && S_ISDIR(b.st.st_mode) && a.st.st_ino == b.st.st_ino &&
           OnMount(a, b.st.st_dev, b.mount);
}

}  // namespace

// Opens the root path afresh: what it names now (DiskNotReady when it cannot).
DirectoryWalker::HeldRoot DirectoryWalker::OpenRoot(int drive, int flags) const {
    const std::string& root = *map_.roots[drive - 1];
    Fd fd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | flags));
    if (!fd.valid()) Raise(ErrorCode::DiskNotReady, root + ": " + std::strerror(errno));
    EntryStat at;
    if (StatHandle(fd.get(), at) != 0) Raise(ErrorCode::DiskNotReady, root);
    return {std::make_shared<const Fd>(std::move(fd)), at};
}

void DirectoryWalker::TakeUp(int drive, HeldRoot opened) {
    // The kept chain borrows the handle it replaces; what was reached from it
    // is reached from the new one.
    if (kept_.drive == drive) kept_.Drop();
    cache_.clear();
    Held(drive) = std::move(opened);
}

// The root path still names the held directory on the same mount; a mount
// newly made there (a stick put in, the drive bound again read-only) is
// taken up. Anything else in its place, a link above all, is not the drive.
void DirectoryWalker::CheckRoot(int drive) {
    const std::string& root = *map_.roots[drive - 1];
    HeldRoot& held = Held(drive);
    EntryStat now;
    if (StatAt(AT_FDCWD, root.c_str(), 0, now) == 0 && SameDirectory(now, held.at)) {
        held.at.st = now.st;
        return;
    }
    EntryStat here;
    if (StatAt(AT_FDCWD, root.c_str(), AT_SYMLINK_NOFOLLOW, here) == 0 &&
        S_ISDIR(here.st.st_mode) && here.mountRoot) {
        // Held only once it is surely the mount root just seen there.
        HeldRoot opened = OpenRoot(drive, O_NOFOLLOW);
        if (SameDirectory(opened.at, here)) {
            TakeUp(drive, std::move(opened));
            return;
        }
    }
    Raise(ErrorCode::DiskNotReady, root + ": no longer the drive's root");
}

Place DirectoryWalker::HeldPlace(int drive) {
    const HeldRoot& held = Held(drive);
    Place place;
    place.drive = drive;
    place.fd = Fd::Borrowed(held.fd->get());
    place.hold = held.fd;     // a root taken up anew leaves this place its own
    place.streamUsed = true;  // its entries may have been read through it before
    place.st = held.at.st;
    place.rootDevice = held.at.st.st_dev;
    place.rootMount = held.at.mount;
    return place;
}

Place DirectoryWalker::Root(int drive) {
    if (!Mapped(drive))
        Raise(ErrorCode::DeviceUnavailable, std::string(1, DriveLetter(drive)) + ":");
    HeldRoot& held = Held(drive);
    if (!held.fd)
        TakeUp(drive, OpenRoot(drive, 0));  // a root missing until now is taken up once it is there
    else if (!Trusted(held.checkedIn))
        CheckRoot(drive);
    Held(drive).checkedIn = CheckedNow();
    return HeldPlace(drive);
}

void DirectoryWalker::OpenStep() {
    if (steps_++ == 0) ++step_;
}

DirectoryWalker::OpenedChild DirectoryWalker::OpenChild(const Place& place,
                                                        const std::string& dosName) {
    auto host = names_.HostNameOf(place, dosName);
    if (!host) Raise(ErrorCode::PathNotFound, place.DosPath() + "\\" + dosName);
    OpenedChild child;
    child.fd = Fd(
        ::openat(place.fd.get(), host->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!child.fd.valid()) {
        // A link or a file where a directory was expected is no directory.
        const int error = errno == ELOOP ? ENOTDIR : errno;
        RaiseErrno(error, HostAction::PathDirectory, place.DosPath() + "\\" + dosName);
    }
    if (StatHandle(child.fd.get(), child.at) != 0)
        RaiseErrno(errno, HostAction::PathDirectory, dosName);
    // Another mount inside a drive (a file system, or a directory bound in
    // from elsewhere) is not part of it.
    if (!OnMount(child.at, place.rootDevice, place.rootMount))
        Raise(ErrorCode::PathNotFound, place.DosPath() + "\\" + dosName);
    child.host = std::move(*host);
    return child;
}

void DirectoryWalker::EnterChild(Place& place, const std::string& dosName) {
    OpenedChild child = OpenChild(place, dosName);
    place.fd = std::move(child.fd);
    place.hold.reset();
    place.st = child.at.st;
    place.streamUsed = false;
    place.components.push_back(dosName);
}

// The cached directory is still what its parent names `dosName`: never a
// link (the check does not follow one), never another mount, and a directory
// held open keeps its inode number to itself.
bool DirectoryWalker::StillNamed(const Place& parent, const std::string& dosName,
                                 EntryStat& known) {
    const auto host = names_.HostNameOf(parent, dosName);
    EntryStat now;
    if (!host || StatEntry(parent.fd.get(), host->c_str(), now) != 0 || !SameDirectory(now, known))
        return false;
    known = now;
    return true;
}

const DirectoryWalker::CachedDirectory& DirectoryWalker::EnterCached(Place& place,
                                                                     const std::string& dosName) {
    CacheKey key{place.drive, place.components};
    key.second.push_back(dosName);
    auto it = cache_.find(key);
    if (it != cache_.end() && Trusted(it->second.checkedIn)) {
        // Checked in this step already.
    } else if (it == cache_.end() || !StillNamed(place, dosName, it->second.at)) {
        OpenedChild child = OpenChild(place, dosName);
        // Places borrowing what is dropped keep it open themselves.
        if (it == cache_.end() && cache_.size() >= kCachedDirectories) cache_.clear();
        CachedDirectory opened{std::move(child.host),
                               std::make_shared<const Fd>(std::move(child.fd)), child.at};
        it = cache_.insert_or_assign(std::move(key), std::move(opened)).first;
    }
    CachedDirectory& cached = it->second;
    cached.checkedIn = CheckedNow();
    place.fd = Fd::Borrowed(cached.fd->get());
    place.hold = cached.fd;
    place.st = cached.at.st;
    place.streamUsed = true;  // its entries may have been read through it before
    place.components.push_back(dosName);
    return cached;
}

std::optional<Place> DirectoryWalker::EnterHostPath(int drive, std::string_view relativeHostPath) {
    Place place = Root(drive);
    size_t start = 0;
    while (start < relativeHostPath.size()) {
        size_t end = relativeHostPath.find('/', start);
        if (end == std::string_view::npos) end = relativeHostPath.size();
        const std::string host(relativeHostPath.substr(start, end - start));
        start = end + 1;
        if (host.empty()) continue;
        const auto dos = names_.DosNameOf(place, host);
        if (!dos) return std::nullopt;
        EnterChild(place, *dos);
    }
    return place;
}

Place DirectoryWalker::Enter(int drive, const std::vector<std::string>& components) {
    Place place = Root(drive);
    for (const auto& c : components) EnterCached(place, c);
    return place;
}

Place DirectoryWalker::EnterForRun(int drive, const std::vector<std::string>& components) {
    const bool kept = runs_ > 0 && !components.empty() && Mapped(drive) && Held(drive).fd &&
                      run_.key.first == drive && run_.key.second == components;
    EntryStat now;
    // One look from the held root: the path may lead elsewhere through a link
    // on the way, but then only to this very directory, itself no link.
    if (kept &&
        StatAt(Held(drive).fd->get(), run_.hostPath.c_str(), AT_SYMLINK_NOFOLLOW, now) == 0 &&
        SameDirectory(now, run_.at)) {
        run_.at = now;
        Place place = HeldPlace(drive);
        place.fd = Fd::Borrowed(run_.fd->get());
        place.hold = run_.fd;
        place.st = now.st;
        place.components = components;
        return place;
    }
    run_ = {};
    Place place = Root(drive);
    std::string hostPath;
    const CachedDirectory* last = nullptr;
    for (const auto& c : components) {
        last = &EnterCached(place, c);
        if (!hostPath.empty()) hostPath += '/';
        hostPath += last->host;
    }
    if (last && runs_ > 0) run_ = {{drive, components}, std::move(hostPath), last->fd, last->at};
    return place;
}

bool DirectoryWalker::RunCheck::Holds() const {
    EntryStat now;
    return StatAt(base ? base->get() : AT_FDCWD, path.c_str(), flags, now) == 0 &&
           SameDirectory(now, at);
}

std::optional<DirectoryWalker::RunCheck> DirectoryWalker::RunCheckOf(
    int drive, const std::vector<std::string>& components) const {
    if (runs_ == 0 || !Mapped(drive) || !held_[drive - 1].fd) return std::nullopt;
    if (components.empty()) return RunCheck{{}, *map_.roots[drive - 1], 0, held_[drive - 1].at};
    if (run_.key.first != drive || run_.key.second != components) return std::nullopt;
    return RunCheck{held_[drive - 1].fd, run_.hostPath, AT_SYMLINK_NOFOLLOW, run_.at};
}

void DirectoryWalker::CloseSession() {
    if (sessions_ > 0 && --sessions_ == 0) kept_.Drop();
}

void DirectoryWalker::KeepRoot(int drive) {
    kept_.Drop();
    Place root = Root(drive);
    kept_.drive = drive;
    EntryStat at;
    at.st = root.st;
    at.mount = root.rootMount;
    kept_.levels.push_back({"", "", std::move(root.fd), at});
}

// The kept level below `level` is still what its parent names `dosName`:
// never a link (the check does not follow one), and a directory held open
// keeps its inode number to itself.
bool DirectoryWalker::KeptLevelHolds(size_t level, const std::string& dosName) {
    const KeptDirectory& parent = kept_.levels[level];
    KeptDirectory& child = kept_.levels[level + 1];
    EntryStat now;
    if (child.dos != dosName || StatEntry(parent.fd.get(), child.host.c_str(), now) != 0 ||
        !SameDirectory(now, child.at))
        return false;
    child.at = now;
    return true;
}

// The first `levels` levels of the chain as a place, borrowing the last one's handle.
Place DirectoryWalker::KeptView(size_t levels) {
    Place place = HeldPlace(kept_.drive);
    const KeptDirectory& last = kept_.levels[levels - 1];
    place.fd = Fd::Borrowed(last.fd.get());
    place.st = last.at.st;
    for (size_t i = 1; i < levels; ++i) place.components.push_back(kept_.levels[i].dos);
    return place;
}

// Extends the chain to the directories above the last of `components`.
// Levels it already holds are checked against their parents only when
// `checked`; otherwise the directory listed below them is checked by its path.
void DirectoryWalker::KeepLevels(const std::vector<std::string>& components, bool checked) {
    const size_t above = components.size() - 1;
    for (size_t i = 0; i < above; ++i) {
        if (i + 1 < kept_.levels.size()) {
            if (checked ? KeptLevelHolds(i, components[i])
                        : kept_.levels[i + 1].dos == components[i])
                continue;
            kept_.levels.resize(i + 1);
        }
        if (!checked && KeepListedLevel(components, i)) continue;
        OpenedChild opened = OpenChild(KeptView(i + 1), components[i]);
        kept_.levels.push_back(
            {components[i], std::move(opened.host), std::move(opened.fd), opened.at});
    }
    kept_.levels.resize(above + 1);
}

// Keeps components[level] by the identity it was listed with in this
// session, without opening it. Checking a chain level by level opens such a
// level afresh: it has no handle, and no type to match.
bool DirectoryWalker::KeepListedLevel(const std::vector<std::string>& components, size_t level) {
    const struct stat& parent = kept_.levels[level].at.st;
    KeptDirectory kept{components[level], {}, Fd(), {}};
    auto host = names_.ListedChild(parent, components[level], kept.at.st.st_ino);
    if (!host) return false;
    kept.at.st.st_dev = parent.st_dev;  // a directory of the drive is on its root's device
    kept.host = std::move(*host);
    kept_.levels.push_back(std::move(kept));
    return true;
}

void DirectoryWalker::Listed(const Place& place) {
    // The chain holds the directories above the one just listed.
    const std::vector<std::string>& components = place.components;
    if (sessions_ == 0 || components.empty() || kept_.drive != place.drive ||
        kept_.levels.size() != components.size() ||
        (components.size() > 1 && kept_.levels.back().dos != components[components.size() - 2]))
        return;
    names_.ListedBelow(kept_.levels.back().at.st, components.back(), place.st.st_ino);
}

// Opens `dosName` of the kept directory `place` by its whole host path from
// the held root, in one call that follows no link and crosses no mount: what
// the DOS path names at this moment. It must also be the child of the kept
// directory, so that the names the chain gave are its own. False where it is
// not (the chain is then checked level by level) or the host cannot.
bool DirectoryWalker::EnterBeneathRoot(Place& place, const std::string& dosName) {
    if (!pathOpens_) return false;
    const auto host = names_.HostNameOf(place, dosName);
    if (!host) return false;
    Fd fd = OpenBeneath(kept_.levels[0].fd.get(), KeptHostPath(*host));
    if (!fd.valid()) {
        if (errno == ENOSYS || errno == EPERM) pathOpens_ = false;  // none, or refused by a filter
        return false;
    }
    EntryStat at;
    if (StatHandle(fd.get(), at) != 0 || !OnMount(at, place.rootDevice, place.rootMount))
        return false;
    // The entry the kept directory's listing gave, or failing that (a host
    // whose listings give other numbers, a second listing) one in it now.
    const uint64_t noted = names_.TakeListedInode(place, dosName);
    const bool listedThere = noted != 0 && noted == at.st.st_ino;
    EntryStat parent;
    if (!listedThere &&
        (StatAt(fd.get(), "..", AT_SYMLINK_NOFOLLOW, parent) != 0 ||
         parent.st.st_ino != place.st.st_ino || parent.st.st_dev != place.st.st_dev))
        return false;
    place.fd = std::move(fd);
    place.hold.reset();
    place.st = at.st;
    place.streamUsed = false;
    place.components.push_back(dosName);
    return true;
}

std::string DirectoryWalker::KeptHostPath(const std::string& host) const {
    std::string path;
    for (size_t i = 1; i < kept_.levels.size(); ++i) path.append(kept_.levels[i].host).append("/");
    return path.append(host);
}

std::optional<Place> DirectoryWalker::EnterOpened(int drive,
                                                  const std::vector<std::string>& components,
                                                  const OpenedElsewhere& opened) {
    if (sessions_ == 0 || components.empty() || !pathOpens_ || !Mapped(drive)) return std::nullopt;
    if (kept_.drive != drive) KeepRoot(drive);
    try {
        KeepLevels(components, false);
    } catch (const HostError&) {
        return std::nullopt;  // a level without a handle had to be read
    }
    Place place = KeptView(components.size());
    const std::string& dosName = components.back();
    const auto host = names_.HostNameOf(place, dosName);
    if (!host) return std::nullopt;
    // Left noted where nothing was opened elsewhere: the opening that
    // follows then needs no other check that it is the one listed.
    const uint64_t inode = names_.ListedInode(place, dosName);
    Fd fd;
    EntryStat at;
    if (inode == 0 || !opened(place, KeptHostPath(*host), inode, fd, at)) return std::nullopt;
    names_.TakeListedInode(place, dosName);
    place.fd = std::move(fd);
    place.hold.reset();
    place.st = at.st;
    place.streamUsed = true;  // its entries were read through it
    place.components.push_back(dosName);
    return place;
}

// The last directory is always opened afresh, so that reading it is checked
// as any opening is.
Place DirectoryWalker::EnterForListing(int drive, const std::vector<std::string>& components) {
    if (sessions_ == 0) {
        // Nothing is kept open for a listing outside a session.
        Place place = Root(drive);
        for (const auto& c : components) EnterChild(place, c);
        return place;
    }
    if (components.empty()) {
        kept_.Drop();
        return Root(drive);
    }
    // The held root is the drive's root whatever its path names meanwhile:
    // it is checked by path before other uses, not for every directory listed.
    if (kept_.drive != drive) KeepRoot(drive);
    const size_t above = components.size() - 1;
    if (above > 0 && pathOpens_) {
        try {
            KeepLevels(components, false);
            Place place = KeptView(above + 1);
            if (EnterBeneathRoot(place, components.back())) return place;
        } catch (const HostError&) {
            // A level without a handle had to be read: checked level by level below.
        }
    }
    KeepLevels(components, true);
    Place place = KeptView(above + 1);
    EnterChild(place, components.back());
    return place;
}

}  // namespace kestrix

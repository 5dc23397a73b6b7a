#include "platform/directory_walker.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/errno_codes.h"
#include "platform/error_codes.h"

namespace kestrix {

bool DirectoryWalker::Mapped(int drive) const {
    return drive >= 1 && drive <= kDriveCount && map_.roots[drive - 1].has_value();
}

Place DirectoryWalker::Root(int drive) {
    if (!Mapped(drive))
        Raise(ErrorCode::DeviceUnavailable, std::string(1, DriveLetter(drive)) + ":");
    Place place;
    place.drive = drive;
    const std::string& root = *map_.roots[drive - 1];
    place.fd = Fd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!place.fd.valid()) Raise(ErrorCode::DiskNotReady, root + ": " + std::strerror(errno));
    if (::fstat(place.fd.get(), &place.st) != 0) Raise(ErrorCode::DiskNotReady, root);
    place.rootDevice = place.st.st_dev;
    return place;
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
    if (::fstat(child.fd.get(), &child.st) != 0)
        RaiseErrno(errno, HostAction::PathDirectory, dosName);
    // Another file system mounted inside a drive is not part of it.
    if (child.st.st_dev != place.rootDevice)
        Raise(ErrorCode::PathNotFound, place.DosPath() + "\\" + dosName);
    child.host = std::move(*host);
    return child;
}

void DirectoryWalker::EnterChild(Place& place, const std::string& dosName) {
    OpenedChild child = OpenChild(place, dosName);
    place.fd = std::move(child.fd);
    place.st = child.st;
    place.streamUsed = false;
    place.components.push_back(dosName);
}

Place DirectoryWalker::Enter(int drive, const std::vector<std::string>& components) {
    Place place = Root(drive);
    for (const auto& c : components) EnterChild(place, c);
    return place;
}

void DirectoryWalker::CloseSession() {
    if (sessions_ > 0 && --sessions_ == 0) kept_.Drop();
}

// The kept root still is what the drive's root path names.
bool DirectoryWalker::KeptRootHolds() {
    struct stat st {};
    KeptDirectory& root = kept_.levels.front();
    if (::stat(map_.roots[kept_.drive - 1]->c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_dev != root.st.st_dev || st.st_ino != root.st.st_ino)
        return false;
    root.st = st;
    return true;
}

void DirectoryWalker::KeepRoot(int drive) {
    kept_.Drop();
    Place root = Root(drive);
    kept_.drive = drive;
    kept_.rootDevice = root.rootDevice;
    kept_.levels.push_back({"", "", std::move(root.fd), root.st});
}

// The kept level below `level` is still what its parent names `dosName`:
// never a link (the check does not follow one), and a directory held open
// keeps its inode number to itself.
bool DirectoryWalker::KeptLevelHolds(size_t level, const std::string& dosName) {
    const KeptDirectory& parent = kept_.levels[level];
    KeptDirectory& child = kept_.levels[level + 1];
    struct stat st {};
    if (child.dos != dosName ||
        ::fstatat(parent.fd.get(), child.host.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISDIR(st.st_mode) || st.st_dev != child.st.st_dev || st.st_ino != child.st.st_ino)
        return false;
    child.st = st;
    return true;
}

// The first `levels` levels of the chain as a place, borrowing the last one's handle.
Place DirectoryWalker::KeptView(size_t levels) const {
    Place place;
    place.drive = kept_.drive;
    place.rootDevice = kept_.rootDevice;
    const KeptDirectory& last = kept_.levels[levels - 1];
    place.fd = Fd::Borrowed(last.fd.get());
    place.streamUsed = true;  // names may have been read through it before
    place.st = last.st;
    for (size_t i = 1; i < levels; ++i) place.components.push_back(kept_.levels[i].dos);
    return place;
}

// The last directory is always opened afresh, so that reading it is checked
// as any opening is.
Place DirectoryWalker::EnterForListing(int drive, const std::vector<std::string>& components) {
    if (sessions_ == 0) return Enter(drive, components);
    if (components.empty()) {
        kept_.Drop();
        return Root(drive);
    }
    if (kept_.drive != drive || !KeptRootHolds()) KeepRoot(drive);
    const size_t above = components.size() - 1;
    for (size_t i = 0; i < above; ++i) {
        if (i + 1 < kept_.levels.size()) {
            if (KeptLevelHolds(i, components[i])) continue;
            kept_.levels.resize(i + 1);
        }
        OpenedChild opened = OpenChild(KeptView(i + 1), components[i]);
        kept_.levels.push_back(
            {components[i], std::move(opened.host), std::move(opened.fd), opened.st});
    }
    kept_.levels.resize(above + 1);
    Place place = KeptView(above + 1);
    EnterChild(place, components.back());
    return place;
}

}  // namespace kestrix

#pragma once
// Reaching directories of the drives by their DOS paths, one handle at a
// time from the drive's root, never through a link or into another mount.
// Each drive's root is held open from its first successful use, so that a
// root renamed or replaced later never redirects what the program does.
// While a listing session is open, the directories above the one last listed
// are kept open for the next listing. Within a step (the work on one file),
// the root and each directory are checked once and then trusted.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/disk/directory_names.h"
#include "platform/disk/directory_place.h"
#include "platform/disk/drive_map.h"
#include "platform/disk/host_status.h"

namespace kestrix {

class DirectoryWalker {
  public:
    explicit DirectoryWalker(const DriveMap& map, RealTimeSource now = HostRealTime)
        : map_(map), names_(std::move(now)) {}

    bool Mapped(int drive) const;
    // The drive's root: DeviceUnavailable for a drive that does not exist,
    // DiskNotReady for one not ready, or whose root path no longer names the
    // directory held for it.
    Place Root(int drive);
    // The directory of the components below the drive's root (PathNotFound
    // when there is none). The directories on the way stay open for the next
    // use of the same path, each checked against the one above it at every use.
    Place Enter(int drive, const std::vector<std::string>& components);
    // As Enter, for the files of a run, which go from directory to directory
    // in table order. Within a run the directory is kept from one use to the
    // next; each further use checks in one call that its host path from the
    // held root still names it on the root's mount, and only a run come to
    // another directory checks the root's path and each directory on the way.
    Place EnterForRun(int drive, const std::vector<std::string>& components);
    // The one look by which a run's further use of a directory checks it, as
    // EnterForRun makes it (for the root, CheckRoot's first look); any
    // thread may make it.
    struct RunCheck {
        std::shared_ptr<const Fd> base;  // the held root; none: `path` is the root's own
        std::string path;
        int flags = 0;
        EntryStat at;
        // Whether the path still names the directory on its mount.
        bool Holds() const;
    };
    // Within a run, right after EnterForRun entered these components: the
    // check of its next use there; nullopt outside a run.
    std::optional<RunCheck> RunCheckOf(int drive, const std::vector<std::string>& components) const;
    // Runs nest; the last one's end lets the kept directory go.
    void OpenRun() { ++runs_; }
    void CloseRun() {
        if (runs_ > 0 && --runs_ == 0) run_ = {};
    }
    void EnterChild(Place& place, const std::string& dosName);
    // The directory of a host path below the drive's root ("a/b"), or nullopt
    // where a name on the way has no DOS name.
    std::optional<Place> EnterHostPath(int drive, std::string_view relativeHostPath);
    // As Enter; within a session, the directories above the last one come
    // from what the session keeps, each checked against the one above it.
    Place EnterForListing(int drive, const std::vector<std::string>& components);
    // Gives the handle of a directory opened elsewhere (by the host path
    // from the drive's held root, as it stood when opened) and its status,
    // where it is the one of that path whose inode its parent's listing gave
    // and has not changed since; false where there is none.
    using OpenedElsewhere = std::function<bool(const Place& parent, const std::string& hostPath,
                                               uint64_t inode, Fd& fd, EntryStat& at)>;
    // As EnterForListing, within a session, without opening the directory:
    // the one `opened` gives, or nullopt (the directory is then entered as
    // EnterForListing does).
    std::optional<Place> EnterOpened(int drive, const std::vector<std::string>& components,
                                     const OpenedElsewhere& opened);

    // Steps nest; within one, a directory Enter checked (and the root) is
    // used again unchecked until the step ends or Recheck is called.
    void OpenStep();
    void CloseStep() {
        if (steps_ > 0) --steps_;
    }
    // What is trusted is checked again at its next use (before what must
    // never land in a directory replaced meanwhile).
    void Recheck() { ++step_; }

    void OpenSession() { ++sessions_; }
    bool InSession() const { return sessions_ > 0; }
    void CloseSession();

    NameCache& names() { return names_; }
    const NameCache& names() const { return names_; }
    // The identity of the drive's root as held now, unchecked; nullptr before
    // it is first taken up.
    const struct stat* HeldRootIdentity(int drive) const {
        if (!Mapped(drive) || !held_[drive - 1].fd) return nullptr;
        return &held_[drive - 1].at.st;
    }
    // Within a session, after `place` was listed through EnterForListing: its
    // identity, to keep it by when what lies below it is listed.
    void Listed(const Place& place);

  private:
    // A drive's root as it was when it was taken up.
    struct HeldRoot {
        std::shared_ptr<const Fd> fd;  // empty until the root is first there
        EntryStat at;
        uint64_t checkedIn = 0;  // the step it was last checked in
    };
    struct OpenedChild {
        Fd fd;
        EntryStat at;
        std::string host;
    };
    // A directory Enter reached, by its drive and DOS path.
    struct CachedDirectory {
        std::string host;
        std::shared_ptr<const Fd> fd;
        EntryStat at;
        uint64_t checkedIn = 0;  // the step it was last checked in
    };
    using CacheKey = std::pair<int, std::vector<std::string>>;
    // Enough for the directories a run of copies or deletes goes back and forth between.
    static constexpr size_t kCachedDirectories = 32;
    // One directory of the kept chain: its DOS and host names in the one above.
    // A level kept by its listing alone has no handle and only the identity
    // it was listed with: the directory below it is opened by its path.
    struct KeptDirectory {
        std::string dos;
        std::string host;
        Fd fd;
        EntryStat at;
    };
    // The directories above the last one a session listed, from the drive's
    // root down. Listings in breadth-first order share most of them.
    struct KeptChain {
        int drive = 0;
        std::vector<KeptDirectory> levels;  // [0] the root, borrowed from its held handle
        void Drop() {
            levels.clear();
            drive = 0;
        }
    };

    HeldRoot& Held(int drive) { return held_[drive - 1]; }
    // Checked in the step now open: trusted until the step ends.
    bool Trusted(uint64_t checkedIn) const { return steps_ > 0 && checkedIn == step_; }
    uint64_t CheckedNow() const { return steps_ > 0 ? step_ : 0; }
    HeldRoot OpenRoot(int drive, int flags) const;
    void TakeUp(int drive, HeldRoot opened);
    void CheckRoot(int drive);
    Place HeldPlace(int drive);
    OpenedChild OpenChild(const Place& place, const std::string& dosName);
    bool StillNamed(const Place& parent, const std::string& dosName, EntryStat& known);
    const CachedDirectory& EnterCached(Place& place, const std::string& dosName);
    bool KeptLevelHolds(size_t level, const std::string& dosName);
    void KeepRoot(int drive);
    void KeepLevels(const std::vector<std::string>& components, bool checked);
    bool KeepListedLevel(const std::vector<std::string>& components, size_t level);
    bool EnterBeneathRoot(Place& place, const std::string& dosName);
    // The host path from the held root of the kept chain's last level's child `host`.
    std::string KeptHostPath(const std::string& host) const;
    Place KeptView(size_t levels);

    DriveMap map_;
    std::array<HeldRoot, kDriveCount> held_;
    NameCache names_;
    KeptChain kept_;
    std::map<CacheKey, CachedDirectory> cache_;
    // The directory EnterForRun entered last, by its host path from the root.
    struct RunDirectory {
        CacheKey key;
        std::string hostPath;
        std::shared_ptr<const Fd> fd;
        EntryStat at;
    };
    RunDirectory run_;
    int runs_ = 0;
    int sessions_ = 0;
    int steps_ = 0;
    uint64_t step_ = 0;      // numbers the steps (and rechecks); 0 is none
    bool pathOpens_ = true;  // the host opens a path beneath a handle without links or mounts
};

}  // namespace kestrix

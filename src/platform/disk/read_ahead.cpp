#include "platform/disk/read_ahead.h"

#include <dirent.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/disk/dos_names.h"
#include "platform/disk/host_entries.h"
#include "platform/disk/open_beneath.h"
#include "platform/posix/signal_mask.h"

namespace kestrix {

namespace {

constexpr unsigned kMostThreads = 8;
// The directories the walk comes to in a run of them; of the run's readings
// the share that never waited that tells the tree is in the cache, and of
// its directories the share the walk came to before the readers that tells
// they fall behind.
constexpr int kRun = 256;
constexpr int kUnblockedOf8 = 7;
constexpr int kEarlyOf8 = 1;
// Directories of this few entries on average, read from the cache, are
// listed by the walk in fewer calls than it takes to be handed them (on
// 100,000 directories of three files, eight readers made the walk 1.4 times
// slower; on directories of twenty they make it faster).
constexpr int kFewEntries = 8;
// The listings held for the walk at most; beyond it the readers wait.
constexpr size_t kMostBytes = size_t{2} << 20;
// Handles held open with them at most, well within the host's usual limit
// of 1,024 a process; beyond it a listing goes without.
constexpr size_t kMostHandles = 256;
// A directory changed this little before it was read may change again within
// the same tick of the host's clock unseen.
constexpr int64_t kTickNs = 20'000'000;
constexpr int64_t kSecondNs = 1'000'000'000;

int64_t NsOf(const timespec& t) {
    return t.tv_sec * kSecondNs + t.tv_nsec;
}

// The last moment a time stamp may stand for. One without a fraction comes
// from a file system that keeps whole seconds, or, at an even second, maybe
// pairs of them (FAT's modification times): any moment of that span.
int64_t LatestMomentOf(const timespec& t) {
    if (t.tv_nsec != 0) return NsOf(t);
    return NsOf(t) + (t.tv_sec % 2 == 0 ? 2 : 1) * kSecondNs;
}

// The times this thread has waited so far (for the disk above all): a
// reading served from the host's cache does not wait.
long ThreadWaits() {
    rusage usage{};
    return getrusage(RUSAGE_THREAD, &usage) == 0 ? usage.ru_nvcsw : 0;
}

size_t BytesOf(const ListingAhead& l) {
    return sizeof l + l.path.capacity() + l.listing.text.capacity() +
           l.listing.entries.capacity() * sizeof(HostEntry) +
           l.statuses.capacity() * sizeof(ListingAhead::Status);
}

}  // namespace

bool ListingSettled(const struct stat& st, const timespec& readFrom) {
    const int64_t limit = NsOf(readFrom) - kTickNs;
    return LatestMomentOf(st.st_mtim) < limit && LatestMomentOf(st.st_ctim) < limit;
}

AheadVerdict JudgeRun(const AheadRun& run) {
    if (run.reads == 0) return AheadVerdict::ReadOn;
    const bool inCache = run.unblocked * 8 >= run.reads * kUnblockedOf8;
    if (inCache && run.entries < int64_t{run.reads} * kFewEntries) return AheadVerdict::WalkAlone;
    const bool readersBehind = run.reached > 0 && run.early * 8 >= run.reached * kEarlyOf8;
    if (!readersBehind) return AheadVerdict::ReadOn;
    return inCache ? AheadVerdict::WalkAlone : AheadVerdict::MoreReaders;
}

unsigned ReadAheadThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores <= 1 ? 0 : std::min(cores - 1, kMostThreads);
}

ReadAhead::ReadAhead(std::shared_ptr<const Fd> root, const EntryStat& rootAt,
                     WantedExtension wanted, unsigned threads, size_t window, size_t mostQueued)
    : root_(std::move(root)),
      device_(rootAt.st.st_dev),
      mount_(rootAt.mount),
      wanted_(std::move(wanted)),
      window_(std::max<size_t>(window, 1)),
      batch_(std::max<size_t>(window_ / 8, 1)),
      mostQueued_(mostQueued) {
    queue_.push_back({});
    queue_.front().inode = rootAt.st.st_ino;
    byInode_[rootAt.st.st_ino] = 0;
    StartReaders(threads);
}

void ReadAhead::StartReaders(unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        try {
            threads_.push_back(StartHelperThread<std::jthread>(
                [this](const std::stop_token& stop) { Work(stop); }));
        } catch (const std::system_error&) {
            break;  // the host gives no more threads: fewer read ahead
        }
    }
}

ReadAhead::~ReadAhead() {
    for (std::jthread& t : threads_) t.request_stop();
    work_.notify_all();
    threads_.clear();  // joins
}

bool ReadAhead::Stopped() const {
    const std::lock_guard lock(mutex_);
    return stopped_;
}

size_t ReadAhead::DirectoriesRead() const {
    const std::lock_guard lock(mutex_);
    return read_;
}

size_t ReadAhead::ListingsTaken() const {
    const std::lock_guard lock(mutex_);
    return taken_;
}

// A directory is handed out once it is queued, within the window, and the
// listings held leave room. Readers that have come that far wait until the
// walk has come a batch nearer, rather than waking for every directory.
bool ReadAhead::MayHandOut() {
    if (held_ || next_ >= first_ + queue_.size()) return false;
    held_ = next_ >= walked_ + window_ || bytes_ >= kMostBytes;
    return !held_;
}

void ReadAhead::Release() {
    if (held_ && next_ + batch_ <= walked_ + window_ && bytes_ < kMostBytes / 4 * 3) {
        held_ = false;
        work_.notify_all();
    }
}

void ReadAhead::Work(const std::stop_token& stop) {
    std::vector<char> buffer(size_t{32} * 1024);
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        const bool woken = work_.wait(lock, stop, [this] { return stopped_ || MayHandOut(); });
        --idle_;
        if (!woken || stopped_) return;
        const size_t number = next_++;
        At(number).state = State::Reading;
        const std::string path = At(number).path;
        WakeReader();  // for what is left
        lock.unlock();
        Reading reading = Read(path, buffer);
        lock.lock();
        CountRead(reading);
        Store(number, std::move(reading));
    }
}

void ReadAhead::CountRead(const Reading& reading) {
    ++run_.reads;
    run_.unblocked += reading.blocked ? 0 : 1;
    run_.entries += static_cast<int64_t>(reading.entries);
}

void ReadAhead::CountReached(bool early) {
    run_.early += early ? 1 : 0;
    if (++run_.reached < kRun) return;
    const AheadVerdict verdict = JudgeRun(run_);
    run_ = {};
    if (verdict == AheadVerdict::WalkAlone) {
        StopReading();
    } else if (verdict == AheadVerdict::MoreReaders && !grown_ && !threads_.empty()) {
        // A disk whose every call waits serves more calls at once: they
        // cost little memory where the walk keeps up with them.
        grown_ = true;
        StartReaders(static_cast<unsigned>(threads_.size()));
    }
}

void ReadAhead::StopReading() {
    stopped_ = true;
    work_.notify_all();
}

void ReadAhead::WakeReader() {
    if (idle_ > 0 && !held_ && next_ < first_ + queue_.size()) work_.notify_one();
}

void ReadAhead::Store(size_t number, Reading reading) {
    Directory& d = At(number);
    d.state = State::Read;
    d.subdirectories = std::move(reading.subdirectories);
    ++read_;
    if (!d.passed && reading.listing) {
        d.listing = std::move(reading.listing);
        d.bytes = reading.bytes;
        bytes_ += d.bytes;
        if (d.listing->fd.valid() && handles_ >= kMostHandles) d.listing->fd = Fd();
        if (d.listing->fd.valid()) ++handles_;
    }
    Commit();
    if (number == awaited_) readDone_.notify_one();
}

void ReadAhead::Commit() {
    while (committed_ < first_ + queue_.size() && At(committed_).state == State::Read) {
        Directory& d = At(committed_++);
        if (d.passed) continue;
        for (Subdirectory& s : d.subdirectories) {
            byInode_.insert_or_assign(s.inode, first_ + queue_.size());
            Directory& child = queue_.emplace_back();
            child.path = d.path.empty() ? std::move(s.name) : d.path + "/" + s.name;
            child.inode = s.inode;
        }
        d.subdirectories = {};
    }
    if (!stopped_ && queue_.size() > mostQueued_) StopReading();
    while (!queue_.empty() && first_ < committed_ && first_ < walked_) {
        Directory& d = queue_.front();
        bytes_ -= d.bytes;
        const auto it = byInode_.find(d.inode);
        if (it != byInode_.end() && it->second == first_) byInode_.erase(it);
        queue_.pop_front();
        ++first_;
    }
    WakeReader();
}

void ReadAhead::PassTo(size_t number) {
    for (size_t n = walked_; n < number; ++n) {
        Directory& d = At(n);
        d.passed = true;
        Unhold(d);
        if (d.state == State::Queued) d.state = State::Read;  // nothing to read there
    }
    next_ = std::max(next_, number);
    walked_ = std::max(walked_, number);
}

std::unique_ptr<ListingAhead> ReadAhead::Unhold(Directory& d) {
    std::unique_ptr<ListingAhead> listing = std::move(d.listing);
    bytes_ -= d.bytes;
    d.bytes = 0;
    if (listing && listing->fd.valid()) --handles_;
    return listing;
}

std::unique_ptr<ListingAhead> ReadAhead::Claim(uint64_t inode) {
    std::unique_lock lock(mutex_);
    const auto it = byInode_.find(inode);
    if (stopped_ || it == byInode_.end() || it->second < walked_) return nullptr;
    const size_t number = it->second;
    PassTo(number);
    CountReached(At(number).state != State::Read);
    if (At(number).state == State::Queued) {
        // The walk is ahead of the readers: it reads this one itself, as they
        // would, so that they go on below it.
        next_ = number + 1;
        At(number).state = State::Reading;
        const std::string path = At(number).path;
        lock.unlock();
        Reading reading = Read(path, buffer_);
        lock.lock();
        CountRead(reading);
        Store(number, std::move(reading));
    }
    awaited_ = number;
    readDone_.wait(lock, [&] { return At(number).state == State::Read; });
    awaited_ = SIZE_MAX;
    std::unique_ptr<ListingAhead> listing = Unhold(At(number));
    walked_ = number + 1;
    Commit();
    Release();
    return listing;
}

namespace {

// The listing is of the directory of status `now`, on the drive's mount,
// and that has not changed since it was read.
bool StillHolds(const ListingAhead& listing, const struct stat& now, dev_t rootDevice,
                uint64_t rootMount) {
    const EntryStat& at = listing.at;
    return at.st.st_dev == now.st_dev && at.st.st_ino == now.st_ino &&
           OnMount(at, rootDevice, rootMount) && SameTime(at.st.st_mtim, now.st_mtim) &&
           SameTime(at.st.st_ctim, now.st_ctim);
}

}  // namespace

std::unique_ptr<ListingAhead> ReadAhead::Take(const struct stat& opened, dev_t rootDevice,
                                              uint64_t rootMount) {
    std::unique_ptr<ListingAhead> listing;
    if (claimed_ && claimedInode_ == opened.st_ino)
        listing = std::move(claimed_);
    else
        listing = Claim(opened.st_ino);
    claimed_.reset();
    if (!listing || !StillHolds(*listing, opened, rootDevice, rootMount)) return nullptr;
    listing->fd = Fd();  // the walk lists through the handle it opened
    return Counted(std::move(listing));
}

std::unique_ptr<ListingAhead> ReadAhead::TakeOpened(uint64_t inode, const std::string& hostPath,
                                                    dev_t rootDevice, uint64_t rootMount) {
    claimed_ = Claim(inode);
    claimedInode_ = inode;
    if (!claimed_ || !claimed_->fd.valid() || claimed_->path != hostPath ||
        claimed_->at.st.st_ino != inode)
        return nullptr;
    // What the handle shows now: the directory, neither changed nor moved
    // (a rename sets its change time) since the reader opened it by the path.
    EntryStat now;
    if (StatHandle(claimed_->fd.get(), now) != 0 ||
        !StillHolds(*claimed_, now.st, rootDevice, rootMount)) {
        claimed_.reset();
        return nullptr;
    }
    return Counted(std::move(claimed_));
}

std::unique_ptr<ListingAhead> ReadAhead::Counted(std::unique_ptr<ListingAhead> listing) {
    const std::lock_guard lock(mutex_);
    ++taken_;
    return listing;
}

ReadAhead::Reading ReadAhead::Read(const std::string& path, std::vector<char>& buffer) const {
    Reading reading;
    const long waitsBefore = ThreadWaits();
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    // Opened as the walk opens it: from the held root, never through a link
    // or into another mount.
    Fd fd = OpenBeneath(root_->get(), path);
    auto listing = std::make_unique<ListingAhead>();
    if (!fd.valid() || StatHandle(fd.get(), listing->at) != 0 || !S_ISDIR(listing->at.st.st_mode) ||
        !OnMount(listing->at, device_, mount_) ||
        ReadHostEntries(fd.get(), buffer, listing->listing) != 0)
        return reading;
    const HostListing& entries = listing->listing;
    reading.entries = entries.entries.size();
    for (const HostEntry& e : entries.entries) {
        // The walk takes subdirectories as the listing names them and checks
        // each as it enters it: their status is never asked for.
        if (e.type == DT_DIR) {
            reading.subdirectories.push_back({std::string(entries.Name(e)), e.inode});
            continue;
        }
        if (!wanted_(DosExtensionOf(entries.Name(e)))) continue;
        ListingAhead::Status& status = listing->statuses.emplace_back();
        status.offset = e.offset;
        EntryStat at;
        status.found = StatEntry(fd.get(), entries.CName(e), at) == 0;
        status.at = EntryFacts::Of(at);
    }
    reading.blocked = ThreadWaits() != waitsBefore;
    std::sort(reading.subdirectories.begin(), reading.subdirectories.end(),
              [](const Subdirectory& a, const Subdirectory& b) { return a.name < b.name; });
    if (ListingSettled(listing->at.st, now)) {
        listing->fd = std::move(fd);
        listing->path = path;
        reading.bytes = BytesOf(*listing);
        reading.listing = std::move(listing);
    }
    return reading;
}

}  // namespace kestrix

#pragma once
// Reading a drive's tree ahead of a breadth-first walk on a few threads: each
// directory's entries and the status of the files the walk will ask about,
// in the walk's order and a bounded distance ahead of it. The walk takes a
// listing read ahead in place of reading the directory itself only where it
// is of the very directory the walk has just opened, unchanged since; anything else it reads
// itself, so what it finds and the order it finds it in stay its own. They read on where the tree
// is in the host's cache too: the walk's own thread is then spared the system calls, which is most
// of a warm walk's time.

#include <sys/stat.h>
#include <sys/types.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/disk/host_status.h"
#include "platform/disk/listing_ahead.h"
#include "platform/posix/fd.h"

namespace kestrix {

// Whether a directory of these times, read from `readFrom` on (the host's
// coarse clock), cannot have changed since without showing other times: they
// are older than that by more than a tick of the clock, at the resolution
// the file system keeps them in. Only such a listing is handed over.
bool ListingSettled(const struct stat& st, const timespec& readFrom);

// Threads worth reading ahead with on this host: none on one core, a few otherwise.
unsigned ReadAheadThreads();

// What a run of the walk's directories showed of the reading ahead: the
// reads done (by the readers or the walk), those that never waited for the
// host (the tree is in its cache), the directories the walk came to, those
// it came to before they were read, and the entries the reads listed.
struct AheadRun {
    int reads = 0;
    int unblocked = 0;
    int reached = 0;
    int early = 0;
    int64_t entries = 0;
};
enum class AheadVerdict {
    ReadOn,
    // The readers wait for the disk and the walk for them: as many again.
    MoreReaders,
    // The tree is in the cache and the readers still fall behind the walk
    // (a host busy with other work), or its directories are so small that
    // handing each over costs the walk more than reading it: the walk alone
    // is faster.
    WalkAlone,
};
AheadVerdict JudgeRun(const AheadRun& run);

class ReadAhead {
  public:
    // Whether the files of a DOS extension (up to three characters) will be asked about.
    using WantedExtension = std::function<bool(std::string_view extension)>;

    // The directories queued for the readers at most: the walk's whole
    // breadth-first frontier, some 200 bytes each. Beyond it (a tree of
    // hundreds of thousands of directories) the walk reads on alone, its own
    // queue holding them in a tenth of that, and the readers' queue goes
    // with them.
    static constexpr size_t kMostQueued = 40'000;

    // Starts reading below the held root directory `root` (as `rootAt` gives
    // it), at most `window` directories ahead of the walk and `mostQueued`
    // queued.
    ReadAhead(std::shared_ptr<const Fd> root, const EntryStat& rootAt, WantedExtension wanted,
              unsigned threads, size_t window = 4096, size_t mostQueued = kMostQueued);
    ~ReadAhead();  // stops the threads and waits for them
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The walk is about to list the directory it opened, whose status is
    // `opened`, on the drive whose root has `rootDevice` and `rootMount`:
    // its listing where one was read ahead of the same directory (device,
    // inode, mount) and it has not changed since, else nullptr. The
    // directories the walk passes over are not read further down.
    std::unique_ptr<ListingAhead> Take(const struct stat& opened, dev_t rootDevice,
                                       uint64_t rootMount);
    // As Take, before the walk has opened the directory: the listing of the
    // one its parent's listing gave `inode`, with the handle the reader read
    // it through, where the reader opened it by `hostPath` (below the root)
    // and a fresh status of that handle shows it unchanged since. Else
    // nullptr, and a listing read of it is kept for the Take that follows.
    std::unique_ptr<ListingAhead> TakeOpened(uint64_t inode, const std::string& hostPath,
                                             dev_t rootDevice, uint64_t rootMount);

    // Reading ahead does not pay here: nothing more is read or handed over.
    bool Stopped() const;
    // Directories read so far, and listings the walk took (for tests and benchmarks).
    size_t DirectoriesRead() const;
    size_t ListingsTaken() const;

  private:
    enum class State { Queued, Reading, Read };
    struct Subdirectory {
        std::string name;
        uint64_t inode;  // as the listing gave it
    };
    struct Directory {
        std::string path;  // below the root; empty for the root
        uint64_t inode = 0;
        State state = State::Queued;
        bool passed = false;  // the walk went past it: nothing below it is wanted
        std::vector<Subdirectory> subdirectories;  // in host name order
        std::unique_ptr<ListingAhead> listing;     // none where it may not be taken
        size_t bytes = 0;
    };
    // What reading one directory gave.
    struct Reading {
        std::vector<Subdirectory> subdirectories;
        std::unique_ptr<ListingAhead> listing;
        size_t bytes = 0;
        size_t entries = 0;
        bool blocked = false;  // the reading waited for the host
    };

    void Work(const std::stop_token& stop);
    bool MayHandOut();
    // Lets the readers go on once the walk has come a batch nearer.
    void Release();
    Reading Read(const std::string& path, std::vector<char>& buffer) const;
    void Store(size_t number, Reading reading);
    // Queues the subdirectories of the directories read, in queue order, and
    // lets go of what the walk has passed.
    void Commit();
    // Wakes a waiting reader where there is something for it.
    void WakeReader();
    // Nothing more is read or handed over: the walk reads on alone.
    void StopReading();
    Directory& At(size_t number) { return queue_[number - first_]; }
    // The walk goes on at `number`: those before it are passed.
    void PassTo(size_t number);
    // The walk has come to the directory of `inode`: its listing, read by the
    // walk itself where the readers are behind, else once they have read it.
    std::unique_ptr<ListingAhead> Claim(uint64_t inode);
    // Lets go of what the directory holds, giving its listing.
    std::unique_ptr<ListingAhead> Unhold(Directory& d);
    // Counts a reading, and the walk's coming to a directory (`early`:
    // before it was read); at the end of a run, whether to read on.
    void CountRead(const Reading& reading);
    void CountReached(bool early);
    void StartReaders(unsigned count);
    // A listing handed to the walk, counted.
    std::unique_ptr<ListingAhead> Counted(std::unique_ptr<ListingAhead> listing);

    const std::shared_ptr<const Fd> root_;
    const dev_t device_;
    const uint64_t mount_;
    const WantedExtension wanted_;
    const size_t window_;
    const size_t batch_;
    const size_t mostQueued_;
    mutable std::mutex mutex_;
    std::condition_variable_any work_;  // for the readers: more to read, or the end
    std::condition_variable readDone_;  // for the walk: the directory it waits for is read
    unsigned idle_ = 0;                 // readers waiting for work
    bool held_ = false;                 // the readers are as far ahead as they may go
    size_t awaited_ = SIZE_MAX;         // the directory the walk waits for
    std::deque<Directory> queue_;       // from the first not yet both committed and passed
    std::unordered_map<uint64_t, size_t> byInode_;  // queue numbers of queue_'s directories
    size_t first_ = 0;                              // queue number of queue_.front()
    size_t committed_ = 0;                          // directories whose subdirectories are queued
    size_t next_ = 0;                               // the next to hand out
    size_t walked_ = 0;   // the walk has passed every directory before this one
    size_t bytes_ = 0;    // of the listings held
    size_t handles_ = 0;  // open in the listings held
    // Claimed by TakeOpened and not handed over: for the Take that follows.
    std::unique_ptr<ListingAhead> claimed_;
    uint64_t claimedInode_ = 0;
    size_t read_ = 0;
    size_t taken_ = 0;
    AheadRun run_;
    bool grown_ = false;    // more readers were started once
    bool stopped_ = false;  // reading ahead does not pay here: the walk reads on alone
    std::vector<char> buffer_ = std::vector<char>(size_t{32} * 1024);  // the walk's own reading
    std::vector<std::jthread> threads_;
};

}  // namespace kestrix

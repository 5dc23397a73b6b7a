#pragma once
// Reading a drive's tree ahead of a breadth-first walk on a few threads: each
// directory's entries and the status of the files the walk will ask about,
// in the walk's order and a bounded distance ahead of it, so that the walk
// finds them in the host's caches. It only warms caches: what the walk reads
// and the order it reads in stay its own.

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kestrix {

// Threads worth reading ahead with on this host: none on one core, a few otherwise.
unsigned ReadAheadThreads();

class ReadAhead {
  public:
    // Whether the files of a DOS extension (up to three characters) will be asked about.
    using WantedExtension = std::function<bool(std::string_view extension)>;

    // Starts reading below the host directory `root`, at most `window`
    // directories ahead of the walk.
    ReadAhead(std::string root, WantedExtension wanted, unsigned threads, size_t window = 4096);
    ~ReadAhead();  // stops the threads and waits for them
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The walk has read one more directory: the reading may go one further.
    void Advance();
    // Directories read so far (for tests and benchmarks).
    size_t DirectoriesRead() const;

  private:
    struct Directory {
        std::string path;
        bool done = false;
        std::vector<std::string> subdirectories;  // in host name order
    };

    void Work(const std::stop_token& stop);
    // Lists one directory and takes the status of its wanted files; its
    // subdirectories, and whether its listing came from the cache.
    std::vector<std::string> Read(const std::string& path, std::vector<char>& buffer,
                                  bool& cached) const;
    // Queues the subdirectories of the directories done, in queue order;
    // whether it queued any.
    bool Commit();

    const WantedExtension wanted_;
    dev_t device_ = 0;  // the root's, set before the threads start
    const size_t window_;
    const size_t batch_;  // directories the walk comes nearer before waiting readers go on
    mutable std::mutex mutex_;
    std::condition_variable_any ready_;
    std::deque<Directory> queue_;    // from the first not yet committed
    size_t first_ = 0;               // queue number of queue_.front()
    size_t next_ = 0;                // the next to hand out
    std::atomic<size_t> walked_{0};  // directories the walk has read
    std::atomic<bool> waitingForWalk_{false};
    std::atomic<size_t> resumeAt_{0};  // the walk's count at which waiting readers go on
    size_t read_ = 0;
    int cachedInARow_ = 0;
    bool inCache_ = false;  // the tree is in the host's cache: nothing to read ahead
    std::vector<std::jthread> threads_;
};

}  // namespace kestrix

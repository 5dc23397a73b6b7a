#include "platform/read_ahead.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/dos_names.h"
#include "platform/fd.h"

namespace kestrix {

namespace {

constexpr unsigned kMostThreads = 8;
// A directory read this fast (its listing and its files' status) came from
// the cache; after this many in a row the tree is taken to be there, and
// reading ahead would only compete with the walk for the processor.
constexpr auto kCachedBase = std::chrono::microseconds(30);
constexpr auto kCachedEntry = std::chrono::microseconds(2);
constexpr int kCachedInARow = 256;

}  // namespace

unsigned ReadAheadThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores <= 1 ? 0 : std::min(cores - 1, kMostThreads);
}

ReadAhead::ReadAhead(std::string root, WantedExtension wanted, unsigned threads, size_t window)
    : wanted_(std::move(wanted)),
      window_(std::max<size_t>(window, 1)),
      batch_(std::max<size_t>(window_ / 8, 1)) {
    struct stat st {};
    if (::stat(root.c_str(), &st) == 0) device_ = st.st_dev;
    queue_.push_back({std::move(root), false, {}});
    // Signals stay with the program's own thread (a resize, an interrupt):
    // the readers start with every signal blocked.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    for (unsigned i = 0; i < threads; ++i) {
        try {
            threads_.emplace_back([this](const std::stop_token& stop) { Work(stop); });
        } catch (const std::system_error&) {
            break;  // the host gives no more threads: fewer read ahead
        }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

ReadAhead::~ReadAhead() {
    for (std::jthread& t : threads_) t.request_stop();
    ready_.notify_all();
    threads_.clear();  // joins
}

void ReadAhead::Advance() {
    const size_t walked = walked_.fetch_add(1) + 1;
    // The lock only when readers wait for the walk, and only once it has
    // come a batch nearer: they wait only when a whole window ahead.
    if (walked >= resumeAt_.load() && waitingForWalk_.exchange(false)) {
        const std::lock_guard lock(mutex_);
        ready_.notify_all();
    }
}

size_t ReadAhead::DirectoriesRead() const {
    const std::lock_guard lock(mutex_);
    return read_;
}

void ReadAhead::Work(const std::stop_token& stop) {
    std::vector<char> buffer(size_t{32} * 1024);
    std::unique_lock lock(mutex_);
    for (;;) {
        // A directory is handed out once it is queued and within the window.
        const bool waiting = ready_.wait(lock, stop, [this] {
            if (inCache_ || next_ >= first_ + queue_.size()) return inCache_;
            if (next_ < walked_.load() + window_) return true;
            // Set before the walk's count is read again, so that no step is missed.
            resumeAt_ = next_ + batch_ - std::min(next_ + batch_, window_);
            waitingForWalk_ = true;
            return next_ < walked_.load() + window_;
        });
        if (!waiting || inCache_) return;
        const size_t number = next_++;
        const std::string path = queue_[number - first_].path;
        lock.unlock();
        bool cached = false;
        std::vector<std::string> subdirectories = Read(path, buffer, cached);
        lock.lock();
        cachedInARow_ = cached ? cachedInARow_ + 1 : 0;
        if (cachedInARow_ >= kCachedInARow) inCache_ = true;
        Directory& d = queue_[number - first_];
        d.subdirectories = std::move(subdirectories);
        d.done = true;
        ++read_;
        if (Commit() || inCache_) ready_.notify_all();
    }
}

bool ReadAhead::Commit() {
    bool queued = false;
    while (!queue_.empty() && queue_.front().done) {
        Directory d = std::move(queue_.front());
        queue_.pop_front();
        ++first_;
        for (const std::string& name : d.subdirectories)
            queue_.push_back({d.path + "/" + name, false, {}});
        queued = queued || !d.subdirectories.empty();
    }
    return queued;
}

std::vector<std::string> ReadAhead::Read(const std::string& path, std::vector<char>& buffer,
                                         bool& cached) const {
    std::vector<std::string> subdirectories;
    const auto start = std::chrono::steady_clock::now();
    const Fd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat directory {};
    if (!fd.valid() || ::fstat(fd.get(), &directory) != 0) return subdirectories;
    // Never into another mount, as the walk.
    if (directory.st_dev != device_) return subdirectories;
    std::vector<std::pair<std::string, unsigned char>> entries;
    for (;;) {
        const ssize_t n = ::getdents64(fd.get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const dirent64*>(buffer.data() + at);
            at += e->d_reclen;
            if (e->d_name[0] != '.') entries.emplace_back(e->d_name, e->d_type);  // else hidden
        }
    }
    for (const auto& [name, type] : entries) {
        const bool unknown = type == DT_UNKNOWN;
        if (type == DT_DIR) {
            subdirectories.push_back(name);
        } else if (unknown || (type == DT_REG && wanted_(DosExtensionOf(name)))) {
            struct stat st {};
            const bool found = ::fstatat(fd.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
            if (found && unknown && S_ISDIR(st.st_mode)) subdirectories.push_back(name);
        }
    }
    cached = std::chrono::steady_clock::now() - start < kCachedBase + entries.size() * kCachedEntry;
    std::sort(subdirectories.begin(), subdirectories.end());
    return subdirectories;
}

}  // namespace kestrix

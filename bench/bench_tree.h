#pragma once
// A deterministic directory tree for the search benchmarks: nested
// directories, mixed extensions and cases, long names, several dots, files
// without extension, dates from 1985 to 2024, and some read-only files.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace kestrix::bench {

struct TreeShape {
    int files = 200'000;
    int directories = 10'000;  // the root included
    uint64_t seed = 1;
};

class Random64 {
  public:
    explicit Random64(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }

  private:
    uint64_t state_;
};

// A file of `size` pseudo-random bytes, the same for the same seed.
inline void WriteRandomFile(const std::string& path, size_t size, unsigned seed) {
    std::string data(size, '\0');
    uint32_t x = seed * 2654435761u + 1;
    for (char& c : data) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
    }
    std::ofstream(path, std::ios::binary).write(data.data(), static_cast<std::streamsize>(size));
}

inline std::string DirectoryName(Random64& r, int i) {
    switch (r.Below(4)) {
        case 0:
            return "dir" + std::to_string(i);
        case 1:
            return "SRC" + std::to_string(i);
        case 2:
            return "Project Files " + std::to_string(i);
        default:
            return std::string("v").append(std::to_string(i)).append(".d");
    }
}

inline std::string FileName(Random64& r, int i) {
    static const char* const kExtensions[] = {"bak", "BAK", "Bak", "txt", "TXT", "doc",
                                              "c",   "h",   "o",   "log", "tmp", "exe"};
    const std::string n = std::to_string(i);
    switch (r.Below(10)) {
        case 0:
            return "Quarterly report " + n + " final." + kExtensions[r.Below(12)];
        case 1:
            return "data." + n + "." + kExtensions[r.Below(12)];
        case 2:
            return "README" + n;
        case 3:
            return "backup_" + n + ".bak.old";
        default:
            return "f" + n + "." + kExtensions[r.Below(12)];
    }
}

// Noon of a day from 1 Jan 1985 to 31 Dec 2024, local time. The days are
// converted once each: a tree of millions of files asks for the same
// 13,440 days over and over, and mktime consults the time zone every call.
class RandomDates {
  public:
    std::time_t Next(Random64& r) {
        const int year = r.Below(40);
        const int month = r.Below(12);
        const int day = r.Below(28);
        const auto at = static_cast<size_t>(year) * 12 * 28 + static_cast<size_t>(month) * 28 +
                        static_cast<size_t>(day);
        std::time_t& t = known_[at];
        if (t == kUnknown) {
            std::tm tm{};
            tm.tm_year = 85 + year;
            tm.tm_mon = month;
            tm.tm_mday = 1 + day;
            tm.tm_hour = 12;
            tm.tm_isdst = -1;
            t = std::mktime(&tm);
        }
        return t;
    }

  private:
    static constexpr std::time_t kUnknown = -1;
    std::vector<std::time_t> known_ = std::vector<std::time_t>(size_t{40} * 12 * 28, kUnknown);
};

inline std::string StampOf(const TreeShape& s) {
    return std::to_string(s.files) + " " + std::to_string(s.directories) + " " +
           std::to_string(s.seed);
}

// One file of the tree as drawn, before it is made.
struct PlannedFile {
    size_t directory = 0;
    std::string name;
    off_t size = 0;
    std::time_t accessed = 0;
    std::time_t modified = 0;
    bool readOnly = false;
};

// The draws of file i, in the order the tree has always been drawn in (its
// name before its directory), so that a tree of a given shape and seed stays
// the same one.
inline PlannedFile PlanFile(Random64& r, RandomDates& dates, const TreeShape& shape, int i) {
    PlannedFile f;
    f.name = FileName(r, i);
    f.directory = static_cast<size_t>(r.Below(shape.directories));
    f.size = r.Below(64);
    f.accessed = dates.Next(r);
    f.modified = dates.Next(r);
    f.readOnly = r.Below(20) == 0;
    return f;
}

// The length is set, not written: the search reads sizes and never contents,
// and ten million files of a block each would fill some 40 GB.
inline bool MakeFile(const std::string& directory, const PlannedFile& f) {
    const std::string path = directory + "/" + f.name;
    const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const timespec times[2] = {{f.accessed, 0}, {f.modified, 0}};
    const bool made = (f.size == 0 || ftruncate(fd, f.size) == 0) && futimens(fd, times) == 0 &&
                      (!f.readOnly || fchmod(fd, 0444) == 0);
    return close(fd) == 0 && made;
}

// Makes a batch of planned files on up to `threads` threads; the first
// failure is reported once all have stopped.
inline void MakeFiles(const std::vector<std::string>& dirs, const std::vector<PlannedFile>& batch,
                      unsigned threads) {
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex m;
    std::string failure;
    const auto work = [&] {
        constexpr size_t kChunk = 256;
        for (size_t from = next.fetch_add(kChunk); from < batch.size() && !failed;
             from = next.fetch_add(kChunk)) {
            for (size_t k = from; k < std::min(from + kChunk, batch.size()); ++k) {
                const PlannedFile& f = batch[k];
                if (MakeFile(dirs[f.directory], f)) continue;
                const std::lock_guard<std::mutex> lock(m);
                if (!failed.exchange(true)) failure = dirs[f.directory] + "/" + f.name;
                return;
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    if (failed) throw std::runtime_error("cannot create " + failure);
}

// Threads that make files: creation in different directories scales on
// this file system up to a few threads; beyond that the journal is the limit.
inline unsigned BuildThreads() {
    return std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
}

// Builds the tree under `root` (which must not exist or be an earlier tree of
// the same shape, then it is kept). Returns whether it was built now.
inline bool GenerateTree(const std::string& root, const TreeShape& shape) {
    const std::string stampPath = root + ".shape";  // beside the tree, not in it
    {
        std::ifstream in(stampPath);
        std::string stamp;
        if (std::getline(in, stamp) && stamp == StampOf(shape)) return false;
    }
    if (access(root.c_str(), F_OK) == 0)
        throw std::runtime_error(root + " exists and is not a tree of this shape; remove it first");
    if (mkdir(root.c_str(), 0755) != 0) throw std::runtime_error("cannot create " + root);

    Random64 r(shape.seed);
    // Directory i > 0 hangs below one of the directories made before it,
    // with a bias towards recent ones, so the tree is both wide and deep.
    std::vector<std::string> dirs{root};
    std::vector<int> depth{0};
    for (int i = 1; i < shape.directories; ++i) {
        int parent = r.Below(4) == 0 ? r.Below(i) : i - 1 - r.Below(std::min(i, 40));
        if (depth[static_cast<size_t>(parent)] >= 6) parent = r.Below(std::min(i, 20));
        dirs.push_back(dirs[static_cast<size_t>(parent)] + "/" + DirectoryName(r, i));
        depth.push_back(depth[static_cast<size_t>(parent)] + 1);
        if (mkdir(dirs.back().c_str(), 0755) != 0)
            throw std::runtime_error("cannot create " + dirs.back());
    }
    // Files are drawn in order on this thread and made in batches on many.
    RandomDates dates;
    constexpr int kBatch = 1 << 18;
    std::vector<PlannedFile> batch;
    for (int first = 0; first < shape.files; first += kBatch) {
        batch.clear();
        for (int i = first; i < std::min(shape.files, first + kBatch); ++i)
            batch.push_back(PlanFile(r, dates, shape, i));
        MakeFiles(dirs, batch, BuildThreads());
    }
    std::ofstream(stampPath) << StampOf(shape) << "\n";
    return true;
}

}  // namespace kestrix::bench

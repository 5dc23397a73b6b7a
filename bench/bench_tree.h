#pragma once
// A deterministic directory tree for the search benchmarks: nested
// directories, mixed extensions and cases, long names, several dots, files
// without extension, dates from 1985 to 2024, and some read-only files.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <stdexcept>
#include <string>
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

// Noon of a day from 1 Jan 1985 to 31 Dec 2024, local time.
inline std::time_t RandomDate(Random64& r) {
    std::tm tm{};
    tm.tm_year = 85 + r.Below(40);
    tm.tm_mon = r.Below(12);
    tm.tm_mday = 1 + r.Below(28);
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

inline std::string StampOf(const TreeShape& s) {
    return std::to_string(s.files) + " " + std::to_string(s.directories) + " " +
           std::to_string(s.seed);
}

// Builds the tree under `root` (which must not exist or be an earlier tree of
// the same shape, then it is kept).
inline void GenerateTree(const std::string& root, const TreeShape& shape) {
    const std::string stampPath = root + ".shape";  // beside the tree, not in it
    {
        std::ifstream in(stampPath);
        std::string stamp;
        if (std::getline(in, stamp) && stamp == StampOf(shape)) return;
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
    for (int i = 0; i < shape.files; ++i) {
        const std::string path =
            dirs[static_cast<size_t>(r.Below(shape.directories))] + "/" + FileName(r, i);
        const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd < 0) throw std::runtime_error("cannot create " + path);
        const std::string body(static_cast<size_t>(r.Below(64)), 'x');
        if (!body.empty() && write(fd, body.data(), body.size()) < 0)
            throw std::runtime_error("cannot write " + path);
        const timespec times[2] = {{RandomDate(r), 0}, {RandomDate(r), 0}};
        futimens(fd, times);
        if (r.Below(20) == 0) fchmod(fd, 0444);
        close(fd);
    }
    std::ofstream(stampPath) << StampOf(shape) << "\n";
}

}  // namespace kestrix::bench

// The copy engine alone (no screens, no runs) against a plain POSIX copy doing
// the same work: temporary file, copy, fsync, read-back comparison, time
// stamp, rename into place, the directory flushed. The two alternate; each round copies every file
// once. Prints median, min and max of each and the ratio of the medians.
//
//   build/copy_engine_bench [work-directory] [files] [KiB per file] [rounds]

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_tree.h"
#include "engine/copy_engine.h"
#include "platform/disk/host_disk.h"
#include "platform/seam/dos_attributes.h"

namespace {

using namespace kestrix;
namespace fs = std::filesystem;
using Timer = std::chrono::steady_clock;

// The reference: the same steps through the POSIX calls, in the engine's
// pieces (a MiB copied at a time, read back in halves).
void PlainCopy(const fs::path& from, const fs::path& dir) {
    // The temporary lies in the target's own directory, so the rename stays within one file system
    // and puts the finished copy in place in one step.
    const fs::path temporary = dir / ".copy.tmp";
    const fs::path target = dir / from.filename();
    const int in = ::open(from.c_str(), O_RDONLY);
    // Opened for reading as well as writing because the read-back goes through this same
    // descriptor.
    const int out = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) throw std::runtime_error("open failed");
    // `a` holds the copying piece of 1 MiB and `b` the read-back piece of 512 KiB, so a 1 MiB file
    // is normally copied in one read and compared in two.
    std::vector<char> a(size_t{1} << 20), b(size_t{1} << 19);
    for (ssize_t n; (n = ::read(in, a.data(), a.size())) > 0;)
        if (::write(out, a.data(), static_cast<size_t>(n)) != n) throw std::runtime_error("write");
    ::fsync(out);
    ::posix_fadvise(out, 0, 0, POSIX_FADV_DONTNEED);  // the read-back sees the device
    ::lseek(in, 0, SEEK_SET);
    ::lseek(out, 0, SEEK_SET);
    // As large as `b`, so the n bytes read from the source always have room here too.
    std::vector<char> c(b.size());
    for (ssize_t n; (n = ::read(in, b.data(), b.size())) > 0;) {
        // The copy must return exactly as many bytes as the source did; a short read counts as a
        // difference, just as unequal bytes do.
        if (::read(out, c.data(), static_cast<size_t>(n)) != n ||
            !std::equal(b.begin(), b.begin() + n, c.begin()))
            throw std::runtime_error("read-back differs");
    }
    struct stat st {};
    ::fstat(in, &st);
    // futimens takes the access time first and the modification time second. The times are set
    // after the last write, which would otherwise move the modification time again.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out, times);
    ::close(in);
    ::close(out);
    ::rename(temporary.c_str(), target.c_str());
    // fsync on the file does not cover its name; the directory is flushed separately so that the
    // rename reaches the device as well.
    const int directory = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    ::fsync(directory);
    ::close(directory);
}

struct Figures {
    double median, min, max;
};
// Takes the vector by value, so sorting leaves the caller's rounds in order. It must not be empty.
// Five rounds give the median at index 2; four also give index 2, the upper of the two middle
// values.
Figures Summary(std::vector<double> t) {
    std::sort(t.begin(), t.end());
    return {t[t.size() / 2], t.front(), t.back()};
}

double Seconds(Timer::time_point start) {
    return std::chrono::duration<double>(Timer::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const char* tmp = std::getenv("TMPDIR");
    // A directory on the command line wins, then a TMPDIR that is set and not empty, then /tmp.
    const fs::path base = argc > 1 ? fs::path(argv[1]) : fs::path(tmp && *tmp ? tmp : "/tmp");
    const int files = argc > 2 ? std::atoi(argv[2]) : 200;
    const size_t kib = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 256;
    const int rounds = argc > 4 ? std::atoi(argv[4]) : 5;
    // The process id keeps the trees of benchmarks running at the same time apart.
    const fs::path root = base / ("kestrix-copy-bench-" + std::to_string(::getpid()));
    fs::create_directories(root / "SRC");
    fs::create_directories(root / "OUT");
    // The reference writes to a directory of its own, so neither side replaces the other's copies.
    // From the second round on its renames replace the copies of the round before.
    fs::create_directories(root / "REF");
    std::vector<std::string> names;
    for (int i = 0; i < files; ++i) {
        char name[16];
        // Names such as F00012.BIN fit 8.3, so the same string serves in the DOS path for the
        // engine and in the host path for the reference.
        std::snprintf(name, sizeof name, "F%05d.BIN", i);
        // Seeds start at 1 and differ for each file. The sources are written once, before any
        // timing, and both sides read the same ones.
        bench::WriteRandomFile(root / "SRC" / name, kib * 1024, static_cast<unsigned>(i + 1));
        names.emplace_back(name);
    }
    DriveMap map;
    // Index 2 is drive C:, which makes C:\SRC and C:\OUT the directories created above.
    map.roots[2] = root.string();
    map.startDirectory = root.string();
    const std::unique_ptr<Disk> disk = MakeHostDisk(map);
    CopyEngine engine(*disk);
    std::vector<double> ours, reference;
    try {
        for (int r = 0; r < rounds; ++r) {
            auto start = Timer::now();
            for (const std::string& name : names) {
                // A new request for each file, so nothing set for one copy carries over to the
                // next.
                CopyRequest request;
                request.source = "C:\\SRC\\" + name;
                request.destination = "C:\\OUT\\";
                request.attributes = kArchiveOnly;
                // Any other result ends the benchmark, since a file not copied would make the
                // engine's time look shorter than the work it stands for.
                if (engine.Transfer(request).result != CopyResult::Copied)
                    throw std::runtime_error("the engine did not copy " + name);
            }
            // One entry is the time for all the files of a round, not for a single file.
            ours.push_back(Seconds(start));
            start = Timer::now();
            for (const std::string& name : names) PlainCopy(root / "SRC" / name, root / "REF");
            reference.push_back(Seconds(start));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "copy_engine_bench: %s\n", e.what());
        fs::remove_all(root);
        return 1;
    }
    const Figures a = Summary(ours), b = Summary(reference);
    std::printf("copy engine, %d files of %zu KiB, %d rounds\n", files, kib, rounds);
    std::printf("  engine     median %.3f s  min %.3f  max %.3f\n", a.median, a.min, a.max);
    std::printf("  reference  median %.3f s  min %.3f  max %.3f\n", b.median, b.min, b.max);
    // Below 1 the engine is the faster one: medians of 0.9 s and 1.0 s print 0.90.
    std::printf("  ratio (engine / reference) %.2f\n", a.median / b.median);
    fs::remove_all(root);
    return 0;
}

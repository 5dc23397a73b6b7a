// Lists one directory of many files through the disk adapter (FindFirst and
// FindNext, and the ListEntries fast path) and compares the time per listing
// with a plain readdir loop and with `ls -f` over the same directory.
//
// Usage: bench_list_directory [files] [directory to create the tree in]

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/disk/host_disk.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Best of `runs` timings of `work`, in seconds.
template <typename Work>
double Best(int runs, Work&& work) {
    // The starting value is larger than any real timing, so the first run replaces it; with `runs`
    // at 0 it would be returned as it is.
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        // The minimum is kept rather than a mean because other activity on the machine can only
        // lengthen a run.
        best = std::min(best, Seconds(start));
    }
    return best;
}

// Counts every entry readdir returns, "." and ".." included where the file system reports them, so
// 100,000 files can give 100,002.
size_t PlainReaddir(const std::string& path) {
    DIR* dir = opendir(path.c_str());
    size_t n = 0;
    while (readdir(dir)) ++n;
    closedir(dir);
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const int files = argc > 1 ? std::atoi(argv[1]) : 100'000;
    const fs::path base = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path();
    // mkdtemp overwrites the six X's in place, so the string must be writable, and `tree` holds
    // the real name only after the call.
    std::string tree = (base / "kestrix-bench-XXXXXX").string();
    if (!mkdtemp(tree.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string directory = tree + "/DIR";
    fs::create_directory(directory);
    // A mix of plain 8.3 names and long names that need aliases.
    for (int i = 0; i < files; ++i) {
        char name[64];
        // Odd numbers give names such as F0000001.TXT, which fit 8.3 up to seven digits; even ones
        // give "long file name 000002.bak", too long and with spaces.
        if (i % 2)
            std::snprintf(name, sizeof name, "F%07d.TXT", i);
        else
            std::snprintf(name, sizeof name, "long file name %06d.bak", i);
        // O_EXCL makes an already existing name an error, so the directory cannot end up with
        // fewer files than asked for.
        const int fd = open((directory + "/" + name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) {
            std::perror(name);
            return 1;
        }
        close(fd);
    }

    kestrix::DriveMap map;
    // Index 2 is drive C:, counting from A: as 0, so C:\DIR below is the directory just filled.
    map.roots[2] = tree;
    map.startDirectory = tree;
    auto disk = kestrix::MakeHostDisk(map);
    kestrix::DirectoryEntry record;
    // FindFirst and FindNext return only a bool, so the record is registered before the first
    // search; it has to outlive all of them.
    disk->SetTransferArea(&record);
    const int runs = 5;

    size_t found = 0;
    auto search = [&] {
        // Reset on each run, so that the count printed at the end is that of one listing and not
        // the sum of several.
        found = 0;
        for (bool more = disk->FindFirst("C:\\DIR\\*.*", 16); more; more = disk->FindNext())
            ++found;
    };
    // This has to stay the first listing of the directory: any earlier one would take the
    // assigning of names out of this figure and blur the difference from `findAll`.
    const double first = Best(1, search);  // names the directory once
    const double findAll = Best(runs, search);

    std::vector<kestrix::FoundEntry> entries;
    const double listAll = Best(runs, [&] {
        disk->ListEntries(
            "C:\\DIR", 16, [](std::string_view) { return true; }, entries);
    });
    size_t wantedCount = 0;
    // No file made above ends in .DOC, so this times the reading and filtering of the names with
    // an empty result expected; `wantedCount` is printed to show it.
    const double listFew = Best(runs, [&] {
        disk->ListEntries(
            "C:\\DIR", 16, [](std::string_view n) { return n.ends_with(".DOC"); }, entries);
        wantedCount = entries.size();
    });

    size_t plainCount = 0;
    const double plain = Best(runs, [&] { plainCount = PlainReaddir(directory); });
    // The -f option turns sorting off, which keeps the comparison to reading and printing names.
    // The time also includes starting the shell and ls.
    const std::string ls = "ls -f '" + directory + "' >/dev/null";
    const double lsTime = Best(runs, [&] {
        if (std::system(ls.c_str()) != 0) std::fprintf(stderr, "ls failed\n");
    });
    // The long format needs the details of each file, so this is the yardstick for a listing that
    // has to stat its entries.
    const std::string lsStat = "ls -fl '" + directory + "' >/dev/null";
    const double lsStatTime = Best(runs, [&] {
        if (std::system(lsStat.c_str()) != 0) std::fprintf(stderr, "ls failed\n");
    });

    std::printf("directory of %d files (%zu entries found, %zu readdir entries)\n", files, found,
                plainCount);
    std::printf("%-44s %9.1f ms\n", "first FindFirst/FindNext (names assigned)", first * 1e3);
    // The ratios are the adapter's time over the other's, so 30 ms against 20 ms prints 1.50x and
    // a figure below 1 means the adapter was faster.
    std::printf("%-44s %9.1f ms  %5.2fx readdir  %5.2fx ls -f  %5.2fx ls -fl\n",
                "FindFirst/FindNext", findAll * 1e3, findAll / plain, findAll / lsTime,
                findAll / lsStatTime);
    std::printf("%-44s %9.1f ms  %5.2fx readdir  %5.2fx ls -f  %5.2fx ls -fl\n",
                "ListEntries, every file wanted", listAll * 1e3, listAll / plain, listAll / lsTime,
                listAll / lsStatTime);
    std::printf("%-44s %9.1f ms  %5.2fx readdir  %5.2fx ls -f  (%zu entries)\n",
                "ListEntries, no file wanted", listFew * 1e3, listFew / plain, listFew / lsTime,
                wantedCount);
    std::printf("%-44s %9.1f ms\n", "plain readdir", plain * 1e3);
    std::printf("%-44s %9.1f ms\n", "ls -f", lsTime * 1e3);
    std::printf("%-44s %9.1f ms\n", "ls -fl (with stat)", lsStatTime * 1e3);

    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing after the figures are already
    // printed.
    fs::remove_all(tree, ec);
    return 0;
}

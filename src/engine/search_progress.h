#pragma once
// What a search tells whoever watches it: the screen draws its gauges and
// the table-full notice from these events, a benchmark or a test counts them.

#include <cstdint>
#include <string_view>

#include "engine/drive_notice.h"

namespace kestrix {

// Running totals of one call of SearchDrives, over all its drives.
struct SearchCounts {
    int64_t directories = 0;  // read for their entries
    int64_t files = 0;        // ordinary files examined
    int64_t matches = 0;      // stored in the table
};

class SearchProgress : public DriveNotice {
  public:
    // Before the first drive.
    virtual void Started() {}
    // CurrentDrive is set to `drive` before its walk begins.
    virtual void DriveStarted(int drive) { (void)drive; }
    virtual void DirectoryListed(std::string_view directory, const SearchCounts& counts) {
        (void)directory;
        (void)counts;
    }
    virtual void FileExamined(const SearchCounts& counts) { (void)counts; }
    // Before the match is stored; counts.matches does not hold it yet.
    virtual void MatchFound(const SearchCounts& counts) { (void)counts; }
    // A: or B: cannot be written; its figures read as none.
    void DriveCannotBeWritten(int drive) override { (void)drive; }
    // The table holds no more matches; the search ends as soon as this returns.
    virtual void TableFull(int capacity, const SearchCounts& counts) {
        (void)capacity;
        (void)counts;
    }
};

}  // namespace kestrix

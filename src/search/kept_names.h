#pragma once
// Which names of the directories a search has listed the rest of the run
// still needs: those of its matches and of the directories leading to them.
// The disk is told as soon as a directory's share is known, so that the
// names of a large tree never pile up in memory.

#include <string>
#include <vector>

#include "platform/disk.h"

namespace kestrix {

class KeptNames {
  public:
    static constexpr int kNoDirectory = -1;

    explicit KeptNames(Disk& disk) : disk_(disk) {}

    // A directory just listed, below `parent` (kNoDirectory for a drive's
    // root), with the DOS names of its subdirectories; returns its number.
    int Listed(int parent, const std::string& path, const std::vector<std::string>& subdirectories);
    void Matched(int directory, const std::string& dosName);
    // Its files are all tested: what it keeps is its matches and the
    // subdirectories still to be searched.
    void Scanned(int directory);

  private:
    struct Directory {
        int parent = kNoDirectory;
        int open = 0;  // subdirectories not yet settled
        std::string path;
        std::vector<std::string> kept;  // matches, then subdirectories that lead to one
        std::vector<std::string> subdirectories;
    };

    // Every subdirectory is settled: the directory keeps its matches and the
    // names leading to matches below, or nothing.
    void Settle(int directory);
    std::string NameOf(const Directory& d) const;

    Disk& disk_;
    std::vector<Directory> directories_;  // slots reused once settled
    std::vector<int> free_;
};

}  // namespace kestrix

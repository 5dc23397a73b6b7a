#pragma once
// Which names of the directories a search has listed the rest of the run
// still needs: those of its matches and of the directories leading to them.
// The disk is told as soon as a directory's share is known, so that the
// names of a large tree never pile up in memory.

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/seam/disk.h"

namespace kestrix {

class KeptNames {
  public:
    static constexpr int kNoDirectory = -1;

    explicit KeptNames(TreeListing& disk) : disk_(disk) {}

    // A directory just listed: its DOS path, and `parent` the number of the
    // directory above (kNoDirectory for a drive's root). Returns its number.
    int Listed(int parent, const std::string& path, int subdirectories);
    void Matched(int directory, const std::string& dosName);
    // The DOS path of the entry `name` of the directory `parent` listed (of a
    // drive's root, with kNoDirectory: `name` itself) into `path`.
    void PathInto(int parent, std::string_view name, std::string& path);
    // Its files are all tested: what it keeps is its matches and, until they
    // are searched, the subdirectories it gave the queue. `path` is its DOS path.
    void Scanned(int directory, const std::string& path,
                 const std::vector<std::string>& subdirectories);

  private:
    // Held for every directory listed and not yet settled, hundreds of
    // thousands in a wide tree: its name is kept in place where it is no
    // longer than a DOS name, as nearly every one is.
    static constexpr size_t kInline = 12;  // eight, a dot and three
    struct Directory {
        int32_t parent = kNoDirectory;
        int32_t open = 0;                  // subdirectories not yet settled
        uint8_t length = 0;                // above kInline: the name is in longNames_
        std::array<char, kInline> name{};  // in the directory above; a root: its whole path
    };
    // What a directory keeps: matches, then subdirectories that lead to one.
    // Most keep nothing, so only those that do hold a list.
    std::vector<std::string>& KeptBy(int directory) { return kept_[directory]; }
    const std::vector<std::string>& KeptOrNone(int directory) const;

    // Every subdirectory is settled: the directory keeps its matches and the
    // names leading to matches below, or nothing. `path` is its DOS path.
    void Settle(int directory, std::string_view path);
    std::string PathOf(int directory) const;
    Directory& At(int directory) { return directories_[static_cast<size_t>(directory)]; }
    const Directory& At(int directory) const {
        return directories_[static_cast<size_t>(directory)];
    }
    void Name(int directory, std::string_view name);
    std::string_view NameOf(int directory) const;

    TreeListing& disk_;
    // Only the directories listed and not yet settled hold a slot; a path is
    // put together from the names up the chain when the disk is told.
    std::deque<Directory> directories_;
    std::vector<int> free_;
    std::unordered_map<int, std::string> longNames_;
    std::unordered_map<int, std::vector<std::string>> kept_;
    const std::vector<std::string> none_;
    std::vector<std::string> names_;  // what a directory keeps while it is scanned
    int pathOf_ = kNoDirectory;       // whose DOS path parentPath_ is
    std::string parentPath_;
};

}  // namespace kestrix

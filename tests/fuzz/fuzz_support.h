#pragma once
// What the fuzz targets share: a finding is reported by aborting, so that
// libFuzzer keeps the input that led to it.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace kestrix::fuzz {

inline void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz finding: %s\n", what);
    std::abort();
}

// Every path under `root` with its kind, to see that an input left the tree as it was.
inline std::set<std::string> TreeOf(const std::string& root) {
    std::set<std::string> tree;
    namespace fs = std::filesystem;
    for (const auto& e : fs::recursive_directory_iterator(root))
        tree.insert(e.path().string() + (e.is_directory() ? "/" : ""));
    return tree;
}

}  // namespace kestrix::fuzz

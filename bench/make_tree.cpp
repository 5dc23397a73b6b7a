// Builds the benchmark tree: make_tree ROOT [FILES [DIRECTORIES [SEED]]].
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "bench_tree.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        // A missing ROOT ends with exit code 2, which keeps a wrong call apart from a failed
        // build, which ends with 1.
        std::fprintf(stderr, "usage: %s ROOT [FILES [DIRECTORIES [SEED]]]\n", argv[0]);
        return 2;
    }
    kestrix::bench::TreeShape shape;
    // The arguments count by position, so a seed can be given only after both numbers. What is
    // left out keeps the default that TreeShape gives it.
    if (argc > 2) shape.files = std::atoi(argv[2]);
    if (argc > 3) shape.directories = std::atoi(argv[3]);
    if (argc > 4) shape.seed = std::strtoull(argv[4], nullptr, 10);
    const auto start = std::chrono::steady_clock::now();
    bool built = false;
    try {
        built = kestrix::bench::GenerateTree(argv[1], shape);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_tree: %s\n", e.what());
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A false result means the tree was kept, so the seconds are named only after a real build.
    // Both cases end with 0.
    const std::string how = built ? "built in " + std::to_string(seconds) + " s" : "kept";
    std::printf("%s: %d files in %d directories (seed %llu), %s\n", argv[1], shape.files,
                shape.directories, static_cast<unsigned long long>(shape.seed), how.c_str());
    return 0;
}

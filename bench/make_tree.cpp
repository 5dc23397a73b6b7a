// Builds the benchmark tree: make_tree ROOT [FILES [DIRECTORIES [SEED]]].
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "bench_tree.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s ROOT [FILES [DIRECTORIES [SEED]]]\n", argv[0]);
        return 2;
    }
    kestrix::bench::TreeShape shape;
    if (argc > 2) shape.files = std::atoi(argv[2]);
    if (argc > 3) shape.directories = std::atoi(argv[3]);
    if (argc > 4) shape.seed = std::strtoull(argv[4], nullptr, 10);
    try {
        kestrix::bench::GenerateTree(argv[1], shape);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_tree: %s\n", e.what());
        return 1;
    }
    std::printf("%s: %d files in %d directories (seed %llu)\n", argv[1], shape.files,
                shape.directories, static_cast<unsigned long long>(shape.seed));
    return 0;
}

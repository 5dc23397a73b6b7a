// A child of known peak memory for the benchmarks' launcher test:
//   touch_memory MIB   allocates MIB MiB, writes every page, and exits.

#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const size_t mib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 0;
    const size_t bytes = mib << 20;
    if (bytes == 0) return 0;
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return 1;
    auto* bytesOf = static_cast<volatile char*>(block);
    for (size_t at = 0; at < bytes; at += 4096) bytesOf[at] = 1;
    std::printf("touched %zu MiB\n", mib);
    return 0;
}

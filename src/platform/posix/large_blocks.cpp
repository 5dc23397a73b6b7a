#include "platform/posix/large_blocks.h"

#include <malloc.h>

namespace kestrix {

void GiveLargeBlocksBack() {
    // Set once, the limit no longer moves (nor does the heap's trim limit).
    constexpr int kLargeBlock = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
}

}  // namespace kestrix

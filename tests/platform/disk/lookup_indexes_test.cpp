/*
 * Runs two lookup tables, one keyed by device and inode and one by path, through 200000
 * pseudo-random steps beside a std::map that gets the same changes. Sizes are compared after every
 * step, contents only at the end, by looking up each possible key, present or not.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "platform/disk/identity_index.h"
#include "platform/disk/path_index.h"

namespace kestrix {
namespace {

// Mixed additions, replacements and removals against an ordered map, with
// about as many keys as the smallest table holds, so that runs of slots
// collide, wrap around the end and are cut by removals in their middle.
uint64_t Step(uint64_t& x) {
    // The state must start nonzero: zero would stay zero under these shifts. Fixed seeds repeat
    // the same sequence on each run, so a failure can be reproduced.
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x;
}

TEST(LookupIndexes, IdentitiesAgreeWithAMapThroughAddingAndRemoving) {
    IdentityIndex index;
    std::map<std::pair<dev_t, ino_t>, uint32_t> expected;
    uint64_t x = 7;
    for (int i = 0; i < 200000; ++i) {
        const dev_t device = static_cast<dev_t>(Step(x) % 3);
        const ino_t inode = static_cast<ino_t>(Step(x) % 14);
        // About a third of the steps remove, often a key that is absent, which must leave the size
        // alone.
        if (Step(x) % 3 == 0) {
            index.Erase(device, inode);
            expected.erase({device, inode});
        } else {
            const auto value = static_cast<uint32_t>(i);
            index.Put(device, inode, value);
            expected[{device, inode}] = value;
        }
        ASSERT_EQ(index.size(), expected.size());
    }
    for (dev_t device = 0; device < 4; ++device)  // the last one never met
        for (ino_t inode = 0; inode < 14; ++inode) {
            const auto it = expected.find({device, inode});
            EXPECT_EQ(index.Find(device, inode),
                      it == expected.end() ? IdentityIndex::kNone : it->second);
        }
}

TEST(LookupIndexes, PathsAgreeWithAMapThroughAddingAndRemoving) {
    PathIndex<int> index;
    std::map<std::string, int> expected;
    uint64_t x = 11;
    const auto pathOf = [](uint64_t n) {
        return "C:\\PROJECT~" + std::to_string(n % 8) + "\\SUB" + std::to_string(n % 7);
    };
    for (int i = 0; i < 200000; ++i) {
        const std::string path = pathOf(Step(x));
        if (Step(x) % 3 == 0) {
            index.Erase(path);
            expected.erase(path);
        } else {
            index.Put(path, i);
            expected[path] = i;
        }
        ASSERT_EQ(index.size(), expected.size());
    }
    // As 8 and 7 share no factor, these 56 numbers give each pair of remainders once: 9 gives
    // PROJECT~1 and SUB2.
    for (uint64_t n = 0; n < 56; ++n) {
        const std::string path = pathOf(n);
        const auto it = expected.find(path);
        const int* found = index.Find(path);
        ASSERT_EQ(found != nullptr, it != expected.end()) << path;
        // Null here means both sides lack the path.
        if (found) {
            EXPECT_EQ(*found, it->second) << path;
        }
    }
    index.Clear();
    EXPECT_EQ(index.size(), 0u);
    EXPECT_EQ(index.Find(pathOf(1)), nullptr);
}

}  // namespace
}  // namespace kestrix

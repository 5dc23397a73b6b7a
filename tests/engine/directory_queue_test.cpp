#include "engine/directory_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kestrix {
namespace {

// Names longer than a DOS name wait beside the queue and must come back in
// their places among the short ones.
TEST(DirectoryQueue, GivesEveryDirectoryBackInOrderWhateverTheLengthOfItsName) {
    const std::vector<std::pair<int, std::string>> pushed = {
        {-1, "C:"}, {0, "A"}, {0, "LONGNAME.EXT"},     {0, "A-HOST-NAME-TOKEN-1"},
        {3, "B"},   {3, ""},  {7, "ANOTHER-LONG-ONE"}, {7, "Z.Z"}};
    DirectoryQueue queue;
    for (const auto& [parent, name] : pushed) queue.Push(parent, name);
    std::vector<std::pair<int, std::string>> popped;
    std::string name;
    while (!queue.empty()) {
        const int parent = queue.Pop(name);
        popped.emplace_back(parent, name);
    }
    EXPECT_EQ(popped, pushed);
}

TEST(DirectoryQueue, ClearDropsTheLongNamesToo) {
    DirectoryQueue queue;
    queue.Push(1, "A-NAME-LONGER-THAN-TWELVE");
    queue.Clear();
    queue.Push(2, "SHORT");
    queue.Push(3, "SECOND-NAME-LONGER-THAN-TWELVE");
    std::string name;
    EXPECT_EQ(queue.Pop(name), 2);
    EXPECT_EQ(name, "SHORT");
    EXPECT_EQ(queue.Pop(name), 3);
    EXPECT_EQ(name, "SECOND-NAME-LONGER-THAN-TWELVE");
}

}  // namespace
}  // namespace kestrix

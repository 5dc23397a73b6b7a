#pragma once
// The directories a breadth-first search has still to read, in order. Each
// is held by what it takes to reach it again (the number of the directory
// that listed it, and its name there) rather than by its whole path, so
// that a wide tree whose directories nearly all wait at once costs a few
// bytes for each.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace kestrix {

class DirectoryQueue {
  public:
    void Push(int parent, std::string_view name);
    // Takes the first directory: its name into `name`, and its parent's number.
    int Pop(std::string& name);
    bool empty() const { return queue_.empty(); }
    size_t size() const { return queue_.size(); }
    void Clear() {
        queue_.clear();
        longNames_.clear();
    }
    // The bytes one waiting directory takes in the queue, where its name is
    // no longer than a DOS name.
    static constexpr size_t kBytesEach = 20;

  private:
    static constexpr size_t kInline = 12;  // eight, a dot and three
    struct Waiting {
        int32_t parent = -1;
        uint8_t length = 0;  // above kInline: the name is the next of longNames_
        std::array<char, kInline> name{};
    };
    static_assert(sizeof(Waiting) <= kBytesEach);

    std::deque<Waiting> queue_;
    std::deque<std::string> longNames_;  // in queue order
};

}  // namespace kestrix

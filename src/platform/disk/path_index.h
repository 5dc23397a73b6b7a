#pragma once
// A map from a path to a small value, open-addressed: each slot holds the
// path's hash beside the entry's number, so that a look-up reads one path
// only where the hashes agree, and adding or removing one allocates nothing
// beyond the path itself.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/disk/open_table.h"

namespace kestrix {

template <class Value>
class PathIndex {
  public:
    // The value of a path, or nullptr.
    const Value* Find(std::string_view path) const {
        const size_t s = SlotOf(path, Hash(path));
        return s == Table::kNoSlot ? nullptr : &entries_[table_[s].entry].value;
    }
    // Adds or replaces the value of a path.
    void Put(std::string path, const Value& value) {
        const uint64_t hash = Hash(path);
        if (const size_t s = SlotOf(path, hash); s != Table::kNoSlot) {
            entries_[table_[s].entry].value = value;
            return;
        }
        uint32_t entry = 0;
        if (free_.empty()) {
            entry = static_cast<uint32_t>(entries_.size());
            entries_.push_back({std::move(path), value});
        } else {
            entry = free_.back();
            free_.pop_back();
            entries_[entry] = {std::move(path), value};
        }
        table_.Insert({hash, entry});
    }
    void Erase(std::string_view path) {
        const size_t s = SlotOf(path, Hash(path));
        if (s == Table::kNoSlot) return;
        entries_[table_[s].entry] = {};
        free_.push_back(table_[s].entry);
        table_.EraseAt(s);
    }
    // Forgets every path, and the room they took.
    void Clear() { *this = PathIndex{}; }
    size_t size() const { return table_.size(); }

  private:
    static constexpr uint32_t kEmpty = UINT32_MAX;
    struct Slot {
        uint64_t hash = 0;
        uint32_t entry = kEmpty;
    };
    struct Traits {
        // Half full: a probe past a slot of the same hash reads a path.
        static constexpr size_t kLoadNumerator = 1;
        static constexpr size_t kLoadDenominator = 2;
        static bool IsEmpty(const Slot& slot) { return slot.entry == kEmpty; }
        static uint64_t Hash(const Slot& slot) { return slot.hash; }
    };
    using Table = OpenTable<Slot, Traits>;
    struct Entry {
        std::string path;
        Value value{};
    };

    static uint64_t Hash(std::string_view path) { return std::hash<std::string_view>{}(path); }
    size_t SlotOf(std::string_view path, uint64_t hash) const {
        return table_.Find(hash, [&](const Slot& slot) {
            return slot.hash == hash && entries_[slot.entry].path == path;
        });
    }

    Table table_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;  // entries whose path was erased
};

}  // namespace kestrix

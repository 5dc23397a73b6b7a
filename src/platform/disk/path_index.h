#pragma once
// A map from a path to a small value, open-addressed: each slot holds the
// path's hash beside the entry's number, so that a look-up reads one path
// only where the hashes agree, and adding or removing one allocates nothing
// beyond the path itself.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrix {

template <class Value>
class PathIndex {
  public:
    // The value of a path, or nullptr.
    const Value* Find(std::string_view path) const {
        const size_t s = SlotOf(path, Hash(path));
        return s == kNoSlot ? nullptr : &entries_[slots_[s].entry].value;
    }
    // Adds or replaces the value of a path.
    void Put(std::string path, const Value& value) {
        if ((used_ + 1) * 2 > slots_.size()) Rehash(slots_.empty() ? 64 : slots_.size() * 2);
        const uint64_t hash = Hash(path);
        if (const size_t s = SlotOf(path, hash); s != kNoSlot) {
            entries_[slots_[s].entry].value = value;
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
        size_t s = Home(hash);
        while (slots_[s].entry != kEmpty) s = Next(s);
        slots_[s] = {hash, entry};
        ++used_;
    }
    void Erase(std::string_view path) {
        size_t s = SlotOf(path, Hash(path));
        if (s == kNoSlot) return;
        entries_[slots_[s].entry] = {};
        free_.push_back(slots_[s].entry);
        // Backward shift: later slots of the run move up so that no look-up
        // stops short at the hole.
        for (size_t next = Next(s); slots_[next].entry != kEmpty; next = Next(next)) {
            const size_t home = Home(slots_[next].hash);
            const bool stays = s <= next ? (home > s && home <= next) : (home > s || home <= next);
            if (stays) continue;
            slots_[s] = slots_[next];
            s = next;
        }
        slots_[s].entry = kEmpty;
        --used_;
    }
    // Forgets every path, and the room they took.
    void Clear() { *this = PathIndex{}; }
    size_t size() const { return used_; }

  private:
    static constexpr uint32_t kEmpty = UINT32_MAX;
    static constexpr size_t kNoSlot = SIZE_MAX;
    struct Slot {
        uint64_t hash = 0;
        uint32_t entry = kEmpty;
    };
    struct Entry {
        std::string path;
        Value value{};
    };

    static uint64_t Hash(std::string_view path) { return std::hash<std::string_view>{}(path); }
    size_t Home(uint64_t hash) const { return static_cast<size_t>(hash) & (slots_.size() - 1); }
    size_t Next(size_t s) const { return (s + 1) & (slots_.size() - 1); }
    size_t SlotOf(std::string_view path, uint64_t hash) const {
        if (slots_.empty()) return kNoSlot;
        for (size_t s = Home(hash); slots_[s].entry != kEmpty; s = Next(s))
            if (slots_[s].hash == hash && entries_[slots_[s].entry].path == path) return s;
        return kNoSlot;
    }
    void Rehash(size_t count) {
        std::vector<Slot> old(count);
        old.swap(slots_);
        for (const Slot& slot : old) {
            if (slot.entry == kEmpty) continue;
            size_t s = Home(slot.hash);
            while (slots_[s].entry != kEmpty) s = Next(s);
            slots_[s] = slot;
        }
    }

    std::vector<Slot> slots_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;  // entries whose path was erased
    size_t used_ = 0;
};

}  // namespace kestrix

#pragma once
// A map from a host entry's identity (device and inode) to a small number,
// open-addressed in one array: a search looks a directory up several times
// for every directory it lists, and a node per directory costs more than the
// looking.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrix {

class IdentityIndex {
  public:
    static constexpr uint32_t kNone = UINT32_MAX;

    uint32_t Find(dev_t device, ino_t inode) const {
        if (slots_.empty()) return kNone;
        for (size_t s = Home(device, inode);; s = Next(s)) {
            const Slot& slot = slots_[s];
            if (slot.value == kNone) return kNone;
            if (slot.inode == inode && slot.device == device) return slot.value;
        }
    }
    // Adds or replaces the value of an identity.
    void Put(dev_t device, ino_t inode, uint32_t value) {
        if ((used_ + 1) * 4 > slots_.size() * 3) Rehash(slots_.empty() ? 64 : slots_.size() * 2);
        size_t s = Home(device, inode);
        for (; slots_[s].value != kNone; s = Next(s))
            if (slots_[s].inode == inode && slots_[s].device == device) break;
        if (slots_[s].value == kNone) ++used_;
        slots_[s] = {device, inode, value};
    }
    void Erase(dev_t device, ino_t inode) {
        if (slots_.empty()) return;
        size_t s = Home(device, inode);
        for (; slots_[s].value != kNone; s = Next(s))
            if (slots_[s].inode == inode && slots_[s].device == device) break;
        if (slots_[s].value == kNone) return;
        // Backward shift: later entries of the run move up so that no look-up
        // stops short at the hole.
        for (size_t next = Next(s); slots_[next].value != kNone; next = Next(next)) {
            const size_t home = Home(slots_[next].device, slots_[next].inode);
            const bool between =
                s <= next ? (home > s && home <= next) : (home > s || home <= next);
            if (between) continue;
            slots_[s] = slots_[next];
            s = next;
        }
        slots_[s].value = kNone;
        --used_;
    }
    size_t size() const { return used_; }

  private:
    struct Slot {
        dev_t device = 0;
        ino_t inode = 0;
        uint32_t value = kNone;
    };

    size_t Home(dev_t device, ino_t inode) const {
        uint64_t h = (static_cast<uint64_t>(inode) ^ (static_cast<uint64_t>(device) << 40)) *
                     0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
        return static_cast<size_t>(h) & (slots_.size() - 1);
    }
    size_t Next(size_t s) const { return (s + 1) & (slots_.size() - 1); }
    void Rehash(size_t count) {
        std::vector<Slot> old(count);
        old.swap(slots_);
        used_ = 0;
        for (const Slot& slot : old)
            if (slot.value != kNone) Put(slot.device, slot.inode, slot.value);
    }

    std::vector<Slot> slots_;
    size_t used_ = 0;
};

}  // namespace kestrix

#pragma once
// A map from a host entry's identity (device and inode) to a small number,
// open-addressed in one array: a search looks a directory up several times
// for every directory it lists, and a node per directory costs more than the
// looking.

#include <sys/types.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/disk/open_table.h"

namespace kestrix {

class IdentityIndex {
  public:
    static constexpr uint32_t kNone = UINT32_MAX;

    uint32_t Find(dev_t device, ino_t inode) const {
        const size_t s = SlotOf(device, inode);
        return s == Table::kNoSlot ? kNone : table_[s].value;
    }
    // Adds or replaces the value of an identity.
    void Put(dev_t device, ino_t inode, uint32_t value) {
        if (const size_t s = SlotOf(device, inode); s != Table::kNoSlot) {
            table_[s].value = value;
            return;
        }
        table_.Insert({inode, NumberOf(device), value});
    }
    void Erase(dev_t device, ino_t inode) {
        if (const size_t s = SlotOf(device, inode); s != Table::kNoSlot) table_.EraseAt(s);
    }
    size_t size() const { return table_.size(); }

  private:
    // A search holds one for each directory it has still to settle, so the
    // device is held by its number among the few devices met.
    struct Slot {
        ino_t inode = 0;
        uint32_t device = 0;
        uint32_t value = kNone;
    };
    static_assert(sizeof(Slot) == 16);
    struct Traits {
        // Three quarters full: the slots are small and the keys cheap to compare.
        static constexpr size_t kLoadNumerator = 3;
        static constexpr size_t kLoadDenominator = 4;
        static bool IsEmpty(const Slot& slot) { return slot.value == kNone; }
        static uint64_t Hash(const Slot& slot) { return HashOf(slot.device, slot.inode); }
    };
    using Table = OpenTable<Slot, Traits>;

    static uint64_t HashOf(uint32_t device, ino_t inode) {
        uint64_t h = (static_cast<uint64_t>(inode) ^ (static_cast<uint64_t>(device) << 40)) *
                     0x9E3779B97F4A7C15ull;
        return h ^ (h >> 29);
    }
    // The number of a device met before, or kNone.
    uint32_t NumberIfMet(dev_t device) const {
        const auto it = std::find(devices_.begin(), devices_.end(), device);
        return it == devices_.end() ? kNone : static_cast<uint32_t>(it - devices_.begin());
    }
    uint32_t NumberOf(dev_t device) {
        const uint32_t number = NumberIfMet(device);
        if (number != kNone) return number;
        devices_.push_back(device);
        return static_cast<uint32_t>(devices_.size() - 1);
    }
    size_t SlotOf(dev_t device, ino_t inode) const {
        const uint32_t number = NumberIfMet(device);
        if (number == kNone) return Table::kNoSlot;
        return table_.Find(HashOf(number, inode), [&](const Slot& slot) {
            return slot.inode == inode && slot.device == number;
        });
    }

    Table table_;
    std::vector<dev_t> devices_;  // in the order met: a drive's are one or a few
};

}  // namespace kestrix

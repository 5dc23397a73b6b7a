#pragma once
// The open-addressed array under the lookup indexes: linear probing in a
// power-of-two array, and removal by backward shift, so that no tombstones
// pile up in a table that keeps adding and removing for a whole search.
// `Traits` says which slot is empty (a value-initialised one is), where a
// slot's home is (its hash) and how full the array may grow.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrix {

template <class Slot, class Traits>
class OpenTable {
  public:
    static constexpr size_t kNoSlot = SIZE_MAX;

    // The slot of the run from `hash`'s home that `matches` accepts, or kNoSlot.
    template <class Matches>
    size_t Find(uint64_t hash, const Matches& matches) const {
        if (slots_.empty()) return kNoSlot;
        for (size_t s = Home(hash); !Traits::IsEmpty(slots_[s]); s = Next(s))
            if (matches(slots_[s])) return s;
        return kNoSlot;
    }
    Slot& operator[](size_t s) { return slots_[s]; }
    const Slot& operator[](size_t s) const { return slots_[s]; }

    // Adds a slot whose key is not in the table yet.
    void Insert(const Slot& slot) {
        if ((used_ + 1) * Traits::kLoadDenominator > slots_.size() * Traits::kLoadNumerator)
            Rehash(slots_.empty() ? 64 : slots_.size() * 2);
        Place(slot);
        ++used_;
    }
    void EraseAt(size_t s) {
        // Later slots of the run move up so that no look-up stops short at the hole.
        for (size_t next = Next(s); !Traits::IsEmpty(slots_[next]); next = Next(next)) {
            const size_t home = Home(Traits::Hash(slots_[next]));
            const bool stays = s <= next ? (home > s && home <= next) : (home > s || home <= next);
            if (stays) continue;
            slots_[s] = slots_[next];
            s = next;
        }
        slots_[s] = Slot{};
        --used_;
    }
    size_t size() const { return used_; }

  private:
    size_t Home(uint64_t hash) const { return static_cast<size_t>(hash) & (slots_.size() - 1); }
    size_t Next(size_t s) const { return (s + 1) & (slots_.size() - 1); }
    void Place(const Slot& slot) {
        size_t s = Home(Traits::Hash(slot));
        while (!Traits::IsEmpty(slots_[s])) s = Next(s);
        slots_[s] = slot;
    }
    void Rehash(size_t count) {
        std::vector<Slot> old(count);
        old.swap(slots_);
        for (const Slot& slot : old)
            if (!Traits::IsEmpty(slot)) Place(slot);
    }

    std::vector<Slot> slots_;
    size_t used_ = 0;
};

}  // namespace kestrix

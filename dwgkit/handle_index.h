#pragma once
// Record positions by handle for the drawing model: one open-addressing table
// (linear probing over a power-of-two number of slots, kept at most three
// quarters full) instead of a node per handle, so that indexing the records
// of a large drawing, finding them and freeing the index stay cheap. A slot
// takes 12 bytes (the handle and the position, no padding): the table of a
// drawing of 150,000 records takes 3 MB instead of 8 MB at half full with
// 16-byte slots, and the fresh memory the index touches is most of its cost.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dwgkit {

class HandleIndex {
 public:
  static constexpr uint32_t kAbsent = 0xFFFFFFFFu;

  void clear() {
    slots_.clear();
    count_ = 0;
    zero_ = kAbsent;
  }
  // Room for n handles without growing.
  void reserve(size_t n) {
    if (too_full(n)) rebuild(n);
  }
  // False (and nothing changed) when the handle is indexed already.
  bool insert(uint64_t handle, uint32_t at) {
    if (handle == 0) {  // the empty mark of a slot: kept apart
      if (zero_ != kAbsent) return false;
      zero_ = at;
      return true;
    }
    if (too_full(count_ + 1)) rebuild(count_ + 1);
    Slot& s = slots_[position(handle)];
    if (s.handle == handle) return false;
    s = {handle, at};
    ++count_;
    return true;
  }
  // Forgets the handle; later handles of its probe run move back so that
  // each stays reachable from its home slot.
  void erase(uint64_t handle) {
    if (handle == 0) {
      zero_ = kAbsent;
      return;
    }
    if (slots_.empty()) return;
    const size_t mask = slots_.size() - 1;
    size_t hole = position(handle);
    if (slots_[hole].handle != handle) return;
    slots_[hole] = Slot{};
    --count_;
    for (size_t i = (hole + 1) & mask; slots_[i].handle != 0; i = (i + 1) & mask) {
      const size_t home = size_t((slots_[i].handle * 0x9E3779B97F4A7C15ull) >> 32) & mask;
      // The slot may move into the hole unless its home lies after the hole
      // (cyclically) and at or before the slot itself.
      const bool home_between = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
      if (home_between) continue;
      slots_[hole] = slots_[i];
      slots_[i] = Slot{};
      hole = i;
    }
  }
  // The position given with the handle; kAbsent when it is not indexed.
  uint32_t find(uint64_t handle) const {
    if (handle == 0) return zero_;
    if (slots_.empty()) return kAbsent;
    const Slot& s = slots_[position(handle)];
    return s.handle == handle ? s.at : kAbsent;
  }

 private:
#pragma pack(push, 4)
  struct Slot {
    uint64_t handle = 0;  // 0: empty
    uint32_t at = 0;
  };
#pragma pack(pop)
  static_assert(sizeof(Slot) == 12);
  std::vector<Slot> slots_;
  size_t count_ = 0;
  uint32_t zero_ = kAbsent;

  // The slot holding the handle, or the empty slot where it would go.
  size_t position(uint64_t handle) const {
    const size_t mask = slots_.size() - 1;
    size_t i = size_t((handle * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (slots_[i].handle != 0 && slots_[i].handle != handle) i = (i + 1) & mask;
    return i;
  }
  // Whether n handles would fill more than three quarters of the slots.
  bool too_full(size_t n) const { return 4 * n > 3 * slots_.size(); }
  // Slots for at least n handles at most three quarters full; the handles move over.
  void rebuild(size_t n) {
    size_t size = 16;
    while (4 * n > 3 * size) size *= 2;
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(size, Slot{});
    for (const Slot& s : old)
      if (s.handle != 0) slots_[position(s.handle)] = s;
  }
};

}  // namespace dwgkit

#pragma once
// A look-up of records by the object they name, for the animation's walks
// over every object of a large document.

#include <cstddef>
#include <cstdint>
#include <vector>

class CQor3DAnimationSequence;
class CQor3DAnimationSimulStep;
class CQor3DObject;

// An object's record among tens of thousands: one block of slots, not a
// node per object, so building it costs no allocation each. The first
// record put for an object stays, which is what a search of the records in
// their order would find.
template <typename Record>
class CQor3DFirstRecordIndex {
 public:
  explicit CQor3DFirstRecordIndex(std::size_t entries) {
    std::size_t size = 16;
    int bits = 4;
    while (size < 2 * entries) size <<= 1, ++bits;
    m_slots.assign(size, Slot());
    m_shift = 64 - bits;
  }

  void Put(const CQor3DObject* object, Record* record) {
    for (std::size_t i = SlotOf(object);; i = (i + 1) & (m_slots.size() - 1)) {
      Slot& slot = m_slots[i];
      if (slot.object == object) return;
      if (!slot.object) {
        slot = {object, record};
        return;
      }
    }
  }

  // Null when none was put for the object.
  Record* Find(const CQor3DObject* object) const {
    for (std::size_t i = SlotOf(object);; i = (i + 1) & (m_slots.size() - 1)) {
      const Slot& slot = m_slots[i];
      if (slot.object == object) return slot.record;
      if (!slot.object) return nullptr;
    }
  }

 private:
  struct Slot {
    const CQor3DObject* object = nullptr;
    Record* record = nullptr;
  };

  std::size_t SlotOf(const CQor3DObject* object) const {
    // Fibonacci hashing of the address; objects lie at least 16 bytes apart.
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(object) >> 4);
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> m_shift);
  }

  std::vector<Slot> m_slots;
  int m_shift = 60;
};

// Every step of a sequence by its object and by its replacement, the first
// naming an object staying (as CQor3DAnimationSequence::FindStep finds it).
CQor3DFirstRecordIndex<const CQor3DAnimationSimulStep> IndexStepsOf(const CQor3DAnimationSequence& sequence);

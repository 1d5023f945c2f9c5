#pragma once

#include <cstddef>
#include <limits>
#include <new>

#include "CQor3DListStorage.h"

// A standard allocator over CQor3DListStorage, for a std::vector that holds
// one entry per object of a document (see there). Stateless: every list
// gives its storage back to the same place, so lists swap and move freely.
template <typename T>
class CQor3DListAllocator {
 public:
  using value_type = T;
  // Entries are mostly pointers: their size is what is meant.
  static constexpr std::size_t kEntryBytes = sizeof(T);  // NOLINT(bugprone-sizeof-expression)

  CQor3DListAllocator() noexcept = default;
  template <typename U>
  CQor3DListAllocator(const CQor3DListAllocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor)

  T* allocate(std::size_t count) {
    if (count > std::numeric_limits<std::size_t>::max() / kEntryBytes) throw std::bad_array_new_length();
    return static_cast<T*>(CQor3DListStorage::Allocate(count * kEntryBytes));
  }
  void deallocate(T* list, std::size_t count) noexcept { CQor3DListStorage::Free(list, count * kEntryBytes); }

  template <typename U>
  bool operator==(const CQor3DListAllocator<U>&) const noexcept {
    return true;
  }
  template <typename U>
  bool operator!=(const CQor3DListAllocator<U>&) const noexcept {
    return false;
  }
};

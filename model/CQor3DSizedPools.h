#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "CQor3DRecordPool.h"

// Record pools for blocks of many sizes: records of a class family whose
// members differ in size (every scene object derives from one base) come
// from one pool per size class, in the huge-page slabs of
// CQor3DRecordPool, instead of one heap allocation each. A document of a
// hundred thousand objects then costs a page fault per two megabytes
// rather than one per four kilobytes, which on the virtual machines
// measured was most of the time a first open took. Sizes above
// kLargestPooled come from the heap as ever.
//
// Not locked, as CQor3DRecordPool: used by one thread at a time.
class CQor3DSizedPools {
 public:
  static constexpr std::size_t kSizeClass = 32;
  static constexpr std::size_t kLargestPooled = 8192;

  // maxSpareSlabs: emptied slabs each size's pool keeps for the next records.
  explicit CQor3DSizedPools(int maxSpareSlabs);
  ~CQor3DSizedPools();
  CQor3DSizedPools(const CQor3DSizedPools&) = delete;
  CQor3DSizedPools& operator=(const CQor3DSizedPools&) = delete;

  // A block of at least size bytes, aligned for any object; throws
  // std::bad_alloc.
  void* Allocate(std::size_t size);
  // Gives back a block Allocate handed out for the same size; null is
  // ignored.
  void Free(void* block, std::size_t size) noexcept;

  // Pooled blocks handed out and not given back, over every size.
  std::size_t GetLiveCount() const;

 private:
  static constexpr std::size_t kClasses = kLargestPooled / kSizeClass;
  std::array<std::unique_ptr<CQor3DRecordPool>, kClasses> m_pools;
  int m_maxSpares;
};

#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "CQor3DRecordPool.h"

// Storage for the long lists a large document holds one of per sequence
// (the steps, a pointer per object): a list of more than a page comes from
// the huge-page slabs of CQor3DRecordPool, in blocks that divide a slab
// evenly, instead of the heap, which gives fresh memory a small page at a
// time; shorter lists, and lists longer than half a slab, come from the
// heap as ever. A list sized from a document's counts then costs a page
// fault per two megabytes of lists, and shares the room a reader made ready
// for its records.
//
// Not locked, as CQor3DRecordPool: used by the one thread that edits
// documents.
class CQor3DListStorage {
 public:
  // Lists of fewer bytes come from the heap.
  static constexpr std::size_t kSmallestPooled = 4096;

  // At least bytes bytes, aligned for any object; throws std::bad_alloc.
  static void* Allocate(std::size_t bytes);
  // Gives back what Allocate handed out for the same byte count; null is
  // ignored.
  static void Free(void* block, std::size_t bytes) noexcept;
  // The bytes a block handed out for this many bytes takes.
  static std::size_t GetBlockBytes(std::size_t bytes);
  // Pooled blocks handed out and not given back.
  static std::size_t GetLiveCount();

 private:
  // A slab holds 2 to kMostPerSlab blocks of a class: class n holds n.
  static constexpr std::size_t kMostPerSlab = CQor3DRecordPool::kSlabBytes / kSmallestPooled;
  // The class of a pooled size, 0 for the heap.
  static std::size_t BlocksPerSlabFor(std::size_t bytes);
  static std::array<std::unique_ptr<CQor3DRecordPool>, kMostPerSlab + 1>& Pools();
};

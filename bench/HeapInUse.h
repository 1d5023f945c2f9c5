#pragma once
// The memory the program holds for what it made: the heap in use (the
// OpenGL driver's lists included, which it allocates from the same heap)
// and the slabs in use of the records' pools (steps and commands), which are
// mapped apart from the heap. The slabs a pool keeps empty for later
// records hold nothing and are left out.

#include <malloc.h>

#include "CQor3DAnimationSimulStep.h"
#include "CQor3DGLCommand.h"
#include "CQor3DRecordPool.h"

inline double PoolBytesInUse(const CQor3DRecordPool& pool) {
  return static_cast<double>(pool.GetSlabCount() - pool.GetKeptSlabCount()) *
         static_cast<double>(CQor3DRecordPool::kSlabBytes);
}

// In bytes; the heap is trimmed first.
inline double HeapInUse() {
  malloc_trim(0);
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) +
         PoolBytesInUse(CQor3DAnimationSimulStep::GetPool()) + PoolBytesInUse(CQor3DGLCommand::GetPool());
}

inline double HeapMegabytes() { return HeapInUse() / (1024.0 * 1024.0); }

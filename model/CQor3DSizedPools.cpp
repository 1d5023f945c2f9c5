#include "CQor3DSizedPools.h"

#include <new>

namespace {

// The class of a size: 1..kSizeClass bytes is class 0.
std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / CQor3DSizedPools::kSizeClass; }

}  // namespace

CQor3DSizedPools::CQor3DSizedPools(int maxSpareSlabs) : m_maxSpares(maxSpareSlabs) {}

CQor3DSizedPools::~CQor3DSizedPools() = default;

void* CQor3DSizedPools::Allocate(std::size_t size) {
  if (size > kLargestPooled) return ::operator new(size);
  std::unique_ptr<CQor3DRecordPool>& pool = m_pools[ClassOf(size)];
  if (!pool) pool = std::make_unique<CQor3DRecordPool>((ClassOf(size) + 1) * kSizeClass, m_maxSpares);
  return pool->Allocate();
}

void CQor3DSizedPools::Free(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (size > kLargestPooled) return ::operator delete(block);
  // A block of this size was handed out, so its pool was made.
  m_pools[ClassOf(size)]->Free(block);
}

std::size_t CQor3DSizedPools::GetLiveCount() const {
  std::size_t live = 0;
  for (const auto& pool : m_pools)
    if (pool) live += pool->GetLiveCount();
  return live;
}

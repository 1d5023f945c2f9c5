#include "CQor3DListStorage.h"

#include <new>

namespace {

constexpr std::size_t kAlign = alignof(std::max_align_t);

constexpr std::size_t RoundUp(std::size_t size, std::size_t align) {
  return (size + align - 1) / align * align;
}

}  // namespace

std::array<std::unique_ptr<CQor3DRecordPool>, CQor3DListStorage::kMostPerSlab + 1>&
CQor3DListStorage::Pools() {
  // Never destroyed: a list may be given back by another static's
  // destructor at exit.
  static auto* pools = new std::array<std::unique_ptr<CQor3DRecordPool>, kMostPerSlab + 1>();
  return *pools;
}

std::size_t CQor3DListStorage::BlocksPerSlabFor(std::size_t bytes) {
  if (bytes < kSmallestPooled) return 0;
  const std::size_t perSlab = CQor3DRecordPool::GetSlabRoom() / RoundUp(bytes, kAlign);
  return perSlab >= 2 ? perSlab : 0;
}

std::size_t CQor3DListStorage::GetBlockBytes(std::size_t bytes) {
  const std::size_t perSlab = BlocksPerSlabFor(bytes);
  // The largest block of which perSlab fit: the slab is shared out evenly.
  return perSlab ? CQor3DRecordPool::GetSlabRoom() / perSlab / kAlign * kAlign : bytes;
}

void* CQor3DListStorage::Allocate(std::size_t bytes) {
  const std::size_t perSlab = BlocksPerSlabFor(bytes);
  if (!perSlab) return ::operator new(bytes);
  std::unique_ptr<CQor3DRecordPool>& pool = Pools()[perSlab];
  // One emptied slab is kept per size: lists of one document are mostly of
  // one length, and a document closed gives the rest back.
  if (!pool) pool = std::make_unique<CQor3DRecordPool>(GetBlockBytes(bytes), 1);
  return pool->Allocate();
}

void CQor3DListStorage::Free(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  const std::size_t perSlab = BlocksPerSlabFor(bytes);
  if (!perSlab) return ::operator delete(block);
  // A block of this size was handed out, so its pool was made.
  Pools()[perSlab]->Free(block);
}

std::size_t CQor3DListStorage::GetLiveCount() {
  std::size_t live = 0;
  for (const auto& pool : Pools())
    if (pool) live += pool->GetLiveCount();
  return live;
}

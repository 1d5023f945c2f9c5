#include "CQor3DRecordPool.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define DROMLET_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define DROMLET_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define DROMLET_POISON(address, size) ((void)(address), (void)(size))
#define DROMLET_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace {

constexpr std::size_t kAlign = alignof(std::max_align_t);

constexpr std::size_t RoundUp(std::size_t size) { return (size + kAlign - 1) / kAlign * kAlign; }

}  // namespace

// The head of a slab; its blocks follow. Blocks never handed out lie past
// `bumped`; blocks given back form the free list, linked through their first
// bytes.
struct CQor3DRecordPool::Slab {
  Slab* prev = nullptr;
  Slab* next = nullptr;
  void* free = nullptr;
  std::size_t bumped = 0;
  std::size_t live = 0;
  bool listed = false;

  char* Blocks() { return reinterpret_cast<char*>(this) + RoundUp(sizeof(Slab)); }
};

CQor3DRecordPool::CQor3DRecordPool(std::size_t blockSize, int maxSpareSlabs)
    : m_blockSize(RoundUp(blockSize < sizeof(void*) ? sizeof(void*) : blockSize)),
      m_blocksPerSlab((kSlabBytes - RoundUp(sizeof(Slab))) / m_blockSize),
      m_maxSpares(static_cast<std::size_t>(maxSpareSlabs > 0 ? maxSpareSlabs : 0)) {
  if (m_blocksPerSlab == 0) throw std::bad_alloc();
  m_spares.reserve(m_maxSpares);
}

CQor3DRecordPool::~CQor3DRecordPool() {
  // With no block in use every slab is on the partial list or kept.
  while (m_partial) {
    Slab* slab = m_partial;
    Unlink(slab);
    ReleaseSlab(slab);
  }
  for (void* memory : m_spares) ReleaseSlab(new (memory) Slab());
}

CQor3DRecordPool::Slab* CQor3DRecordPool::SlabOf(void* block) noexcept {
  return reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(block) & ~(kSlabBytes - 1));
}

CQor3DRecordPool::Slab* CQor3DRecordPool::NewSlab() {
  if (!m_spares.empty()) {
    Slab* slab = new (m_spares.back()) Slab();
    m_spares.pop_back();
    return slab;
  }
  void* memory = std::aligned_alloc(kSlabBytes, kSlabBytes);
  if (!memory) throw std::bad_alloc();
  Slab* slab = new (memory) Slab();
  DROMLET_POISON(slab->Blocks(), m_blocksPerSlab * m_blockSize);
  ++m_slabs;
  return slab;
}

void CQor3DRecordPool::ReleaseSlab(Slab* slab) noexcept {
  DROMLET_UNPOISON(slab->Blocks(), m_blocksPerSlab * m_blockSize);
  slab->~Slab();
  std::free(slab);
  --m_slabs;
}

void CQor3DRecordPool::Link(Slab* slab) noexcept {
  slab->prev = nullptr;
  slab->next = m_partial;
  if (m_partial) m_partial->prev = slab;
  m_partial = slab;
  slab->listed = true;
}

void CQor3DRecordPool::Unlink(Slab* slab) noexcept {
  if (slab->prev)
    slab->prev->next = slab->next;
  else
    m_partial = slab->next;
  if (slab->next) slab->next->prev = slab->prev;
  slab->prev = slab->next = nullptr;
  slab->listed = false;
}

void* CQor3DRecordPool::Allocate() {
  if (!m_partial) Link(NewSlab());
  Slab* slab = m_partial;
  void* block;
  if (slab->free) {
    block = slab->free;
    DROMLET_UNPOISON(block, m_blockSize);
    slab->free = *static_cast<void**>(block);
  } else {
    block = slab->Blocks() + slab->bumped * m_blockSize;
    DROMLET_UNPOISON(block, m_blockSize);
    ++slab->bumped;
  }
  ++slab->live;
  ++m_live;
  if (!slab->free && slab->bumped == m_blocksPerSlab) Unlink(slab);
  return block;
}

void CQor3DRecordPool::Free(void* block) noexcept {
  if (!block) return;
  Slab* slab = SlabOf(block);
  *static_cast<void**>(block) = slab->free;
  slab->free = block;
  DROMLET_POISON(block, m_blockSize);
  --slab->live;
  --m_live;
  if (slab->live > 0) {
    if (!slab->listed) Link(slab);
    return;
  }
  if (slab->listed) Unlink(slab);
  if (m_spares.size() == m_maxSpares) {
    ReleaseSlab(slab);
    return;
  }
  // Its blocks stay poisoned while it is kept.
  slab->~Slab();
#if defined(__linux__) && defined(MADV_FREE)
  // Nothing in a kept slab is read before it is written again: its pages
  // may go back to the system, and cost nothing when they have not.
  madvise(slab, kSlabBytes, MADV_FREE);
#endif
  m_spares.push_back(slab);
}

std::size_t CQor3DRecordPool::GetLiveCount() const { return m_live; }

std::size_t CQor3DRecordPool::GetSlabCount() const { return m_slabs; }

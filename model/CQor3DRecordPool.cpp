#include "CQor3DRecordPool.h"

#include <sys/mman.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#define DROMLET_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define DROMLET_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
// The leak checker looks for pointers to heap blocks in the heap, the stacks
// and the globals, not in mappings of our own: records in a slab hold heap
// blocks of their own (names, lists), which would count as leaked.
#define DROMLET_WATCH_SLAB(address, size) __lsan_register_root_region(address, size)
#define DROMLET_UNWATCH_SLAB(address, size) __lsan_unregister_root_region(address, size)
#else
#define DROMLET_POISON(address, size) ((void)(address), (void)(size))
#define DROMLET_UNPOISON(address, size) ((void)(address), (void)(size))
#define DROMLET_WATCH_SLAB(address, size) ((void)(address), (void)(size))
#define DROMLET_UNWATCH_SLAB(address, size) ((void)(address), (void)(size))
#endif

namespace {

constexpr std::size_t kHeadAlign = alignof(std::max_align_t);

constexpr std::size_t RoundUp(std::size_t size, std::size_t align) {
  return (size + align - 1) / align * align;
}

// A slab's memory straight from the system, aligned to its size: a
// mapping twice as large, its ends given back. Asked to be one huge page:
// a first open then takes one fault and one page clearing per slab
// instead of 512, and a kept slab is written again without a fault per
// page (on the virtual machines measured, a fresh small page cost more
// than the reading of a kilobyte of the document). Where the system
// refuses huge pages the slab is small pages, as before.
void* MapSlab(std::size_t bytes) {
  void* mapped = mmap(nullptr, 2 * bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + bytes - 1) & ~(bytes - 1);
  if (aligned > start) munmap(mapped, aligned - start);
  const std::uintptr_t end = start + 2 * bytes;
  if (end > aligned + bytes) munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
  void* slab = reinterpret_cast<void*>(aligned);
  DROMLET_WATCH_SLAB(slab, bytes);
#if defined(MADV_HUGEPAGE)
  madvise(slab, bytes, MADV_HUGEPAGE);
#endif
  return slab;
}

void UnmapSlab(void* slab, std::size_t bytes) {
  DROMLET_UNWATCH_SLAB(slab, bytes);
  munmap(slab, bytes);
}

// Writes every page of a fresh slab once, so that the system has it ready.
void Populate(void* slab, std::size_t bytes) {
#if defined(MADV_POPULATE_WRITE)
  if (madvise(slab, bytes, MADV_POPULATE_WRITE) == 0) return;
#endif
  // Older systems: a write per small page does the same.
  auto* bytesOf = static_cast<volatile char*>(slab);
  for (std::size_t at = 0; at < bytes; at += 4096) bytesOf[at] = 0;
}

}  // namespace

// The helper threads of the preparation that runs and the slabs they hand
// over, to whichever pool needs a slab first. Fresh memory is cleared by
// the system on the thread that first writes it, and on the virtual
// machines measured one thread cleared it at well under the pace the
// reader fills it; a few threads side by side went about twice as fast.
struct CQor3DRecordPool::Preparer {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<void*> ready;
  std::size_t toMake = 0;  // slabs no helper has started on
  std::size_t inHand = 0;  // slabs being made
  bool stop = false;
  std::vector<std::thread> threads;

  Preparer() = default;
  Preparer(const Preparer&) = delete;
  Preparer& operator=(const Preparer&) = delete;
  // A preparation still running when the program ends (one kept by an
  // owner that is never destroyed) stops its helpers rather than ending
  // the program on a thread never joined.
  ~Preparer() {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      stop = true;
      changed.notify_all();
    }
    for (std::thread& thread : threads)
      if (thread.joinable()) thread.join();
  }

  // Whether a slab not ready yet may still come.
  bool Coming() const { return toMake > 0 || inHand > 0; }

  void Run() {
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock,
                     [&] { return stop || (toMake > 0 && ready.size() + inHand < kSlabsPreparedAhead); });
        if (stop) return;
        --toMake;
        ++inHand;
      }
      void* slab = nullptr;
      try {
        slab = MapSlab(kSlabBytes);
        Populate(slab, kSlabBytes);
      } catch (const std::bad_alloc&) {
        // The callers map their own, and learn of the shortage there.
      }
      const std::lock_guard<std::mutex> lock(mutex);
      --inHand;
      if (slab)
        ready.push_back(slab);
      else
        toMake = 0;
      changed.notify_all();
    }
  }
};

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

  char* Blocks() { return reinterpret_cast<char*>(this) + RoundUp(sizeof(Slab), kHeadAlign); }
};

CQor3DRecordPool::CQor3DRecordPool(std::size_t blockSize, int maxSpareSlabs, std::size_t alignment)
    : m_recordSize(blockSize),
      m_blockSize(RoundUp(blockSize < sizeof(void*) ? sizeof(void*) : blockSize,
                          alignment < alignof(void*) ? alignof(void*) : alignment)),
      m_blocksPerSlab((kSlabBytes - RoundUp(sizeof(Slab), kHeadAlign)) / m_blockSize),
      m_maxSpares(static_cast<std::size_t>(maxSpareSlabs > 0 ? maxSpareSlabs : 0)) {
  if (m_blocksPerSlab == 0 || alignment == 0 || (alignment & (alignment - 1)) != 0 || alignment > kHeadAlign)
    throw std::bad_alloc();
  m_spares.reserve(m_maxSpares);
}

CQor3DRecordPool::~CQor3DRecordPool() {
  // A preparation this pool was to keep the rest of ends first.
  if (m_keepsPrepared) EndPreparing(this);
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
  void* memory = TakePrepared();
  Slab* slab = new (memory ? memory : MapSlab(kSlabBytes)) Slab();
  DROMLET_POISON(slab->Blocks(), m_blocksPerSlab * m_blockSize);
  ++m_slabs;
  return slab;
}

void CQor3DRecordPool::ReleaseSlab(Slab* slab) noexcept {
  DROMLET_UNPOISON(slab->Blocks(), m_blocksPerSlab * m_blockSize);
  slab->~Slab();
  UnmapSlab(slab, kSlabBytes);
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

void* CQor3DRecordPool::AllocateSized(std::size_t size) {
  return size == m_recordSize ? Allocate() : ::operator new(size);
}

void CQor3DRecordPool::FreeSized(void* block, std::size_t size) noexcept {
  if (size == m_recordSize)
    Free(block);
  else
    ::operator delete(block);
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
#if defined(MADV_FREE)
  // Nothing in a kept slab is read before it is written again: its pages
  // may go back to the system, and cost nothing when they have not.
  madvise(slab, kSlabBytes, MADV_FREE);
#endif
  m_spares.push_back(slab);
}

std::unique_ptr<CQor3DRecordPool::Preparer>& CQor3DRecordPool::Supply() {
  // Records are made on one thread; the helpers touch only what is behind
  // the preparer's own lock.
  static std::unique_ptr<Preparer> supply;
  return supply;
}

void* CQor3DRecordPool::TakePrepared() {
  if (!Supply()) return nullptr;
  Preparer& preparer = *Supply();
  std::unique_lock<std::mutex> lock(preparer.mutex);
  // None ready while the helpers have slabs still to start: the caller maps
  // one of those itself rather than waiting (on a busy machine a helper may
  // not run for a while), and the helpers make one fewer. Only the last
  // slabs, already in a helper's hands, are waited for, so that no more are
  // made than were asked for.
  if (preparer.ready.empty() && preparer.toMake > 0) {
    --preparer.toMake;
    return nullptr;
  }
  preparer.changed.wait(lock, [&] { return !preparer.ready.empty() || !preparer.Coming(); });
  if (preparer.ready.empty()) return nullptr;
  void* slab = preparer.ready.back();
  preparer.ready.pop_back();
  preparer.changed.notify_all();
  return slab;
}

bool CQor3DRecordPool::StartPreparing(std::size_t slabs) {
  if (slabs == 0) return false;
  if (Supply()) {
    // One runs: it covers this count too, without adding the two.
    Preparer& preparer = *Supply();
    const std::lock_guard<std::mutex> lock(preparer.mutex);
    const std::size_t coming = preparer.ready.size() + preparer.inHand + preparer.toMake;
    if (slabs > coming) preparer.toMake += slabs - coming;
    preparer.changed.notify_all();
    return false;
  }
  auto preparer = std::make_unique<Preparer>();
  preparer->toMake = slabs;
  const std::size_t helpers = std::min(kPreparingThreads, slabs);
  for (std::size_t i = 0; i < helpers; ++i) {
    try {
      preparer->threads.emplace_back(&Preparer::Run, preparer.get());
    } catch (const std::system_error&) {
      break;  // fewer helpers, or none: the callers map their slabs as ever
    }
  }
  if (preparer->threads.empty()) return false;
  Supply() = std::move(preparer);
  return true;
}

void CQor3DRecordPool::EndPreparing(CQor3DRecordPool* keeper) noexcept {
  std::unique_ptr<Preparer> preparer = std::move(Supply());
  if (!preparer) return;
  {
    const std::lock_guard<std::mutex> lock(preparer->mutex);
    preparer->stop = true;
    preparer->changed.notify_all();
  }
  for (std::thread& thread : preparer->threads) thread.join();
  // Made ready and not taken: kept for the next records, or given back.
  for (void* memory : preparer->ready) {
    if (keeper && keeper->m_spares.size() < keeper->m_maxSpares) {
      Slab* slab = new (memory) Slab();
      DROMLET_POISON(slab->Blocks(), keeper->m_blocksPerSlab * keeper->m_blockSize);
      slab->~Slab();
      keeper->m_spares.push_back(memory);
      ++keeper->m_slabs;
    } else {
      UnmapSlab(memory, kSlabBytes);
    }
  }
}

CQor3DRecordPool::Preparation::Preparation(CQor3DRecordPool& pool, std::size_t blocks) {
  // What the kept slabs and the free blocks of those in use hold needs no
  // helper; the rest does, whole, or the caller would clear a fresh slab
  // itself whenever the slab being filled is nearly full.
  const std::size_t room = pool.FreeBlocksInUse() + pool.m_spares.size() * pool.m_blocksPerSlab;
  if (blocks <= room) return;
  const std::size_t slabs = (blocks - room + pool.m_blocksPerSlab - 1) / pool.m_blocksPerSlab;
  if (StartPreparing(slabs)) {
    m_started = true;
    m_keeper = &pool;
    pool.m_keepsPrepared = true;
  }
}

CQor3DRecordPool::Preparation::Preparation(std::size_t bytes)
    : m_started(StartPreparing((bytes + kSlabBytes - 1) / kSlabBytes)) {}

CQor3DRecordPool::Preparation::~Preparation() {
  if (!m_started) return;
  if (m_keeper) m_keeper->m_keepsPrepared = false;
  EndPreparing(m_keeper);
}

std::size_t CQor3DRecordPool::GetPreparedSlabCount() {
  if (!Supply()) return 0;
  Preparer& preparer = *Supply();
  const std::lock_guard<std::mutex> lock(preparer.mutex);
  return preparer.ready.size() + preparer.inHand + preparer.toMake;
}

std::size_t CQor3DRecordPool::GetSlabRoom() { return kSlabBytes - RoundUp(sizeof(Slab), kHeadAlign); }

std::size_t CQor3DRecordPool::GetLiveCount() const { return m_live; }

std::size_t CQor3DRecordPool::FreeBlocksInUse() const {
  // Every slab with a free block is on the partial list.
  std::size_t free = 0;
  for (const Slab* slab = m_partial; slab; slab = slab->next) free += m_blocksPerSlab - slab->live;
  return free;
}

std::size_t CQor3DRecordPool::GetSlabCount() const { return m_slabs; }

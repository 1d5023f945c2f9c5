#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// Blocks of one size for records a large document holds by the hundred
// thousand (a step per object per sequence), taken from large slabs instead
// of one heap allocation each. Every block is given back on its own, in any
// order, as the heap's would be: a record made by `new` stays deleted by
// `delete` wherever the editing code drops it. A slab whose blocks are all
// given back is kept for the next records, up to a number of slabs, and
// released beyond it; the pages of a kept slab are the system's to take back
// whenever it needs them.
//
// Not locked: like the documents whose records it holds, a pool is used by
// one thread, the thread that makes records (a lock cost as much as the
// rest of making a record); only the slabs a preparation makes ready (see
// Preparation) are handed over from its helper threads, under a lock of
// their own.
// In address-sanitizer builds a block is poisoned while it is free, so use
// after delete is still reported.
class CQor3DRecordPool {
 public:
  // blockSize is rounded up to a multiple of the alignment, by default the
  // largest; a record of doubles needs no more than theirs. An alignment
  // that is not a power of two, or above the largest, throws
  // std::bad_alloc.
  explicit CQor3DRecordPool(std::size_t blockSize, int maxSpareSlabs = 64,
                            std::size_t alignment = alignof(std::max_align_t));
  // Releases every slab: only when no block is in use any more.
  ~CQor3DRecordPool();
  CQor3DRecordPool(const CQor3DRecordPool&) = delete;
  CQor3DRecordPool& operator=(const CQor3DRecordPool&) = delete;

  // A block of the pool's size, uninitialised; throws std::bad_alloc.
  void* Allocate();
  // Gives back a block this pool handed out; null is ignored.
  void Free(void* block) noexcept;
  // For a record class's own operator new and delete: a block of exactly
  // the size the pool was made for comes from the pool, any other size (a
  // class derived from the record) from the heap.
  void* AllocateSized(std::size_t size);
  void FreeSized(void* block, std::size_t size) noexcept;

  std::size_t GetBlockSize() const { return m_blockSize; }
  // The bytes of a slab that blocks share: a pool of blocks of this size
  // holds one per slab, of half of it two.
  static std::size_t GetSlabRoom();
  // Blocks handed out and not given back; the slabs in use or kept, and the
  // kept ones alone (their memory stays mapped, but holds nothing).
  std::size_t GetLiveCount() const;
  // Blocks free in the slabs in use, which the next blocks take first.
  std::size_t FreeBlocksInUse() const;
  std::size_t GetSlabCount() const;
  std::size_t GetKeptSlabCount() const { return m_spares.size(); }

  // Room for about this many more blocks, made ready on helper threads
  // while the caller goes on making records: slabs mapped and their pages
  // written once there, so that the system clears them on those threads
  // rather than at the caller's first touch of each. Any pool that needs a
  // slab while a preparation runs takes one of these when one is ready, and
  // otherwise maps one of those not started yet itself (waiting only for
  // the last ones, in the helpers' hands). The helpers stay a few slabs
  // ahead of the callers, no more, so
  // that a count that promised too much costs little. Slabs nobody took
  // when the preparation ends are kept by the pool it was made for, as
  // emptied slabs are, or released. One preparation runs at a time: one
  // made while another runs makes sure the room covers its count too
  // (without adding the two), and ends with the first.
  class Preparation {
   public:
    Preparation(CQor3DRecordPool& pool, std::size_t blocks);
    // Room for records of about this many bytes, in any pool: for a reader
    // that knows how much it is about to read, but not of which sizes.
    // What nobody took is released.
    explicit Preparation(std::size_t bytes);
    // Stops the helpers and waits for them (the first preparation only).
    ~Preparation();
    Preparation(const Preparation&) = delete;
    Preparation& operator=(const Preparation&) = delete;

   private:
    bool m_started = false;
    CQor3DRecordPool* m_keeper = nullptr;
  };
  // The slabs the running preparation still has ready, in hand or to
  // make; none when no preparation runs.
  static std::size_t GetPreparedSlabCount();
  // Slabs the helpers may have ready and untaken, or in hand, at once.
  static constexpr std::size_t kSlabsPreparedAhead = 16;
  // Helper threads of one preparation.
  static constexpr std::size_t kPreparingThreads = 3;

  // Slabs are this large and aligned to their size, so a block finds its
  // slab by its address; each is mapped from the system on its own and
  // asked to be one huge page.
  static constexpr std::size_t kSlabBytes = 2u << 20;

 private:
  struct Slab;
  struct Preparer;
  Slab* NewSlab();
  // A slab a helper made ready, or waited for when it is one of the last;
  // null when the caller is to map its own.
  static void* TakePrepared();
  // Starts the helpers on this many slabs, or widens the preparation that
  // runs; true when it started them.
  static bool StartPreparing(std::size_t slabs);
  // Stops the helpers; what they made and nobody took goes to the keeper's
  // kept slabs as far as room is left, else back to the system.
  static void EndPreparing(CQor3DRecordPool* keeper) noexcept;
  static std::unique_ptr<Preparer>& Supply();
  void ReleaseSlab(Slab* slab) noexcept;
  void Link(Slab* slab) noexcept;
  void Unlink(Slab* slab) noexcept;
  static Slab* SlabOf(void* block) noexcept;

  std::size_t m_recordSize;
  std::size_t m_blockSize;
  std::size_t m_blocksPerSlab;
  // The slabs with a free block; full slabs are on no list.
  Slab* m_partial = nullptr;
  // Empty slabs kept for the next records, room for the most kept reserved
  // at the start so that giving back a block never allocates.
  std::vector<void*> m_spares;
  std::size_t m_maxSpares;
  std::size_t m_live = 0;
  std::size_t m_slabs = 0;
  // The preparation that runs gives what nobody took to this pool.
  bool m_keepsPrepared = false;
};

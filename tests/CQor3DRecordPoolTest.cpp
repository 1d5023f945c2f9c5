#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <random>
#include <set>
#include <vector>

#include "CQor3DRecordPool.h"

namespace {

// Fills a block with a pattern of its index, and checks it.
void Stamp(void* block, std::size_t size, int index) { std::memset(block, index % 251 + 1, size); }
bool HasStamp(const void* block, std::size_t size, int index) {
  const auto* bytes = static_cast<const unsigned char*>(block);
  return std::all_of(bytes, bytes + size, [&](unsigned char b) { return b == index % 251 + 1; });
}

// Enough blocks to fill a few slabs, given back in a shuffled order, taken
// again and given back again: every block is its own, aligned, keeps what
// was written into it while the others come and go, and the slabs are
// released once empty, beyond the ones kept.
TEST(CQor3DRecordPoolTest, BlocksComeAndGoInAnyOrderAcrossSlabs) {
  for (int kept : {0, 1, 8}) {
    SCOPED_TRACE(kept);
    CQor3DRecordPool pool(272, kept);
    ASSERT_EQ(pool.GetBlockSize(), 272u);
    const int count = static_cast<int>(3 * CQor3DRecordPool::kSlabBytes / 272) + 17;
    std::vector<void*> blocks;
    for (int i = 0; i < count; ++i) {
      blocks.push_back(pool.Allocate());
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(blocks.back()) % alignof(std::max_align_t), 0u);
      Stamp(blocks.back(), 272, i);
    }
    EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size());
    EXPECT_EQ(pool.GetLiveCount(), static_cast<std::size_t>(count));
    EXPECT_EQ(pool.GetSlabCount(), 4u);

    std::vector<int> order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) order[static_cast<std::size_t>(i)] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    // Half given back and taken again: the others keep their bytes.
    for (int i = 0; i < count / 2; ++i)
      pool.Free(blocks[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])]);
    for (int i = 0; i < count / 2; ++i) {
      const int index = order[static_cast<std::size_t>(i)];
      blocks[static_cast<std::size_t>(index)] = pool.Allocate();
      Stamp(blocks[static_cast<std::size_t>(index)], 272, index);
    }
    EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size());
    for (int i = 0; i < count; ++i) EXPECT_TRUE(HasStamp(blocks[static_cast<std::size_t>(i)], 272, i)) << i;
    EXPECT_EQ(pool.GetSlabCount(), 4u);

    for (int index : order) pool.Free(blocks[static_cast<std::size_t>(index)]);
    EXPECT_EQ(pool.GetLiveCount(), 0u);
    EXPECT_EQ(pool.GetSlabCount(), static_cast<std::size_t>(std::min(kept, 4)));
    EXPECT_EQ(pool.GetKeptSlabCount(), pool.GetSlabCount());
    // A kept slab serves the next block.
    void* again = pool.Allocate();
    EXPECT_EQ(pool.GetSlabCount(), static_cast<std::size_t>(std::max(std::min(kept, 4), 1)));
    pool.Free(again);
  }
}

TEST(CQor3DRecordPoolTest, SmallBlocksHoldALinkAndSizesRoundToTheAlignment) {
  EXPECT_EQ(CQor3DRecordPool(1).GetBlockSize(), alignof(std::max_align_t));
  EXPECT_EQ(CQor3DRecordPool(17).GetBlockSize(), 2 * alignof(std::max_align_t));
  // A record of an int and four doubles needs the alignment of a double, no
  // more: 40 bytes, not 48.
  EXPECT_EQ(CQor3DRecordPool(40, 64, alignof(double)).GetBlockSize(), 40u);
  EXPECT_EQ(CQor3DRecordPool(1, 64, 1).GetBlockSize(), sizeof(void*));
  for (std::size_t alignment :
       {std::size_t{0}, std::size_t{3}, std::size_t{24}, 2 * alignof(std::max_align_t)})
    EXPECT_THROW(CQor3DRecordPool(40, 64, alignment), std::bad_alloc) << alignment;
  CQor3DRecordPool pool(1);
  void* a = pool.Allocate();
  void* b = pool.Allocate();
  EXPECT_NE(a, b);
  pool.Free(nullptr);
  pool.Free(a);
  EXPECT_EQ(pool.Allocate(), a);
  pool.Free(a);
  pool.Free(b);
  EXPECT_EQ(pool.GetLiveCount(), 0u);
}

// Blocks of 40 bytes aligned to 8 across slabs: each its own, aligned, and
// keeping what was written into it.
TEST(CQor3DRecordPoolTest, BlocksOfTheRecordsAlignmentTileTheSlabs) {
  CQor3DRecordPool pool(40, 0, alignof(double));
  const int count = static_cast<int>(2 * CQor3DRecordPool::kSlabBytes / 40) + 5;
  std::vector<void*> blocks;
  for (int i = 0; i < count; ++i) {
    blocks.push_back(pool.Allocate());
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(blocks.back()) % alignof(double), 0u);
    Stamp(blocks.back(), 40, i);
  }
  EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size());
  for (int i = 0; i < count; ++i) EXPECT_TRUE(HasStamp(blocks[static_cast<std::size_t>(i)], 40, i)) << i;
  EXPECT_EQ(pool.GetSlabCount(), 3u);
  for (void* block : blocks) pool.Free(block);
  EXPECT_EQ(pool.GetSlabCount(), 0u);
}

// Room made ready on the helper thread for a number of blocks, of which
// the caller takes none, some, all or more: every block taken is its own and
// keeps its bytes, the slabs in use are those the blocks need (the helper's
// taken first), and when the preparation ends the slabs nobody took are
// kept up to the pool's number or released, so that the pool then holds
// what an unprepared one would.
TEST(CQor3DRecordPoolTest, PreparedRoomServesBlocksAndWhatIsLeftIsKeptOrReleased) {
  constexpr std::size_t kBlock = 272;
  const std::size_t perSlab = (CQor3DRecordPool::kSlabBytes - 256) / kBlock;
  struct Case {
    int kept;
    std::size_t prepared;  // blocks the room is made for
    std::size_t taken;     // blocks the caller then takes
  };
  const Case cases[] = {
      {0, 6 * perSlab, 0},           {0, 6 * perSlab, 3 * perSlab + 1}, {0, 6 * perSlab, 6 * perSlab},
      {2, 6 * perSlab, perSlab / 2}, {64, 6 * perSlab, 2 * perSlab},    {64, 3 * perSlab, 9 * perSlab},
      {0, 40 * perSlab, 1},  // far more promised than the helper may run ahead
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kept " << c.kept << ", prepared " << c.prepared << ", taken "
                                    << c.taken);
    CQor3DRecordPool pool(kBlock, c.kept);
    std::vector<void*> blocks;
    {
      const CQor3DRecordPool::Preparation room(pool, c.prepared);
      for (std::size_t i = 0; i < c.taken; ++i) {
        blocks.push_back(pool.Allocate());
        Stamp(blocks.back(), kBlock, static_cast<int>(i));
      }
      EXPECT_EQ(pool.GetSlabCount(), (c.taken + perSlab - 1) / perSlab);
    }
    const std::size_t inUse = (c.taken + perSlab - 1) / perSlab;
    EXPECT_EQ(pool.GetLiveCount(), c.taken);
    EXPECT_GE(pool.GetSlabCount(), inUse);
    EXPECT_LE(pool.GetSlabCount(), inUse + static_cast<std::size_t>(c.kept));
    EXPECT_EQ(pool.GetSlabCount() - inUse, pool.GetKeptSlabCount());
    EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i)
      EXPECT_TRUE(HasStamp(blocks[i], kBlock, static_cast<int>(i))) << i;
    for (void* block : blocks) pool.Free(block);
    EXPECT_EQ(pool.GetLiveCount(), 0u);
    EXPECT_LE(pool.GetSlabCount(), static_cast<std::size_t>(c.kept));
  }
}

// A preparation for what the kept slabs already hold starts no helper, and
// a second one while the first runs asks for nothing more.
TEST(CQor3DRecordPoolTest, PreparationsOverlapWithoutDoubling) {
  constexpr std::size_t kBlock = 272;
  const std::size_t perSlab = (CQor3DRecordPool::kSlabBytes - 256) / kBlock;
  CQor3DRecordPool pool(kBlock, 8);
  std::vector<void*> blocks;
  for (std::size_t i = 0; i < 4 * perSlab; ++i) blocks.push_back(pool.Allocate());
  for (void* block : blocks) pool.Free(block);
  blocks.clear();
  ASSERT_EQ(pool.GetKeptSlabCount(), 4u);
  {
    const CQor3DRecordPool::Preparation room(pool, 3 * perSlab);
    const CQor3DRecordPool::Preparation again(pool, 3 * perSlab);
    for (std::size_t i = 0; i < 3 * perSlab; ++i) blocks.push_back(pool.Allocate());
  }
  EXPECT_EQ(pool.GetSlabCount(), 4u);
  {
    const CQor3DRecordPool::Preparation room(pool, 12 * perSlab);
    const CQor3DRecordPool::Preparation again(pool, 12 * perSlab);
    for (std::size_t i = 0; i < 9 * perSlab; ++i) blocks.push_back(pool.Allocate());
  }
  EXPECT_EQ(pool.GetSlabCount() - pool.GetKeptSlabCount(), 12u);
  for (void* block : blocks) pool.Free(block);
  EXPECT_EQ(pool.GetLiveCount(), 0u);
  EXPECT_EQ(pool.GetSlabCount(), 8u);
}

// A preparation asks for the whole slabs the blocks need beyond the free
// blocks of the slabs in use and the kept slabs: the caller never clears a
// fresh slab itself because the slab being filled was nearly full.
TEST(CQor3DRecordPoolTest, PreparationCoversWhatTheFreeBlocksDoNot) {
  constexpr std::size_t kBlock = 272;
  const std::size_t perSlab = (CQor3DRecordPool::kSlabBytes - 256) / kBlock;
  struct Case {
    std::size_t kept;      // empty slabs kept
    std::size_t taken;     // blocks in use before
    std::size_t prepared;  // blocks the room is made for
    std::size_t slabs;     // slabs the helpers are to make
  };
  const Case cases[] = {
      {0, 0, 3 * perSlab, 3},           {0, perSlab - 5, 2 * perSlab, 2}, {0, perSlab / 2, perSlab / 2, 0},
      {1, perSlab - 5, 2 * perSlab, 1}, {2, perSlab - 5, 2 * perSlab, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kept " << c.kept << ", taken " << c.taken << ", prepared "
                                    << c.prepared);
    CQor3DRecordPool pool(kBlock, 8);
    std::vector<void*> blocks, filling, spare;
    for (std::size_t i = 0; i < c.taken; ++i) blocks.push_back(pool.Allocate());
    // The slab in use filled up for a while, so that whole slabs are kept.
    for (std::size_t i = 0; i < (perSlab - c.taken % perSlab) % perSlab; ++i)
      filling.push_back(pool.Allocate());
    for (std::size_t i = 0; i < c.kept * perSlab; ++i) spare.push_back(pool.Allocate());
    for (void* block : spare) pool.Free(block);
    for (void* block : filling) pool.Free(block);
    ASSERT_EQ(pool.GetKeptSlabCount(), c.kept);
    ASSERT_EQ(pool.GetLiveCount(), c.taken);
    {
      const CQor3DRecordPool::Preparation room(pool, c.prepared);
      EXPECT_EQ(CQor3DRecordPool::GetPreparedSlabCount(), c.slabs);
    }
    for (void* block : blocks) pool.Free(block);
  }
}

// Room made ready for a number of bytes serves every pool that needs a
// slab while it runs, and a preparation for one pool made meanwhile widens
// it: blocks of two sizes taken side by side, for more than the first
// promised and for less, are each their own and keep what was written;
// when the first preparation ends what nobody took is released (the
// widening one keeps nothing), so each pool holds the slabs its blocks
// need and the ones it keeps.
TEST(CQor3DRecordPoolTest, RoomForBytesServesEveryPoolAndWidens) {
  constexpr std::size_t kSmall = 272, kLarge = 1088;
  const std::size_t smallPerSlab = (CQor3DRecordPool::kSlabBytes - 256) / kSmall;
  const std::size_t largePerSlab = (CQor3DRecordPool::kSlabBytes - 256) / kLarge;
  struct Case {
    std::size_t bytes;        // the first room
    std::size_t widenSlabs;   // the small pool's room made inside it, in slabs
    std::size_t smallBlocks;  // blocks then taken
    std::size_t largeBlocks;
  };
  const Case cases[] = {
      {6 * CQor3DRecordPool::kSlabBytes, 0, 2 * smallPerSlab, 2 * largePerSlab},
      {2 * CQor3DRecordPool::kSlabBytes, 12, 10 * smallPerSlab + 3, largePerSlab + 1},
      {40 * CQor3DRecordPool::kSlabBytes, 2, 5, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bytes << " bytes, widened by " << c.widenSlabs);
    CQor3DRecordPool small(kSmall, 0), large(kLarge, 1);
    std::vector<void*> smallBlocks, largeBlocks;
    {
      const CQor3DRecordPool::Preparation room(c.bytes);
      const CQor3DRecordPool::Preparation widened(small, c.widenSlabs * smallPerSlab);
      for (std::size_t i = 0; i < std::max(c.smallBlocks, c.largeBlocks); ++i) {
        if (i < c.smallBlocks) {
          smallBlocks.push_back(small.Allocate());
          Stamp(smallBlocks.back(), kSmall, static_cast<int>(i));
        }
        if (i < c.largeBlocks) {
          largeBlocks.push_back(large.Allocate());
          Stamp(largeBlocks.back(), kLarge, static_cast<int>(i));
        }
      }
    }
    EXPECT_EQ(small.GetSlabCount(), (c.smallBlocks + smallPerSlab - 1) / smallPerSlab);
    EXPECT_EQ(large.GetSlabCount(), (c.largeBlocks + largePerSlab - 1) / largePerSlab);
    EXPECT_EQ(small.GetKeptSlabCount() + large.GetKeptSlabCount(), 0u);
    for (std::size_t i = 0; i < smallBlocks.size(); ++i)
      EXPECT_TRUE(HasStamp(smallBlocks[i], kSmall, static_cast<int>(i))) << i;
    for (std::size_t i = 0; i < largeBlocks.size(); ++i)
      EXPECT_TRUE(HasStamp(largeBlocks[i], kLarge, static_cast<int>(i))) << i;
    for (void* block : smallBlocks) small.Free(block);
    for (void* block : largeBlocks) large.Free(block);
    EXPECT_EQ(small.GetSlabCount(), 0u);
    EXPECT_EQ(large.GetSlabCount(), 1u);
  }
}

#if defined(__SANITIZE_ADDRESS__)
// A block given back, and the blocks of a slab not handed out yet, are
// poisoned: a record used after its delete is reported as from the heap.
TEST(CQor3DRecordPoolDeathTest, BlocksNotHandedOutArePoisoned) {
  CQor3DRecordPool pool(64);
  auto* block = static_cast<char*>(pool.Allocate());
  block[63] = 1;
  EXPECT_DEATH(block[64] = 1, "use-after-poison");
  pool.Free(block);
  EXPECT_DEATH(block[8] = 1, "use-after-poison");
}

// The same for the blocks of a slab the helper of a preparation made ready.
TEST(CQor3DRecordPoolDeathTest, BlocksOfAPreparedSlabArePoisonedUntilHandedOut) {
  CQor3DRecordPool pool(64, 0);
  char* block = nullptr;
  {
    // Ended before the death test forks: no helper thread runs then.
    const CQor3DRecordPool::Preparation room(pool, 4 * CQor3DRecordPool::kSlabBytes / 64);
    block = static_cast<char*>(pool.Allocate());
  }
  block[63] = 1;
  EXPECT_DEATH(block[64] = 1, "use-after-poison");
}
#endif

}  // namespace

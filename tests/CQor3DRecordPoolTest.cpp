#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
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
#endif

}  // namespace

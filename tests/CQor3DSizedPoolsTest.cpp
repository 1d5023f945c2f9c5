#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "CQor3DRecordPool.h"
#include "CQor3DSizedPools.h"

namespace {

// Blocks of sizes around the classes' edges, from the pools and (past the
// largest pooled size) from the heap, many of each and mixed: every block is
// its own, aligned for any object, holds what was written over its whole
// size while the others come and go, and the live count follows what is
// handed out and given back. One size fills more than a slab.
TEST(CQor3DSizedPoolsTest, BlocksOfEverySizeAreTheirOwnAndGoBack) {
  const std::size_t sizes[] = {1,
                               CQor3DSizedPools::kSizeClass - 1,
                               CQor3DSizedPools::kSizeClass,
                               CQor3DSizedPools::kSizeClass + 1,
                               272,
                               1088,
                               CQor3DSizedPools::kLargestPooled,
                               CQor3DSizedPools::kLargestPooled + 1,
                               3 * CQor3DSizedPools::kLargestPooled};
  CQor3DSizedPools pools(2);
  std::vector<std::pair<unsigned char*, std::size_t>> blocks;
  std::size_t pooled = 0;
  for (int round = 0; round < 3; ++round) {
    for (std::size_t size : sizes) {
      const int count = size == 1088 ? static_cast<int>(CQor3DRecordPool::kSlabBytes / 1088) + 9 : 40;
      for (int i = 0; i < count; ++i) {
        auto* block = static_cast<unsigned char*>(pools.Allocate(size));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u) << size;
        std::memset(block, static_cast<int>(blocks.size() % 251), size);
        blocks.emplace_back(block, size);
        if (size <= CQor3DSizedPools::kLargestPooled) ++pooled;
      }
    }
    EXPECT_EQ(pools.GetLiveCount(), pooled);
    // Every other block back, so that the next round takes freed ones too.
    std::vector<std::pair<unsigned char*, std::size_t>> kept;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      const auto [block, size] = blocks[i];
      for (std::size_t at = 0; at < size; ++at)
        ASSERT_EQ(block[at], static_cast<unsigned char>(i % 251)) << size << " " << at;
      if (i % 2 == 0) {
        kept.emplace_back(block, size);
        continue;
      }
      pools.Free(block, size);
      if (size <= CQor3DSizedPools::kLargestPooled) --pooled;
    }
    // Kept blocks carry their index anew.
    blocks.clear();
    for (const auto& [block, size] : kept) {
      std::memset(block, static_cast<int>(blocks.size() % 251), size);
      blocks.emplace_back(block, size);
    }
    EXPECT_EQ(pools.GetLiveCount(), pooled);
  }
  std::set<unsigned char*> distinct;
  for (const auto& entry : blocks) distinct.insert(entry.first);
  EXPECT_EQ(distinct.size(), blocks.size());
  for (const auto& [block, size] : blocks) pools.Free(block, size);
  pools.Free(nullptr, 64);
  EXPECT_EQ(pools.GetLiveCount(), 0u);
}

}  // namespace

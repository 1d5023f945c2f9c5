#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "CQor3DListAllocator.h"
#include "CQor3DListStorage.h"
#include "CQor3DRecordPool.h"

namespace {

// Lists of sizes about the edges: below the smallest pooled (heap), the
// smallest pooled, a step list of 1,000 and of 10,000 objects, the largest
// of which a slab holds two, and just past it (heap). Many of each, mixed:
// every block is its own, aligned for any object, at least as large as asked
// and a whole share of a slab, holds what was written while the others come
// and go, and the live count follows the pooled ones.
TEST(CQor3DListStorageTest, ListsOfEverySizeAreTheirOwnAndGoBack) {
  const std::size_t room = CQor3DRecordPool::GetSlabRoom();
  const std::size_t sizes[] = {CQor3DListStorage::kSmallestPooled - 8,
                               CQor3DListStorage::kSmallestPooled,
                               8 * 1000,
                               8 * 10000,
                               room / 2 / 16 * 16,
                               room / 2 / 16 * 16 + 16};
  const std::size_t liveBefore = CQor3DListStorage::GetLiveCount();
  std::vector<std::pair<unsigned char*, std::size_t>> blocks;
  std::size_t pooled = 0;
  for (std::size_t size : sizes) {
    const std::size_t block = CQor3DListStorage::GetBlockBytes(size);
    EXPECT_GE(block, size);
    const bool isPooled = size >= CQor3DListStorage::kSmallestPooled && size <= room / 2;
    if (isPooled) {
      EXPECT_EQ(room / block, room / ((size + 15) / 16 * 16)) << size;
    }
    // Enough of a pooled size to fill more than a slab.
    const std::size_t count = isPooled ? room / block + 2 : 3;
    for (std::size_t i = 0; i < count; ++i) {
      auto* list = static_cast<unsigned char*>(CQor3DListStorage::Allocate(size));
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(list) % alignof(std::max_align_t), 0u) << size;
      std::memset(list, static_cast<int>(blocks.size() % 251), size);
      blocks.emplace_back(list, size);
      if (isPooled) ++pooled;
    }
  }
  EXPECT_EQ(CQor3DListStorage::GetLiveCount(), liveBefore + pooled);
  std::set<unsigned char*> distinct;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const auto [list, size] = blocks[i];
    distinct.insert(list);
    for (std::size_t at = 0; at < size; at += 61)
      ASSERT_EQ(list[at], static_cast<unsigned char>(i % 251)) << size << " " << at;
    ASSERT_EQ(list[size - 1], static_cast<unsigned char>(i % 251)) << size;
  }
  EXPECT_EQ(distinct.size(), blocks.size());
  for (const auto& [list, size] : blocks) CQor3DListStorage::Free(list, size);
  CQor3DListStorage::Free(nullptr, 8 * 1000);
  EXPECT_EQ(CQor3DListStorage::GetLiveCount(), liveBefore);
}

// A list that grows one entry at a time from empty to past half a slab moves
// from the heap into the pools and out again, keeping every entry; once it
// is gone, nothing it took is left in use.
TEST(CQor3DListStorageTest, AGrowingListKeepsItsEntriesAcrossTheStorages) {
  const std::size_t liveBefore = CQor3DListStorage::GetLiveCount();
  {
    std::vector<std::uintptr_t, CQor3DListAllocator<std::uintptr_t>> list;
    const std::size_t entries = CQor3DRecordPool::GetSlabRoom() / sizeof(std::uintptr_t);
    for (std::size_t i = 0; i < entries; ++i) list.push_back(i * 7919);
    for (std::size_t i = 0; i < entries; ++i) ASSERT_EQ(list[i], i * 7919) << i;
    list.resize(6);
    list.shrink_to_fit();
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[5], 5u * 7919);
  }
  EXPECT_EQ(CQor3DListStorage::GetLiveCount(), liveBefore);
}

}  // namespace

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "CWorkerPool.h"

namespace {

// Every item is handed to exactly one slice, in contiguous slices of at
// least the size asked for, whatever the count, slice size and threads; a
// pool without threads runs the loop in one piece.
TEST(WorkerPoolTest, HandsEveryItemToExactlyOneSlice) {
  struct Case {
    size_t workers, count, minSlice, slices;
  };
  const Case cases[] = {
      {3, 0, 1, 1},       {3, 1, 1, 1},       {3, 7, 1, 7},   {3, 4097, 1024, 4}, {3, 4095, 1024, 3},
      {3, 2047, 1024, 1}, {7, 1000, 10, 100}, {0, 500, 1, 1}, {2, 10, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.workers << " workers, " << c.count << " items by " << c.minSlice);
    CWorkerPool pool(c.workers);
    EXPECT_EQ(c.slices, pool.SliceCount(c.count, c.minSlice));
    for (int round = 0; round < 3; ++round) {
      std::vector<std::atomic<int>> visits(c.count);
      std::atomic<size_t> slices{0};
      std::atomic<size_t> smallest{c.count};
      pool.ForEachSlice(c.count, c.minSlice, [&](size_t begin, size_t end) {
        ++slices;
        size_t seen = smallest.load();
        while (end - begin < seen && !smallest.compare_exchange_weak(seen, end - begin)) {
        }
        for (size_t i = begin; i < end; ++i) ++visits[i];
      });
      for (size_t i = 0; i < c.count; ++i) {
        ASSERT_EQ(1, visits[i].load()) << "item " << i;
      }
      EXPECT_EQ(c.count ? c.slices : 0, slices.load());
      if (c.slices > 1) {
        EXPECT_GE(smallest.load(), c.minSlice);
      }
    }
  }
}

// A slice that throws: the caller gets the error once every slice has
// ended, and the pool goes on serving loops.
TEST(WorkerPoolTest, HandsASlicesErrorToTheCallerAfterEverySliceEnded) {
  CWorkerPool pool(3);
  for (size_t failing : {0u, 2u}) {
    SCOPED_TRACE(testing::Message() << "slice " << failing << " throws");
    std::atomic<int> ended{0};
    try {
      pool.ForEachSlice(400, 100, [&](size_t begin, size_t) {
        if (begin / 100 == failing) throw std::runtime_error("slice failed");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ++ended;
      });
      ADD_FAILURE() << "no error reached the caller";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ("slice failed", error.what());
    }
    EXPECT_EQ(3, ended.load());
  }
  std::atomic<size_t> items{0};
  pool.ForEachSlice(400, 100, [&](size_t begin, size_t end) { items += end - begin; });
  EXPECT_EQ(400u, items.load());
}

// A loop started from inside a slice runs on its caller alone, and does
// not wait for the threads the outer loop holds.
TEST(WorkerPoolTest, RunsALoopStartedInsideASliceOnItsCaller) {
  CWorkerPool pool(3);
  std::vector<std::atomic<int>> visits(400 * 8);
  pool.ForEachSlice(400, 100, [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      const std::thread::id outer = std::this_thread::get_id();
      pool.ForEachSlice(8, 1, [&](size_t b, size_t e) {
        EXPECT_EQ(outer, std::this_thread::get_id());
        for (size_t j = b; j < e; ++j) ++visits[i * 8 + j];
      });
    }
  });
  for (const auto& visit : visits) ASSERT_EQ(1, visit.load());
}

}  // namespace

#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A few threads made once and kept, which share a loop over independent
// items with the calling thread. The items are cut into slices that the
// caller and the threads take one after another as they come free: on a
// busy machine a thread that wakes late finds the slices taken and the
// caller has done them, never waiting for it. Starting threads for every
// loop would cost more than the loops it is meant for.
class CWorkerPool {
 public:
  // [begin, end) of the items; every item lies in exactly one slice.
  using SliceWork = std::function<void(size_t begin, size_t end)>;

  // Threads beside the caller; 0 runs every loop on the caller alone.
  explicit CWorkerPool(size_t workers);
  ~CWorkerPool();
  CWorkerPool(const CWorkerPool&) = delete;
  CWorkerPool& operator=(const CWorkerPool&) = delete;

  // The pool the program shares: one thread for each core beside the
  // caller's, at most kMostWorkers.
  static CWorkerPool& Shared();
  static constexpr size_t kMostWorkers = 7;

  // Runs work over [0, count) in contiguous slices of at least minSlice
  // items, and returns when every slice is done. Fewer than two slices, or
  // a pool without threads, run on the caller alone in one piece. An
  // exception thrown by a slice reaches the caller once every slice taken
  // has ended (the one of the first such slice). A loop started while
  // another runs (from a slice, or from another thread) runs on its caller
  // alone.
  void ForEachSlice(size_t count, size_t minSlice, const SliceWork& work);
  // How many slices ForEachSlice makes of count items.
  size_t SliceCount(size_t count, size_t minSlice) const;
  size_t Workers() const { return m_threads.size(); }

 private:
  // Takes free slices of the loop until none is left.
  void TakeSlices();
  void Run();

  std::vector<std::thread> m_threads;
  // Held by the caller for a whole loop: one loop at a time uses the threads.
  std::mutex m_busy;
  std::mutex m_mutex;
  std::condition_variable m_start;
  std::condition_variable m_done;
  // The loop handed out: set under m_mutex before a round starts, read by
  // the threads that joined the round, which the caller waits for.
  const SliceWork* m_work = nullptr;
  size_t m_count = 0;
  size_t m_slices = 0;
  std::atomic<size_t> m_next{0};
  // Guarded by m_mutex.
  size_t m_finished = 0;
  size_t m_joined = 0;
  unsigned long m_round = 0;
  bool m_stopping = false;
  std::vector<std::exception_ptr> m_errors;
};

#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A few threads made once and kept, which split a loop over independent
// items with the calling thread: the caller runs the first slice itself and
// waits for the others. Starting threads for every loop would cost more than
// the loops it is meant for.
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
  // items (fewer than two such slices run on the caller alone), and returns
  // when every slice is done. An exception thrown by a slice reaches the
  // caller once every slice has ended (the first slice's first). A loop
  // started while another runs (from a slice, or from another thread) runs
  // on its caller alone.
  void ForEachSlice(size_t count, size_t minSlice, const SliceWork& work);
  // How many slices ForEachSlice makes of count items.
  size_t SliceCount(size_t count, size_t minSlice) const;
  size_t Workers() const { return m_threads.size(); }

 private:
  void Run(size_t worker);
  static void RunSlice(const SliceWork& work, size_t begin, size_t end, std::exception_ptr& error);

  std::vector<std::thread> m_threads;
  // Held by the caller for a whole loop: one loop at a time uses the threads.
  std::mutex m_busy;
  std::mutex m_mutex;
  std::condition_variable m_start;
  std::condition_variable m_done;
  // Guarded by m_mutex: the loop handed out, and how many of its slices
  // the threads have still to finish.
  const SliceWork* m_work = nullptr;
  size_t m_count = 0;
  size_t m_slices = 0;
  size_t m_pending = 0;
  unsigned long m_round = 0;
  bool m_stopping = false;
  std::vector<std::exception_ptr> m_errors;
};

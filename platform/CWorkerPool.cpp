#include "CWorkerPool.h"

#include <algorithm>

namespace {

// Slice k of `slices` over count items; the first slices take one item more
// when the count does not divide.
void SliceBounds(size_t count, size_t slices, size_t k, size_t& begin, size_t& end) {
  const size_t share = count / slices;
  const size_t extra = count % slices;
  begin = k * share + std::min(k, extra);
  end = begin + share + (k < extra ? 1 : 0);
}

}  // namespace

CWorkerPool::CWorkerPool(size_t workers) {
  m_threads.reserve(workers);
  for (size_t i = 0; i < workers; ++i) m_threads.emplace_back([this, i] { Run(i); });
}

CWorkerPool::~CWorkerPool() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = true;
  }
  m_start.notify_all();
  for (std::thread& thread : m_threads) thread.join();
}

CWorkerPool& CWorkerPool::Shared() {
  static CWorkerPool pool([] {
    const size_t cores = std::thread::hardware_concurrency();
    return std::min(cores > 1 ? cores - 1 : 0, kMostWorkers);
  }());
  return pool;
}

size_t CWorkerPool::SliceCount(size_t count, size_t minSlice) const {
  const size_t most = m_threads.size() + 1;
  const size_t fit = count / std::max<size_t>(minSlice, 1);
  return std::max<size_t>(std::min(most, fit), 1);
}

void CWorkerPool::RunSlice(const SliceWork& work, size_t begin, size_t end, std::exception_ptr& error) {
  try {
    work(begin, end);
  } catch (...) {
    error = std::current_exception();
  }
}

void CWorkerPool::ForEachSlice(size_t count, size_t minSlice, const SliceWork& work) {
  const size_t slices = SliceCount(count, minSlice);
  std::unique_lock<std::mutex> busy(m_busy, std::try_to_lock);
  if (slices < 2 || !busy.owns_lock()) {
    if (count > 0) work(0, count);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_work = &work;
    m_count = count;
    m_slices = slices;
    m_pending = slices - 1;
    m_errors.assign(slices, nullptr);
    ++m_round;
  }
  m_start.notify_all();
  size_t begin, end;
  SliceBounds(count, slices, 0, begin, end);
  std::exception_ptr first;
  RunSlice(work, begin, end, first);
  std::unique_lock<std::mutex> lock(m_mutex);
  m_done.wait(lock, [this] { return m_pending == 0; });
  m_work = nullptr;
  if (!first)
    for (const std::exception_ptr& error : m_errors)
      if (error) {
        first = error;
        break;
      }
  m_errors.clear();
  lock.unlock();
  if (first) std::rethrow_exception(first);
}

void CWorkerPool::Run(size_t worker) {
  unsigned long seen = 0;
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    m_start.wait(lock, [&] { return m_stopping || m_round != seen; });
    if (m_stopping) return;
    seen = m_round;
    // Worker i runs slice i + 1; a loop of fewer slices leaves it idle.
    const size_t slice = worker + 1;
    if (slice >= m_slices) continue;
    const SliceWork& work = *m_work;
    size_t begin, end;
    SliceBounds(m_count, m_slices, slice, begin, end);
    std::exception_ptr error;
    lock.unlock();
    RunSlice(work, begin, end, error);
    lock.lock();
    m_errors[slice] = error;
    if (--m_pending == 0) m_done.notify_one();
  }
}

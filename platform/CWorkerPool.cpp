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
  for (size_t i = 0; i < workers; ++i) m_threads.emplace_back([this] { Run(); });
}

CWorkerPool::~CWorkerPool() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = true;
    m_start.notify_all();
  }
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
  if (m_threads.empty()) return 1;
  return std::max<size_t>(count / std::max<size_t>(minSlice, 1), 1);
}

void CWorkerPool::TakeSlices() {
  for (;;) {
    const size_t slice = m_next.fetch_add(1, std::memory_order_relaxed);
    if (slice >= m_slices) return;
    size_t begin, end;
    SliceBounds(m_count, m_slices, slice, begin, end);
    std::exception_ptr error;
    try {
      (*m_work)(begin, end);
    } catch (...) {
      error = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_errors[slice] = error;
    if (++m_finished == m_slices) m_done.notify_all();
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
    m_next.store(0, std::memory_order_relaxed);
    m_finished = 0;
    m_errors.assign(slices, nullptr);
    ++m_round;
    m_start.notify_all();
  }
  TakeSlices();
  std::unique_lock<std::mutex> lock(m_mutex);
  // The threads that joined the round read its loop: none may still be
  // about to take a slice when the next round is handed out.
  m_done.wait(lock, [this] { return m_finished == m_slices && m_joined == 0; });
  m_work = nullptr;
  m_slices = 0;
  std::exception_ptr first;
  for (const std::exception_ptr& error : m_errors)
    if (error) {
      first = error;
      break;
    }
  m_errors.clear();
  lock.unlock();
  if (first) std::rethrow_exception(first);
}

void CWorkerPool::Run() {
  unsigned long seen = 0;
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    m_start.wait(lock, [&] { return m_stopping || m_round != seen; });
    if (m_stopping) return;
    seen = m_round;
    // A thread that wakes after its round ended finds no loop.
    if (!m_work) continue;
    ++m_joined;
    lock.unlock();
    TakeSlices();
    lock.lock();
    if (--m_joined == 0) m_done.notify_all();
  }
}

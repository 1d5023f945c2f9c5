#pragma once
// The processor time of the calling thread, for benchmarks whose work runs
// on that thread alone (the software OpenGL driver compiles on it too): other
// work on a busy machine does not count, where the wall clock of a loaded
// machine varies by more than the difference measured.

#include <ctime>

inline double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

#include "CHeapPolicy.h"

#include <malloc.h>

#include <cstdlib>

namespace {

constexpr int kLargestHeapBlock = 32 << 20;
constexpr int kKeptAtHeapEnd = 64 << 20;

// The allocator's own variable, when set, stands: whoever set it wanted
// that.
bool Set(const char* variable, int option, int value) {
  if (std::getenv(variable)) return true;
  return mallopt(option, value) == 1;
}

}  // namespace

bool CHeapPolicy::KeepFreedMemoryForReuse() {
  const bool blocks = Set("MALLOC_MMAP_THRESHOLD_", M_MMAP_THRESHOLD, kLargestHeapBlock);
  const bool kept = Set("MALLOC_TRIM_THRESHOLD_", M_TRIM_THRESHOLD, kKeptAtHeapEnd);
  return blocks && kept;
}

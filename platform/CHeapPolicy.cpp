#include "CHeapPolicy.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kLargestHeapBlock = 32 << 20;
constexpr int kKeptAtHeapEnd = 64 << 20;

// Whether the person set the allocator's option, by its old variable or by
// its entry in GLIBC_TUNABLES ("name=value" entries parted by colons).
bool PersonSet(const char* variable, const char* tunable) {
  if (std::getenv(variable)) return true;
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  const size_t length = std::strlen(tunable);
  for (const char* entry = tunables; entry && *entry;) {
    if (std::strncmp(entry, tunable, length) == 0 && entry[length] == '=') return true;
    entry = std::strchr(entry, ':');
    if (entry) ++entry;
  }
  return false;
}

// The person's own setting of the option stands: whoever set it wanted
// that.
bool Set(const char* variable, const char* tunable, int option, int value) {
  if (PersonSet(variable, tunable)) return true;
  return mallopt(option, value) == 1;
}

}  // namespace

bool CHeapPolicy::KeepFreedMemoryForReuse() {
  const bool blocks =
      Set("MALLOC_MMAP_THRESHOLD_", "glibc.malloc.mmap_threshold", M_MMAP_THRESHOLD, kLargestHeapBlock);
  const bool kept =
      Set("MALLOC_TRIM_THRESHOLD_", "glibc.malloc.trim_threshold", M_TRIM_THRESHOLD, kKeptAtHeapEnd);
  return blocks && kept;
}

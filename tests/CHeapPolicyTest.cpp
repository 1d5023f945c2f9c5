#include "CHeapPolicy.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// In a child of its own, so that neither the environment nor the
// allocator's options reach the other tests: the person's setting of a
// 128 KB threshold is in force as it would be from the start, the
// environment names it (or not), the policy runs, and a block of 24 MB is
// taken. Whether the allocator mapped it on its own tells whose threshold
// holds. Without the policy, the person's threshold is all there is. The
// child's exit code: 0 mapped, 1 from the heap, 2 not run.
int BlockMapped(const char* variable, const char* value, bool policy = true) {
  const pid_t child = fork();
  if (child == 0) {
    mallopt(M_MMAP_THRESHOLD, 128 << 10);
    // What the heap holds free at its end goes back, as in a program that
    // has just started: a block it could give from there is never mapped.
    malloc_trim(0);
    unsetenv("MALLOC_MMAP_THRESHOLD_");
    unsetenv("GLIBC_TUNABLES");
    if (variable) setenv(variable, value, 1);
    if (policy) CHeapPolicy::KeepFreedMemoryForReuse();
    const size_t mappedBefore = mallinfo2().hblks;
    void* block = std::malloc(24 << 20);
    // Kept from the compiler, which would drop a block nobody uses.
    asm volatile("" : : "r"(block) : "memory");
    const bool mapped = mallinfo2().hblks > mappedBefore;
    std::free(block);
    _exit(mapped ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 2;
  return WEXITSTATUS(status);
}

}  // namespace

TEST(HeapPolicyTest, APersonsOwnThresholdStandsHoweverItWasSet) {
  // A sanitizer or valgrind puts an allocator of its own in place of the
  // C library's, and that one takes none of its options.
  if (BlockMapped(nullptr, nullptr, false) != 0) GTEST_SKIP() << "the C library's allocator is not in use";
  struct Case {
    const char* what;
    const char* variable;
    const char* value;
    int expected;
  };
  const Case cases[] = {
      {"nothing set: the policy's threshold", nullptr, nullptr, 1},
      {"the old variable", "MALLOC_MMAP_THRESHOLD_", "131072", 0},
      {"the tunable alone", "GLIBC_TUNABLES", "glibc.malloc.mmap_threshold=131072", 0},
      {"the tunable among others", "GLIBC_TUNABLES",
       "glibc.malloc.tcache_count=0:glibc.malloc.mmap_threshold=131072", 0},
      {"another tunable only", "GLIBC_TUNABLES",
       "glibc.malloc.mmap_threshold_max=1:glibc.malloc.tcache_count=0", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(BlockMapped(c.variable, c.value), c.expected) << c.what;
}

#pragma once
// When the C library's allocator gives freed memory back to the system.
//
// A frame of a large scene has the driver take and free blocks of a
// megabyte and more, many times over. By default the allocator hands the
// free end of its heap back as soon as it passes a few megabytes, and maps
// blocks of its own for requests it has not seen freed yet: after an edit
// has built and freed its working memory, the next frames take the same
// memory back from the system page by page (hundreds to thousands of page
// faults in each of them at 30,000 objects). Kept instead, it is reused as
// it is.
class CHeapPolicy {
 public:
  // Heap blocks up to 32 MB, and up to 64 MB free at the heap's end kept,
  // unless the person set either option (MALLOC_MMAP_THRESHOLD_,
  // MALLOC_TRIM_THRESHOLD_ or their GLIBC_TUNABLES entries).
  // Returns whether the allocator took both.
  static bool KeepFreedMemoryForReuse();
};

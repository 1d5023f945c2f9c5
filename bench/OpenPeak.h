#pragma once
// What opening a document costs in memory, measured in a process of its
// own, so that nothing the benchmark program built before (the document it
// wrote, earlier opens) stands in the figures: this program started again
// with kOpenPeakOption and a document's path opens that document in a fresh
// scene and prints what the process held before, at its peak and after, and
// how long that first open of the process took (its memory all new to it,
// as when a person starts the program to open a document). Beside it, in
// the same process, the yardstick: a raw read of the same file's bytes,
// before or after the open as the parent asks, so that rounds can take
// turns and both see the same machine.

#include <string>

constexpr const char* kOpenPeakOption = "--dromlet-open-peak";

// In kilobytes of resident memory: before the open, the most the open
// reached, and what stays while the document is held (the heap trimmed).
struct OpenPeak {
  long long beforeKb = 0;
  long long peakKb = 0;
  long long heldKb = 0;
  double openMs = 0.0;
  double openCpuMs = 0.0;
  double rawMs = 0.0;
};

// The child's side: opens the document, reads its bytes raw (first when
// rawFirst) and prints the figures; the process's exit status.
int RunOpenPeakChild(const char* path, bool rawFirst);
// The parent's side: starts the child on the document and reads its
// figures; false when it could not be run or failed.
bool MeasureOpenPeak(const std::string& path, bool rawFirst, OpenPeak* peak);

// The word that tells the child to read raw first, and the one for after.
constexpr const char* kRawFirst = "raw-first";
constexpr const char* kRawAfter = "raw-after";

/*
 * Both sides of measuring one open: the parent reruns this program with kOpenPeakOption, the path
 * and a raw-order word, and the child opens the document into a fresh scene, prints six figures on
 * one line and exits at once. MeasureOpenPeak reads those figures back in the order the child
 * prints them.
 */
#include "OpenPeak.h"

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CException.h"
#include "ChildRun.h"
#include "CQor3DAnimation.h"
#include "CQor3DObject.h"
#include "CScene.h"
#include "OffscreenContext.h"
#include "ProcessMemory.h"
#include "RawRead.h"
#include "ThreadClock.h"

namespace {

double RawReadMs(const char* path) {
  std::vector<BYTE> buffer(kDocumentReadPiece);
  const auto start = std::chrono::steady_clock::now();
  RawRead(path, buffer);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int RunOpenPeakChild(const char* path, bool rawFirst) {
  // The reader uploads a document's pictures, as the program does.
  if (!MakeSmallOffscreenContextCurrent()) return 2;
  double rawMs = rawFirst ? RawReadMs(path) : 0.0;
  // The heap is trimmed before the baseline so that memory freed after the raw read does not count
  // as held before the open.
  malloc_trim(0);
  const long long before = ProcessMemory::ResidentKb();
  ProcessMemory::ResetPeak();
  auto scene = std::make_unique<CScene>();
  CQor3DAnimationArray animations;
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = ThreadSeconds();
  try {
    scene->ReadContent(path, &animations);
  } catch (const CException& e) {
    std::fprintf(stderr, "%s\n", e.DescribeFor("Cannot open", path).GetString());
    return 3;
  }
  const double cpuMs = 1000.0 * (ThreadSeconds() - cpuStart);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const long long peak = ProcessMemory::PeakKb();
  malloc_trim(0);
  const long long held = ProcessMemory::ResidentKb();
  // Done only after peak and held are read, so this read cannot raise either figure.
  if (!rawFirst) rawMs = RawReadMs(path);
  // The parent reads these six fields in this exact order, so a change here must be matched there.
  std::printf("%lld %lld %lld %.3f %.3f %.3f\n", before, peak, held, ms, cpuMs, rawMs);
  std::fflush(stdout);
  // Taking a document of a gigabyte apart again would only make the
  // benchmark wait.
  _exit(0);
}

bool MeasureOpenPeak(const std::string& path, bool rawFirst, OpenPeak* peak) {
  std::string text;
  if (!RunThisProgram({kOpenPeakOption, path, rawFirst ? kRawFirst : kRawAfter}, &text)) return false;
  std::istringstream figures(text);
  // False if any of the six figures is missing or does not parse.
  return static_cast<bool>(figures >> peak->beforeKb >> peak->peakKb >> peak->heldKb >> peak->openMs >>
                           peak->openCpuMs >> peak->rawMs);
}

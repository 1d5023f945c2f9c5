// Opening a document of cubes in 50 sequences, as the reader does it (a
// fresh scene reads the file), beside its yardstick: reading the same file's
// bytes in the pieces documents are read in. Both are measured in turn in
// every iteration (the order turns), so that both see the same machine; the
// counters are medians, in wall time as a person waits and in this thread's
// processor time, which other work on a busy machine does not stretch.
//
// Memory: one open in a process of its own (see OpenPeak.h): the most it
// held above what it held before ("peak_MB") beside what the opened
// document holds once read ("held_MB"), and their ratio; and the time of
// that open, the first of its process ("first_open_ms"), whose memory is
// all new to it where the loop above reuses what earlier opens gave back,
// beside a raw read of the same file in the same process ("first_raw_ms";
// "first_ratio" is the one over the other). Several such processes run one
// after another, the raw read before the open in one and after it in the
// next.
//
// 1,000 and 10,000 cubes run always; 100,000 (a 1.09 GB document, 5 million
// steps) only with DROMLET_BENCH_LARGE=1 in the environment, as
// BM_DocumentOpenLarge: writing it alone takes a minute and a gigabyte.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AnimatedDocuments.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "Median.h"
#include "OffscreenContext.h"
#include "OpenPeak.h"
#include "OwnedAnimations.h"
#include "RawRead.h"
#include "ThreadClock.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSequences = 50;

// Wall and processor milliseconds of one run of work.
struct Took {
  double wall = 0.0;
  double cpu = 0.0;
};

template <typename Work>
Took Time(Work work) {
  const Clock::time_point start = Clock::now();
  const double cpuStart = ThreadSeconds();
  work();
  Took took;
  took.cpu = 1000.0 * (ThreadSeconds() - cpuStart);
  took.wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  return took;
}

void OpenBesideRawRead(benchmark::State& state, int cubes, int firstOpens) {
  if (!MakeSmallOffscreenContextCurrent()) return state.SkipWithError("no offscreen OpenGL context");
  const std::string& path = AnimatedDocumentFiles::Shared().Path(CQor3DTypeCode::kCube, cubes, kSequences);
  std::vector<BYTE> buffer(kDocumentReadPiece);
  RawRead(path, buffer);  // the file in the page cache, as for a document just saved
  std::vector<double> openWall, openCpu, rawWall, rawCpu;
  bool rawFirst = true;
  for (auto _ : state) {
    Took open, raw;
    for (int turn = 0; turn < 2; ++turn) {
      if ((turn == 0) == rawFirst) {
        raw = Time([&] { RawRead(path, buffer); });
        continue;
      }
      auto scene = std::make_unique<CScene>();
      CQor3DAnimationArray animations;
      open = Time([&] { scene->ReadContent(path.c_str(), &animations); });
      DeleteAnimations(animations);
      scene.reset();
    }
    rawFirst = !rawFirst;
    state.SetIterationTime(open.wall / 1000.0);
    openWall.push_back(open.wall);
    openCpu.push_back(open.cpu);
    rawWall.push_back(raw.wall);
    rawCpu.push_back(raw.cpu);
  }
  const double file = static_cast<double>(std::filesystem::file_size(path));
  state.counters["file_MB"] = file / 1e6;
  state.counters["open_ms"] = Median(openWall);
  state.counters["raw_ms"] = Median(rawWall);
  state.counters["ratio"] = Median(openWall) / Median(rawWall);
  state.counters["open_cpu_ms"] = Median(openCpu);
  state.counters["raw_cpu_ms"] = Median(rawCpu);
  state.counters["ratio_cpu"] = Median(openCpu) / Median(rawCpu);

  // Several such processes, one after another with nothing else, each
  // beside its own raw read of the file (still in the page cache), which
  // goes first and last in turn: medians.
  std::vector<double> peakMb, heldMb, firstMs, firstCpuMs, firstRawMs;
  for (int run = 0; run < firstOpens; ++run) {
    OpenPeak peak;
    if (!MeasureOpenPeak(path, run % 2 == 0, &peak))
      return state.SkipWithError("the open in a process of its own failed");
    peakMb.push_back(static_cast<double>(peak.peakKb - peak.beforeKb) / 1024.0);
    heldMb.push_back(static_cast<double>(peak.heldKb - peak.beforeKb) / 1024.0);
    firstMs.push_back(peak.openMs);
    firstCpuMs.push_back(peak.openCpuMs);
    firstRawMs.push_back(peak.rawMs);
  }
  state.counters["peak_MB"] = Median(peakMb);
  state.counters["held_MB"] = Median(heldMb);
  state.counters["peak_over_held"] = Median(heldMb) > 0.0 ? Median(peakMb) / Median(heldMb) : 0.0;
  state.counters["first_open_ms"] = Median(firstMs);
  state.counters["first_open_cpu_ms"] = Median(firstCpuMs);
  state.counters["first_raw_ms"] = Median(firstRawMs);
  state.counters["first_ratio"] = Median(firstMs) / Median(firstRawMs);
}

void BM_DocumentOpen(benchmark::State& state) {
  OpenBesideRawRead(state, static_cast<int>(state.range(0)), 9);
}

void BM_DocumentOpenLarge(benchmark::State& state) {
  const char* large = std::getenv("DROMLET_BENCH_LARGE");
  if (!large || std::string(large) != "1")
    return state.SkipWithError("set DROMLET_BENCH_LARGE=1 to open the 1.09 GB document");
  OpenBesideRawRead(state, 100000, 4);
}

BENCHMARK(BM_DocumentOpen)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);
BENCHMARK(BM_DocumentOpenLarge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

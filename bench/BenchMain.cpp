#include <benchmark/benchmark.h>

#include <cstring>

#include "OpenPeak.h"

int main(int argc, char** argv) {
  // The open benchmarks start this program again to measure one open's
  // memory in a process of its own.
  if (argc == 3 && std::strcmp(argv[1], kOpenPeakOption) == 0) return RunOpenPeakChild(argv[2]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

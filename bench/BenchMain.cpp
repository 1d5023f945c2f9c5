#include <benchmark/benchmark.h>

#include <cstring>

#include "FirstImport.h"
#include "OpenPeak.h"

int main(int argc, char** argv) {
  // The open benchmarks start this program again to measure one open's
  // memory in a process of its own.
  if (argc == 4 && std::strcmp(argv[1], kOpenPeakOption) == 0)
    return RunOpenPeakChild(argv[2], std::strcmp(argv[3], kRawFirst) == 0);
  // The import benchmarks do so for the first import of a process.
  if (argc == 4 && std::strcmp(argv[1], kFirstImportOption) == 0)
    return RunFirstImportChild(argv[2], argv[3]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

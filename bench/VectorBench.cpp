#include <benchmark/benchmark.h>

#include "CVector3D.h"

// Rotation of points is in the inner loop of bounds and handle placement.
static void BM_RotateDegrees(benchmark::State& state) {
  CVector3D v(1.0, 2.0, 3.0);
  for (auto _ : state) {
    v.RotateDegrees(10.0, 20.0, 30.0);
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_RotateDegrees);

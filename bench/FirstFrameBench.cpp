// The first picture of a document of cubes against the second: the first
// compiles what every object draws, the second only draws it. The second
// frame is the yardstick of the first.

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <memory>

#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "SceneBenchContext.h"

namespace {

constexpr int kCubeType = CQor3DTypeCode::kCube;

// Cubes on a floor 100 wide, set up as the document reader leaves the
// objects it reads: outside immediate mode, in matrix mode, with their own
// geometry, nothing drawn yet.
std::unique_ptr<CScene> OpenedCubes(int count) {
  auto scene = NewWindowScene();
  for (int i = 0; i < count; ++i) {
    CQor3DObject* cube = scene->CreateObject(kCubeType);
    scene->AddObject(cube, static_cast<float>(i % 100), 0.5f, static_cast<float>(i / 100), 0);
    cube->SetImmediateMode(false);
    cube->SetMatrixMode(true);
    cube->SetOwnGeometry(TRUE);
  }
  scene->ViewFront();
  return scene;
}

// The first frame of a freshly opened scene of N cubes.
void BM_FirstFrameOfCubes(benchmark::State& state) {
  if (!MakeSceneContextCurrent()) return state.SkipWithError("no offscreen OpenGL context");
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = OpenedCubes(count);
    glFinish();
    state.ResumeTiming();
    scene->Draw(-1);
    glFinish();
    state.PauseTiming();
    scene.reset();
    glFinish();
    state.ResumeTiming();
  }
  state.counters["cubes"] = count;
}

// The frame after it, nothing changed: the yardstick.
void BM_SecondFrameOfCubes(benchmark::State& state) {
  if (!MakeSceneContextCurrent()) return state.SkipWithError("no offscreen OpenGL context");
  const int count = static_cast<int>(state.range(0));
  auto scene = OpenedCubes(count);
  TimeFrames(state, *scene);
  state.counters["cubes"] = count;
  scene.reset();
}

void CubeCounts(benchmark::internal::Benchmark* b) {
  for (int count : {100, 1000, 10000, 100000}) b->Arg(count);
}

BENCHMARK(BM_FirstFrameOfCubes)->Apply(CubeCounts)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SecondFrameOfCubes)->Apply(CubeCounts)->Unit(benchmark::kMillisecond);

}  // namespace

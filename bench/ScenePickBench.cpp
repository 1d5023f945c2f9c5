#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cmath>
#include <memory>

#include "CQor3DObject.h"
#include "CScene.h"
#include "SceneBenchContext.h"

namespace {

// A click's pick at the middle of the window over a square of cubes seen
// from the front preset: the selection pass over every object, with the
// boxes outside the picking region left out (1) or drawn (0), side by side.
void BM_ClickPick(benchmark::State& state) {
  if (!MakeSceneContextCurrent()) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  const int count = static_cast<int>(state.range(0));
  auto scene = NewWindowScene();
  const int side = static_cast<int>(std::ceil(std::sqrt(count)));
  for (int i = 0; i < count; ++i) {
    CQor3DObject* object = scene->CreateObject(4);
    scene->AddObject(object, 2.0f + 2.0f * (i % side), 0.5f, 2.0f + 2.0f * (i / side), 0);
  }
  scene->ViewFront();
  scene->Renderer().SetPickCulling(state.range(1) != 0);
  scene->Draw(-1);
  glFinish();
  const int middle = kSceneBenchSize / 2;
  for (auto _ : state) {
    benchmark::DoNotOptimize(scene->PickObject(middle, middle));
    glFinish();
  }
  scene.reset();
}
BENCHMARK(BM_ClickPick)
    ->ArgsProduct({{100, 1000, 10000}, {0, 1}})
    ->ArgNames({"objects", "culling"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

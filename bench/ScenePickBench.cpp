#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <memory>

#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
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
    CQor3DObject* object = scene->CreateObject(CQor3DTypeCode::kCube);
    const int row = i / side, column = i % side;
    scene->AddObject(object, 2.0f + 2.0f * static_cast<float>(column), 0.5f,
                     2.0f + 2.0f * static_cast<float>(row), 0);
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

// A click through a crowded line of sight: every cube stands in one place
// under the cursor, so each one adds hit records that the pick must match to
// its object.
void BM_ClickPickThroughAStack(benchmark::State& state) {
  if (!MakeSceneContextCurrent()) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  const int count = static_cast<int>(state.range(0));
  auto scene = NewWindowScene();
  for (int i = 0; i < count; ++i)
    scene->AddObject(scene->CreateObject(CQor3DTypeCode::kCube), 10.0f, 0.5f, 10.0f, 0);
  scene->ViewFront();
  scene->Draw(-1);
  glFinish();
  GLdouble modelview[16], projection[16], wx = 0.0, wy = 0.0, wz = 0.0;
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  gluProject(10.0, 0.5, 10.0, modelview, projection, viewport, &wx, &wy, &wz);
  for (auto _ : state) {
    CQor3DObject* picked = scene->PickObject(static_cast<int>(wx), viewport[3] - static_cast<int>(wy));
    if (!picked) state.SkipWithError("the stack is not under the cursor");
    benchmark::DoNotOptimize(picked);
    glFinish();
  }
  scene.reset();
}
BENCHMARK(BM_ClickPickThroughAStack)
    ->Arg(1000)
    ->Arg(10000)
    ->ArgName("objects")
    ->Unit(benchmark::kMillisecond);

}  // namespace

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <memory>
#include <vector>

#include "CQor3DObject.h"
#include "CScene.h"
#include "SceneBenchContext.h"

namespace {

// One frame of a scene of 500 primitives on the floor, seen from the front
// preset, with or without name labels.
void BM_RenderPass500Objects(benchmark::State& state) {
  if (!MakeSceneContextCurrent()) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  HDC__ dc;
  auto scene = NewWindowScene();
  scene->CreateLabelFont(&dc);
  const int types[] = {4, 2, 1, 3, 11};
  for (int i = 0; i < 500; ++i) {
    CQor3DObject* object = scene->CreateObject(types[i % 5]);
    const int row = i / 25, column = i % 25;
    scene->AddObject(object, 5.0f + 4.0f * static_cast<float>(column), 0.5f,
                     5.0f + 4.0f * static_cast<float>(row), 0);
    object->SetName("Object");
  }
  scene->ViewFront();
  scene->SetShowLabels(state.range(0) != 0);
  TimeFrames(state, *scene);
  scene.reset();
}
BENCHMARK(BM_RenderPass500Objects)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

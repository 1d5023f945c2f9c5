#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cmath>
#include <memory>
#include <vector>

#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "SceneBenchContext.h"

namespace {

// A container of 20 labelled gauges whose values all change every frame, so
// that each frame compiles the container's whole display list again: the
// worst case of a plant display driven at the play timer's 20 ms. Arg 1
// draws the full render pass; arg 0 only the container's rebuild and draw.
void BM_ContainerOf20GaugesChangingEveryFrame(benchmark::State& state) {
  if (!MakeSceneContextCurrent()) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  HDC__ dc;
  auto scene = std::make_unique<CScene>();
  scene->InitGL();
  scene->Resize(kSceneBenchSize, kSceneBenchSize);
  scene->CreateLabelFont(&dc);
  CQor3DObject* container = scene->CreateObject(CQor3DTypeCode::kOutputContainer);
  scene->AddObject(container, 30.0f, 0.5f, 30.0f, 0);
  container->SetOrientation(0);
  container->SetSizeX(20.0f);
  std::vector<CQor3DObject*> gauges;
  for (int i = 0; i < 20; ++i) {
    CQor3DObject* gauge = scene->CreateObject(CQor3DTypeCode::kGauge);
    scene->AddObject(gauge, 30.0f, 0.5f, 30.0f, 0);
    gauge->SetLabel1("Pump");
    gauge->SetLabel2("bar");
    gauge->SetLabel3("12");
    container->AddOutput(gauge);
    gauges.push_back(gauge);
  }
  scene->ViewFront();
  const bool wholeFrame = state.range(0) != 0;
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (size_t i = 0; i < gauges.size(); ++i) gauges[i]->SetValue(0.5 + 0.5 * std::sin(0.1 * frame + i));
    if (wholeFrame) {
      scene->Draw(-1);
    } else {
      container->Draw();
    }
    glFinish();
  }
  state.counters["gauges"] = static_cast<double>(gauges.size());
  scene.reset();
}
BENCHMARK(BM_ContainerOf20GaugesChangingEveryFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

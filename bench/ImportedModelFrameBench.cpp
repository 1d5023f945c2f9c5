#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "CQor3DGLCommandPlayer.h"
#include "CQor3DObject.h"
#include "CScene.h"
#include "GeneratedModels.h"
#include "Median.h"
#include "SceneBenchContext.h"

namespace {

using generated_models::Format;
using generated_models::ModelPath;
using generated_models::Surface;

constexpr int kModels = 20;
constexpr int kTriangles = 10000;

double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A frame of 20 imported smooth models (each a file of its own, a sphere of
// 10,000 triangles with a normal at every corner) beside the yardstick in
// the same round: a frame of an empty scene followed by the same models'
// recorded commands called from display lists the bench compiles itself,
// which is how the driver draws them fastest. The counters are medians:
// the frame, the yardstick and the ratio of each round.
void BM_FrameOf20ImportedModels(benchmark::State& state) {
  if (!MakeSceneContextCurrent()) return state.SkipWithError("no offscreen OpenGL context");
  auto scene = NewWindowScene();
  auto empty = NewWindowScene();
  std::vector<std::unique_ptr<CQor3DObject>> kept;
  std::vector<GLuint> lists;
  for (int i = 0; i < kModels; ++i) {
    const std::string path = ModelPath(Format::kObj, kTriangles + i, Surface::kSmoothSphere);
    CQor3DObject* object = scene->ImportFile(path.c_str(), 0);
    if (!object || object->GetTypeCode() == 4) return state.SkipWithError("the import failed");
    scene->AddObject(object, 2.0f * static_cast<float>(i % 5), 1.0f, 2.0f * static_cast<float>(i / 5), 0);
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    {
      CQor3DGLCommandPlayer player;
      const CQor3DGLCommandArray& commands = object->ReadCommands();
      for (const CQor3DGLCommand* command : commands)
        if (command) player.Play(*command);
    }
    glEndList();
    lists.push_back(list);
  }
  scene->ViewFront();
  empty->ViewFront();
  scene->Draw(-1);
  glFinish();
  std::vector<double> frames, yardsticks, ratios;
  for (auto _ : state) {
    double start = Seconds();
    scene->Draw(-1);
    glFinish();
    const double frame = Seconds() - start;
    start = Seconds();
    empty->Draw(-1);
    for (GLuint list : lists) glCallList(list);
    glFinish();
    const double yardstick = Seconds() - start;
    frames.push_back(1000.0 * frame);
    yardsticks.push_back(1000.0 * yardstick);
    ratios.push_back(yardstick > 0.0 ? frame / yardstick : 0.0);
  }
  state.counters["frame_ms"] = Median(frames);
  state.counters["yardstick_ms"] = Median(yardsticks);
  state.counters["ratio"] = Median(ratios);
  for (GLuint list : lists) glDeleteLists(list, 1);
  scene.reset();
  empty.reset();
}
BENCHMARK(BM_FrameOf20ImportedModels)->Unit(benchmark::kMillisecond);

}  // namespace

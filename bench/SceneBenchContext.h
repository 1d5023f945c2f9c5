#pragma once
// The offscreen OpenGL context of window size that the scene benchmarks draw
// into; made once and kept current. A scene set up on it as the view sets
// one up, and the timing of its frames.

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <memory>

#include "CScene.h"
#include "OffscreenContext.h"

constexpr int kSceneBenchSize = 512;

inline bool MakeSceneContextCurrent() { return MakeOffscreenContextCurrent<kSceneBenchSize>(); }

inline std::unique_ptr<CScene> NewWindowScene() {
  auto scene = std::make_unique<CScene>();
  scene->InitGL();
  scene->Resize(kSceneBenchSize, kSceneBenchSize);
  return scene;
}

// Times whole frames of the scene after a first one that compiles the
// display lists.
inline void TimeFrames(benchmark::State& state, CScene& scene) {
  scene.Draw(-1);
  glFinish();
  for (auto _ : state) {
    scene.Draw(-1);
    glFinish();
  }
}

/*
 * Times one frame of an animated cube scene at 100 and 1,000 cubes, in milliseconds. PlayedScene
 * builds the cubes, ten sequences that step each cube, and the front view, then draws once so
 * later frames reuse the compiled lists. Each timed iteration draws and then calls glFinish, so
 * the driver's work falls inside the time. An unchanged frame is the yardstick; the played frames
 * evaluate the animation at an advancing time, directly or through CQor3DAnimationPlayer when its
 * header exists.
 */
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <memory>
#include <vector>

#include "CQor3DAnimation.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "SceneBenchContext.h"
#if __has_include("CQor3DAnimationPlayer.h")
#include "CQor3DAnimationPlayer.h"
#define DROMLET_HAS_PLAYER 1
#endif

namespace {

// Cubes on the floor in an animation of ten sequences, each moving and
// turning every cube, drawn from the front preset.
struct PlayedScene {
  explicit PlayedScene(int cubes) : scene(NewWindowScene()), animation(nullptr) {
    for (int s = 0; s < 10; ++s) animation.AddSequence(CQor3DAnimationSequence::Create(nullptr, 0.1));
    for (int i = 0; i < cubes; ++i) {
      CQor3DObject* cube = scene->CreateObject(CQor3DTypeCode::kCube);
      // Cubes fill a 40-wide grid 2.4 apart, so cube 85 lands at x 13, z 5.8; from cube 1,600 on,
      // the positions repeat.
      scene->AddObject(cube, 1.0f + (i % 40) * 2.4f, 0.5f, 1.0f + (i / 40 % 40) * 2.4f, 0);
      animation.AddObject(cube);
    }
    for (int s = 0; s < 10; ++s) {
      CQor3DAnimationSequence* sequence = animation.GetSequenceAt(s);
      for (int i = 0; i < sequence->GetStepCount(); ++i) {
        CQor3DAnimationSimulStep* step = sequence->GetStepAt(i);
        CQor3DObject* cube = step->GetObject();
        // Odd sequences put each cube one unit further along x than where it was built and even
        // ones put it back there, so played frames keep moving.
        step->Set(cube, true, 0, cube->GetPositionX() + (s % 2), 0.5, cube->GetPositionZ(), 0.0, 20.0, 0.0);
      }
    }
    scene->ViewFront();
    scene->Draw(-1);  // the first frame compiles the display lists
    glFinish();
  }
  ~PlayedScene() {
    animation.Clear();
    scene.reset();
  }
  std::unique_ptr<CScene> scene;
  CQor3DAnimation animation;
};

// The yardstick: the same frame drawn again with nothing changed.
void BM_FrameUnchanged(benchmark::State& state) {
  if (!MakeSceneContextCurrent()) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  PlayedScene played(static_cast<int>(state.range(0)));
  // Evaluated and drawn once before the loop, so the timed frames change nothing.
  played.animation.Evaluate(0.5);
  played.scene->Draw(-1);
  for (auto _ : state) {
    played.scene->Draw(-1);
    glFinish();
  }
}
BENCHMARK(BM_FrameUnchanged)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// A played frame: the animation evaluated at the next time, then drawn.
void BM_FramePlayed(benchmark::State& state) {
  if (!MakeSceneContextCurrent()) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  PlayedScene played(static_cast<int>(state.range(0)));
  int frame = 0;
  for (auto _ : state) {
    // Time runs from 0 to 0.998 in steps of 1/500 and then wraps; frame 250 evaluates 0.5.
    played.animation.Evaluate(frame / 500.0);
    played.scene->Draw(-1);
    glFinish();
    frame = (frame + 1) % 500;
  }
}
BENCHMARK(BM_FramePlayed)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

#ifdef DROMLET_HAS_PLAYER
void BM_FramePlayedByPlayer(benchmark::State& state) {
  if (!MakeSceneContextCurrent()) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  PlayedScene played(static_cast<int>(state.range(0)));
  CQor3DAnimationPlayer player(played.animation);
  int frame = 0;
  for (auto _ : state) {
    player.Evaluate(frame / 500.0);
    played.scene->Draw(-1);
    glFinish();
    frame = (frame + 1) % 500;
  }
}
BENCHMARK(BM_FramePlayedByPlayer)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

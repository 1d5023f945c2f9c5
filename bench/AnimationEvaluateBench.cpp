#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "CQor3DAnimation.h"
#if __has_include("CQor3DAnimationPlayer.h")
#include "CQor3DAnimationPlayer.h"
#define DROMLET_HAS_PLAYER 1
#endif
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "OffscreenContext.h"

namespace {

// An animation as the player evaluates it every frame: every object has a
// step in every sequence. Most steps move and turn the object (kind 0 with a
// target matrix), some orbit a pivot with or without turning (kinds 1, 2).
struct AnimatedScene {
  AnimatedScene(int objectCount, int sequenceCount) : animation(nullptr) {
    for (int s = 0; s < sequenceCount; ++s)
      animation.AddSequence(CQor3DAnimationSequence::Create(nullptr, 1.0 / sequenceCount));
    for (int i = 0; i < objectCount; ++i) {
      objects.push_back(std::make_unique<CQor3DObject>());
      CQor3DObject* object = objects.back().get();
      object->SetPositionX(i % 100);
      object->SetPositionZ(i / 10 % 100);
      animation.AddObject(object);
    }
    for (int s = 0; s < sequenceCount; ++s) {
      CQor3DAnimationSequence* sequence = animation.GetSequenceAt(s);
      for (int i = 0; i < sequence->GetStepCount(); ++i) {
        CQor3DAnimationSimulStep* step = sequence->GetStepAt(i);
        const int kind = (i + s) % 10 == 0 ? 1 : (i + s) % 10 == 1 ? 2 : 0;
        step->Set(step->GetObject(), true, kind, (i * 7 + s * 13) % 100, 1.0, (i * 3 + s * 11) % 100, 0.0,
                  kind == 0 ? 15.0 : 30.0, 0.0);
        const double angle = 0.1 * ((i + s) % 31);
        const double turn[16] = {std::cos(angle),
                                 std::sin(angle),
                                 0,
                                 0,
                                 -std::sin(angle),
                                 std::cos(angle),
                                 0,
                                 0,
                                 0,
                                 0,
                                 1,
                                 0,
                                 0,
                                 0,
                                 0,
                                 1};
        step->SetMatrix(turn);
      }
    }
  }

  std::vector<std::unique_ptr<CQor3DObject>> objects;
  CQor3DAnimation animation;
};

// Near the end of the animation every earlier sequence is applied in full:
// the most work a frame can ask for.
void BM_AnimationEvaluate(benchmark::State& state) {
  if (!MakeSmallOffscreenContextCurrent()) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  const int objects = static_cast<int>(state.range(0));
  const int sequences = static_cast<int>(state.range(1));
  AnimatedScene scene(objects, sequences);
  double t = 0.98;
  for (auto _ : state) {
    scene.animation.Evaluate(t);
    t = t < 0.99 ? t + 0.0001 : 0.98;
  }
  state.SetItemsProcessed(state.iterations() * objects);
  state.counters["steps"] = objects * sequences;
}
BENCHMARK(BM_AnimationEvaluate)
    ->Args({100, 50})
    ->Args({1000, 50})
    ->Args({10000, 50})
    ->Unit(benchmark::kMillisecond);

// Early in the animation: mostly the start states and the current sequence.
void BM_AnimationEvaluateFirstSequence(benchmark::State& state) {
  if (!MakeSmallOffscreenContextCurrent()) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  const int objects = static_cast<int>(state.range(0));
  AnimatedScene scene(objects, static_cast<int>(state.range(1)));
  for (auto _ : state) scene.animation.Evaluate(0.01);
  state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_AnimationEvaluateFirstSequence)->Args({1000, 50})->Unit(benchmark::kMicrosecond);

// A whole pass at the player's pace (1/500 of the animation a frame), which
// also enters every sequence once.
void BM_AnimationEvaluatePass(benchmark::State& state) {
  if (!MakeSmallOffscreenContextCurrent()) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  AnimatedScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  int frame = 0;
  for (auto _ : state) {
    scene.animation.Evaluate(frame / 500.0);
    frame = (frame + 1) % 500;
  }
}
BENCHMARK(BM_AnimationEvaluatePass)->Args({1000, 50})->Unit(benchmark::kMillisecond);

#ifdef DROMLET_HAS_PLAYER
// The same as BM_AnimationEvaluate through the player's checkpoints.
void BM_AnimationPlay(benchmark::State& state) {
  if (!MakeSmallOffscreenContextCurrent()) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  const int objects = static_cast<int>(state.range(0));
  AnimatedScene scene(objects, static_cast<int>(state.range(1)));
  CQor3DAnimationPlayer player(scene.animation);
  double t = 0.98;
  for (auto _ : state) {
    player.Evaluate(t);
    t = t < 0.99 ? t + 0.0001 : 0.98;
  }
  state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_AnimationPlay)
    ->Args({100, 50})
    ->Args({1000, 50})
    ->Args({10000, 50})
    ->Unit(benchmark::kMillisecond);

// The same as BM_AnimationEvaluatePass through the player; the first pass
// builds the checkpoints as it goes.
void BM_AnimationPlayPass(benchmark::State& state) {
  if (!MakeSmallOffscreenContextCurrent()) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  AnimatedScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  CQor3DAnimationPlayer player(scene.animation);
  int frame = 0;
  for (auto _ : state) {
    player.Evaluate(frame / 500.0);
    frame = (frame + 1) % 500;
  }
}
BENCHMARK(BM_AnimationPlayPass)->Args({1000, 50})->Unit(benchmark::kMillisecond);
#endif

}  // namespace

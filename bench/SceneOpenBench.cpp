// Opening documents of primitives: the open alone, the open with its first
// frame, and the heap each opened object keeps, for cubes and spheres.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <GL/gl.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "AnimatedDocuments.h"
#include "OwnedAnimations.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "CQor3DRecordPool.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "CTempFolder.h"
#include "HeapInUse.h"
#include "SceneBenchContext.h"

namespace {

typedef CQor3DAnimationArray AnimationArray;

// The scene a view opens into, the document read into it, and (with
// firstFrame) its first frame drawn and finished.
std::unique_ptr<CScene> Open(const std::string& path, AnimationArray& animations, bool firstFrame) {
  auto scene = NewWindowScene();
  scene->ReadContent(path.c_str(), &animations);
  if (firstFrame) {
    scene->Draw(-1);
    glFinish();
  }
  return scene;
}

// Arguments: object type code, object count, sequences. Counters: the heap
// that each object keeps once opened and drawn (the scene's and OpenGL's),
// and the time per object.
void RunOpen(benchmark::State& state, bool firstFrame) {
  if (!MakeSceneContextCurrent()) return state.SkipWithError("no offscreen OpenGL context");
  const int type = static_cast<int>(state.range(0));
  const int count = static_cast<int>(state.range(1));
  const std::string& path =
      AnimatedDocumentFiles::Shared().Path(type, count, static_cast<int>(state.range(2)));

  {
    // The heap the opened and drawn document holds, measured once untimed.
    const double before = HeapInUse();
    AnimationArray animations;
    auto scene = Open(path, animations, true);
    state.counters["bytes_per_object"] = (HeapInUse() - before) / count;
    DeleteAnimations(animations);
  }

  for (auto _ : state) {
    AnimationArray animations;
    auto scene = Open(path, animations, firstFrame);
    state.PauseTiming();
    DeleteAnimations(animations);
    scene.reset();
    state.ResumeTiming();
  }
  state.counters["time_per_object"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SceneOpen(benchmark::State& state) { RunOpen(state, false); }
void BM_SceneOpenFirstFrame(benchmark::State& state) { RunOpen(state, true); }

// Cubes and spheres without sequences, from 100 to 100,000: the cost and the
// heap of the object records themselves.
void PrimitiveCounts(benchmark::internal::Benchmark* b) {
  for (int type : {CQor3DTypeCode::kCube, CQor3DTypeCode::kSphere})
    for (int count : {100, 1000, 10000, 100000}) b->Args({type, count, 0});
}

// The document of the open goal: 10,000 cubes in 50 sequences, and 100 and
// 1,000 cubes for the growth.
void AnimatedCounts(benchmark::internal::Benchmark* b) {
  for (int count : {100, 1000, 10000}) b->Args({CQor3DTypeCode::kCube, count, 50});
}

BENCHMARK(BM_SceneOpen)->Apply(PrimitiveCounts)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SceneOpenFirstFrame)->Apply(PrimitiveCounts)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SceneOpen)->Apply(AnimatedCounts)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SceneOpenFirstFrame)->Apply(AnimatedCounts)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

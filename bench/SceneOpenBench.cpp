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
#include "SceneBenchContext.h"

namespace {

typedef CQor3DAnimationArray AnimationArray;

// A document of count objects of one type on a 100-wide floor, each with a
// spot and a step in each of the sequences, written once per kind and
// removed when the benchmarks end.
class PrimitiveDocuments {
 public:
  ~PrimitiveDocuments() {
    for (const auto& entry : m_paths) std::remove(entry.second.c_str());
  }

  const std::string& Path(int type, int count, int sequences) {
    const auto key = std::make_tuple(type, count, sequences);
    auto found = m_paths.find(key);
    if (found != m_paths.end()) return found->second;
    const std::string path = CTempFolder::Path().str() + "bench-open-" + std::to_string(type) + "-" +
                             std::to_string(count) + "-" + std::to_string(sequences) + ".3DQorAnimation";
    Write(path, type, count, sequences);
    return m_paths.emplace(key, path).first->second;
  }

 private:
  static void Write(const std::string& path, int type, int count, int sequences) {
    CScene scene;
    AnimationArray animations;
    CQor3DAnimation* animation = scene.CreateAnimation();
    animation->SetName("Initial Animation");
    animations.Add(animation);
    for (int s = 0; s < sequences; ++s) animation->AddSequence(scene.CreateSequence(1.0 / sequences));
    for (int i = 0; i < count; ++i) {
      CQor3DObject* object = scene.CreateObject(type);
      object->SetName(("New Object " + std::to_string(i)).c_str());
      const int row = i / 100, column = i % 100;
      scene.AddObject(object, static_cast<float>(column), 0.5f, static_cast<float>(row), 0);
      CQor3DAnimationInitialSpot* spot = scene.CreateInitialSpot();
      spot->m_object = object;
      spot->m_x = column;
      spot->m_z = row;
      spot->m_sizeX = spot->m_sizeY = spot->m_sizeZ = 1.0;
      animation->AddSpot(spot);
      for (int s = 0; s < sequences; ++s) animation->GetSequenceAt(s)->AddStepForObject(object);
    }
    scene.WriteContentToFile(path.c_str(), &animations);
    DeleteAnimations(animations);
  }

  std::map<std::tuple<int, int, int>, std::string> m_paths;
};

PrimitiveDocuments& Documents() {
  static PrimitiveDocuments documents;
  return documents;
}

double HeapInUse() {
  malloc_trim(0);
  // Large blocks (the slabs animation steps are kept in among them) are
  // mapped apart from the heap's arena; the slabs the steps' pool keeps
  // empty for later hold nothing.
  const struct mallinfo2 info = mallinfo2();
  const std::size_t kept =
      CQor3DAnimationSimulStep::GetPool().GetKeptSlabCount() * CQor3DRecordPool::kSlabBytes;
  return static_cast<double>(info.uordblks + info.hblkhd) - static_cast<double>(kept);
}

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
  const std::string& path = Documents().Path(type, count, static_cast<int>(state.range(2)));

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

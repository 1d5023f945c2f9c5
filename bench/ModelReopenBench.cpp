// Opening documents that hold copies of one imported model: the time an open
// takes, and the memory the opened document keeps for its first copy and for
// each further one (recorded commands and compiled lists, the OpenGL
// driver's included), measured side by side in one run.

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "OwnedAnimations.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DGLCommand.h"
#include "CQor3DObject.h"
#include "CQor3DRecordPool.h"
#include "CScene.h"
#include "CTempFolder.h"
#include "GeneratedModels.h"
#include "HeapInUse.h"
#include "OffscreenContext.h"
#include "ThreadClock.h"

namespace {

typedef CQor3DAnimationArray AnimationArray;

// The large model: a smooth sphere, whose every corner has a normal of its
// own, as most models have them.
constexpr int kTriangles = 199080;

// A document of count copies of a generated model of that many triangles,
// each with its spot in the one animation, every copy of its own colour
// (its own commands) when distinct; written once per kind and removed when
// the benchmarks end.
class CopyDocuments {
 public:
  ~CopyDocuments() {
    for (const auto& entry : m_paths) std::remove(entry.second.c_str());
  }

  const std::string& Path(int count, int triangles = kTriangles, bool distinct = false) {
    const auto key = std::make_tuple(count, triangles, distinct);
    auto found = m_paths.find(key);
    if (found != m_paths.end()) return found->second;
    const std::string path = CTempFolder::Path().str() + "bench-copies-" + std::to_string(count) + "-" +
                             std::to_string(triangles) + (distinct ? "-distinct" : "") + ".3DQorAnimation";
    Write(path, count, triangles, distinct);
    return m_paths.emplace(key, path).first->second;
  }

 private:
  static void Write(const std::string& path, int count, int triangles, bool distinct) {
    const auto surface =
        triangles == kTriangles ? generated_models::Surface::kSmoothSphere : generated_models::Surface::kGrid;
    const std::string model = generated_models::ModelPath(generated_models::Format::kObj, triangles, surface);
    CScene scene;
    AnimationArray animations;
    CQor3DAnimation* animation = scene.CreateAnimation();
    animation->SetName("Initial Animation");
    animations.Add(animation);
    for (int i = 0; i < count; ++i) {
      CQor3DObject* copy = scene.ImportFile(model.c_str(), 0);
      copy->SetName(("New Object " + std::to_string(i)).c_str());
      if (distinct) copy->SetColor(static_cast<double>(i) / count, 0.5, 0.5);
      scene.AddObject(copy, static_cast<float>(10 * (i % 10)), 0.5f, static_cast<float>(i / 10), 0);
      CQor3DAnimationInitialSpot* spot = scene.CreateInitialSpot();
      spot->m_object = copy;
      spot->m_x = 10 * (i % 10);
      spot->m_z = i / 10;
      spot->m_sizeX = spot->m_sizeY = spot->m_sizeZ = 1.0;
      animation->AddSpot(spot);
    }
    scene.WriteContentToFile(path.c_str(), &animations);
    DeleteAnimations(animations);
  }

  std::map<std::tuple<int, int, bool>, std::string> m_paths;
};

CopyDocuments& Documents() {
  static CopyDocuments documents;
  return documents;
}

struct Opened {
  double megabytes = 0.0;
  double seconds = 0.0;
};

// Opens the document into a new scene: the heap the opened
// scene keeps and the processor time the open took.
Opened Open(const std::string& path) {
  auto scene = std::make_unique<CScene>();
  AnimationArray animations;
  const double before = HeapMegabytes();
  const double start = ThreadSeconds();
  scene->ReadContent(path.c_str(), &animations);
  const double took = ThreadSeconds() - start;
  Opened opened{HeapMegabytes() - before, took};
  DeleteAnimations(animations);
  return opened;
}

// The heap the opened document of one copy holds once it has been drawn:
// what the driver keeps for the first frame (buffers of the vertex runs,
// lists compiled at the first draw) counted, and what the program let go
// of once the driver held it not.
double DrawnMegabytes(const std::string& path) {
  auto scene = std::make_unique<CScene>();
  scene->InitGL();
  AnimationArray animations;
  const double before = HeapMegabytes();
  scene->ReadContent(path.c_str(), &animations);
  scene->Draw(-1);
  glFinish();
  const double drawn = HeapMegabytes() - before;
  DeleteAnimations(animations);
  return drawn;
}

// The open of a document of one copy beside that of ten, in each iteration:
// what the first copy costs, and what each of the nine further ones adds,
// in memory and in time.
void BM_ReopenCopies(benchmark::State& state) {
  if (!MakeSmallOffscreenContextCurrent()) return state.SkipWithError("no OpenGL context");
  constexpr int kCopies = 10;
  Documents().Path(1);
  Documents().Path(kCopies);
  // Memory from the last iteration, the quickest open of each document.
  Opened one{0.0, 1e9}, many{0.0, 1e9};
  for (auto _ : state) {
    const Opened a = Open(Documents().Path(1));
    const Opened b = Open(Documents().Path(kCopies));
    one = {a.megabytes, std::min(one.seconds, a.seconds)};
    many = {b.megabytes, std::min(many.seconds, b.seconds)};
  }
  const double further = (many.megabytes - one.megabytes) / (kCopies - 1);
  state.counters["first_MB"] = one.megabytes;
  state.counters["first_drawn_MB"] = DrawnMegabytes(Documents().Path(1));
  state.counters["further_copy_MB"] = further;
  state.counters["further_over_first"] = one.megabytes > 0.0 ? further / one.megabytes : 0.0;
  state.counters["open_1_ms"] = 1000.0 * one.seconds;
  state.counters["open_10_ms"] = 1000.0 * many.seconds;
  const double furtherSeconds = (many.seconds - one.seconds) / (kCopies - 1);
  state.counters["further_copy_ms"] = 1000.0 * furtherSeconds;
  state.counters["further_over_first_time"] = one.seconds > 0.0 ? furtherSeconds / one.seconds : 0.0;
}

// Many small models: count copies of a model of 20 triangles, all alike or
// each of its own colour, for what the sharing costs where there is little
// or nothing to share.
void BM_OpenSmallModels(benchmark::State& state) {
  if (!MakeSmallOffscreenContextCurrent()) return state.SkipWithError("no OpenGL context");
  const std::string& path = Documents().Path(static_cast<int>(state.range(0)), 20, state.range(1) != 0);
  double quickest = 1e9;
  for (auto _ : state) quickest = std::min(quickest, Open(path).seconds);
  state.counters["open_ms"] = 1000.0 * quickest;
}

}  // namespace

BENCHMARK(BM_OpenSmallModels)->Args({2000, 0})->Args({2000, 1})->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReopenCopies)->Iterations(3)->Unit(benchmark::kMillisecond);

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <memory>
#include <vector>

#include "CObjectListSelection.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "SceneBenchContext.h"

namespace {

constexpr int kObjects = 1000;
constexpr int kSelectedRows = 200;
constexpr int kSequences = 50;

// A click in the Object Definition list with 200 of 1,000 rows selected, in
// a document whose animation has 50 sequences: the rows' selection goes to
// the scene and the view draws. Arg 0 draws once per selected row (an
// update of the views for every row), arg 1 once after the pass, which
// gives the same picture.
void BM_ObjectListClick(benchmark::State& state) {
  if (!MakeSceneContextCurrent()) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  auto scene = std::make_unique<CScene>();
  scene->InitGL();
  scene->Resize(kSceneBenchSize, kSceneBenchSize);
  for (int i = 0; i < kObjects; ++i) {
    CQor3DObject* object = scene->CreateObject(CQor3DTypeCode::kCube);
    const int row = i / 40, column = i % 40;
    scene->AddObject(object, 5.0f + 3.0f * static_cast<float>(column), 0.5f,
                     5.0f + 3.0f * static_cast<float>(row), 0);
  }
  std::unique_ptr<CQor3DAnimation> animation(scene->CreateAnimation());
  for (int s = 0; s < kSequences; ++s) animation->AddSequence(scene->CreateSequence(1.0 / kSequences));
  scene->GetObjectList()->ForEach([&](CQor3DObject* object) { animation->AddObject(object); });
  scene->ViewFront();

  std::vector<int> rows;
  rows.reserve(kSelectedRows);
  for (int r = 0; r < kSelectedRows; ++r) rows.push_back(r * (kObjects / kSelectedRows));
  const bool oncePerPass = state.range(0) != 0;
  scene->Draw(-1);
  glFinish();
  for (auto _ : state) {
    CObjectListSelection selection(scene.get());
    const CObjectListSelection::Outcome outcome = selection.Apply(rows, rows.back());
    const int draws = oncePerPass ? (outcome.updateViews ? 1 : 0) : static_cast<int>(rows.size());
    for (int d = 0; d < draws; ++d) scene->Draw(-1);
    glFinish();
  }
  animation->Clear();
  animation.reset();
  scene.reset();
}
BENCHMARK(BM_ObjectListClick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

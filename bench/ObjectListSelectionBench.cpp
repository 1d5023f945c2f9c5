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
#include "CSceneSelectionCounts.h"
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

// What a click on a cell of the Animation Controller asks of the scene's
// selection, at 1,000 to 30,000 objects: the clicked row's object toggled
// (down the first twelve rows and back), the selected objects and their
// count, Ctrl's flag for all objects as the count says, and the update
// pass's questions (the selected object by its id, the selected kinds).
// The rows of the others are not to be looked at: the time should not grow
// with the objects.
void BM_CellClickSelection(benchmark::State& state) {
  CScene scene;
  const int objects = static_cast<int>(state.range(0));
  for (int i = 0; i < objects; ++i)
    scene.AddObject(scene.CreateObject(CQor3DTypeCode::kCube), static_cast<float>(i % 100), 0.5f,
                    static_cast<float>(i / 100), 0);
  CQor3DObjectList* list = scene.GetObjectList();
  CSceneSelectionCounts& counts = scene.GetSelectionCounts();
  int click = 0;
  size_t selected = 0;
  for (auto _ : state) {
    CQor3DObject* object = list->GetAt(click++ % 12);
    object->SetSelected(!object->IsSelected());
    const std::vector<CQor3DObject*>& chosen = counts.GetSelected();
    selected += chosen.size();
    scene.SetMultiSelect(chosen.size() > 1 ? TRUE : FALSE);
    if (!chosen.empty()) scene.SetSelectedId(chosen.back()->GetPickId());
    benchmark::DoNotOptimize(
        scene.FindObjectById(static_cast<float>(chosen.empty() ? 0 : chosen.back()->GetPickId())));
    benchmark::DoNotOptimize(counts.GetSelectedGroups());
    benchmark::DoNotOptimize(counts.GetSelectedOfType(CQor3DTypeCode::kCube));
  }
  state.counters["selected"] = static_cast<double>(selected) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CellClickSelection)->Arg(1000)->Arg(30000)->Unit(benchmark::kMicrosecond);

}  // namespace

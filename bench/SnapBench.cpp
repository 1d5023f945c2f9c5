#include <benchmark/benchmark.h>

#include <string>

#include "CPlorvaneDoc.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "OffscreenContext.h"

namespace {

constexpr int kSelected = 1000;
constexpr int kSnapSequences = 50;

// A document without a window: every cube selected, a step for each in
// every sequence, Propagate Positions on and the first sequence selected.
struct SnapDocument {
  SnapDocument() {
    doc.OnNewDocument();
    CScene* scene = doc.GetScene();
    for (int s = 0; s < kSnapSequences; ++s)
      doc.GetCurrentAnimation()->AddSequence(scene->CreateSequence(1.0 / kSnapSequences));
    for (int i = 0; i < kSelected; ++i) {
      CQor3DObject* cube = scene->CreateObject(CQor3DTypeCode::kCube);
      cube->SetName(("Cube " + std::to_string(i)).c_str());
      const int x = i % 100, z = i / 10;
      scene->AddObject(cube, 0.3f + static_cast<float>(x), 0.6f, 0.4f + static_cast<float>(z), 0);
    }
    doc.RegisterObjectsInAnimations();
    scene->SetMultiSelect(TRUE);
    scene->GetObjectList()->ForEach([scene](CQor3DObject* object) { scene->SelectObject(object); });
    scene->SetMultiSelect(FALSE);
    doc.SetPropagatePositionsOn(true);
    doc.SetSequenceIndex(0);
  }
  CPlorvaneDoc doc;
};

// The command as built: every object snapped and propagated, then one
// recording of the whole selection.
void BM_SnapXYZPropagated(benchmark::State& state) {
  if (!MakeSmallOffscreenContextCurrent()) return state.SkipWithError("no OpenGL context");
  SnapDocument document;
  for (auto _ : state) document.doc.OnSnapXYZ();
  state.SetItemsProcessed(state.iterations() * kSelected);
}
BENCHMARK(BM_SnapXYZPropagated)->Unit(benchmark::kMillisecond);

// One recording of the whole selection: recording once per snapped object
// would cost this a thousand times over.
void BM_RecordSelectionOnce(benchmark::State& state) {
  if (!MakeSmallOffscreenContextCurrent()) return state.SkipWithError("no OpenGL context");
  SnapDocument document;
  for (auto _ : state) document.doc.RecordSelectionPositions();
  state.SetItemsProcessed(state.iterations() * kSelected);
}
BENCHMARK(BM_RecordSelectionOnce)->Unit(benchmark::kMillisecond);

}  // namespace

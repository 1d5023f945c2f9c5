// The copied cells as a new animation for a nested animation object: copies
// of the copied objects as its spots, the copied rows' steps as its
// sequences, all relative to the centre of the copied rows.

#include <algorithm>
#include <unordered_map>

#include "CNewAnimationDefinitionDlg.h"
#include "CPlorvaneDoc.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "CQor3DObjectList.h"
#include "CScene.h"

CQor3DAnimation* CNewAnimationDefinitionDlg::BuildInitialAnimation(int pickId) {
  const auto& records = m_clipboard.Spots();
  const auto& sequences = m_clipboard.Sequences();
  if (sequences.empty() || !m_pDocument) return nullptr;
  CScene* scene = m_pDocument->GetScene();
  // Records and steps whose objects are gone (Delete, New, Open) are left
  // out; a gone object is never read.
  const bool anyLive = std::any_of(records.begin(), records.end(),
                                   [&](const auto& record) { return CopiedObjectInScene(record->m_object); });
  if (!anyLive) return nullptr;

  // Grid row r holds step r - 1.
  const int first = m_copyRange.top - 1;
  const int last = m_copyRange.bottom - 1;

  // No step in the copied rows leaves the centre at the origin.
  double centre[3] = {0.0, 0.0, 0.0};
  int counted = 0;
  const CQor3DAnimationSequence& head = *sequences.front();
  for (int f = std::max(first, 0); f <= last && f < head.GetStepCount(); ++f) {
    const CQor3DAnimationSimulStep* step = head.GetStepAt(f);
    if (!step) continue;
    centre[0] += step->GetX();
    centre[1] += step->GetY();
    centre[2] += step->GetZ();
    ++counted;
  }
  if (counted > 0)
    for (double& c : centre) c /= counted;

  auto* animation = new CQor3DAnimation(scene);
  // Each copied object's copy, by the object itself: names may repeat.
  std::unordered_map<const CQor3DObject*, CQor3DObject*> copyOf;
  for (const auto& record : records) {
    CQor3DObject* source = CopiedObjectInScene(record->m_object);
    if (!source) continue;
    CQor3DObject* copy = scene->CreateObject(source->GetTypeCode());
    if (!copy) continue;
    copy->CopyFrom(source);
    copy->SetPickId(pickId);
    copy->SaveSizeSnapshot();
    copy->SetMatrixMode(true);
    CQor3DAnimationInitialSpot* spot = CQor3DAnimationInitialSpot::Create(scene);
    spot->m_object = copy;
    spot->m_visible = record->m_visible;
    spot->m_x = record->m_x - centre[0];
    spot->m_y = record->m_y - centre[1];
    spot->m_z = record->m_z - centre[2];
    spot->m_rotX = record->m_rotX;
    spot->m_rotY = record->m_rotY;
    spot->m_rotZ = record->m_rotZ;
    spot->m_sizeX = record->m_sizeX;
    spot->m_sizeY = record->m_sizeY;
    spot->m_sizeZ = record->m_sizeZ;
    std::copy(std::begin(record->m_matrix), std::end(record->m_matrix), std::begin(spot->m_matrix));
    animation->AddSpot(spot);
    copyOf.emplace(source, copy);
  }

  for (const auto& copied : sequences) {
    CQor3DAnimationSequence* sequence = CQor3DAnimationSequence::Create(scene, copied->GetLength());
    animation->AddSequence(sequence);
    for (int f = std::max(first, 0); f <= last && f < copied->GetStepCount(); ++f) {
      const CQor3DAnimationSimulStep* step = copied->GetStepAt(f);
      const CQor3DObject* original = step ? CopiedObjectInScene(step->GetObject()) : nullptr;
      if (!original) continue;
      // A step for none of the copies has nothing to move: it is left out.
      const auto found = copyOf.find(original);
      if (found == copyOf.end()) continue;
      CQor3DObject* object = found->second;
      CQor3DAnimationSimulStep* made = CQor3DAnimationSimulStep::Create(scene);
      made->ResetDefaults();
      made->Set(object, step->IsVisible(), step->GetKind(), step->GetX() - centre[0],
                step->GetY() - centre[1], step->GetZ() - centre[2], step->GetRotationX(),
                step->GetRotationY(), step->GetRotationZ());
      made->SetMatrix(step->GetMatrix());
      // Rows that do not start at the first step, or steps left out before
      // this one, put it at the end instead of past it.
      sequence->InsertStepAt(std::min(f, sequence->GetStepCount()), made);
    }
  }
  animation->SetName("Initial Animation");
  return animation;
}

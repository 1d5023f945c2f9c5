// The snap commands: the selected objects move to whole-unit coordinates, or
// onto the floor, and the current animation takes the result in each
// object's initial spot or in its step of the selected sequence.

#include <cmath>
#include <vector>

#include "CDocumentFrame.h"
#include "MessageBox.h"
#include "StoreIfChanged.h"
#include "CPlorvaneDoc.h"
#include "CDocumentEdit.h"
#include "CDocumentView.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "CScene.h"
#include "CommandIds.h"

namespace {

// Halves go up, negative values included: -1.5 gives -1. What rounds to
// zero from below is stored as 0, not -0, which the grid and the dialogs
// would show with a minus sign and a saved file would keep.
double RoundToUnit(double v) {
  const double down = std::floor(v);
  const double rounded = v - down < 0.5 ? down : std::ceil(v);
  return rounded == 0.0 ? 0.0 : rounded;
}

// Writes the values on the chosen axes into the step's target; true when
// the target changed.
bool SetStepTarget(CQor3DAnimationSimulStep* step, const bool axes[3], const double values[3]) {
  const bool changed = (axes[0] && step->GetX() != values[0]) || (axes[1] && step->GetY() != values[1]) ||
                       (axes[2] && step->GetZ() != values[2]);
  if (axes[0]) step->SetX(values[0]);
  if (axes[1]) step->SetY(values[1]);
  if (axes[2]) step->SetZ(values[2]);
  return changed;
}

}  // namespace

void CPlorvaneDoc::BindSnapCommands() {
  AddCommand(ID_SNAP_X, [this] { OnSnapX(); });
  AddCommand(ID_SNAP_Y, [this] { OnSnapY(); });
  AddCommand(ID_SNAP_Z, [this] { OnSnapZ(); });
  AddCommand(ID_SNAP_XY, [this] { OnSnapXY(); });
  AddCommand(ID_SNAP_XYZ, [this] { OnSnapXYZ(); });
  AddCommand(ID_SNAP_TO_FLOOR, [this] { OnSnapToFloor(); });
  AddCommand(ID_GRID_SNAP_BUTTON, [this] { OnGridSnap(); });
}

void CPlorvaneDoc::OnSnapX() { SnapSelection(1, true, false, false); }
void CPlorvaneDoc::OnSnapY() { SnapSelection(2, false, true, false); }
void CPlorvaneDoc::OnSnapZ() { SnapSelection(3, false, false, true); }
// "XY" is the floor plane: X and Z.
void CPlorvaneDoc::OnSnapXY() { SnapSelection(4, true, false, true); }
void CPlorvaneDoc::OnSnapXYZ() { SnapSelection(5, true, true, true); }

void CPlorvaneDoc::OnGridSnap() {
  switch (m_nLastSnap) {
    case 1:
      OnSnapX();
      break;
    case 2:
      OnSnapY();
      break;
    case 3:
      OnSnapZ();
      break;
    case 5:
      OnSnapXYZ();
      break;
    case 6:
      OnSnapToFloor();
      break;
    default:
      OnSnapXY();
      break;
  }
}

bool CPlorvaneDoc::PropagatesPositions() const { return m_bPropagatePositionsOn; }

bool CPlorvaneDoc::PropagateSnap(CDocumentEdit& edit, CQor3DObject* object, const bool axes[3],
                                 const double values[3]) {
  const int first = m_nSequenceIndex < 0 ? 0 : m_nSequenceIndex;
  bool changed = false;
  for (int i = first; i < m_pCurrentAnimation->GetSequenceCount(); ++i) {
    CQor3DAnimationSimulStep* step = edit.Step(i, object);
    if (!step) continue;
    changed |= step->GetKind() != CQor3DAnimationSimulStep::kMove;
    step->SetKind(CQor3DAnimationSimulStep::kMove);
    changed |= SetStepTarget(step, axes, values);
  }
  return changed;
}

bool CPlorvaneDoc::WriteSnap(CDocumentEdit& edit, CQor3DObject* object, const bool axes[3],
                             const double values[3], bool anyKind, bool propagate) {
  bool changed = false;
  const CDocumentEdit::Target target = edit.TargetOf(object);
  if (CQor3DAnimationInitialSpot* spot = target.spot) {
    if (axes[0]) changed |= StoreIfChanged(spot->m_x, values[0]);
    if (axes[1]) changed |= StoreIfChanged(spot->m_y, values[1]);
    if (axes[2]) changed |= StoreIfChanged(spot->m_z, values[2]);
  } else if (CQor3DAnimationSimulStep* step = target.step) {
    if (anyKind || step->GetKind() == CQor3DAnimationSimulStep::kMove)
      changed |= SetStepTarget(step, axes, values);
  }
  if (propagate) changed |= PropagateSnap(edit, object, axes, values);
  return changed;
}

bool CPlorvaneDoc::SnapRefused() const {
  CDocumentView* view = GetView();
  if (!view || !view->IsPlaying()) return false;
  // The player plays the stored records: a snap now would leave them and
  // the picture apart.
  AfxMessageBox(kPlayingRefusal);
  return true;
}

void CPlorvaneDoc::AnnounceSnap(CDocumentEdit& edit, const CTypedPtrArray<CPtrArray, CQor3DObject*>& selected,
                                bool changed) {
  if (!changed) return;
  std::vector<CQor3DObject*> edited;
  edited.reserve(static_cast<size_t>(selected.GetSize()));
  for (int i = 0; i < selected.GetSize(); ++i) edited.push_back(selected.GetAt(i));
  edit.Add(CDocumentChange::Records(std::move(edited), m_nSequenceIndex));
}

void CPlorvaneDoc::KeepPlaces(CDocumentEdit& edit, const CTypedPtrArray<CPtrArray, CQor3DObject*>& selected) {
  for (int i = 0; i < selected.GetSize(); ++i) edit.KeepPlace(selected.GetAt(i));
}

void CPlorvaneDoc::SnapSelection(int code, bool x, bool y, bool z) {
  m_nLastSnap = code;
  if (!m_pCurrentAnimation || !m_pScene->GetSelectedObject() || SnapRefused()) return;
  const bool axes[3] = {x, y, z};
  const bool propagate = PropagatesPositions();
  CTypedPtrArray<CPtrArray, CQor3DObject*> selected;
  m_pScene->GetSelectedObjects(selected);
  // One edit for the snap and the recording; the objects' places are kept
  // with their records, so that a dropped snap puts both back.
  CDocumentEdit edit = OpenEdit();
  KeepPlaces(edit, selected);
  bool changed = false;
  for (int i = 0; i < selected.GetSize(); ++i) {
    CQor3DObject* object = selected.GetAt(i);
    const double before[3] = {object->GetPositionX(), object->GetSettablePositionY(), object->GetPositionZ()};
    double values[3] = {before[0], before[1], before[2]};
    for (double& v : values) v = RoundToUnit(v);
    // The object keeps X and Z on the floor's square itself.
    if (x) object->SetPositionX(values[0]);
    if (y) object->SetPositionY(values[1]);
    if (z) object->SetPositionZ(values[2]);
    changed |= before[0] != object->GetPositionX() || before[1] != object->GetSettablePositionY() ||
               before[2] != object->GetPositionZ();
    // A turning or orbiting step keeps its pivot.
    changed |= WriteSnap(edit, object, axes, values, false, propagate);
  }
  changed |= RecordSelectionPositions(false);
  AnnounceSnap(edit, selected, changed);
}

void CPlorvaneDoc::OnSnapToFloor() {
  if (!m_pCurrentAnimation) return;
  m_nLastSnap = 6;
  if (SnapRefused()) return;
  CTypedPtrArray<CPtrArray, CQor3DObject*> selected;
  m_pScene->GetSelectedObjects(selected);
  CDocumentEdit edit = OpenEdit();
  KeepPlaces(edit, selected);
  bool changed = false;
  if (m_pScene->GetSelectedObject()) {
    const bool axes[3] = {false, true, false};
    const bool propagate = PropagatesPositions();
    for (int i = 0; i < selected.GetSize(); ++i) {
      CQor3DObject* object = selected.GetAt(i);
      const double y = m_pScene->GetFloorOffset(object);
      const double values[3] = {0.0, y, 0.0};
      changed |= WriteSnap(edit, object, axes, values, true, propagate);
      const double before = object->GetSettablePositionY();
      object->SetPositionY(y);
      changed |= before != object->GetSettablePositionY();
    }
  }
  changed |= RecordSelectionPositions(false);
  AnnounceSnap(edit, selected, changed);
}

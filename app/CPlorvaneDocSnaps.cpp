// The snap commands: the selected objects move to whole-unit coordinates, or
// onto the floor, and the current animation takes the result in each
// object's initial spot or in its step of the selected sequence.

#include <cmath>
#include <vector>

#include "CDocumentFrame.h"
#include "CNewAnimationDefinitionDlg.h"
#include "CPlorvaneDoc.h"
#include "CPlorvaneView.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "CScene.h"
#include "CommandIds.h"

namespace {

// Halves go up, negative values included: -1.5 gives -1.
double RoundToUnit(double v) {
  const double down = std::floor(v);
  return v - down < 0.5 ? down : std::ceil(v);
}

// Writes the values on the chosen axes into the step's target.
void SetStepTarget(CQor3DAnimationSimulStep* step, const bool axes[3], const double values[3]) {
  if (axes[0]) step->SetX(values[0]);
  if (axes[1]) step->SetY(values[1]);
  if (axes[2]) step->SetZ(values[2]);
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
  if (CPlorvaneView* view = GetView()) view->Render();
}

void CPlorvaneDoc::RefreshAnimationController() {
  CNewAnimationDefinitionDlg* pane = m_pFrame ? m_pFrame->GetAnimationControllerDlg() : nullptr;
  if (!pane) return;
  // The snaps and alignments write the selected objects' records from the
  // selected sequence on, and no others.
  CTypedPtrArray<CPtrArray, CQor3DObject*> selected;
  m_pScene->GetSelectedObjects(selected);
  std::vector<CQor3DObject*> edited;
  edited.reserve(static_cast<size_t>(selected.GetSize()));
  for (int i = 0; i < selected.GetSize(); ++i) edited.push_back(selected.GetAt(i));
  pane->RefreshObjects(edited, m_nSequenceIndex);
}

// A document without a view keeps the check box's last state itself.
bool CPlorvaneDoc::PropagatesPositions() const {
  CPlorvaneView* view = GetView();
  return view ? view->GetPropagatePositions() : m_bPropagatePositionsOn;
}

void CPlorvaneDoc::PropagateSnap(CQor3DObject* object, const bool axes[3], const double values[3]) {
  const int first = m_nSequenceIndex < 0 ? 0 : m_nSequenceIndex;
  for (int i = first; i < m_pCurrentAnimation->GetSequenceCount(); ++i) {
    CQor3DAnimationSimulStep* step = FindStep(i, object);
    if (!step) continue;
    step->SetKind(CQor3DAnimationSimulStep::kMove);
    SetStepTarget(step, axes, values);
  }
}

void CPlorvaneDoc::WriteSnap(CQor3DObject* object, const bool axes[3], const double values[3], bool anyKind,
                             bool propagate) {
  const EditTarget target = GetEditTarget(object);
  if (CQor3DAnimationInitialSpot* spot = target.spot) {
    if (axes[0]) spot->m_x = values[0];
    if (axes[1]) spot->m_y = values[1];
    if (axes[2]) spot->m_z = values[2];
  } else if (CQor3DAnimationSimulStep* step = target.step) {
    if (anyKind || step->GetKind() == CQor3DAnimationSimulStep::kMove) SetStepTarget(step, axes, values);
  }
  if (propagate) PropagateSnap(object, axes, values);
}

void CPlorvaneDoc::SnapSelection(int code, bool x, bool y, bool z) {
  if (m_pCurrentAnimation && m_pScene->GetSelectedObject()) {
    const bool axes[3] = {x, y, z};
    const bool propagate = PropagatesPositions();
    const bool refused = IsRecordingRefused();
    CTypedPtrArray<CPtrArray, CQor3DObject*> selected;
    m_pScene->GetSelectedObjects(selected);
    for (int i = 0; i < selected.GetSize(); ++i) {
      CQor3DObject* object = selected.GetAt(i);
      double values[3] = {object->GetPositionX(), object->GetSettablePositionY(), object->GetPositionZ()};
      for (double& v : values) v = RoundToUnit(v);
      // The object keeps X and Z on the floor's square itself.
      if (x) object->SetPositionX(values[0]);
      if (y) object->SetPositionY(values[1]);
      if (z) object->SetPositionZ(values[2]);
      // A turning or orbiting step keeps its pivot.
      WriteSnap(object, axes, values, false, propagate);
      // Each object's recording is refused with its own message; when none
      // is refused, one recording after the last object writes the same.
      if (refused) RecordSelectionPositions();
    }
    if (!refused) RecordSelectionPositions();
  }
  RefreshAnimationController();
  m_nLastSnap = code;
}

void CPlorvaneDoc::OnSnapToFloor() {
  if (!m_pCurrentAnimation) return;
  if (m_pScene->GetSelectedObject()) {
    const bool axes[3] = {false, true, false};
    const bool propagate = PropagatesPositions();
    CTypedPtrArray<CPtrArray, CQor3DObject*> selected;
    m_pScene->GetSelectedObjects(selected);
    for (int i = 0; i < selected.GetSize(); ++i) {
      CQor3DObject* object = selected.GetAt(i);
      const double y = m_pScene->GetFloorOffset(object);
      const double values[3] = {0.0, y, 0.0};
      WriteSnap(object, axes, values, true, propagate);
      object->SetPositionY(y);
    }
  }
  RecordSelectionPositions();
  RefreshAnimationController();
  m_nLastSnap = 6;
}

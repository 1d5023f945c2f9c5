// The view's keyboard editing: the arrow keys, X and Z move the selected
// objects, resize them with Shift held or turn them with Ctrl held, and
// record each change into the current animation, one edit of the document
// per key; Delete removes them after asking. Cut and Undo turn the
// selection about Y. While the animation plays each refuses before it
// writes anything.

#include <wx/event.h>

#include <algorithm>
#include <vector>

#include "CDetailValues.h"
#include "CDocumentEdit.h"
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
#include "MessageBox.h"
#include "StoreIfChanged.h"

namespace {
typedef CTypedPtrArray<CPtrArray, CQor3DObject*> ObjectArray;

const int VK_SHIFT = 16;
const int VK_CONTROL = 17;
const int VK_LEFT = 37;
const int VK_UP = 38;
const int VK_RIGHT = 39;
const int VK_DOWN = 40;
const int VK_DELETE = 46;
const int VK_X = 0x58;
const int VK_Z = 0x5A;

const double kTurnStep = 5.0;
const double kSizeStep = 0.25;
const double kMoveStep = 0.25;
const double kCutTurn = 5.0;

const char* const kSelectAnimationFirst =
    "Please make sure an Animation and an Animation Sequence are selected before modifying objects.";

// The axis a key works on (0 x, 1 y, 2 z) and its direction: the same for
// the turn, the resize and the move.
struct KeyAxis {
  int key;
  int axis;
  int sign;
};
const KeyAxis kKeyAxes[] = {
    {VK_UP, 2, -1}, {VK_DOWN, 2, +1}, {VK_LEFT, 0, -1}, {VK_RIGHT, 0, +1}, {VK_X, 1, +1}, {VK_Z, 1, -1},
};

void TurnObject(CQor3DObject* object, int axis, double degrees) {
  const float angle = static_cast<float>(degrees);
  if (axis == 0)
    object->SetRotationX(angle);
  else if (axis == 1)
    object->SetRotationY(angle);
  else
    object->SetRotationZ(angle);
}

double AngleOf(CQor3DObject* object, int axis) {
  return axis == 0   ? object->GetRotationAngleX()
         : axis == 1 ? object->GetRotationAngleY()
                     : object->GetRotationAngleZ();
}

double StepAngle(const CQor3DAnimationSimulStep* step, int axis) {
  return axis == 0 ? step->GetRotationX() : axis == 1 ? step->GetRotationY() : step->GetRotationZ();
}

void SetStepAngle(CQor3DAnimationSimulStep* step, int axis, double degrees) {
  if (axis == 0)
    step->SetRotationX(degrees);
  else if (axis == 1)
    step->SetRotationY(degrees);
  else
    step->SetRotationZ(degrees);
}

double& SpotAngle(CQor3DAnimationInitialSpot* spot, int axis) {
  return axis == 0 ? spot->m_rotX : axis == 1 ? spot->m_rotY : spot->m_rotZ;
}

double SizeOf(CQor3DObject* object, int axis) {
  return axis == 0 ? object->GetSizeX() : axis == 1 ? object->GetSizeY() : object->GetSizeZ();
}

void SetObjectSize(CQor3DObject* object, int axis, float size) {
  if (axis == 0)
    object->SetSizeX(size);
  else if (axis == 1)
    object->SetSizeY(size);
  else
    object->SetSizeZ(size);
}

double& SpotSize(CQor3DAnimationInitialSpot* spot, int axis) {
  return axis == 0 ? spot->m_sizeX : axis == 1 ? spot->m_sizeY : spot->m_sizeZ;
}

double PositionOf(CQor3DObject* object, int axis) {
  return axis == 0   ? object->GetPositionX()
         : axis == 1 ? object->GetSettablePositionY()
                     : object->GetPositionZ();
}

void SetObjectPosition(CQor3DObject* object, int axis, double value) {
  if (axis == 0)
    object->SetPositionX(value);
  else if (axis == 1)
    object->SetPositionY(value);
  else
    object->SetPositionZ(value);
}

double StepTarget(const CQor3DAnimationSimulStep* step, int axis) {
  return axis == 0 ? step->GetX() : axis == 1 ? step->GetY() : step->GetZ();
}

void SetStepTarget(CQor3DAnimationSimulStep* step, int axis, double value) {
  if (axis == 0)
    step->SetX(value);
  else if (axis == 1)
    step->SetY(value);
  else
    step->SetZ(value);
}

double& SpotPosition(CQor3DAnimationInitialSpot* spot, int axis) {
  return axis == 0 ? spot->m_x : axis == 1 ? spot->m_y : spot->m_z;
}
}  // namespace

void CPlorvaneView::BindKeys() {
  Bind(wxEVT_KEY_DOWN, &CPlorvaneView::OnKeyDown, this);
  Bind(wxEVT_KEY_UP, &CPlorvaneView::OnKeyUp, this);
  Bind(wxEVT_KILL_FOCUS, &CPlorvaneView::OnKillFocus, this);
  AddCommand(ID_EDIT_CUT, [this] { OnEditCut(); });
  AddCommand(ID_EDIT_UNDO, [this] { OnEditUndo(); });
}

int CPlorvaneView::VirtualKeyOf(int keyCode) {
  switch (keyCode) {
    case WXK_SHIFT:
      return VK_SHIFT;
    case WXK_CONTROL:
      return VK_CONTROL;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
      return VK_LEFT;
    case WXK_UP:
    case WXK_NUMPAD_UP:
      return VK_UP;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
      return VK_RIGHT;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
      return VK_DOWN;
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE:
      return VK_DELETE;
    case 'X':
    case 'x':
      return VK_X;
    case 'Z':
    case 'z':
      return VK_Z;
    default:
      return 0;
  }
}

void CPlorvaneView::SetCtrlDown(bool down) {
  m_pDoc->GetScene()->SetMultiSelect(down);
  CDocumentFrame* frame = m_pDoc->GetFrame();
  if (CNewAnimationDefinitionDlg* controller = frame ? frame->GetAnimationControllerDlg() : nullptr)
    controller->SetCtrlDown(down);
  m_bCtrlDown = down;
}

void CPlorvaneView::SetShiftDown(bool down) {
  m_pDoc->GetScene()->SetShiftDown(down);
  m_bShiftDown = down;
}

void CPlorvaneView::TakeModifiers(const wxKeyEvent& event) {
  // A modifier released while another window had the focus is up again
  // here, whatever the view saw of it.
  if (event.ControlDown() != m_bCtrlDown) SetCtrlDown(event.ControlDown());
  if (event.ShiftDown() != m_bShiftDown) SetShiftDown(event.ShiftDown());
}

void CPlorvaneView::OnKeyDown(wxKeyEvent& event) {
  TakeModifiers(event);
  const int key = VirtualKeyOf(event.GetKeyCode());
  switch (key) {
    case VK_CONTROL:
      SetCtrlDown(true);
      break;
    case VK_SHIFT:
      SetShiftDown(true);
      break;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_X:
    case VK_Z:
      NudgeSelection(key);
      break;
    case VK_DELETE:
      DeleteSelection();
      break;
    default:
      break;
  }
  // A key the view acted on goes no further: the toolkit would otherwise
  // take an arrow for focus navigation and move the keyboard away from the
  // view.
  const bool handled = key != 0 && key != VK_CONTROL && key != VK_SHIFT;
  if (!handled) event.Skip();
}

void CPlorvaneView::OnKeyUp(wxKeyEvent& event) {
  TakeModifiers(event);
  const int key = VirtualKeyOf(event.GetKeyCode());
  if (key == VK_CONTROL)
    SetCtrlDown(false);
  else if (key == VK_SHIFT)
    SetShiftDown(false);
  event.Skip();
  Refresh(false);
}

void CPlorvaneView::OnKillFocus(wxFocusEvent& event) {
  // The key-up of a modifier released from here on goes to another window:
  // the view lets go of both now.
  if (m_pDoc) {
    SetCtrlDown(false);
    SetShiftDown(false);
  }
  Refresh(false);
  event.Skip();
}

void CPlorvaneView::NudgeSelection(int key) {
  CQor3DAnimation* animation = m_pDoc->GetCurrentAnimation();
  if (!animation) {
    AfxMessageBox(kSelectAnimationFirst);
    return;
  }
  CScene* scene = m_pDoc->GetScene();
  if (!scene->GetSelectedObject()) return;
  const KeyAxis* row = std::find_if(std::begin(kKeyAxes), std::end(kKeyAxes),
                                    [key](const KeyAxis& entry) { return entry.key == key; });
  if (row == std::end(kKeyAxes)) return;
  const int axis = row->axis;
  const int sequence = m_pDoc->GetSequenceIndex();
  ObjectArray selected;
  SelectedObjects(selected);
  if (RefusedWhilePlaying(selected)) return;
  CDocumentEdit edit = m_pDoc->OpenEdit();
  const std::vector<CQor3DObject*> objects(selected.begin(), selected.end());
  for (CQor3DObject* object : objects) {
    const CDocumentEdit::Target target = edit.TargetOf(object);
    CQor3DAnimationInitialSpot* spot = target.spot;
    CQor3DAnimationSimulStep* step = target.step;
    if (m_bCtrlDown) {
      const double degrees = row->sign * kTurnStep;
      TurnObject(object, axis, degrees);
      if (step) SetStepAngle(step, axis, StepAngle(step, axis) + degrees);
      if (spot) SpotAngle(spot, axis) = AngleOf(object, axis);
    }
    if (m_bShiftDown) {
      double size = SizeOf(object, axis) + row->sign * kSizeStep;
      if (row->sign < 0 && size <= 0) size = 0;
      SetObjectSize(object, axis, static_cast<float>(size));
      // The size lives in the object's own initial spot, whatever is edited.
      if (CQor3DAnimationInitialSpot* own = edit.Spot(object)) SpotSize(own, axis) = size;
    }
    if (!m_bCtrlDown && !m_bShiftDown) {
      const double delta = row->sign * kMoveStep;
      SetObjectPosition(object, axis, PositionOf(object, axis) + delta);
      if (step) SetStepTarget(step, axis, StepTarget(step, axis) + delta);
      if (spot) SpotPosition(spot, axis) = PositionOf(object, axis);
    }
    if (step) step->SetMatrix(object->GetMatrix());
    if (spot) std::copy(object->GetMatrix(), object->GetMatrix() + 16, spot->m_matrix);
  }
  // From the selected sequence on (from the first for the initial
  // positions); the keys write the objects' angles as the steps' turns.
  m_pDoc->CarryForward(
      edit, objects, sequence,
      CPlorvaneDoc::kCarryPositions | CPlorvaneDoc::kCarryRotations | CPlorvaneDoc::kCarryAnglesAsTurns);
  RefreshAfterEdit();
}

void CPlorvaneView::DeleteSelection() {
  ObjectArray selected;
  SelectedObjects(selected);
  if (AfxMessageBox(
          "Deleting the object(s) cannot be undone. Would you like to proceed with the object delete?",
          MB_YESNO) != IDYES)
    return;
  m_pDoc->DeleteObjects(std::vector<CQor3DObject*>(selected.begin(), selected.end()));
}

void CPlorvaneView::TurnSelectionY(double degrees) {
  CQor3DAnimation* animation = m_pDoc->GetCurrentAnimation();
  if (!animation) {
    AfxMessageBox(kSelectAnimationFirst);
    return;
  }
  if (!m_pDoc->GetScene()->GetSelectedObject()) return;
  ObjectArray selected;
  SelectedObjects(selected);
  if (RefusedWhilePlaying(selected)) return;
  CDocumentEdit edit = m_pDoc->OpenEdit();
  for (int i = 0; i < selected.GetSize(); ++i) {
    CQor3DObject* object = selected.GetAt(i);
    // Whether the object adds the angle or takes it is the object's
    // rotation setter's choice.
    object->SetRotationY(static_cast<float>(degrees));
    // In matrix mode the object keeps the angle last given, not the sum its
    // matrix turned through: the record adds the turn to the angle it held,
    // so that it holds the angle the object now shows.
    const CDocumentEdit::Target target = edit.TargetOf(object);
    if (target.step) {
      target.step->SetRotationY(target.step->GetRotationY() + degrees);
    } else if (CQor3DAnimationInitialSpot* spot = target.spot) {
      spot->m_rotY = object->IsMatrixMode() ? spot->m_rotY + degrees : object->GetRotationAngleY();
      // A spot that holds a matrix holds the one its angles give, as the
      // position dialog builds it: the object's own matrix gathers rounding
      // turn by turn, so that turning back would not give back the stored
      // bits. Values equal to the stored ones keep their bits.
      if (spot->m_hasMatrix) {
        double matrix[16];
        CDetailValues::RotationMatrix(spot->m_rotX, spot->m_rotY, spot->m_rotZ, matrix);
        for (int v = 0; v < 16; ++v) StoreIfChanged(spot->m_matrix[v], matrix[v]);
      }
    }
  }
  RefreshAfterEdit();
}

void CPlorvaneView::OnEditCut() { TurnSelectionY(kCutTurn); }

void CPlorvaneView::OnEditUndo() { TurnSelectionY(-kCutTurn); }

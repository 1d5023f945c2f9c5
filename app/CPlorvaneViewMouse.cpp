// The view's mouse editing: picking and dragging through the scene while a
// button is held, and what a finished edit writes into the current
// animation: with the initial positions selected into the object's initial
// spot, with a sequence selected into the object's step there; the size
// always into the initial spot. Each finished edit is one edit of the
// document; while the animation plays it refuses before it writes.

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <memory>

#include "CDefinedObjectsDlg.h"
#include "CDocumentEdit.h"
#include "CDocumentFrame.h"
#include "CPlorvaneDoc.h"
#include "CPlorvaneView.h"
#include "StoreIfChanged.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "CScene.h"
#include "CommandIds.h"
#include "MessageBox.h"

namespace {
typedef CTypedPtrArray<CPtrArray, CQor3DObject*> ObjectArray;

const int kContextMenu = 119;
// Mouse modes: the pick runs in mode 9 when the scene is in a mode up to 5.
const int kPickMode = 9;
const int kLastPlainMode = 5;
const int kLastRestoredMode = 9;
const double kWheelStep = 0.2;
const double kWheelCameraStep = 0.5;
const double kMoveScale = 10.0;

void ClearAxisHandles(CQor3DObject* object) {
  object->SetAxisHandleActiveX(false);
  object->SetAxisHandleActiveY(false);
  object->SetAxisHandleActiveZ(false);
}

void ClearHandles(CQor3DObject* object) {
  ClearAxisHandles(object);
  object->SetCornerHandleActive(false);
}

void CopyMatrix(double* to, const double* from) { std::copy(from, from + 16, to); }
}  // namespace

void CPlorvaneView::BindMouse() {
  Bind(wxEVT_LEFT_DOWN, &CPlorvaneView::OnLButtonDown, this);
  Bind(wxEVT_LEFT_UP, &CPlorvaneView::OnLButtonUp, this);
  Bind(wxEVT_LEFT_DCLICK, &CPlorvaneView::OnLButtonDblClk, this);
  Bind(wxEVT_RIGHT_DOWN, &CPlorvaneView::OnRButtonDown, this);
  Bind(wxEVT_RIGHT_UP, &CPlorvaneView::OnRButtonUp, this);
  Bind(wxEVT_MOTION, &CPlorvaneView::OnMouseMove, this);
  Bind(wxEVT_MOUSEWHEEL, &CPlorvaneView::OnMouseWheel, this);
  Bind(wxEVT_CONTEXT_MENU, &CPlorvaneView::OnContextMenu, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CPlorvaneView::OnCaptureLost, this);
  // Copy in the context menu does nothing; Paste has no handler.
  AddCommand(ID_EDIT_COPY, [] {});
}

void CPlorvaneView::SyncModifiers(const wxMouseEvent& event) {
  CScene* scene = m_pDoc->GetScene();
  if (event.ControlDown() != m_bCtrlDown) {
    m_bCtrlDown = event.ControlDown();
    scene->SetMultiSelect(m_bCtrlDown);
  }
  if (event.ShiftDown() != m_bShiftDown) {
    m_bShiftDown = event.ShiftDown();
    scene->SetShiftDown(m_bShiftDown);
  }
}

wxPoint CPlorvaneView::CursorOf(const wxMouseEvent& event) const {
  const double scale = GetContentScaleFactor();
  return wxPoint(static_cast<int>(event.GetX() * scale), static_cast<int>(event.GetY() * scale));
}

float CPlorvaneView::PickAspect() const {
  // The pick itself goes through the projection the drawing set; this value
  // is only handed along, and it is the drawing's aspect.
  const wxSize size = GetClientSize();
  return size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
}

void CPlorvaneView::SceneClick(const wxPoint& cursor, bool left, bool right) {
  m_pDoc->GetScene()->OnClick(cursor.x, cursor.y, 0, PickAspect(), static_cast<float>(m_dPickNear),
                              static_cast<float>(m_dPickFar), left, -1, right ? 1 : 0);
}

void CPlorvaneView::Capture() {
  if (!HasCapture()) CaptureMouse();
}

void CPlorvaneView::Release() {
  if (HasCapture()) ReleaseMouse();
}

void CPlorvaneView::OnCaptureLost(wxMouseCaptureLostEvent& /*event*/) {}

void CPlorvaneView::SelectedObjects(ObjectArray& selected) const {
  m_pDoc->GetScene()->GetSelectedObjects(selected);
}

void CPlorvaneView::EnableDeleteButton(bool on) {
  CDocumentFrame* frame = m_pDoc->GetFrame();
  CDefinedObjectsDlg* objects = frame ? frame->GetObjectDefinitionDlg() : nullptr;
  if (objects) objects->EnableDelete(on);
}

void CPlorvaneView::SyncObjectList() {
  CDocumentFrame* frame = m_pDoc->GetFrame();
  if (CDefinedObjectsDlg* objects = frame ? frame->GetObjectDefinitionDlg() : nullptr)
    objects->SyncSelectionFromScene();
}

void CPlorvaneView::OnLButtonDown(wxMouseEvent& event) {
  SyncModifiers(event);
  SetFocus();
  if (!m_bGLReady || !MakeCurrent()) return;
  CScene* scene = m_pDoc->GetScene();
  const int mode = scene->GetMouseMode();
  if (mode <= kLastPlainMode) scene->SetMouseMode(kPickMode);
  // Ctrl with the left button and nothing else adds to the selection.
  const bool onlyCtrl = event.ControlDown() && !event.ShiftDown() && !event.RightIsDown() &&
                        !event.MiddleIsDown() && !event.Aux1IsDown() && !event.Aux2IsDown();
  scene->SetMultiSelect(onlyCtrl);
  const wxPoint cursor = CursorOf(event);
  m_ptLeftDown = cursor;
  m_bLeftDragged = false;
  SceneClick(cursor, true, false);
  ObjectArray selected;
  SelectedObjects(selected);
  if (selected.GetSize() > 0) {
    SyncObjectList();
    EnableDeleteButton(true);
  } else {
    scene->DeselectAll();
    scene->SetMouseMode(kPickMode);
    SyncObjectList();
    EnableDeleteButton(false);
    scene->SetMultiSelect(FALSE);
  }
  if (mode <= kLastRestoredMode) scene->SetMouseMode(mode);
  Capture();
  Refresh(false);
}

void CPlorvaneView::OnMouseMove(wxMouseEvent& event) {
  SyncModifiers(event);
  event.Skip();
  if (!m_bGLReady || !MakeCurrent()) return;
  const wxPoint cursor = CursorOf(event);
  if (event.LeftIsDown() && cursor != m_ptLeftDown) m_bLeftDragged = true;
  m_pDoc->GetScene()->OnMouseMove(kMoveScale, static_cast<float>(cursor.x), static_cast<float>(cursor.y), 0);
  Refresh(false);
}

void CPlorvaneView::OnLButtonUp(wxMouseEvent& event) {
  SyncModifiers(event);
  CScene* scene = m_pDoc->GetScene();
  const wxPoint cursor = CursorOf(event);
  if (m_bGLReady && MakeCurrent()) SceneClick(cursor, false, false);
  scene->SetRightButtonDown(FALSE);
  ObjectArray selected;
  SelectedObjects(selected);
  CQor3DAnimation* animation = m_pDoc->GetCurrentAnimation();
  CDocumentEdit edit = m_pDoc->OpenEdit();
  if (animation && !m_bPlaying && scene->GetSelectedObject()) {
    bool recorded = false;
    for (int i = 0; i < selected.GetSize(); ++i) {
      CQor3DObject* object = selected.GetAt(i);
      recorded |= m_pDoc->RecordMovedPosition(object);
      ClearHandles(object);
      // A resize is the object's size in every sequence.
      recorded |= m_pDoc->RecordSize(object);
    }
    // Once for the whole selection: with an animation and not playing it
    // shows nothing and only hands each turning step its object's matrix,
    // which nothing above changes, so once per object would walk the whole
    // selection once per object for the same result. A drag changed the
    // objects themselves even where no record took it; a plain click only
    // selects.
    RefreshAfterEdit(m_bLeftDragged || recorded);
  }
  for (int i = 0; i < selected.GetSize(); ++i) ClearHandles(selected.GetAt(i));
  scene->ClearHandleFlags();
  Release();
  // The picture shows the handles gone, with what the button wrote.
  edit.Add(CDocumentChange::Picture());
  edit.Close();
  SetFocus();
}

void CPlorvaneView::OnRButtonDown(wxMouseEvent& event) {
  SyncModifiers(event);
  CScene* scene = m_pDoc->GetScene();
  scene->SetRightButtonDown(TRUE);
  if (m_bGLReady && MakeCurrent()) {
    const wxPoint cursor = CursorOf(event);
    SceneClick(cursor, false, true);
  }
  Capture();
  // Not skipped: a right click opens no context menu.
}

void CPlorvaneView::OnRButtonUp(wxMouseEvent& event) {
  SyncModifiers(event);
  CScene* scene = m_pDoc->GetScene();
  scene->SetRightButtonDown(FALSE);
  const wxPoint cursor = CursorOf(event);
  if (m_bGLReady && MakeCurrent()) SceneClick(cursor, false, false);
  ObjectArray selected;
  SelectedObjects(selected);
  CQor3DAnimation* animation = m_pDoc->GetCurrentAnimation();
  const int sequence = m_pDoc->GetSequenceIndex();
  // Only a turn is an edit: a click that turned no axis writes nothing and
  // leaves the document as it was. While playing nothing is written.
  bool edited = false;
  CDocumentEdit edit = m_pDoc->OpenEdit();
  if (animation && !RefusedWhilePlaying(selected)) {
    for (int i = 0; i < selected.GetSize(); ++i) {
      CQor3DObject* object = selected.GetAt(i);
      const double angles[3] = {object->GetRotationX(), object->GetRotationY(), object->GetRotationZ()};
      const bool active[3] = {object->IsAxisHandleActiveX(), object->IsAxisHandleActiveY(),
                              object->IsAxisHandleActiveZ()};
      if (!active[0] && !active[1] && !active[2]) continue;
      double matrix[16];
      CopyMatrix(matrix, object->GetMatrix());
      const CDocumentEdit::Target target = edit.TargetOf(object);
      bool turned = false;
      if (sequence >= 0) {
        CQor3DAnimationSimulStep* step = target.step;
        object->SetMatrixMode(false);
        for (int axis = 0; axis < 3; ++axis) {
          if (!active[axis]) continue;
          // The step turns by what the earlier sequences have not turned.
          double before = 0;
          for (int s = 0; s < sequence; ++s) {
            if (const CQor3DAnimationSimulStep* earlier = m_pDoc->FindStep(s, object))
              before += axis == 0   ? earlier->GetRotationX()
                        : axis == 1 ? earlier->GetRotationY()
                                    : earlier->GetRotationZ();
          }
          const double delta = angles[axis] - before;
          if (step) {
            const double was = axis == 0   ? step->GetRotationX()
                               : axis == 1 ? step->GetRotationY()
                                           : step->GetRotationZ();
            turned |= was != delta;
            if (axis == 0)
              step->SetRotationX(delta);
            else if (axis == 1)
              step->SetRotationY(delta);
            else
              step->SetRotationZ(delta);
          }
        }
        if (step) {
          turned |= !step->HasMatrix() || !std::equal(matrix, matrix + 16, step->GetMatrix());
          step->SetMatrix(matrix);
        }
        object->SetMatrixMode(true);
        if (turned) m_pDoc->CarryForward(edit, {object}, sequence + 1, CPlorvaneDoc::kCarryRotations);
      } else {
        if (CQor3DAnimationInitialSpot* spot = target.spot) {
          if (active[0]) turned |= StoreIfChanged(spot->m_rotX, angles[0]);
          if (active[1]) turned |= StoreIfChanged(spot->m_rotY, angles[1]);
          if (active[2]) turned |= StoreIfChanged(spot->m_rotZ, angles[2]);
          turned |= !spot->m_hasMatrix || !std::equal(matrix, matrix + 16, spot->m_matrix);
          spot->m_hasMatrix = true;
          CopyMatrix(spot->m_matrix, matrix);
        }
        if (turned) m_pDoc->CarryForward(edit, {object}, 0, CPlorvaneDoc::kCarryRotations);
      }
      edited |= turned;
      ClearAxisHandles(object);
    }
    // Once for the whole selection, which the loop above edited.
    if (selected.GetSize() > 0) RefreshAfterEdit(edited);
  }
  for (int i = 0; i < selected.GetSize(); ++i) ClearAxisHandles(selected.GetAt(i));
  Release();
  SetFocus();
  edit.Add(CDocumentChange::Picture());
  edit.Close();
  // Not skipped: a right click opens no context menu.
}

void CPlorvaneView::OnMouseWheel(wxMouseEvent& event) {
  SyncModifiers(event);
  if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL) return;
  CScene* scene = m_pDoc->GetScene();
  // A turn towards the user is negative.
  const bool towardsUser = event.GetWheelRotation() < 0;
  ObjectArray selected;
  SelectedObjects(selected);
  CQor3DAnimation* animation = m_pDoc->GetCurrentAnimation();
  const int sequence = m_pDoc->GetSequenceIndex();
  if (RefusedWhilePlaying(selected)) return;
  CDocumentEdit edit = m_pDoc->OpenEdit();
  std::vector<CQor3DObject*> objects;
  for (int i = 0; i < selected.GetSize(); ++i) {
    CQor3DObject* object = selected.GetAt(i);
    object->SetPositionY(object->GetSettablePositionY() + (towardsUser ? kWheelStep : -kWheelStep));
    if (!animation) continue;
    objects.push_back(object);
    const CDocumentEdit::Target target = edit.TargetOf(object);
    if (target.spot) target.spot->m_y = object->GetSettablePositionY();
    if (target.step) target.step->SetY(object->GetSettablePositionY());
    ClearHandles(object);
  }
  m_pDoc->CarryForward(edit, objects, sequence < 0 ? 0 : sequence, CPlorvaneDoc::kCarryPositions);
  // Once for the whole selection, which the loop above edited.
  if (animation && selected.GetSize() > 0) RefreshAfterEdit();
  edit.Close();
  if (selected.GetSize() == 0) {
    if (towardsUser)
      scene->MoveCameraUp(kWheelCameraStep);
    else
      scene->MoveCameraDown(kWheelCameraStep);
  }
  Refresh(false);
}

void CPlorvaneView::OnLButtonDblClk(wxMouseEvent& event) {
  SyncModifiers(event);
  CScene* scene = m_pDoc->GetScene();
  const wxPoint cursor = CursorOf(event);
  const bool ready = m_bGLReady && MakeCurrent();
  if (ready) SceneClick(cursor, true, false);
  // The editor, what it carries forward and the turning steps' matrices
  // are one edit of the document, which a cancelled editor drops whole.
  CDocumentEdit edit = m_pDoc->OpenEdit();
  bool accepted = false;
  if (!scene->GetSelectedObject()) {
    scene->DeselectAll();
  } else {
    CDocumentFrame* frame = m_pDoc->GetFrame();
    CDefinedObjectsDlg* objects = frame ? frame->GetObjectDefinitionDlg() : nullptr;
    CQor3DAnimation* animation = m_pDoc->GetCurrentAnimation();
    accepted = objects && objects->SelectAndEdit(m_pDoc);
    if (accepted && animation) {
      const int from = m_pDoc->GetSequenceIndex() < 0 ? 0 : m_pDoc->GetSequenceIndex() + 1;
      ObjectArray selected;
      SelectedObjects(selected);
      const std::vector<CQor3DObject*> carried(selected.begin(), selected.end());
      m_pDoc->CarryForward(edit, carried, from,
                           CPlorvaneDoc::kCarryPositions | CPlorvaneDoc::kCarryRotations);
    }
  }
  Refresh(false);
  if (ready) SceneClick(cursor, false, false);
  RefreshAfterEdit(accepted);
  if (!accepted) edit.Cancel();
}

void CPlorvaneView::OnContextMenu(wxContextMenuEvent& event) {
  std::unique_ptr<wxMenu> menu(wxXmlResource::Get()->LoadMenu(wxString::Format("menu_%d", kContextMenu)));
  if (!menu) return;
  CDocumentFrame* frame = m_pDoc->GetFrame();
  if (frame) frame->UpdateMenu(menu.get());
  // From the keyboard the event has no point: the menu opens at the cursor.
  const wxPoint at =
      event.GetPosition() == wxDefaultPosition ? wxDefaultPosition : ScreenToClient(event.GetPosition());
  PopupMenu(menu.get(), at);
}

bool CPlorvaneView::RefusedWhilePlaying(const CTypedPtrArray<CPtrArray, CQor3DObject*>& selected) const {
  if (!m_bPlaying || selected.GetSize() == 0) return false;
  // The player plays the stored records: an edit now would leave them and
  // the picture apart.
  AfxMessageBox(CPlorvaneDoc::kPlayingRefusal);
  return true;
}

void CPlorvaneView::RefreshAfterEdit(bool edited) {
  ObjectArray selected;
  SelectedObjects(selected);
  // Joins the edit of the caller, when it opened one.
  CDocumentEdit edit = m_pDoc->OpenEdit();
  // The edited records are the selected objects' own: their rows, in every
  // column, are all that can show it.
  const std::vector<CQor3DObject*> objects(selected.begin(), selected.end());
  const CDocumentChange shown =
      objects.empty() ? CDocumentChange::AllRecords() : CDocumentChange::Records(objects, -1);
  if (edited) edit.Add(shown);
  CQor3DAnimation* animation = m_pDoc->GetCurrentAnimation();
  if (!animation) {
    AfxMessageBox(
        "No object selected. Please select an animation sequence first, then select the object needed");
    return;
  }
  if (m_bPlaying) {
    AfxMessageBox(CPlorvaneDoc::kPlayingRefusal);
    return;
  }
  const int sequence = m_pDoc->GetSequenceIndex();
  if (sequence < 0) return;
  bool turned = false;
  for (CQor3DObject* object : objects) {
    const CQor3DAnimationSimulStep* step = m_pDoc->FindStep(sequence, object);
    if (!step || (step->GetKind() != CQor3DAnimationSimulStep::kRotateAbout &&
                  step->GetKind() != CQor3DAnimationSimulStep::kOrbit))
      continue;
    const double* matrix = object->GetMatrix();
    if (step->HasMatrix() && std::equal(matrix, matrix + 16, step->GetMatrix())) continue;
    edit.Step(sequence, object)->SetMatrix(matrix);
    turned = true;
  }
  if (turned) edit.Add(shown);
}

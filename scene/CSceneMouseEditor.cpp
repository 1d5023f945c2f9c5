#include "CSceneMouseEditor.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <cmath>

#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "CSceneCamera.h"
#include "CScenePicker.h"
#include "CSceneRenderer.h"
#include "CSceneSelection.h"

namespace {

// The y to hand back to the object's setters to keep its height.
double ReadY(CQor3DObject* object) { return object->GetSettablePositionY(); }
double ReadEndY(CQor3DObject* object) { return object->GetEndPointY() - object->GetHeightLift(); }

// The current matrices and viewport, to turn window points into world points.
struct WindowTransform {
  GLdouble modelview[16];
  GLdouble projection[16];
  GLint viewport[4];

  WindowTransform() {
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
  }
  void Unproject(double x, double y, double depth, double* world) const {
    gluUnProject(x, y, depth, modelview, projection, viewport, &world[0], &world[1], &world[2]);
  }
};

typedef CTypedPtrArray<CPtrArray, CQor3DObject*> ObjectArray;

}  // namespace

void CSceneMouseEditor::OnClick(double x, double y, int, float, float, float, bool left, int drawArgument,
                                bool right) {
  m_rightDown = right;
  m_leftDown = left;
  m_cursorX = static_cast<int>(x);
  m_cursorY = static_cast<int>(y);
  CSceneRenderer& renderer = m_renderer;
  renderer.SetPicking(true);
  if (m_picker.IsDepthPick()) m_picker.PickDepth(x, y);
  if (m_leftDown || m_rightDown) m_picker.Pick(drawArgument);
  // A right press never counts as a left drag.
  if (m_rightDown) m_leftDown = false;
  renderer.SetPicking(false);
}

void CSceneMouseEditor::OnMouseMove(double scale, float x, float y, int clear) {
  const double dx = std::fabs(m_cursorX - x);
  const double dy = std::fabs(m_cursorY - y);
  const double moveX = 0.0015 * scale * dx;
  const double moveY = 0.0005 * scale * dy;
  const double turnX = dx / 10.0;
  const double turnY = dy / 10.0;
  const double sizeX = 0.002 * scale * dx;
  const double sizeY = 0.002 * scale * dy;
  // Window y grows downward.
  const bool up = y < m_cursorY;
  const bool down = y > m_cursorY;
  const bool right = x > m_cursorX;
  const bool left = x < m_cursorX;

  if (clear != 0) m_selection.SetHasSelection(FALSE);

  auto resize = [&] {
    if (up) ResizeSelection(static_cast<float>(-sizeY));
    if (down) ResizeSelection(static_cast<float>(sizeY));
    if (right) ResizeSelection(static_cast<float>(sizeX));
    if (left) ResizeSelection(static_cast<float>(-sizeX));
  };
  auto rotate = [&] {
    if (up) RotateSelection(static_cast<float>(turnY));
    if (down) RotateSelection(static_cast<float>(-turnY));
    if (right) RotateSelection(static_cast<float>(turnX));
    if (left) RotateSelection(static_cast<float>(-turnX));
  };
  auto drag = [&] {
    const float u = DragStep(x, y, moveX, moveY);
    // The drag reads the point under the new cursor.
    m_cursorX = static_cast<int>(x);
    m_cursorY = static_cast<int>(y);
    DragSelection(u);
  };

  const bool shiftDown = m_selection.IsShiftDown();
  if (m_selection.HasSelection() && m_dragEnabled) {
    if (shiftDown && m_leftDown) {
      resize();
    } else if (m_leftDown) {
      drag();
    } else if (m_rightDown) {
      rotate();
    }
  } else if (m_selection.HasSelection()) {
    const int handle = m_picker.GetActiveHandle();
    if (shiftDown && m_leftDown) {
      resize();
    } else if (!shiftDown && m_rightDown) {
      rotate();
    } else if (handle >= CScene::kAxisHandleX && handle <= CScene::kEndPointHandle && m_leftDown &&
               !shiftDown) {
      drag();
    }
  } else {
    if (m_leftDown) {
      if (up) m_camera.MoveForward(10.0 * moveY);
      if (down) m_camera.MoveForward(-(10.0 * moveY));
      if (right) m_camera.MoveRight(10.0 * moveX);
      if (left) m_camera.MoveRight(-(10.0 * moveX));
    }
    if (m_rightDown) {
      if (up) m_camera.Pitch(static_cast<float>(turnY));
      if (down) m_camera.Pitch(-static_cast<float>(turnY));
      if (right) m_camera.Yaw(-static_cast<float>(turnX));
      if (left) m_camera.Yaw(static_cast<float>(turnX));
    }
  }
  m_cursorX = static_cast<int>(x);
  m_cursorY = static_cast<int>(y);
}

float CSceneMouseEditor::DragStep(float x, float y, double moveX, double moveY) const {
  const CScenePicker& picker = m_picker;
  const bool alongX = picker.IsHandleOn(CScene::kAxisHandleX) || picker.IsHandleOn(CScene::kTargetHandleX);
  const bool alongYOrZ = picker.IsHandleOn(CScene::kAxisHandleY) ||
                         picker.IsHandleOn(CScene::kTargetHandleY) ||
                         picker.IsHandleOn(CScene::kAxisHandleZ) || picker.IsHandleOn(CScene::kTargetHandleZ);
  const double step = alongX      ? (x >= m_cursorX ? moveX : -moveX)
                      : alongYOrZ ? (y < m_cursorY ? moveY : -moveY)
                                  : 0.0;
  return static_cast<float>(step);
}

bool CSceneMouseEditor::ReadWorldPointUnderCursor(int x, int y, double* world, float* depth) {
  // A cursor outside the window has no pixel to read: known before the
  // redraw below, which would cost a whole frame on every move of a drag
  // that leaves the window.
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  const int windowY = viewport[3] - y;
  if (x < viewport[0] || x >= viewport[0] + viewport[2] || windowY < viewport[1] ||
      windowY >= viewport[1] + viewport[3]) {
    return false;
  }

  // The depth buffer of a frame already shown is undefined once the buffers
  // have been swapped, so draw the depth of the frame again (colour writes
  // off) and read that.
  GLboolean colorMask[4];
  glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  CSceneRenderer& renderer = m_renderer;
  const bool picking = renderer.IsPicking();
  renderer.SetPicking(false);
  m_renderer.Draw(-1);
  renderer.SetPicking(picking);
  glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);

  // The matrices as the redraw left them: the camera's.
  const WindowTransform window;
  glReadPixels(x, windowY, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, depth);
  // The depth read is the one at the pixel's centre, not at its corner.
  window.Unproject(x + 0.5, windowY + 0.5, *depth, world);
  return true;
}

void CSceneMouseEditor::DragSelection(float u) {
  ObjectArray selected;
  m_selection.GetSelectedObjects(selected);
  if (selected.GetSize() == 0) return;

  // The six arrows move by the step alone; only the free drag and the start
  // and end points follow the point under the cursor, which costs a redraw of
  // the frame's depth on every mouse move.
  const int handle = m_picker.GetActiveHandle();
  const bool followsCursor = handle < CScene::kAxisHandleX || handle > CScene::kTargetHandleZ;
  double world[3] = {0.0, 0.0, 0.0};
  float depth = 1.0f;
  // Outside the window, or over the background, there is no point to follow.
  const bool onSurface =
      followsCursor && ReadWorldPointUnderCursor(m_cursorX, m_cursorY, world, &depth) && depth < 1.0f;
  const double wx = world[0];
  const double wz = world[2];

  // The anchor is the selected object nearest to the point on the floor
  // plane; the others keep their offsets to it.
  CQor3DObject* anchor = nullptr;
  double nearest = 0.0;
  for (int i = 0; i < selected.GetSize(); ++i) {
    const double ddx = wx - selected[i]->GetPositionX();
    const double ddz = wz - selected[i]->GetPositionZ();
    const double d2 = ddx * ddx + ddz * ddz;
    if (!anchor || d2 < nearest) {
      anchor = selected[i];
      nearest = d2;
    }
  }
  const double x0 = anchor->GetPositionX();
  const double z0 = anchor->GetPositionZ();

  for (int i = 0; i < selected.GetSize(); ++i) {
    CQor3DObject* object = selected[i];
    // A connection's start and end points follow the cursor.
    const bool connection = object->GetTypeCode() == CQor3DTypeCode::kConnection;
    switch (handle) {
      case CScene::kAxisHandleX:
        object->SetPositionX(object->GetPositionX() + u);
        break;
      case CScene::kAxisHandleY:
        object->SetPositionY(ReadY(object) + u);
        break;
      case CScene::kAxisHandleZ:
        object->SetPositionZ(object->GetPositionZ() - u);
        break;
      case CScene::kTargetHandleX:
        object->SetEndPoint(object->GetEndPointX() + u, ReadEndY(object), object->GetEndPointZ());
        break;
      case CScene::kTargetHandleY:
        object->SetEndPoint(object->GetEndPointX(), ReadEndY(object) + u, object->GetEndPointZ());
        break;
      case CScene::kTargetHandleZ:
        object->SetEndPoint(object->GetEndPointX(), ReadEndY(object), object->GetEndPointZ() - u);
        break;
      case CScene::kEndPointHandle:
        if (connection && onSurface) object->SetEndPoint(wx, ReadEndY(object), wz);
        break;
      case CScene::kStartPointHandle:
        if (connection && onSurface) {
          const double y = ReadY(object);
          object->SetPositionX(wx);
          object->SetPositionY(y);
          object->SetPositionZ(wz);
        }
        break;
      default:
        if (!onSurface) break;
        if (object == anchor) {
          object->SetPositionX(wx);
          object->SetPositionZ(wz);
        } else {
          object->SetPositionX(wx - (x0 - object->GetPositionX()));
          object->SetPositionZ(wz - (z0 - object->GetPositionZ()));
        }
        break;
    }
    glMatrixMode(GL_MODELVIEW);
  }
  // A moved end point re-fits every chained connection to the one before it.
  if (handle == CScene::kEndPointHandle && onSurface) {
    for (int i = 0; i < selected.GetSize(); ++i) selected[i]->RealignToPrevious();
  }
}

void CSceneMouseEditor::RotateSelection(float angle) {
  const CScenePicker& picker = m_picker;
  ObjectArray selected;
  m_selection.GetSelectedObjects(selected);
  for (int i = 0; i < selected.GetSize(); ++i) {
    CQor3DObject* object = selected[i];
    // In matrix mode the setters compose a turn by the angle into the matrix;
    // otherwise they replace the stored angle.
    const bool matrix = object->IsMatrixMode();
    if (picker.IsHandleOn(CScene::kAxisHandleX)) {
      object->SetRotationX(matrix ? -angle : static_cast<float>(object->GetRotationX() - angle));
    } else if (picker.IsHandleOn(CScene::kAxisHandleY)) {
      object->SetRotationY(matrix ? angle : static_cast<float>(object->GetRotationY() + angle));
    } else if (picker.IsHandleOn(CScene::kAxisHandleZ)) {
      object->SetRotationZ(matrix ? -angle : static_cast<float>(object->GetRotationZ() - angle));
    }
  }
}

void CSceneMouseEditor::ResizeSelection(float delta) {
  const CScenePicker& picker = m_picker;
  if (m_selection.GetSelectedId() < 0 || !m_selection.HasSelection()) return;
  ObjectArray selected;
  m_selection.GetSelectedObjects(selected);
  for (int i = 0; i < selected.GetSize(); ++i) {
    CQor3DObject* object = selected[i];
    if (object->GetTypeCode() == -1) continue;
    if (picker.IsHandleOn(CScene::kAxisHandleX)) {
      object->ResizeBy(delta, 0);
    } else if (picker.IsHandleOn(CScene::kAxisHandleY)) {
      // Up grows the height: the step of an upward move is negative.
      object->ResizeBy(-delta, 1);
    } else if (picker.IsHandleOn(CScene::kAxisHandleZ)) {
      object->ResizeBy(delta, 2);
    } else if (picker.IsHandleOn(CScene::kCornerHandle)) {
      object->ResizeBy(delta, 3);
    } else {
      object->ResizeBy(delta, -1);
    }
  }
}

void CSceneMouseEditor::FloorPointUnderCursor(double x, double y, double* outX, double* outY, double* outZ) {
  *outX = *outY = *outZ = 0.0;
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  m_camera.LookThrough(m_camera.GetTarget());

  const WindowTransform window;
  const double windowY = window.viewport[3] - y;
  double farPoint[3];
  double nearPoint[3];
  window.Unproject(x, windowY, 1.0, farPoint);
  window.Unproject(x, windowY, 0.0, nearPoint);
  glPopMatrix();

  double direction[3];
  double largest = 0.0;
  for (int k = 0; k < 3; ++k) {
    direction[k] = farPoint[k] - nearPoint[k];
    largest = std::max(largest, std::fabs(direction[k]));
  }
  if (largest != 0.0) {
    for (double& component : direction) component /= largest;
  }
  if (direction[1] == 0.0) return;
  // Only where the ray goes on towards the floor, not behind the eye.
  const double t = -nearPoint[1] / direction[1];
  if (t < 0.0) return;
  *outX = nearPoint[0] + t * direction[0];
  *outY = nearPoint[1] + t * direction[1];
  *outZ = nearPoint[2] + t * direction[2];
}

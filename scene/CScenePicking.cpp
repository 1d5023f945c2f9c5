// CScene: picking with OpenGL selection mode, and the manipulator handles.

#include <algorithm>

#include "CQor3DObject.h"
#include "CScene.h"

namespace {

// Selection names of the name pass besides the handles and the objects.
constexpr GLuint kGridName = 25;
constexpr GLuint kFloorName = 26;
// Names up to this one never belong to an object.
constexpr GLuint kLastReservedName = 50;
// Type code of a connection, whose selected body must not hide its handles.
constexpr int kConnectionType = 5;

// Room for 64 records of one name each; grown when a pick overflows it.
constexpr size_t kInitialSelectWords = 256;
// A pick that overflows this many words is taken as a miss.
constexpr size_t kMaxSelectWords = size_t(1) << 22;

// The picking region: a tenth of a pixel, offset by as much from the cursor.
// Single precision, as the region has always been.
constexpr GLdouble kPickRegion = 0.1f;

typedef CTypedPtrArray<CPtrArray, CQor3DObject*> ObjectArray;

}  // namespace

void CScene::OnClick(double x, double y, int a, float b, float c, float d, BOOL left,
                     int drawArgument, int right) {
  m_rightDown = right != 0;
  m_leftDown = left != FALSE;
  m_cursorX = static_cast<int>(x);
  m_cursorY = static_cast<int>(y);
  m_picking = true;
  if (m_depthPick) PickDepth(x, y);
  if (m_leftDown || m_rightDown) Pick(a, b, c, d, drawArgument);
  // A right press never counts as a left drag.
  if (m_rightDown) m_leftDown = false;
  m_picking = false;
}

bool CScene::RunPickPass(int x, int y, int drawArgument, std::vector<PickHit>* hits) {
  hits->clear();
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLfloat projection[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  if (m_selectBuffer.size() < kInitialSelectWords) m_selectBuffer.resize(kInitialSelectWords);

  for (;;) {
    std::fill(m_selectBuffer.begin(), m_selectBuffer.end(), 0u);
    glSelectBuffer(static_cast<GLsizei>(m_selectBuffer.size()), m_selectBuffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPickMatrix(x - kPickRegion, viewport[3] - y - kPickRegion, kPickRegion, kPickRegion,
                  viewport);
    glMultMatrixf(projection);
    glMatrixMode(GL_MODELVIEW);
    Draw(drawArgument);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    const GLint count = glRenderMode(GL_RENDER);
    glMatrixMode(GL_MODELVIEW);

    if (count >= 0) {
      // Each record: the number of names, the minimum and maximum depth, then
      // the names, the innermost last. The pass keeps one name on the stack,
      // but the records are walked by their own counts all the same.
      const size_t size = m_selectBuffer.size();
      size_t at = 0;
      for (GLint record = 0; record < count && at + 3 <= size; ++record) {
        const GLuint names = m_selectBuffer[at];
        if (names > 0 && at + 3 + names <= size) {
          hits->push_back({m_selectBuffer[at + 2 + names], m_selectBuffer[at + 1]});
        }
        at += 3 + names;
      }
      return true;
    }
    // A dense scene under the cursor gives more records than fit: make room
    // and pick again rather than lose the hit.
    if (m_selectBuffer.size() >= kMaxSelectWords) return false;
    m_selectBuffer.resize(m_selectBuffer.size() * 2);
  }
}

CQor3DObject* CScene::ObjectForName(GLuint name) {
  if (name <= kLastReservedName) return nullptr;
  return FindObjectById(static_cast<float>(name));
}

void CScene::ClearSelectionUnlessMultiSelect() {
  if (m_multiSelect) return;
  DeselectAll();
  m_selectedId = kNoSelection;
}

void CScene::Pick(int, float, float, float, int drawArgument) {
  std::vector<PickHit> hits;
  const bool fitted = RunPickPass(m_cursorX, m_cursorY, drawArgument, &hits);

  if (!fitted || hits.empty() || (hits.size() == 1 && hits[0].name == kFloorName)) {
    ClearSelectionUnlessMultiSelect();
  } else {
    // A handle or the selected object takes the choice whatever came before
    // it; any other object takes it only when it is nearer.
    long result = -1;
    GLuint best = 0;
    bool locked = false;
    for (const PickHit& hit : hits) {
      const GLuint n = hit.name;
      if (n > kLastReservedName) {
        CQor3DObject* object = ObjectForName(n);
        // A name no object carries (a child still drawn under an id its group
        // gave up) must not become the selection.
        if (!object) continue;
        // The body of a selected connection would hide its own handles and
        // whatever lies behind it.
        if (object->IsSelected() && object->GetTypeCode() == kConnectionType) continue;
      }
      if (n == kFloorName) continue;
      if (static_cast<float>(n) == m_selectedId || n <= kCornerHandle) {
        result = n;
        best = hit.minDepth;
        locked = true;
      } else if (hit.minDepth < best || (best == 0 && !locked)) {
        result = n;
        best = hit.minDepth;
      }
    }

    if (result <= 0) {
      // Nothing chosen: the selection stays as it is.
    } else if (result <= kEndPointHandle || result == kCornerHandle) {
      ActivateHandleNumber(static_cast<int>(result));
    } else if (result <= static_cast<long>(kLastReservedName)) {
      // Name 9, the grid and the other reserved names: a click on nothing.
      ClearSelectionUnlessMultiSelect();
    } else if (static_cast<float>(result) != m_selectedId) {
      if (m_selectedId >= 0 && !m_multiSelect) DeselectAll();
      CQor3DObject* object = ObjectForName(static_cast<GLuint>(result));
      ObjectArray selected;
      GetSelectedObjects(selected);
      m_dragEnabled = false;
      for (int i = 0; i < selected.GetSize(); ++i) {
        if (selected[i] == object) m_dragEnabled = true;
      }
      m_selectedId = static_cast<float>(result);
      if (m_mouseMode != 10) object->SetSelected(true);
      m_hasSelection = true;
    } else {
      // The selected object again: a left drag now moves the whole selection.
      m_dragEnabled = true;
      ObjectArray selected;
      GetSelectedObjects(selected);
      if (selected.GetSize() > 0) {
        const bool corner = m_cornerHandle;
        ClearSceneHandleFlags();
        m_cornerHandle = corner;
        for (int i = 0; i < selected.GetSize(); ++i) {
          CQor3DObject* object = selected[i];
          const bool objectCorner = object->IsCornerHandleActive();
          SetObjectHandles(object, kNoHandle);
          object->SetCornerHandleActive(objectCorner);
        }
      }
    }
  }
  m_picking = false;
  glMatrixMode(GL_MODELVIEW);
}

void CScene::SetSceneHandle(int handle) {
  m_axisHandleX = handle == kAxisHandleX;
  m_axisHandleY = handle == kAxisHandleY;
  m_axisHandleZ = handle == kAxisHandleZ;
  m_targetHandleX = handle == kTargetHandleX;
  m_targetHandleY = handle == kTargetHandleY;
  m_targetHandleZ = handle == kTargetHandleZ;
  m_startPointHandle = handle == kStartPointHandle;
  m_endPointHandle = handle == kEndPointHandle;
  m_cornerHandle = handle == kCornerHandle;
}

void CScene::SetObjectHandles(CQor3DObject* object, int handle) {
  object->SetAxisHandleActiveX(handle == kAxisHandleX);
  object->SetAxisHandleActiveY(handle == kAxisHandleY);
  object->SetAxisHandleActiveZ(handle == kAxisHandleZ);
  object->SetTargetHandleActiveX(handle == kTargetHandleX);
  object->SetTargetHandleActiveY(handle == kTargetHandleY);
  object->SetTargetHandleActiveZ(handle == kTargetHandleZ);
  object->SetStartPointHandleActive(handle == kStartPointHandle);
  object->SetEndPointHandleActive(handle == kEndPointHandle);
  object->SetCornerHandleActive(handle == kCornerHandle);
}

void CScene::ActivateHandleNumber(int handle) {
  ObjectArray selected;
  GetSelectedObjects(selected);
  if (selected.GetSize() == 0) return;
  SetSceneHandle(handle);
  for (int i = 0; i < selected.GetSize(); ++i) SetObjectHandles(selected[i], handle);
}

void CScene::ActivateHandle() { ActivateHandleNumber(kAxisHandleX); }
void CScene::ActivateAxisHandleY() { ActivateHandleNumber(kAxisHandleY); }
void CScene::ActivateAxisHandleZ() { ActivateHandleNumber(kAxisHandleZ); }
void CScene::ActivateTargetHandleX() { ActivateHandleNumber(kTargetHandleX); }
void CScene::ActivateTargetHandleY() { ActivateHandleNumber(kTargetHandleY); }
void CScene::ActivateTargetHandleZ() { ActivateHandleNumber(kTargetHandleZ); }
void CScene::ActivateStartPointHandle() { ActivateHandleNumber(kStartPointHandle); }
void CScene::ActivateEndPointHandle() { ActivateHandleNumber(kEndPointHandle); }
void CScene::ActivateCornerHandle() { ActivateHandleNumber(kCornerHandle); }

void CScene::ClearHandleFlags() {
  SetSceneHandle(kNoHandle);
  ObjectArray selected;
  GetSelectedObjects(selected);
  for (int i = 0; i < selected.GetSize(); ++i) SetObjectHandles(selected[i], kNoHandle);
}

int CScene::GetActiveHandle() const {
  if (m_axisHandleX) return kAxisHandleX;
  if (m_axisHandleY) return kAxisHandleY;
  if (m_axisHandleZ) return kAxisHandleZ;
  if (m_targetHandleX) return kTargetHandleX;
  if (m_targetHandleY) return kTargetHandleY;
  if (m_targetHandleZ) return kTargetHandleZ;
  if (m_endPointHandle) return kEndPointHandle;
  if (m_startPointHandle) return kStartPointHandle;
  if (m_cornerHandle) return kCornerHandle;
  return kNoHandle;
}

void CScene::PickDepth(double x, double y) {
  double world[3];
  float depth;
  if (!ReadWorldPointUnderCursor(static_cast<int>(x), static_cast<int>(y), world, &depth)) return;
  m_depthPickX = world[0];
  m_depthPickZ = world[2];
}

CQor3DObject* CScene::PickObject(int x, int y, int, float, float, float) {
  std::vector<PickHit> hits;
  const bool picking = m_picking;
  m_picking = true;
  m_pickAllObjects = true;
  const bool fitted = RunPickPass(x, y, -1, &hits);
  m_pickAllObjects = false;
  m_picking = picking;
  if (!fitted) return nullptr;

  // The nearest record wins, the first one on a tie; the grid does not count
  // and neither does a name no object carries.
  const PickHit* nearest = nullptr;
  for (const PickHit& hit : hits) {
    if (hit.name == kGridName) continue;
    if (hit.name > kLastReservedName && !ObjectForName(hit.name)) continue;
    if (!nearest || hit.minDepth < nearest->minDepth) nearest = &hit;
  }
  if (!nearest) return nullptr;

  const GLuint n = nearest->name;
  if (n >= kAxisHandleX && n <= kEndPointHandle) {
    // The same handle as a click on that name activates.
    ActivateHandleNumber(static_cast<int>(n));
    return nullptr;
  }
  if (n > kLastReservedName && static_cast<float>(n) != m_selectedId) {
    if (m_selectedId >= 0 && !m_multiSelect) DeselectAll();
    return ObjectForName(n);
  }
  return nullptr;
}

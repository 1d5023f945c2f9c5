#include "CScenePicker.h"

#include <GL/glu.h>
#include <algorithm>
#include <unordered_map>

#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CQor3DObjectList.h"
#include "CScene.h"
#include "CSceneMouseEditor.h"
#include "CSceneRenderer.h"
#include "CSceneSelection.h"

namespace {

// Selection names of the name pass besides the handles and the objects.
// Names up to this one never belong to an object.
constexpr GLuint kLastReservedName = 50;

// Room for 64 records of one name each; grown when a pick overflows it.
constexpr size_t kInitialSelectWords = 256;
// A pick that overflows this many words is taken as a miss.
constexpr size_t kMaxSelectWords = size_t(1) << 22;

// The picking region: a tenth of a pixel, offset by as much from the cursor.
// Single precision, as the region has always been.
constexpr GLdouble kPickRegion = 0.1f;

typedef CTypedPtrArray<CPtrArray, CQor3DObject*> ObjectArray;

}  // namespace

bool CScenePicker::RunPickPass(int x, int y, int drawArgument, std::vector<PickHit>* hits) {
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
    gluPickMatrix(x - kPickRegion, viewport[3] - y - kPickRegion, kPickRegion, kPickRegion, viewport);
    glMultMatrixf(projection);
    glMatrixMode(GL_MODELVIEW);
    m_renderer.Draw(drawArgument);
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
          hits->push_back({m_selectBuffer[at + 2 + names], m_selectBuffer[at + 1], nullptr});
        }
        at += 3 + names;
      }
      FindHitObjects(hits);
      return true;
    }
    // A dense scene under the cursor gives more records than fit: make room
    // and pick again rather than lose the hit.
    if (m_selectBuffer.size() >= kMaxSelectWords) return false;
    m_selectBuffer.resize(m_selectBuffer.size() * 2);
  }
}

void CScenePicker::FindHitObjects(std::vector<PickHit>* hits) {
  // The id a name stands for, as CScene::FindObjectById compares it.
  auto idOf = [](GLuint name) { return static_cast<double>(static_cast<float>(name)); };
  // One walk over the list for every name at once: a click through a crowded
  // line of sight records a hit per object there, and looking each name up on
  // its own walked the whole list once per hit.
  std::unordered_map<double, CQor3DObject*> objects;
  for (const PickHit& hit : *hits)
    if (hit.name > kLastReservedName) objects.emplace(idOf(hit.name), nullptr);
  size_t missing = objects.size();
  CQor3DObjectList* list = &m_objects;
  for (double i = 0; missing > 0 && i < list->GetSize(); ++i) {
    CQor3DObject* object = list->GetAt(i);
    if (!object) continue;
    const auto found = objects.find(object->GetPickId());
    // The first object carrying the id, as the scene's own search finds it.
    if (found != objects.end() && !found->second) {
      found->second = object;
      --missing;
    }
  }
  for (PickHit& hit : *hits)
    if (hit.name > kLastReservedName) hit.object = objects[idOf(hit.name)];
}

void CScenePicker::ClearSelectionUnlessMultiSelect() {
  if (m_selection.IsMultiSelect()) return;
  m_selection.DeselectAll();
  m_selection.SetSelectedId(CScene::kNoSelection);
}

void CScenePicker::Pick(int drawArgument) {
  std::vector<PickHit> hits;
  const bool fitted =
      RunPickPass(m_mouseEditor.GetCursorX(), m_mouseEditor.GetCursorY(), drawArgument, &hits);

  if (!fitted || hits.empty() || (hits.size() == 1 && hits[0].name == CSceneRenderer::kFloorName)) {
    ClearSelectionUnlessMultiSelect();
  } else {
    // A handle or the selected object takes the choice whatever came before
    // it; any other object takes it only when it is nearer.
    const float selectedId = static_cast<float>(m_selection.GetSelectedId());
    long result = -1;
    CQor3DObject* resultObject = nullptr;
    GLuint best = 0;
    bool locked = false;
    for (const PickHit& hit : hits) {
      const GLuint n = hit.name;
      if (n > kLastReservedName) {
        CQor3DObject* object = hit.object;
        // A name no object carries (a child still drawn under an id its group
        // gave up) must not become the selection.
        if (!object) continue;
        // The body of a selected connection would hide its own handles and
        // whatever lies behind it.
        if (object->IsSelected() && object->GetTypeCode() == CQor3DTypeCode::kConnection) continue;
      }
      if (n == CSceneRenderer::kFloorName) continue;
      if (static_cast<float>(n) == selectedId || n <= CScene::kCornerHandle) {
        result = n;
        resultObject = hit.object;
        best = hit.minDepth;
        locked = true;
      } else if (hit.minDepth < best || (best == 0 && !locked)) {
        result = n;
        resultObject = hit.object;
        best = hit.minDepth;
      }
    }

    if (result <= 0) {
      // Nothing chosen: the selection stays as it is.
    } else if (result <= CScene::kEndPointHandle || result == CScene::kCornerHandle) {
      ActivateHandle(static_cast<int>(result));
    } else if (result <= static_cast<long>(kLastReservedName)) {
      // Name 9, the grid and the other reserved names: a click on nothing.
      ClearSelectionUnlessMultiSelect();
    } else if (static_cast<float>(result) != selectedId) {
      if (selectedId >= 0 && !m_selection.IsMultiSelect()) m_selection.DeselectAll();
      CQor3DObject* object = resultObject;
      ObjectArray selected;
      m_selection.GetSelectedObjects(selected);
      bool dragEnabled = false;
      for (int i = 0; i < selected.GetSize(); ++i) {
        if (selected[i] == object) dragEnabled = true;
      }
      m_mouseEditor.SetDragEnabled(dragEnabled);
      m_selection.SetSelectedId(static_cast<float>(result));
      if (m_mouseEditor.GetMouseMode() != 10) object->SetSelected(true);
      m_selection.SetHasSelection(TRUE);
    } else {
      // The selected object again: a left drag now moves the whole selection.
      m_mouseEditor.SetDragEnabled(true);
      ObjectArray selected;
      m_selection.GetSelectedObjects(selected);
      if (selected.GetSize() > 0) {
        const bool corner = m_handleOn[CScene::kCornerHandle];
        ClearSceneHandles();
        m_handleOn[CScene::kCornerHandle] = corner;
        for (int i = 0; i < selected.GetSize(); ++i) {
          CQor3DObject* object = selected[i];
          const bool objectCorner = object->IsCornerHandleActive();
          SetObjectHandles(object, CScene::kNoHandle);
          object->SetCornerHandleActive(objectCorner);
        }
      }
    }
  }
  m_renderer.SetPicking(false);
  glMatrixMode(GL_MODELVIEW);
}

void CScenePicker::SetSceneHandle(int handle) {
  for (int h = 0; h <= CScene::kCornerHandle; ++h) m_handleOn[h] = h == handle && h != CScene::kNoHandle;
}

void CScenePicker::ClearSceneHandles() { SetSceneHandle(CScene::kNoHandle); }

bool CScenePicker::IsHandleOn(int handle) const {
  return handle > CScene::kNoHandle && handle <= CScene::kCornerHandle && m_handleOn[handle];
}

void CScenePicker::SetObjectHandles(CQor3DObject* object, int handle) {
  object->SetAxisHandleActiveX(handle == CScene::kAxisHandleX);
  object->SetAxisHandleActiveY(handle == CScene::kAxisHandleY);
  object->SetAxisHandleActiveZ(handle == CScene::kAxisHandleZ);
  object->SetTargetHandleActiveX(handle == CScene::kTargetHandleX);
  object->SetTargetHandleActiveY(handle == CScene::kTargetHandleY);
  object->SetTargetHandleActiveZ(handle == CScene::kTargetHandleZ);
  object->SetStartPointHandleActive(handle == CScene::kStartPointHandle);
  object->SetEndPointHandleActive(handle == CScene::kEndPointHandle);
  object->SetCornerHandleActive(handle == CScene::kCornerHandle);
}

void CScenePicker::ActivateHandle(int handle) {
  ObjectArray selected;
  m_selection.GetSelectedObjects(selected);
  if (selected.GetSize() == 0) return;
  SetSceneHandle(handle);
  for (int i = 0; i < selected.GetSize(); ++i) SetObjectHandles(selected[i], handle);
}

void CScenePicker::ClearHandleFlags() {
  SetSceneHandle(CScene::kNoHandle);
  ObjectArray selected;
  m_selection.GetSelectedObjects(selected);
  for (int i = 0; i < selected.GetSize(); ++i) SetObjectHandles(selected[i], CScene::kNoHandle);
}

int CScenePicker::GetActiveHandle() const {
  // Drag order: the arrows, then the end point before the start point.
  static const int kOrder[] = {CScene::kAxisHandleX,    CScene::kAxisHandleY,      CScene::kAxisHandleZ,
                               CScene::kTargetHandleX,  CScene::kTargetHandleY,    CScene::kTargetHandleZ,
                               CScene::kEndPointHandle, CScene::kStartPointHandle, CScene::kCornerHandle};
  for (int handle : kOrder)
    if (m_handleOn[handle]) return handle;
  return CScene::kNoHandle;
}

void CScenePicker::PickDepth(double x, double y) {
  double world[3];
  float depth;
  if (!m_mouseEditor.ReadWorldPointUnderCursor(static_cast<int>(x), static_cast<int>(y), world, &depth))
    return;
  m_depthPickX = world[0];
  m_depthPickZ = world[2];
}

CQor3DObject* CScenePicker::PickObject(int x, int y) {
  std::vector<PickHit> hits;
  CSceneRenderer& renderer = m_renderer;
  const bool picking = renderer.IsPicking();
  renderer.SetPicking(true);
  renderer.SetPickAllObjects(true);
  const bool fitted = RunPickPass(x, y, -1, &hits);
  renderer.SetPickAllObjects(false);
  renderer.SetPicking(picking);
  if (!fitted) return nullptr;

  // The nearest record wins, the first one on a tie; the grid does not count
  // and neither does a name no object carries.
  const PickHit* nearest = nullptr;
  for (const PickHit& hit : hits) {
    if (hit.name == CSceneRenderer::kGridName) continue;
    if (hit.name > kLastReservedName && !hit.object) continue;
    if (!nearest || hit.minDepth < nearest->minDepth) nearest = &hit;
  }
  if (!nearest) return nullptr;

  const GLuint n = nearest->name;
  if (n >= CScene::kAxisHandleX && n <= CScene::kEndPointHandle) {
    // The same handle as a click on that name activates.
    ActivateHandle(static_cast<int>(n));
    return nullptr;
  }
  const float selectedId = static_cast<float>(m_selection.GetSelectedId());
  if (n > kLastReservedName && static_cast<float>(n) != selectedId) {
    if (selectedId >= 0 && !m_selection.IsMultiSelect()) m_selection.DeselectAll();
    return nearest->object;
  }
  return nullptr;
}

// CScene operations on the selection that the document's commands use:
// colour and material of the selected object, flipping normals, alignment,
// grouping and ungrouping, and the floor offset.

#include <GL/gl.h>

#include <algorithm>
#include <memory>

#include "CObjectStanding.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CRecordedCommands.h"
#include "CScene.h"
#include "CVector3D.h"
#include "CWaitCursor.h"

namespace {

// The selected objects of the list, in list order.
std::vector<CQor3DObject*> Selected(CScene& scene) {
  CTypedPtrArray<CPtrArray, CQor3DObject*> selected;
  scene.GetSelectedObjects(selected);
  std::vector<CQor3DObject*> out;
  out.reserve(static_cast<size_t>(selected.GetSize()));
  for (int i = 0; i < selected.GetSize(); ++i) out.push_back(selected.GetAt(i));
  return out;
}

// The text after the last "." of the file name, the whole name when it has
// none; lower-cased, as the readers are chosen by it.
CString ModelExtension(const CString& path) {
  const int dot = path.ReverseFind('.');
  CString extension = dot < 0 ? path : path.Mid(dot + 1);
  extension.MakeLower();
  return extension;
}

// 1 / extent, and 1 for an axis without extent rather than infinity.
double Normalization(double extent) { return extent > 0.0 ? 1.0 / extent : 1.0; }

// Sets one coordinate of every object to the extreme among them.
void AlignCoordinate(const std::vector<CQor3DObject*>& objects, double (CQor3DObject::*get)(),
                     void (CQor3DObject::*set)(double), bool largest) {
  if (objects.empty()) return;
  double extreme = (objects.front()->*get)();
  for (CQor3DObject* object : objects) {
    const double value = (object->*get)();
    if (largest ? value > extreme : value < extreme) extreme = value;
  }
  for (CQor3DObject* object : objects) (object->*set)(extreme);
}

}  // namespace

// ---- Colour and material of the selected object ----

CQor3DObject* CScene::SelectedForEdit() {
  if (m_selectedId < 0 || !m_hasSelection) return nullptr;
  return FindObjectById(m_selectedId);
}

void CScene::SetSelectedObjectColor(double r, double g, double b) {
  if (CQor3DObject* object = SelectedForEdit()) object->SetColor(r, g, b);
}

void CScene::SetSelectedColor(double r, double g, double b) { SetSelectedObjectColor(r, g, b); }

void CScene::SetSelectedAmbient(float r, float g, float b) {
  if (CQor3DObject* object = SelectedForEdit()) object->SetAmbient(r, g, b);
}

void CScene::SetSelectedSpecular(float r, float g, float b) {
  if (CQor3DObject* object = SelectedForEdit()) object->SetSpecular(r, g, b);
}

void CScene::SetSelectedDiffuse(float r, float g, float b) {
  if (CQor3DObject* object = SelectedForEdit()) object->SetDiffuse(r, g, b);
}

void CScene::SetSelectedShininess(float shininess) {
  if (CQor3DObject* object = SelectedForEdit()) object->SetShininess(shininess);
}

void CScene::SetSelectedAuxVector(double x, double y, double z) {
  if (CQor3DObject* object = SelectedForEdit()) object->SetAuxVector(x, y, z);
}

void CScene::SetSelectedAuxVector2(double x, double y, double z) {
  if (CQor3DObject* object = SelectedForEdit()) object->SetAuxVector2(x, y, z);
}

// ---- Normals ----

void CScene::FlipAllNormals() {
  for (CQor3DObject* object : Selected(*this)) CRecordedCommands::FlipNormals(*object);
}

std::vector<CQor3DObject*> CScene::FlipSomeNormals() {
  std::vector<CQor3DObject*> result;
  for (CQor3DObject* object : Selected(*this)) {
    const CString path = object->GetModelName();
    const int mode = object->GetModelKind() == 777 ? 776 : 777;
    CQor3DObject* reloaded = nullptr;
    try {
      reloaded = LoadModel(path, mode, ModelExtension(path));
    } catch (...) {
      reloaded = nullptr;
    }
    // A primitive has no model file and a model's file may be gone: its
    // place stays null, and the caller keeps the object as it is.
    if (reloaded) {
      reloaded->SetPositionX(object->GetPositionX());
      reloaded->SetPositionY(object->GetPositionY());
      reloaded->SetPositionZ(object->GetPositionZ());
      reloaded->SetSizeX(static_cast<float>(object->GetSizeX()));
      reloaded->SetSizeY(static_cast<float>(object->GetSizeY()));
      reloaded->SetSizeZ(static_cast<float>(object->GetSizeZ()));
      reloaded->SetRotationX(static_cast<float>(object->GetRotationAngleX()));
      reloaded->SetRotationY(static_cast<float>(object->GetRotationAngleY()));
      reloaded->SetRotationZ(static_cast<float>(object->GetRotationAngleZ()));
      reloaded->SetMatrix(object->GetMatrix());
    }
    result.push_back(reloaded);
  }
  return result;
}

// ---- Alignment ----

void CScene::AlignFront() {
  AlignCoordinate(Selected(*this), &CQor3DObject::GetPositionZ, &CQor3DObject::SetPositionZ, true);
}

void CScene::AlignBack() {
  AlignCoordinate(Selected(*this), &CQor3DObject::GetPositionZ, &CQor3DObject::SetPositionZ, false);
}

void CScene::AlignLeft() {
  AlignCoordinate(Selected(*this), &CQor3DObject::GetPositionX, &CQor3DObject::SetPositionX, false);
}

void CScene::AlignRight() {
  AlignCoordinate(Selected(*this), &CQor3DObject::GetPositionX, &CQor3DObject::SetPositionX, true);
}

void CScene::AlignTop() {
  AlignCoordinate(Selected(*this), &CQor3DObject::GetSettablePositionY, &CQor3DObject::SetPositionY, true);
}

void CScene::AlignBottom() {
  AlignCoordinate(Selected(*this), &CQor3DObject::GetSettablePositionY, &CQor3DObject::SetPositionY, false);
}

// ---- Grouping ----

CQor3DObject* CScene::GroupSelection(const CString& name) {
  CWaitCursor wait;
  const std::vector<CQor3DObject*> selected = Selected(*this);
  if (selected.empty()) return nullptr;

  // Everything grouping changes is kept first, so that a step that fails
  // leaves the scene as it was: no object both listed and in an abandoned
  // group, no id given away twice.
  std::vector<CObjectStanding> before;
  before.reserve(selected.size());
  for (CQor3DObject* object : selected) before.emplace_back(object);
  std::vector<CQor3DObject*> listBefore;
  for (double i = 0; i < m_objects.GetSize(); ++i) listBefore.push_back(m_objects.GetAt(i));
  const IdMark ids = MarkIds();
  const float selectedId = m_selectedId;
  const bool hasSelection = m_hasSelection;

  CQor3DObject* group = nullptr;
  try {
    group = CreateObject(CQor3DTypeCode::kNestedAnimation);
    if (!group) return nullptr;
    group->SetScene(this);
    group->SetOwnGeometry(FALSE);
    group->SetImmediateMode(false);
    group->SetName(name);

    std::unique_ptr<CQor3DAnimation> animation(CreateAnimation());
    for (CQor3DObject* object : selected) {
      object->SetParent(nullptr);
      group->AddChild(object);
      object->SetMatrixMode(true);
      object->SetImmediateMode(true);
      std::unique_ptr<CQor3DAnimationInitialSpot> spot(new CQor3DAnimationInitialSpot());
      spot->SetObject(object);
      spot->TakePlacementOf(object);
      animation->AddSpot(spot.release());
    }
    animation->ComputeBounds();
    CQor3DAnimation* owned = animation.release();
    group->AddAnimation(owned);
    owned->Evaluate(0.0);

    double ex = 0, ey = 0, ez = 0, cx = 0, cy = 0, cz = 0;
    group->GetAnimationBounds(ex, ey, ez, cx, cy, cz);
    group->SetNormalization(Normalization(ex), Normalization(ey), Normalization(ez), cx, cy, cz);
    group->SetSizeX(static_cast<float>(ex));
    group->SetSizeY(static_cast<float>(ey));
    group->SetSizeZ(static_cast<float>(ez));
    group->SetPositionX(cx);
    group->SetPositionY(cy);
    group->SetPositionZ(cz);
    group->SetAnimationState(owned->GetName(), 0.0);

    // The grouped objects leave the list deselected; their ids are free once
    // no listed object carries them, the last one's first in line.
    // The selected id named one of them: it must not pass to the group that
    // may take the id over.
    DeselectAll();
    for (double i = 0; i < m_objects.GetSize();) {
      CQor3DObject* object = m_objects.GetAt(i);
      if (object && std::find(selected.begin(), selected.end(), object) != selected.end())
        m_objects.RemoveAt(i);
      else
        i += 1;
    }
    for (const CObjectStanding& state : before) ReleasePickId(state.GetPickId());
    group->SetGroupFlag(true);
    return group;
  } catch (...) {
    if (group) {
      // The group lets go of the objects before it goes: they are not its.
      group->ReleaseChildren();
      delete group;
    }
    for (const CObjectStanding& state : before) state.Restore(this, m_textures.GetIds());
    m_objects.RemoveAll();
    for (CQor3DObject* object : listBefore) m_objects.Add(object);
    m_lastId = ids.lastId;
    m_freeIds = ids.freeIds;
    m_selectedId = selectedId;
    m_hasSelection = hasSelection;
    return nullptr;
  }
}

std::vector<CQor3DObject*> CScene::UngroupSelection(CQor3DAnimation*) {
  CWaitCursor wait;
  std::vector<CQor3DObject*> groups;
  try {
    for (CQor3DObject* group : Selected(*this)) {
      // Only groups come apart; anything else selected with them stays as it
      // is, deselected below.
      if (!group->IsGroup()) continue;
      for (double i = 0; i < m_objects.GetSize(); ++i) {
        if (m_objects.GetAt(i) != group) continue;
        m_objects.RemoveAt(i);
        break;
      }
      group->SetSelected(false);
      groups.push_back(group);
      ReleasePickId(group->GetPickId());

      CQor3DObjectList* children = group->GetChildren();
      auto childIndex = [children](CQor3DObject* object) {
        for (double i = 0; i < children->GetSize(); ++i)
          if (children->GetAt(i) == object) return i;
        return -1.0;
      };
      CQor3DAnimationArray* animations = group->GetAnimations();
      CQor3DAnimation* animation = animations && animations->GetSize() > 0 ? animations->GetAt(0) : nullptr;
      const int spots = animation ? animation->GetSpotCount() : 0;
      for (int s = 0; s < spots; ++s) {
        CQor3DAnimationInitialSpot* spot = animation->GetSpotAt(s);
        CQor3DObject* child = spot ? spot->GetObject() : nullptr;
        // Only the group's own children join the scene, each once: a placed
        // child leaves the group's list at once.
        const double index = child ? childIndex(child) : -1.0;
        if (index < 0) continue;
        children->SetAt(index, nullptr);
        const float local[3] = {
            static_cast<float>(group->GetSizeX() * group->GetNormalizeScaleX() * child->GetSavedPositionX()),
            static_cast<float>(group->GetSizeY() * group->GetNormalizeScaleY() * child->GetSavedPositionY()),
            static_cast<float>(group->GetSizeZ() * group->GetNormalizeScaleZ() * child->GetSavedPositionZ())};
        CVector4f offset;
        TransformPoint(offset, group->GetMatrix(), local[0], local[1], local[2]);
        double matrix[16];
        std::copy(child->GetMatrix(), child->GetMatrix() + 16, matrix);
        MultiplyMatrix(matrix, group->GetMatrix());
        child->SetMatrixMode(false);
        child->SetRotationX(static_cast<float>(group->GetRotationAngleX() + spot->m_rotX));
        child->SetRotationY(static_cast<float>(group->GetRotationAngleY() + spot->m_rotY));
        child->SetRotationZ(static_cast<float>(group->GetRotationAngleZ() + spot->m_rotZ));
        child->SetMatrixMode(true);
        child->SetMatrix(matrix);
        child->SetParent(nullptr);
        child->SetSavedPosition(0.0, 0.0, 0.0);
        AddObject(child, static_cast<float>(group->GetPositionX() - offset[0]),
                  static_cast<float>(group->GetPositionY() - offset[1]),
                  static_cast<float>(group->GetPositionZ() - offset[2]), 0);
      }
      // A child that no spot placed keeps its place rather than going with
      // the group.
      children->ForEach([&](CQor3DObject* child) {
        child->SetParent(nullptr);
        AddObject(child, static_cast<float>(child->GetPositionX()), static_cast<float>(child->GetPositionY()),
                  static_cast<float>(child->GetPositionZ()), 0);
      });
      // The children are the scene's now: deleting the group must not take
      // them with it.
      group->ReleaseChildren();
    }
  } catch (...) {
  }
  DeselectAll();
  return groups;
}

// ---- Floor offset ----

double CScene::GetFloorOffset(CQor3DObject* object) {
  if (!object) return 0.0;
  CVector3D c[8];
  object->GetWorldBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
  double low = 0.0, high = 0.0;
  for (int i = 0; i < 8; ++i) {
    CVector4f turned;
    TransformPoint(turned, object->GetMatrix(), static_cast<float>(c[i].GetX()),
                   static_cast<float>(c[i].GetY()), static_cast<float>(c[i].GetZ()));
    if (i == 0 || turned[1] < low) low = turned[1];
    if (i == 0 || turned[1] > high) high = turned[1];
  }
  return (high - low) / 2.0;
}

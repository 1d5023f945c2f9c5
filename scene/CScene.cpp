#include "CScene.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_set>

#include "CDrawingImage.h"
#include "CModelImporter.h"
#include "CQor3DTypeCode.h"
#include "CSketchUpImportPath.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DConeObject.h"
#include "CQor3DCubeObject.h"
#include "CQor3DCylinderObject.h"
#include "CQor3DDepartmentObject.h"
#include "CQor3DFilledCylinderObject.h"
#include "CQor3DObject.h"
#include "CQor3DPyramidObject.h"
#include "CQor3DSphereObject.h"
#include "CSceneDrawingRasterizer.h"
#include "CSceneObjectFactory.h"
#include "CTempFolder.h"

// ---- Life ----

CScene::CScene(const CString& tempFolder)
    : m_drawingImage(std::make_unique<CDrawingImage>()),
      m_drawingRasterizer(std::make_unique<CSceneDrawingRasterizer>(m_importState, m_textures)) {
  m_objects.SetName("Object List");
  m_loadedObjects.SetName("Loaded Objects List");
  m_tempFolder = tempFolder;
  for (int i = 0; i < kTypePositionCount; ++i) m_typeIds[i] = CSceneObjectFactory::TypeIdAt(i);
  for (int i = 0; i < 5; ++i) m_primitiveTypeIds[i] = i;
  m_quadric = gluNewQuadric();
  if (m_quadric) gluQuadricTexture(m_quadric, GL_TRUE);
}

CScene::CScene() : CScene(CTempFolder::TryPath()) {}

CScene::~CScene() {
  DeleteTextures();
  DeleteAllObjects(m_loadedObjects);
  DeleteAllObjects(m_objects);
  if (m_quadric) gluDeleteQuadric(m_quadric);
  m_quadric = nullptr;
  ReleaseLabelFont();
  // Every set of font lists, now that no object holds one.
  m_labelFont.DeleteLists();
}

void CScene::DeleteAllObjects(CQor3DObjectList& list) {
  // A member that the list itself holds, or that another department holds
  // too, is deleted once, through the list or the last department.
  list.ForEach([&list](CQor3DObject* object) {
    if (object->GetTypeCode() == CQor3DTypeCode::kDepartment) DetachSharedMembers(list, object);
  });
  for (double i = 0; i < list.GetSize(); ++i) {
    CQor3DObject* object = list.GetAt(i);
    if (!object) continue;
    list.SetAt(i, nullptr);
    DeleteChildren(object);
    delete object;
  }
  list.RemoveAll();
}

// ---- Objects ----

int CScene::GetTypeId(int position) const {
  if (position < 0 || position >= kTypePositionCount) return -1;
  return m_typeIds[position];
}

int CScene::GetPrimitiveTypeId(int index) const {
  if (index < 0 || index >= 5) return -1;
  return m_primitiveTypeIds[index];
}

CQor3DObject* CScene::CreateObject(int typeCode) {
  CQor3DObject* object = CSceneObjectFactory::Create(m_typeIds, typeCode);
  if (!object) return nullptr;
  object->ResetToDefaults();
  object->SetScene(this);
  return object;
}

namespace {

// The primitives whose display list is their own geometry, built from
// nothing but their settings: compiling it is all their first draw does.
bool CompilesOwnGeometryOnDraw(CQor3DObject& object) {
  return object.HasOwnGeometry() && object.SharesOwnGeometry();
}

}  // namespace

void CScene::AddObject(CQor3DObject* object, float x, float y, float z, int reserved) {
  if (!object) return;

  HandLabelFontAndTextures(object);
  object->SetScene(this);

  object->SetPositionX(x);
  object->SetPositionY(y);
  object->SetPositionZ(z);
  object->SetFitModelToSize(m_fitModelToSize);
  object->OnAddedToScene(reserved);
  if (CompilesOwnGeometryOnDraw(*object)) {
    // Nothing reaches the frame buffer or a list now: the first draw records
    // and compiles the geometry once (or finds it shared), and whoever asks
    // for the commands before gets them recorded then.
    object->LeaveGeometryToFirstDraw();
  } else {
    object->MarkGeometryDirty();
    object->BuildGeometry();
  }

  if (!m_freeIds.empty()) {
    object->SetPickId(m_freeIds.back());
    m_freeIds.pop_back();
  } else {
    m_lastId += 1.0;
    object->SetPickId(m_lastId);
  }
  m_objects.Add(object);
}

void CScene::HandLabelFontAndTextures(CQor3DObject* object) {
  object->SetDeviceContext(m_labelFont.GetDC());
  object->SetFontListBase(m_labelFont.GetListBase());
  object->SetGlyphMetrics(m_labelFont.GetGlyphMetrics());
  object->SetTextureTable(m_textures.GetIds());
  // Down the whole tree, as SetScene goes: the objects of a document nested
  // inside a nested document are grandchildren, made before any scene held
  // them, and would otherwise draw without their textures.
  object->GetChildren()->ForEach([this](CQor3DObject* child) { HandLabelFontAndTextures(child); });
}

void CScene::DeleteObject(CQor3DObject* object) {
  if (TakeOutObject(object)) DisposeObject(object);
}

bool CScene::TakeOutObject(CQor3DObject* object) {
  if (!object) return false;
  for (double i = 0; i < m_objects.GetSize(); ++i) {
    if (m_objects.GetAt(i) != object) continue;
    // Also when the object only carries the selected id (a pick in mouse mode
    // 10 sets the id without the flag): the id may be reused, and the next
    // object to get it must not come in selected.
    if (object->IsSelected() || static_cast<float>(object->GetPickId()) == m_selectedId) DeselectAll();
    m_objects.RemoveAt(i);
    return true;
  }
  return false;
}

void CScene::DisposeObject(CQor3DObject* object) {
  if (!object) return;
  // A container or department that still draws the object would follow
  // the freed pointer at its next draw.
  TakeOutOfHolders(object);
  // An output container lets go of its outputs first; they stay in the
  // scene as objects of their own.
  if (object->GetTypeCode() == CQor3DTypeCode::kOutputContainer) {
    const int outputs = object->GetOutputCount();
    for (int k = 0; k < outputs; ++k) {
      CQor3DObject* output = object->RemoveOutput(0);
      if (output) output->SetParent(nullptr);
    }
    object->ResetToDefaults();
  }
  // A department's members are deleted with it, except those that the
  // scene or another department still holds; a member held twice goes once.
  if (object->GetTypeCode() == CQor3DTypeCode::kDepartment) DetachSharedMembers(m_objects, object);
  LetGo(object);
  ReleasePickId(object->GetPickId());
  delete object;
}

void CScene::TakeOutOfHolders(CQor3DObject* object) {
  auto takeOut = [object](CQor3DObject* holder) {
    if (holder == object) return;
    if (holder->GetTypeCode() == CQor3DTypeCode::kOutputContainer) {
      for (int k = holder->GetOutputCount() - 1; k >= 0; --k)
        if (holder->GetOutput(k) == object) holder->RemoveOutput(k);
    } else if (holder->GetTypeCode() == CQor3DTypeCode::kDepartment) {
      if (auto* department = dynamic_cast<CQor3DDepartmentObject*>(holder)) {
        department->GetChildren()->ForEach([&](CQor3DObject* member) {
          if (member == object) department->RemoveMember(object);
        });
      }
    }
  };
  if (CQor3DObject* parent = object->GetParent()) takeOut(parent);
  m_objects.ForEach(takeOut);
}

void CScene::DetachSharedMembers(const CQor3DObjectList& list, CQor3DObject* department) {
  CQor3DObjectList* members = department->GetChildren();
  for (double i = 0; i < members->GetSize(); ++i) {
    CQor3DObject* member = members->GetAt(i);
    if (!member) continue;
    bool shared = false;
    for (double k = 0; k < i && !shared; ++k) shared = members->GetAt(k) == member;
    list.ForEach([&](CQor3DObject* other) {
      if (other == member) shared = true;
      if (other != department && other->GetTypeCode() == CQor3DTypeCode::kDepartment)
        other->GetChildren()->ForEach([&](CQor3DObject* held) { shared = shared || held == member; });
    });
    if (shared) members->SetAt(i, nullptr);
  }
}

void CScene::LetGo(CQor3DObject* object) {
  // The camera may view from a child (grouping makes objects children), which
  // goes with the object.
  m_camera.ForgetViewFromWithin(object);
  object->SetParent(nullptr);
  DeleteChildren(object);
  object->ReleaseHook();
  object->SetGroupScale(1.0);
  object->SetPointNoOp(0.0, 0.0, 0.0);
}

void CScene::TakeBackObjects(const std::vector<CQor3DObject*>& objects, const IdMark& mark) {
  if (objects.empty()) return;
  // One pass over the list rather than one search and one id check per
  // object: a large document that fails near its end took time quadratic in
  // its objects to give them back.
  const std::unordered_set<const CQor3DObject*> taken(objects.begin(), objects.end());
  bool selected = false;
  std::vector<CQor3DObject*> kept;
  for (double i = 0; i < m_objects.GetSize(); ++i) {
    CQor3DObject* object = m_objects.GetAt(i);
    if (!taken.count(object)) {
      kept.push_back(object);
    } else if (object->IsSelected() || static_cast<float>(object->GetPickId()) == m_selectedId) {
      selected = true;
    }
  }
  if (selected) DeselectAll();
  m_objects.RemoveAll();
  for (CQor3DObject* object : kept) m_objects.Add(object);
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    LetGo(*it);
    delete *it;
  }
  // The ids they took go back to where they were before they were added.
  m_lastId = mark.lastId;
  m_freeIds = mark.freeIds;
}

void CScene::DeleteChildren(CQor3DObject* object) {
  CQor3DObjectList* children = object->GetChildren();
  for (double i = 0; i < children->GetSize(); ++i) {
    CQor3DObject* child = children->GetAt(i);
    if (!child) continue;
    child->SetParent(nullptr);
    children->SetAt(i, nullptr);
    // A child may hold children of its own (a group inside a group); they go
    // with it rather than being left without an owner.
    DeleteChildren(child);
    delete child;
  }
  children->DetachAll();
}

void CScene::ReplaceObject(CQor3DObject* old, CQor3DObject* object) {
  if (PutInPlaceOf(old, object)) DisposeObject(old);
}

bool CScene::PutInPlaceOf(CQor3DObject* old, CQor3DObject* object) {
  double oldAt = -1;
  double at = -1;
  for (double i = 0; i < m_objects.GetSize(); ++i) {
    if (m_objects.GetAt(i) == old && oldAt < 0) oldAt = i;
    if (m_objects.GetAt(i) == object && at < 0) at = i;
  }
  if (oldAt < 0 || at < 0 || old == object) return false;
  TakeOutObject(old);
  if (at > oldAt) at -= 1;
  // Shifted one place along, from the old object's place to the new one's.
  for (double i = at; i > oldAt; --i) m_objects.SetAt(i, m_objects.GetAt(i - 1));
  for (double i = at; i < oldAt; ++i) m_objects.SetAt(i, m_objects.GetAt(i + 1));
  m_objects.SetAt(oldAt, object);
  return true;
}

void CScene::PutBackObjects(const std::vector<CQor3DObject*>& objects, const IdMark& mark) {
  m_objects.RemoveAll();
  for (CQor3DObject* object : objects) m_objects.Add(object);
  m_lastId = mark.lastId;
  m_freeIds = mark.freeIds;
}

void CScene::DeleteObjectTree(CQor3DObject* object) {
  if (!object) return;
  DeleteChildren(object);
  delete object;
}

void CScene::ReleasePickId(double id) {
  // Only ids the scene hands out go back, each once, and only while no object
  // still carries it: a second entry, or one an object still shows, would give
  // two objects the same pick name.
  const int value = static_cast<int>(id);
  if (value <= kLastReservedId) return;
  if (std::find(m_freeIds.begin(), m_freeIds.end(), value) != m_freeIds.end()) return;
  for (double i = 0; i < m_objects.GetSize(); ++i) {
    CQor3DObject* other = m_objects.GetAt(i);
    if (other && static_cast<int>(other->GetPickId()) == value) return;
  }
  m_freeIds.push_back(value);
}

void CScene::CompactObjectList() {
  const double n = m_objects.GetSize();
  double i = 0;
  for (double k = 0; k < n; ++k) {
    if (m_objects.GetAt(i) == nullptr)
      m_objects.RemoveAt(i);
    else
      i += 1;
  }
}

CQor3DObject* CScene::FindObjectById(float id) { return m_selectionCounts.FindById(id); }

void CScene::SetFitModelToSize(BOOL on) {
  m_fitModelToSize = on != FALSE;
  m_objects.ForEach([this](CQor3DObject* object) { object->SetFitModelToSize(m_fitModelToSize); });
}

// ---- Selection ----

void CScene::SelectObject(CQor3DObject* object) {
  if (!object) return;
  if (!m_multiSelect) DeselectAll();
  m_selectedId = static_cast<float>(object->GetPickId());
  object->SetSelected(true);
  m_hasSelection = true;
}

void CScene::DeselectAll() {
  // A copy: each flag cleared changes what the counts hold.
  const std::vector<CQor3DObject*> wasSelected = m_selectionCounts.GetSelected();
  for (CQor3DObject* object : wasSelected) object->SetSelected(false);
  if (m_hasSelection) {
    CQor3DObject* selected = FindObjectById(m_selectedId);
    if (selected) {
      selected->SetAxisHandleActiveX(false);
      selected->SetAxisHandleActiveY(false);
      selected->SetAxisHandleActiveZ(false);
      selected->SetTargetHandleActiveX(false);
      selected->SetTargetHandleActiveY(false);
      selected->SetTargetHandleActiveZ(false);
      selected->SetEndPointHandleActive(false);
      selected->SetStartPointHandleActive(false);
      selected->SetCornerHandleActive(false);
    }
  }
  m_hasSelection = false;
  m_picker.ClearSceneHandles();
  m_selectedId = kNoSelection;
}

CQor3DObject* CScene::GetSelectedObject() { return m_hasSelection ? FindObjectById(m_selectedId) : nullptr; }

void CScene::GetSelectedObjects(CTypedPtrArray<CPtrArray, CQor3DObject*>& selected) {
  for (CQor3DObject* object : m_selectionCounts.GetSelected()) selected.Add(object);
}

void CScene::SetMultiSelect(BOOL on) {
  const bool multiSelect = on != FALSE;
  // Every object of the list carries the flag since the last walk while the
  // list stays the same: a click that keeps the flag writes none.
  if (m_multiSelectSpread && m_multiSelect == multiSelect &&
      m_multiSelectListChanges == m_objects.GetChangeCount())
    return;
  m_multiSelect = multiSelect;
  m_objects.ForEach([this](CQor3DObject* object) { object->SetMultiSelect(m_multiSelect); });
  m_multiSelectSpread = true;
  m_multiSelectListChanges = m_objects.GetChangeCount();
}

// ---- Animation records ----

CQor3DAnimation* CScene::CreateAnimation() {
  CQor3DAnimation* animation = new CQor3DAnimation(this);
  animation->Clear();
  return animation;
}

CQor3DAnimationSequence* CScene::CreateSequence(double length) {
  CQor3DAnimationSequence* sequence = new CQor3DAnimationSequence(this, 1.0);
  sequence->Clear();
  sequence->SetLength(length);
  return sequence;
}

CQor3DAnimationSimulStep* CScene::CreateSimulStep() {
  // A new step is a reset one: a reader makes them by the million.
  return new CQor3DAnimationSimulStep(this);
}

CQor3DAnimationInitialSpot* CScene::CreateInitialSpot() {
  CQor3DAnimationInitialSpot* spot = new CQor3DAnimationInitialSpot();
  spot->Reset();
  return spot;
}

void CScene::ResetAnimation(CQor3DAnimation* animation) {
  if (animation) animation->Clear();
}

void CScene::ResetSequence(CQor3DAnimationSequence* sequence) {
  if (sequence) sequence->Clear();
}

void CScene::ResetSimulStep(CQor3DAnimationSimulStep* step) {
  if (step) step->Reset();
}

void CScene::ResetInitialSpot(CQor3DAnimationInitialSpot* spot) {
  if (spot) spot->Reset();
}

// ---- Operations no command uses ----

void CScene::DeleteSelectedObject() {
  if (m_selectedId < 0 || !m_hasSelection) return;
  DeleteObject(FindObjectById(m_selectedId));
  DeselectAll();
}

CQor3DObject* CScene::GetSelectedObjectIfValid() {
  if (m_selectedId < 0 || !m_hasSelection) return nullptr;
  return FindObjectById(m_selectedId);
}

CQor3DObject* CScene::GetSelectedFlaggedConnection() {
  if (m_selectedId < 0) return nullptr;
  CQor3DObject* object = FindObjectById(m_selectedId);
  return object && object->GetSpareConnectionFlag() ? object : nullptr;
}

void CScene::GroupAll() {
  DeselectAll();
  CQor3DObject* group = CreateObject(CQor3DTypeCode::kGroup);
  if (!group) return;
  for (double i = 0; i < m_objects.GetSize(); ++i) {
    CQor3DObject* object = m_objects.GetAt(i);
    if (!object) continue;
    group->AddChild(object);
    m_objects.SetAt(i, nullptr);
  }
  AddObject(group, 0.0f, 0.0f, 0.0f, 0);
  group->RecentreOnChildren();
}

void CScene::SetSphereMapAll(BOOL on) {
  m_objects.ForEach([on](CQor3DObject* object) { object->SetSphereMap(on != FALSE); });
}

// ---- Camera ----

void CScene::SetViewFromObject(CQor3DObject* object, int mode) {
  m_camera.SetViewFromObject(object);
  m_camera.SetViewMode(mode);
}

// ---- Geometry helpers ----

CVector4f& CScene::TransformPoint(CVector4f& out, const double* m, float x, float y, float z, float) {
  float point[4];
  CQor3DObject::PointByMatrix(point, m, x, y, z);
  for (int i = 0; i < 4; ++i) out[i] = point[i];
  return out;
}

int CScene::MultiplyMatrix(double* p, const double* q) {
  CQor3DObject::MultiplyMatrices(p, q);
  return 120;
}

double CScene::DotProduct(double a, double b, double c, double d, double e, double f) {
  return a * d + b * e + c * f;
}

double CScene::Distance(double a, double b, double c, double d, double e, double f) {
  return std::sqrt((a - d) * (a - d) + (b - e) * (b - e) + (c - f) * (c - f));
}

double CScene::AngleBetween(double a, double b, double c, double d, double e, double f) {
  const double dot = DotProduct(a, b, c, d, e, f);
  if (dot < -1.0 || dot > 1.0) return 0.0;
  return RadiansToDegrees(std::acos(dot));
}

double CScene::RadiansToDegrees(double radians) { return radians * 57.29577951308232; }

double CScene::HeadingDegrees(double a, double b) {
  double degrees = RadiansToDegrees(std::atan2(a, b));
  if (a < 0.0) degrees += 360.0;
  return degrees;
}

// ---- Model import: the work is CModelImporter's ----

CQor3DObject* CScene::ImportFile(const CString& path, int mode) {
  return CModelImporter(*this).ImportFile(path, mode);
}

CQor3DObject* CScene::ImportRotatedModel(const CString& path, int mode, double angleX, double angleY,
                                         double angleZ) {
  return CModelImporter(*this).ImportRotatedModel(path, mode, angleX, angleY, angleZ);
}

int CScene::GetModelFormat(const CString& extension) { return CModelImporter::GetModelFormat(extension); }

CQor3DObject* CScene::LoadModel(const CString& path, int mode, const CString& extension) {
  return CModelImporter(*this).LoadModel(path, mode, extension);
}

CQor3DObject* CScene::LoadRotatedModel(const CString& path, int mode, const CString& extension, double angleX,
                                       double angleY, double angleZ) {
  return CModelImporter(*this).LoadRotatedModel(path, mode, extension, angleX, angleY, angleZ);
}

void CScene::CopyModelInstance(CQor3DObject* instance, CQor3DObject* model) {
  CModelImporter(*this).CopyModelInstance(instance, model);
}

void CScene::CopyAnimationObject(CQor3DObject* instance, CQor3DObject* model) {
  CModelImporter(*this).CopyAnimationObject(instance, model);
}

// ---- Drawing image source: the work is CDrawingImage's and CSceneDrawingRasterizer's ----

void CScene::WriteDxfTestImages(const CString& path) {
  CString error;
  if (m_drawingImage->WriteTestImages(path, &error))
    ClearLastImportError();
  else
    SetLastImportError(error);
}

bool CScene::RasterizeDrawing(const CString& path, int width, int height) {
  return m_drawingRasterizer->Rasterize(path, width, height);
}

void CScene::RecordDrawingLines(const aiScene* scene, const aiNode* node) {
  m_drawingRasterizer->RecordLines(scene, node);
}

std::vector<CQor3DObject*> CScene::ImportSketchUpLayers(const CString& path, int mode) {
  return CSketchUpImportPath(*this, m_importState).ImportSketchUpLayers(path, mode);
}

int CScene::FindLayerIndex(const CSketchUpFaceRecord& face, const std::vector<CSketchUpLayerRecord>& layers) {
  return CSketchUpImportPath::FindLayerIndex(face, layers);
}

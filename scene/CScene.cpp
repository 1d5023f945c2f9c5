#include "CScene.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

#include "CArchive.h"
#include "CArchiveException.h"
#include "CException.h"
#include "CFile.h"
#include "CFileException.h"
#include "CInvalidArgException.h"
#include "CMd2ModelReader.h"
#include "CMemFile.h"
#include "CObjFileReader.h"
#include "CPcxImageDecoder.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationObject.h"
#include "CQor3DAnimationObjectExt.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DConeObject.h"
#include "CQor3DCubeObject.h"
#include "CQor3DCylinderObject.h"
#include "CQor3DEmbeddedFile.h"
#include "CQor3DFilledCylinderObject.h"
#include "CQor3DLoadedObject.h"
#include "CQor3DObject.h"
#include "CQor3DPrimitiveRecorder.h"
#include "CQor3DPyramidObject.h"
#include "CQor3DSkewObject.h"
#include "CQor3DSkewObject2.h"
#include "CQor3DSkewVertexObject.h"
#include "CQor3DSkewVertexObjectExt.h"
#include "CQor3DSphereObject.h"
#include "CTempFolder.h"

// ==========================================================================
// Scene core: lists, factory, pick ids, selection, camera and geometry helpers
// ==========================================================================

namespace {

// The code held at each position of the type-code table. Positions 9 to 15,
// 24 and 25 hold codes that differ from their positions; 12 to 15 name no
// class.
constexpr int kTypeIdTable[CScene::kTypePositionCount] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 9, 16, 17, 18, 19, 20, 21, 22, 23, 25, 24};

// The order in which the factory compares a requested code with the table.
constexpr int kFactoryOrder[] = {0, 1, 4, 2, 3, 5, 6, 7, 8, 9, 10,
                                 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};

typedef CQor3DObject* (*ObjectMaker)();

template <class T>
CQor3DObject* Make() {
  return new T();
}

// The class made for the code at each position; null where the class does not
// exist in this build or the code names none.
ObjectMaker MakerAt(int position) {
  switch (position) {
    case CScene::kGroupPosition: return &Make<CQor3DObject>;
    case CScene::kPyramidPosition: return &Make<CQor3DPyramidObject>;
    case CScene::kSpherePosition: return &Make<CQor3DSphereObject>;
    case CScene::kCylinderPosition: return &Make<CQor3DCylinderObject>;
    case CScene::kCubePosition: return &Make<CQor3DCubeObject>;
    case CScene::kSkewPosition: return &Make<CQor3DSkewObject>;
    case CScene::kSkew2Position: return &Make<CQor3DSkewObject2>;
    case CScene::kFilledCylinderPosition: return &Make<CQor3DFilledCylinderObject>;
    case CScene::kSkewVertexPosition: return &Make<CQor3DSkewVertexObject>;
    case CScene::kSkewVertexExtPosition: return &Make<CQor3DSkewVertexObjectExt>;
    case CScene::kAnimationObjectPosition: return &Make<CQor3DAnimationObject>;
    case CScene::kAnimationObjectExtPosition: return &Make<CQor3DAnimationObjectExt>;
    case CScene::kConePosition: return &Make<CQor3DConeObject>;
    case CScene::kLoadedObjectPosition: return &Make<CQor3DLoadedObject>;
    default: return nullptr;
  }
}

}  // namespace

// ---- Life ----

CScene::CScene(const CString& tempFolder) {
  m_objects.SetName("Object List");
  m_loadedObjects.SetName("Loaded Objects List");
  m_tempFolder = tempFolder;
  std::copy(std::begin(kTypeIdTable), std::end(kTypeIdTable), m_typeIds);
  for (int i = 0; i < 5; ++i) m_primitiveTypeIds[i] = i;
  SetGrid(1.0, 1.0, 100.0);
  SetGridColor(0.1, 0.1, 0.1);
  m_mouseMode = 10;
  m_quadric = gluNewQuadric();
  if (m_quadric) gluQuadricTexture(m_quadric, GL_TRUE);
}

CScene::CScene() : CScene(CTempFolder::Path()) {}

CScene::~CScene() {
  DeleteTextures();
  DeleteAllObjects(m_loadedObjects);
  DeleteAllObjects(m_objects);
  if (m_quadric) gluDeleteQuadric(m_quadric);
  m_quadric = nullptr;
  ReleaseLabelFont();
}

void CScene::DeleteAllObjects(CQor3DObjectList& list) {
  for (double i = 0; i < list.GetSize(); ++i) {
    CQor3DObject* object = list.GetAt(i);
    if (!object) continue;
    list.SetAt(i, nullptr);
    DeleteChildren(object);
    delete object;
  }
  list.RemoveAll();
}

void CScene::DeleteTextures() {
  for (int i = 0; i < m_textureIds.GetSize(); ++i) {
    UINT* cell = m_textureIds[i];
    if (!cell) continue;
    glDeleteTextures(1, cell);
    delete cell;
  }
  // The three arrays are indexed together; the paths go too, so that a
  // table loaded afterwards does not pair new textures with old paths.
  m_textureIds.RemoveAll();
  m_textureNames.RemoveAll();
  m_texturePaths.RemoveAll();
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
  for (int position : kFactoryOrder) {
    if (m_typeIds[position] != typeCode) continue;
    ObjectMaker make = MakerAt(position);
    if (!make) return nullptr;
    CQor3DObject* object = make();
    object->ResetToDefaults();
    object->SetScene(this);
    return object;
  }
  return nullptr;
}

void CScene::AddObject(CQor3DObject* object, float x, float y, float z, int reserved) {
  if (!object) return;

  HandLabelFontAndTextures(object);
  object->SetScene(this);
  object->GetChildren()->ForEach([this](CQor3DObject* child) {
    child->SetScene(this);
    HandLabelFontAndTextures(child);
  });

  object->SetPositionX(x);
  object->SetPositionY(y);
  object->SetPositionZ(z);
  object->SetFitModelToSize(m_fitModelToSize);
  object->OnAddedToScene(reserved);
  object->MarkGeometryDirty();
  object->BuildGeometry();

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
  object->SetDeviceContext(m_fontDC);
  object->SetFontListBase(m_fontListBase);
  object->SetGlyphMetrics(m_glyphMetrics);
  object->SetTextureTable(&m_textureIds);
}

void CScene::DeleteObject(CQor3DObject* object) {
  if (!object) return;
  for (double i = 0; i < m_objects.GetSize(); ++i) {
    if (m_objects.GetAt(i) != object) continue;

    // An output container lets go of its outputs first; they stay in the
    // scene as objects of their own.
    if (object->GetTypeCode() == 23) {
      const int outputs = object->GetOutputCount();
      for (int k = 0; k < outputs; ++k) {
        CQor3DObject* output = object->GetOutput(k);
        if (output) output->SetParent(nullptr);
      }
      object->ResetToDefaults();
    }
    // Also when the object only carries the selected id (a pick in mouse mode
    // 10 sets the id without the flag): the id is about to be reused, and the
    // next object to get it must not come in selected.
    if (object->IsSelected() || static_cast<float>(object->GetPickId()) == m_selectedId) {
      DeselectAll();
    }
    m_objects.RemoveAt(i);
    LetGo(object);
    ReleasePickId(object->GetPickId());
    delete object;
    return;
  }
}

void CScene::LetGo(CQor3DObject* object) {
  object->SetParent(nullptr);
  DeleteChildren(object);
  object->ReleaseHook();
  object->SetGroupScale(1.0);
  object->SetPointNoOp(0.0, 0.0, 0.0);
  if (m_viewFromObject == object) m_viewFromObject = nullptr;
}

void CScene::TakeBackObjects(const std::vector<CQor3DObject*>& objects, double lastId,
                             const std::vector<int>& freeIds) {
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
  m_lastId = lastId;
  m_freeIds = freeIds;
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

CQor3DObject* CScene::FindObjectById(float id) {
  const double wanted = id;
  for (double i = 0; i < m_objects.GetSize(); ++i) {
    CQor3DObject* object = m_objects.GetAt(i);
    if (object && object->GetPickId() == wanted) return object;
  }
  return nullptr;
}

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
  m_objects.ForEach([](CQor3DObject* object) { object->SetSelected(false); });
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
  ClearSceneHandleFlags();
  m_selectedId = kNoSelection;
}

void CScene::ClearSceneHandleFlags() {
  m_axisHandleX = m_axisHandleY = m_axisHandleZ = false;
  m_targetHandleX = m_targetHandleY = m_targetHandleZ = false;
  m_endPointHandle = m_startPointHandle = m_cornerHandle = false;
}

CQor3DObject* CScene::GetSelectedObject() {
  return m_hasSelection ? FindObjectById(m_selectedId) : nullptr;
}

void CScene::GetSelectedObjects(CTypedPtrArray<CPtrArray, CQor3DObject*>& selected) {
  m_objects.ForEach([&selected](CQor3DObject* object) {
    if (object->IsSelected()) selected.Add(object);
  });
}

void CScene::SetMultiSelect(BOOL on) {
  m_multiSelect = on != FALSE;
  m_objects.ForEach([this](CQor3DObject* object) { object->SetMultiSelect(m_multiSelect); });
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
  CQor3DAnimationSimulStep* step = new CQor3DAnimationSimulStep(this);
  step->Reset();
  return step;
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
  CQor3DObject* group = CreateObject(m_typeIds[kGroupPosition]);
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

void CScene::SetGrid(double spacingX, double spacingZ, double size) {
  m_gridSpacingX = spacingX;
  m_gridSpacingZ = spacingZ;
  m_gridSize = size;
}

void CScene::SetGridColor(double r, double g, double b) {
  m_gridColor[0] = r;
  m_gridColor[1] = g;
  m_gridColor[2] = b;
}

// ---- Camera ----

CVector3D CScene::GetCameraForward() const {
  CVector3D forward(0.0, 0.0, -1.0);
  forward.RotateDegrees(m_cameraRoll, m_cameraYaw, m_cameraPitch);
  return forward;
}

CVector3D CScene::GetCameraUp() const {
  CVector3D up(0.0, 1.0, 0.0);
  up.RotateDegrees(m_cameraRoll, m_cameraYaw, m_cameraPitch);
  return up;
}

void CScene::MoveCameraForward(double d) {
  // Straight up or down the horizontal part of the view direction vanishes;
  // 89 degrees keeps a direction to travel in.
  const double pitch = (m_cameraPitch == 90.0f || m_cameraPitch == -90.0f) ? 89.0 : m_cameraPitch;
  CVector3D delta(0.0, 0.0, -d);
  delta.RotateDegrees(m_cameraRoll, m_cameraYaw, pitch);
  m_cameraPosition.m_x += delta.m_x;
  m_cameraPosition.m_z += delta.m_z;
}

void CScene::MoveCameraBackward(double d) { MoveCameraForward(-d); }

void CScene::MoveCameraRight(double d) {
  CVector3D delta(d, 0.0, 0.0);
  delta.RotateDegrees(m_cameraRoll, m_cameraYaw, m_cameraPitch);
  m_cameraPosition.Add(delta.m_x, delta.m_y, delta.m_z);
}

void CScene::MoveCameraLeft(double d) { MoveCameraRight(-d); }
void CScene::MoveCameraUp(double d) { m_cameraPosition.m_y += d; }
void CScene::MoveCameraDown(double d) { m_cameraPosition.m_y -= d; }
void CScene::MoveCameraX(float d) { m_cameraPosition.m_x += d; }
void CScene::MoveCameraY(float d) { m_cameraPosition.m_y += d; }
void CScene::MoveCameraZ(float d) { m_cameraPosition.m_z += d; }
void CScene::SetCameraPositionX(float x) { m_cameraPosition.m_x = x; }
void CScene::SetCameraPositionY(float y) { m_cameraPosition.m_y = y; }
void CScene::SetCameraPositionZ(float z) { m_cameraPosition.m_z = z; }

BOOL CScene::IsCameraLookingUp() const {
  return m_cameraPosition.m_y + GetCameraForward().m_y > 0.0;
}

void CScene::GetBounds(double* maxX, double* minX, double* maxY, double* minY, double* maxZ,
                       double* minZ) {
  double box[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};  // max x, min x, max y, min y, max z, min z
  bool first = true;
  m_objects.ForEach([&box, &first](CQor3DObject* object) {
    CVector3D c[8];
    object->GetRotatedBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
    double own[6] = {c[0].m_x, c[0].m_x, c[0].m_y, c[0].m_y, c[0].m_z, c[0].m_z};
    for (const CVector3D& corner : c) {
      own[0] = std::max(own[0], corner.m_x);
      own[1] = std::min(own[1], corner.m_x);
      own[2] = std::max(own[2], corner.m_y);
      own[3] = std::min(own[3], corner.m_y);
      own[4] = std::max(own[4], corner.m_z);
      own[5] = std::min(own[5], corner.m_z);
    }
    if (first) {
      std::copy(own, own + 6, box);
      first = false;
    }
    for (int k = 0; k < 6; k += 2) {
      box[k] = std::max(box[k], own[k]);
      box[k + 1] = std::min(box[k + 1], own[k + 1]);
    }
  });
  *maxX = box[0];
  *minX = box[1];
  *maxY = box[2];
  *minY = box[3];
  *maxZ = box[4];
  *minZ = box[5];
}

enum class CScene::Preset { kTop, kFront, kRight, kBack, kLeft, kFrontRight, kFrontLeft, kBackRight, kBackLeft };

void CScene::ApplyPreset(Preset preset) {
  double maxX, minX, maxY, minY, maxZ, minZ;
  GetBounds(&maxX, &minX, &maxY, &minY, &maxZ, &minZ);
  const double dx = maxX - minX;
  const double dz = maxZ - minZ;
  const double ext = std::max(dx, dz);
  const double cx = std::fabs(dx) / 2.0 + minX;
  const double cz = std::fabs(dz) / 2.0 + minZ;
  const double top = maxY + ext;
  const double right = maxX + ext;
  const double left = minX - ext;
  const double front = maxZ + ext;
  const double back = minZ - ext;

  struct Placement {
    float pitch, yaw;
    double x, z;
  };
  Placement p{};
  switch (preset) {
    case Preset::kTop: p = {-90.0f, 0.0f, cx, cz}; break;
    case Preset::kFront: p = {-45.0f, 0.0f, cx, front}; break;
    case Preset::kRight: p = {-45.0f, 90.0f, right, cz}; break;
    case Preset::kBack: p = {-45.0f, 180.0f, cx, back}; break;
    case Preset::kLeft: p = {-45.0f, -90.0f, left, cz}; break;
    case Preset::kFrontRight: p = {-45.0f, 45.0f, right, front}; break;
    case Preset::kFrontLeft: p = {-45.0f, -45.0f, left, front}; break;
    case Preset::kBackRight: p = {-45.0f, 135.0f, right, back}; break;
    case Preset::kBackLeft: p = {-45.0f, -135.0f, left, back}; break;
  }
  m_cameraPitch = p.pitch;
  m_cameraYaw = p.yaw;
  m_cameraRoll = 0.0f;
  m_cameraPosition = CVector3D(p.x, top, p.z);
}

void CScene::ViewTop(float) { ApplyPreset(Preset::kTop); }
void CScene::ViewFront(float) { ApplyPreset(Preset::kFront); }
void CScene::ViewRight(float) { ApplyPreset(Preset::kRight); }
void CScene::ViewBack(float) { ApplyPreset(Preset::kBack); }
void CScene::ViewLeft(float) { ApplyPreset(Preset::kLeft); }
void CScene::ViewFrontRight(float) { ApplyPreset(Preset::kFrontRight); }
void CScene::ViewFrontLeft(float) { ApplyPreset(Preset::kFrontLeft); }
void CScene::ViewBackRight(float) { ApplyPreset(Preset::kBackRight); }
void CScene::ViewBackLeft(float) { ApplyPreset(Preset::kBackLeft); }

// ---- Geometry helpers ----

CVector4f& CScene::TransformPoint(CVector4f& out, const double* m, float x, float y, float z,
                                  float) {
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

// ==========================================================================
// Texture table
// ==========================================================================
// The scene's texture table: names, paths and OpenGL texture names in three
// parallel arrays, one index per texture; a null id cell is a free slot.

namespace {

// Rows of the pixel buffer are padded to this, the unpack alignment the
// upload states.
constexpr size_t kRowAlignment = 4;

size_t PaddedRowBytes(int width) {
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  return (rowBytes + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
}

// The power of two nearest to n (halfway goes up), at most limit: the size
// the mipmap builder gives level 0.
int NearestPowerOfTwo(int n, int limit) {
  int p = 1;
  while (p < n && p * 2 <= limit) p *= 2;
  if (p > n && p / 2 >= 1 && n - p / 2 < p - n) p /= 2;
  return p;
}

}  // namespace

int CScene::LoadTextureFile(CString path, CString name) {
  try {
    const int dot = path.ReverseFind('.');
    const CString extension = dot < 0 ? path : path.Mid(dot + 1);
    {
      // CFile refuses folders, which a C stream would open.
      CFile probe;
      if (!probe.Open(CQor3DEmbeddedFile::ResolvePath(path), CFile::modeRead)) return -1;
    }
    if (extension == "bmp") return LoadTexture(path, name);
    return LoadTextureViaTempCopy(path, name);
  } catch (...) {
    return -3;
  }
}

int CScene::LoadTextureViaTempCopy(CString sourcePath, CString name) {
  try {
    const int number = NextTempFileNumber();
    CString copyPath;
    copyPath.Format("%stemp_%i.bmp", CTempFolder::Path().GetString(), number);
    // A failed copy would leave an older file of that name to be loaded in
    // its place.
    if (!CTempFolder::CopyFile(CQor3DEmbeddedFile::ResolvePath(sourcePath), copyPath, false)) return -2;
    return LoadTexture(copyPath, name);
  } catch (...) {
    return -2;
  }
}

int CScene::LoadTexture(CString loadPath, CString name) {
  int index = -1;
  try {
    std::unique_ptr<UINT> newCell(new UINT(0));
    for (int i = 0; i < m_textureIds.GetSize(); ++i) {
      if (!m_textureIds[i]) {
        index = i;
        break;
      }
    }
    UINT* cell = newCell.get();
    if (index < 0) {
      index = m_textureIds.Add(cell);
      newCell.release();  // the table holds it now
      // Keep the name and path arrays in step with the ids whatever their
      // lengths were before.
      m_textureNames.SetSize(index + 1);
      m_texturePaths.SetSize(index + 1);
    } else {
      m_textureIds[index] = cell;
      newCell.release();
    }
    m_textureNames[index] = name;
    m_texturePaths[index] = loadPath;

    glGenTextures(1, cell);
    glBindTexture(GL_TEXTURE_2D, *cell);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);

    int width = 0;
    int height = 0;
    std::unique_ptr<BYTE[]> pixels(LoadImagePixels(loadPath, &width, &height));
    const BYTE* data = pixels.get();
    GLint alignment = static_cast<GLint>(kRowAlignment);
    // The mipmap builder scales a side that is not a power of two itself, and
    // loses the last row or column when only one side needs it; so the image
    // reaches it at a power-of-two size already.
    cv::Mat scaled;
    if (data) {
      GLint maxSize = 0;
      glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
      const int w = NearestPowerOfTwo(width, maxSize > 0 ? maxSize : 1024);
      const int h = NearestPowerOfTwo(height, maxSize > 0 ? maxSize : 1024);
      if (w != width || h != height) {
        const cv::Mat image(height, width, CV_8UC3, pixels.get(), PaddedRowBytes(width));
        const int interpolation = (w <= width && h <= height) ? cv::INTER_AREA : cv::INTER_LINEAR;
        cv::resize(image, scaled, cv::Size(w, h), 0.0, 0.0, interpolation);
        data = scaled.data;
        alignment = 1;  // cv::Mat rows are not padded
        width = w;
        height = h;
      }
    }

    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    // State the rows' alignment, whatever another part of the program left
    // in the pixel store.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    // An image that did not decode gives 0 x 0, which GLU refuses: the slot
    // stays without an image and draws untextured.
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGB, width, height, GL_BGR, GL_UNSIGNED_BYTE, data);
    glPopClientAttrib();
    return index;
  } catch (...) {
    return -1;
  }
}

BYTE* CScene::LoadImagePixels(CString path, int* width, int* height) {
  try {
    // Orientation tags are ignored: the texture shows the pixels as stored.
    cv::Mat image =
        cv::imread(CQor3DEmbeddedFile::ResolvePath(path).str(), cv::IMREAD_COLOR | cv::IMREAD_IGNORE_ORIENTATION);
    if (image.empty() || image.type() != CV_8UC3) return nullptr;
    cv::flip(image, image, 0);
    const size_t rowBytes = static_cast<size_t>(image.cols) * 3;
    const size_t stride = PaddedRowBytes(image.cols);
    BYTE* pixels = new BYTE[stride * static_cast<size_t>(image.rows)]();
    for (int row = 0; row < image.rows; ++row) {
      std::memcpy(pixels + stride * static_cast<size_t>(row), image.ptr<BYTE>(row), rowBytes);
    }
    *width = image.cols;
    *height = image.rows;
    return pixels;
  } catch (...) {
    return nullptr;
  }
}

int CScene::FindOrLoadTexture(CString fileName) {
  for (int i = 0; i < m_textureNames.GetSize(); ++i) {
    // A free slot keeps no texture, whatever its name entry says.
    if (m_textureNames[i] == fileName && i < m_textureIds.GetSize() && m_textureIds[i]) return i;
  }
  return LoadTextureFile(fileName, fileName);
}

bool CScene::RemoveTexture(int index) {
  if (index < 0 || index >= m_textureIds.GetSize() || !m_textureIds[index]) return false;
  UINT* cell = m_textureIds[index];
  glDeleteTextures(1, cell);
  delete cell;
  m_textureIds[index] = nullptr;
  if (index < m_textureNames.GetSize()) m_textureNames[index] = CString();
  return true;
}

bool CScene::GetTextureGLName(int index, GLuint* name) const {
  return CQor3DPrimitiveRecorder::LookUpTexture(&m_textureIds, index, name);
}

// ==========================================================================
// Render pass and name pass
// ==========================================================================
// The render pass, the name pass for picking and the OpenGL state they need.

namespace {

// Selection names loaded before the grid and before the floor.
constexpr GLuint kGridName = 25;
constexpr GLuint kFloorName = 26;
// Type code of the department, which is picked through its members.
constexpr int kDepartmentType = 17;

// The depths of the two matrix stacks an object may leave pushed.
struct StackDepths {
  GLint modelview = 0;
  GLint projection = 0;
};

StackDepths CurrentStackDepths() {
  StackDepths depths;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depths.modelview);
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depths.projection);
  return depths;
}

void PopTo(GLenum mode, GLenum depthQuery, GLint wanted) {
  GLint depth = wanted;
  glGetIntegerv(depthQuery, &depth);
  if (depth <= wanted) return;
  glMatrixMode(mode);
  for (; depth > wanted; --depth) glPopMatrix();
}

// Puts back what an object that threw while drawing may have left half done,
// so that the rest of the pass draws as it would without it: a glBegin
// without glEnd, a display list still being compiled, matrices pushed on
// either stack and another matrix mode.
void RecoverFromThrow(const StackDepths& before) {
  // Inside glBegin every query is refused and writes nothing, so a value
  // left as it was means a primitive is still open.
  GLint list = -1;
  glGetIntegerv(GL_LIST_INDEX, &list);
  if (list == -1) {
    glEnd();
    glGetIntegerv(GL_LIST_INDEX, &list);
  }
  while (glGetError() != GL_NO_ERROR) {
  }
  if (list > 0) glEndList();
  PopTo(GL_PROJECTION, GL_PROJECTION_STACK_DEPTH, before.projection);
  PopTo(GL_MODELVIEW, GL_MODELVIEW_STACK_DEPTH, before.modelview);
  glMatrixMode(GL_MODELVIEW);
}

// Runs one drawing call of an object, optionally between a matrix push and
// pop. An exception is dropped: the object is skipped for this pass. before
// holds the depths at the start of the pass: every guarded call leaves them
// as it found them, so they are read once per pass rather than per object.
template <typename Call>
void DrawGuarded(const StackDepths& before, bool pushMatrix, Call call) {
  if (pushMatrix) glPushMatrix();
  try {
    call();
  } catch (...) {
    RecoverFromThrow(before);
    return;
  }
  if (pushMatrix) glPopMatrix();
}

float F(double value) { return static_cast<float>(value); }

}  // namespace

int CScene::InitGL() {
  glShadeModel(GL_SMOOTH);
  glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  return 1;
}

void CScene::Resize(int width, int height) {
  if (height <= 0) height = 1;
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, static_cast<double>(width) / static_cast<double>(height), 1.0, 5000.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

int CScene::Draw(int filter) {
  if (m_picking || filter != -1)
    DrawNamePass(filter);
  else
    DrawRenderPass(filter);
  return 1;
}

void CScene::SetViewFromObject(CQor3DObject* object, int mode) {
  m_viewFromObject = object;
  m_viewMode = mode;
}

// ---- Camera and lights ----

CVector3D CScene::GetCameraTarget() const {
  CVector3D target = GetCameraForward();
  target.Add(m_cameraPosition.m_x, m_cameraPosition.m_y, m_cameraPosition.m_z);
  return target;
}

void CScene::LookThroughCamera(const CVector3D& target) const {
  const CVector3D up = GetCameraUp();
  gluLookAt(m_cameraPosition.m_x, m_cameraPosition.m_y, m_cameraPosition.m_z, target.m_x,
            target.m_y, target.m_z, up.m_x, up.m_y, up.m_z);
}

void CScene::PlaceCameraFromViewObject() {
  CQor3DObject* const object = m_viewFromObject;
  const double sizeY = object->GetSizeY();
  const double sizeZ = object->GetSizeZ();
  CVector3D offset = m_viewMode == 1
                         ? CVector3D(0.0, sizeY / 2.0, sizeZ / 2.0)
                         : CVector3D(0.0, sizeY / 2.0 + 1.0 * m_zoom, -sizeZ / 2.0 - 4.0 * m_zoom);
  const double rotationX = object->GetRotationX();
  const double rotationY = object->GetRotationY();
  const double rotationZ = object->GetRotationZ();
  offset.RotateDegrees(rotationZ, rotationY, rotationX);

  // The camera looks the way the object faces; these stay when the object is
  // let go, so the free camera carries on from here.
  m_cameraRoll = F(rotationZ);
  m_cameraYaw = F(rotationY + 180.0);
  m_cameraPitch = F(-rotationX);
  m_cameraPosition = CVector3D(object->GetPositionX() + offset.m_x,
                               object->GetPositionY() + offset.m_y,
                               object->GetPositionZ() + offset.m_z);
}

void CScene::SetUpLights(const CVector3D& target) {
  if (!m_lighting) {
    glDisable(GL_LIGHTING);
    return;
  }
  glEnable(GL_LIGHTING);
  const double a[3] = {m_lightAnchor[0], m_lightAnchor[1], m_lightAnchor[2]};
  const double t[3] = {target.m_x, target.m_y, target.m_z};
  const double z = m_zoom;
  // Light 0 beside the anchor, light 1 ahead of it and light 2 behind it,
  // both along the camera target, spread by the zoom.
  const double positions[3][3] = {
      {a[0] - t[0] * z / 4.0, a[1], a[2]},
      {a[0] + t[0] * 3.0 * z, a[1] + t[1] * z, a[2] + t[2] * z},
      {a[0] - t[0] * z, a[1] - t[1] * z, a[2] - t[2] * z}};
  const GLenum lights[3] = {GL_LIGHT0, GL_LIGHT1, GL_LIGHT2};
  for (int k = 0; k < 3; ++k) {
    for (int axis = 0; axis < 3; ++axis) m_lightPosition[axis] = F(positions[k][axis]);
    glEnable(lights[k]);
    glLightfv(lights[k], GL_POSITION, m_lightPosition);
    glLightfv(lights[k], GL_SPECULAR, m_lightSpecular);
  }
}

// ---- Render pass ----

void CScene::DrawRenderPass(int filter) {
  glMatrixMode(GL_MODELVIEW);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  if (m_colorMaterial) {
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
  }
  if (m_viewFromObject) PlaceCameraFromViewObject();
  const CVector3D target = GetCameraTarget();
  // Still under the identity matrix: the light positions are in eye space.
  SetUpLights(target);
  LookThroughCamera(target);

  DrawGrid();
  glEnable(GL_NORMALIZE);
  const StackDepths depths = CurrentStackDepths();
  m_objects.ForEach([filter, &depths](CQor3DObject* object) {
    DrawGuarded(depths, true, [object, filter] {
      if (object->IsVisible() && object->TestFlags(filter)) object->Draw();
    });
  });
  glEnable(GL_NORMALIZE);
  if (m_showLabels) DrawLabels();
  DrawFloor();
}

void CScene::DrawGrid() {
  if (!(m_gridSpacingX > 0.0) || !(m_gridSpacingZ > 0.0)) return;

  // The default material of everything that sets none of its own.
  static const float kAmbient[4] = {0.8f, 0.8f, 0.8f, 1.0f};
  static const float kDiffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
  static const float kSpecular[4] = {0.1f, 0.1f, 0.1f, 1.0f};
  static const float kEmission[4] = {0.1f, 0.1f, 0.1f, 1.0f};
  glMaterialfv(GL_FRONT, GL_AMBIENT, kAmbient);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, kDiffuse);
  glMaterialfv(GL_FRONT, GL_SPECULAR, kSpecular);
  glMaterialfv(GL_FRONT, GL_EMISSION, kEmission);
  glMateriali(GL_FRONT, GL_SHININESS, 15);

  const double* c = m_gridColor;
  glColor4f(F(c[0]), F(c[1]), F(c[2]), 1.0f);
  glLineWidth(2.0f);
  glLoadName(kGridName);
  glPushMatrix();
  glBegin(GL_LINES);
  // Every sixth line, the first included, is dark; the others almost white.
  auto lineColor = [c](int i) {
    if (i % 6 == 0)
      glColor4f(F(c[0] / 2.0), F(c[1] / 2.0), F(c[2] / 2.0), 1.0f);
    else
      glColor4f(0.99f, 0.99f, 0.99f, 1.0f);
    glNormal3f(0.0f, 1.0f, 0.0f);
  };
  const float size = F(m_gridSize);
  int i = 0;
  for (double w = 0.0; m_gridSize > w; w += m_gridSpacingZ, ++i) {
    lineColor(i);
    glVertex3f(0.0f, 0.0f, F(w));
    glVertex3f(size, 0.0f, F(w));
  }
  i = 0;
  for (double w = 0.0; m_gridSize > w; w += m_gridSpacingX, ++i) {
    lineColor(i);
    glVertex3f(F(w), 0.0f, 0.0f);
    glVertex3f(F(w), 0.0f, size);
  }
  glEnd();
  glPopMatrix();
}

void CScene::DrawLabels() {
  m_objects.ForEach([this](CQor3DObject* object) {
    if (!object->GetReservedFlag2()) return;

    // The extents of the object's box turned by its matrix place the label
    // below its middle and in front of it.
    CVector3D c[8];
    object->GetWorldBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
    const double* m = object->GetMatrix();
    float minY = 0.0f, maxY = 0.0f, minZ = 0.0f, maxZ = 0.0f;
    for (int k = 0; k < 8; ++k) {
      CVector4f p;
      TransformPoint(p, m, F(c[k].m_x), F(c[k].m_y), F(c[k].m_z));
      minY = k == 0 ? p.m_y : std::min(minY, p.m_y);
      maxY = k == 0 ? p.m_y : std::max(maxY, p.m_y);
      minZ = k == 0 ? p.m_z : std::min(minZ, p.m_z);
      maxZ = k == 0 ? p.m_z : std::max(maxZ, p.m_z);
    }
    const double dy = maxY - minY;
    const double dz = maxZ - minZ;
    const CString name = object->GetName();
    const double width = GetLabelTextWidth(name);

    glPushMatrix();
    // Drawn at half size, so a quarter of the width centres it.
    glTranslatef(F(object->GetPositionX() - width / 4.0), F(object->GetPositionY() - dy / 4.0),
                 F(object->GetPositionZ() + dz / 2.0 + 1.0));
    glScalef(0.5f, 0.5f, 0.5f);
    glColor3f(0.0f, 0.0f, 0.0f);
    DrawLabelText(name);
    glPopMatrix();
  });
}

void CScene::DrawFloor() {
  glDisable(GL_NORMALIZE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glLoadName(kFloorName);
  glPushMatrix();
  glBegin(GL_QUADS);
  glNormal3f(0.0f, 1.0f, 0.0f);
  glColor4f(1.0f, 1.0f, 1.0f, 0.01f);
  const float size = F(m_gridSize);
  glVertex3f(0.0f, 0.0f, 0.0f);
  glVertex3f(size, 0.0f, 0.0f);
  glVertex3f(size, 0.0f, size);
  glVertex3f(0.0f, 0.0f, size);
  glEnd();
  glPopMatrix();
  glEnable(GL_NORMALIZE);
  glDisable(GL_BLEND);
}

// ---- Name pass ----

void CScene::DrawNamePass(int filter) {
  glMatrixMode(GL_MODELVIEW);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  glDisable(GL_COLOR_MATERIAL);
  glDisable(GL_LIGHTING);
  // The free camera as it stands: picking happens in the frame last drawn.
  LookThroughCamera(GetCameraTarget());
  glLoadName(kGridName);

  const StackDepths depths = CurrentStackDepths();
  m_objects.ForEach([&depths](CQor3DObject* object) {
    DrawGuarded(depths, false, [object] { object->DrawForPicking(); });
  });

  // An object that throws here threw in the first stage too; it is skipped
  // again rather than breaking off the pick.
  if (!m_hasSelection || m_pickAllObjects) {
    m_objects.ForEach([filter, &depths](CQor3DObject* object) {
      if (!object->GetReservedFlag() || !object->IsVisible() || !object->TestFlags(filter)) return;
      DrawGuarded(depths, true, [object] { object->DrawForPicking(); });
      // A department draws its members under its own id, so that a click on
      // any member picks the department.
      if (object->GetTypeCode() == kDepartmentType)
        DrawGuarded(depths, true, [object] { object->Draw(); });
    });
  } else {
    CTypedPtrArray<CPtrArray, CQor3DObject*> selected;
    GetSelectedObjects(selected);
    for (int i = 0; i < selected.GetSize(); ++i) {
      CQor3DObject* object = selected.GetAt(i);
      DrawGuarded(depths, false, [object] { object->DrawForPicking(); });
    }
  }
}

// ==========================================================================
// Label font
// ==========================================================================
// The scene's label font: 256 outline display lists, one per character code,
// shared with every object for its 3D text.

void CScene::CreateLabelFont(HDC dc) {
  m_fontDC = dc;
  m_fontListBase = glGenLists(256);
  const HFONT previous = m_font;
  m_font = CreateFontA(-12, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                       CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       "Courier MS");
  const HFONT before = ::SelectObject(dc, m_font);
  if (before != previous) m_fontBefore = before;
  // Codes 0 to 254; list base + 255 stays empty and its metrics zero.
  wglUseFontOutlinesA(dc, 0, 255, m_fontListBase, 0.0f, 0.01f, WGL_FONT_POLYGONS, m_glyphMetrics);
  // The lists built with the earlier font stay for the objects that hold
  // them; the font itself is needed no longer. It is kept while some other
  // context still has it selected (DeleteObject refuses).
  if (previous) ::DeleteObject(previous);
}

void CScene::ReleaseLabelFont() {
  if (!m_font) return;
  if (m_fontBefore) ::SelectObject(m_fontDC, m_fontBefore);
  ::DeleteObject(m_font);
  m_font = nullptr;
  m_fontBefore = nullptr;
}

double CScene::GetLabelTextWidth(const CString& text) const {
  double width = 0.0;
  const char* bytes = text.GetString();
  for (int i = 0; i < text.GetLength(); ++i)
    width += m_glyphMetrics[static_cast<unsigned char>(bytes[i])].gmfCellIncX;
  return width;
}

void CScene::DrawLabelText(const CString& text) const {
  // Without lists, list base 0 would make the bytes call whatever lists the
  // objects own.
  if (m_fontListBase == 0 || text.GetLength() == 0) return;
  glPushAttrib(GL_LIST_BIT);
  glListBase(m_fontListBase);
  glCallLists(text.GetLength(), GL_UNSIGNED_BYTE, text.GetString());
  glPopAttrib();
}

// ==========================================================================
// Picking and manipulator handles
// ==========================================================================
// CScene: picking with OpenGL selection mode, and the manipulator handles.

namespace {

// Selection names of the name pass besides the handles and the objects.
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

// ==========================================================================
// Dragging and mouse editing
// ==========================================================================
// CScene: mouse editing. Drags move, resize and turn the selection, or move and
// turn the camera when nothing is selected.

namespace {

// Connections and robots keep the y of their position and end point half a
// unit above what their setters are given, and report the stored value.
constexpr int kRobotType = 6;

double HeightOffset(CQor3DObject* object) {
  const int type = object->GetTypeCode();
  return type == kConnectionType || type == kRobotType ? 0.5 : 0.0;
}

// The y to hand back to the object's setters to keep its height.
double ReadY(CQor3DObject* object) { return object->GetPositionY() - HeightOffset(object); }
double ReadEndY(CQor3DObject* object) { return object->GetEndPointY() - HeightOffset(object); }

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

}  // namespace

void CScene::OnMouseMove(double scale, float x, float y, int clear) {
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

  if (clear != 0) m_hasSelection = false;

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

  if (m_hasSelection && m_dragEnabled) {
    if (m_shiftDown && m_leftDown) {
      resize();
    } else if (m_leftDown) {
      drag();
    } else if (m_rightDown) {
      rotate();
    }
  } else if (m_hasSelection) {
    const int handle = GetActiveHandle();
    if (m_shiftDown && m_leftDown) {
      resize();
    } else if (!m_shiftDown && m_rightDown) {
      rotate();
    } else if (handle >= kAxisHandleX && handle <= kEndPointHandle && m_leftDown && !m_shiftDown) {
      drag();
    }
  } else {
    if (m_leftDown) {
      if (up) MoveCameraForward(10.0 * moveY);
      if (down) MoveCameraBackward(10.0 * moveY);
      if (right) MoveCameraRight(10.0 * moveX);
      if (left) MoveCameraLeft(10.0 * moveX);
    }
    if (m_rightDown) {
      if (up) PitchCamera(static_cast<float>(turnY));
      if (down) PitchCameraDown(static_cast<float>(turnY));
      if (right) YawCamera(static_cast<float>(turnX));
      if (left) YawCameraLeft(static_cast<float>(turnX));
    }
  }
  m_cursorX = static_cast<int>(x);
  m_cursorY = static_cast<int>(y);
}

float CScene::DragStep(float x, float y, double moveX, double moveY) const {
  const double step =
      m_axisHandleX || m_targetHandleX ? (x >= m_cursorX ? moveX : -moveX)
      : m_axisHandleY || m_targetHandleY || m_axisHandleZ || m_targetHandleZ
          ? (y < m_cursorY ? moveY : -moveY)
          : 0.0;
  return static_cast<float>(step);
}

bool CScene::ReadWorldPointUnderCursor(int x, int y, double* world, float* depth) {
  // The depth buffer of a frame already shown is undefined once the buffers
  // have been swapped, so draw the depth of the frame again (colour writes
  // off) and read that.
  GLboolean colorMask[4];
  glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  const bool picking = m_picking;
  m_picking = false;
  Draw(-1);
  m_picking = picking;
  glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);

  const WindowTransform window;
  const GLint* viewport = window.viewport;
  const int windowY = viewport[3] - y;
  if (x < viewport[0] || x >= viewport[0] + viewport[2] || windowY < viewport[1] ||
      windowY >= viewport[1] + viewport[3]) {
    return false;
  }
  glReadPixels(x, windowY, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, depth);
  // The depth read is the one at the pixel's centre, not at its corner.
  window.Unproject(x + 0.5, windowY + 0.5, *depth, world);
  return true;
}

void CScene::DragSelection(float u) {
  ObjectArray selected;
  GetSelectedObjects(selected);
  if (selected.GetSize() == 0) return;

  // The six arrows move by the step alone; only the free drag and the start
  // and end points follow the point under the cursor, which costs a redraw of
  // the frame's depth on every mouse move.
  const int handle = GetActiveHandle();
  const bool followsCursor = handle < kAxisHandleX || handle > kTargetHandleZ;
  double world[3] = {0.0, 0.0, 0.0};
  float depth = 1.0f;
  // Outside the window, or over the background, there is no point to follow.
  const bool onSurface = followsCursor &&
                         ReadWorldPointUnderCursor(m_cursorX, m_cursorY, world, &depth) &&
                         depth < 1.0f;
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
    const bool connection = object->GetTypeCode() == kConnectionType;
    switch (handle) {
      case kAxisHandleX:
        object->SetPositionX(object->GetPositionX() + u);
        break;
      case kAxisHandleY:
        object->SetPositionY(ReadY(object) + u);
        break;
      case kAxisHandleZ:
        object->SetPositionZ(object->GetPositionZ() - u);
        break;
      case kTargetHandleX:
        object->SetEndPoint(object->GetEndPointX() + u, ReadEndY(object), object->GetEndPointZ());
        break;
      case kTargetHandleY:
        object->SetEndPoint(object->GetEndPointX(), ReadEndY(object) + u, object->GetEndPointZ());
        break;
      case kTargetHandleZ:
        object->SetEndPoint(object->GetEndPointX(), ReadEndY(object), object->GetEndPointZ() - u);
        break;
      case kEndPointHandle:
        if (connection && onSurface) object->SetEndPoint(wx, ReadEndY(object), wz);
        break;
      case kStartPointHandle:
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
  if (handle == kEndPointHandle && onSurface) {
    for (int i = 0; i < selected.GetSize(); ++i) selected[i]->RealignToPrevious();
  }
}

void CScene::RotateSelection(float angle) {
  ObjectArray selected;
  GetSelectedObjects(selected);
  for (int i = 0; i < selected.GetSize(); ++i) {
    CQor3DObject* object = selected[i];
    // In matrix mode the setters compose a turn by the angle into the matrix;
    // otherwise they replace the stored angle.
    const bool matrix = object->IsMatrixMode();
    if (m_axisHandleX) {
      object->SetRotationX(matrix ? -angle : static_cast<float>(object->GetRotationX() - angle));
    } else if (m_axisHandleY) {
      object->SetRotationY(matrix ? angle : static_cast<float>(object->GetRotationY() + angle));
    } else if (m_axisHandleZ) {
      object->SetRotationZ(matrix ? -angle : static_cast<float>(object->GetRotationZ() - angle));
    }
  }
}

void CScene::ResizeSelection(float delta) {
  if (m_selectedId < 0 || !m_hasSelection) return;
  ObjectArray selected;
  GetSelectedObjects(selected);
  for (int i = 0; i < selected.GetSize(); ++i) {
    CQor3DObject* object = selected[i];
    if (object->GetTypeCode() == -1) continue;
    if (m_axisHandleX) {
      object->ResizeBy(delta, 0);
    } else if (m_axisHandleY) {
      // Up grows the height: the step of an upward move is negative.
      object->ResizeBy(-delta, 1);
    } else if (m_axisHandleZ) {
      object->ResizeBy(delta, 2);
    } else if (m_cornerHandle) {
      object->ResizeBy(delta, 3);
    } else {
      object->ResizeBy(delta, -1);
    }
  }
}

void CScene::FloorPointUnderCursor(double x, double y, double* outX, double* outY,
                                   double* outZ) {
  *outX = *outY = *outZ = 0.0;
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  LookThroughCamera(GetCameraTarget());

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

// ==========================================================================
// Document body
// ==========================================================================
// The document body: its writer, its reader, the embedded texture files and
// the safe save.
//
//   version                   int, written 13
//   texture count             int                    version 7 and later
//   embedded files            one record per slot    version 7 and later
//   object count              int                    version 5 and later
//   objects                   type code, then the class's record; a nested
//                             animation object (18, 19) its name (version
//                             10 and later) and a complete body of its own
//   animation count           int                    version 5 and later
//   animations                the animation records
//
// A body of a version below 5 holds only the version. Spots and steps name
// their object by its index among the objects of the same body.

namespace {

typedef CTypedPtrArray<CPtrArray, CQor3DAnimation*> AnimationArray;

// A version-5 file stored the plain vertex-defined solid under code 9.
constexpr int kOldSolidCode = 9;
constexpr int kSolidCode = 16;
constexpr int kBufferSize = 4096;

// Every object that an animation of the list refers to, once each: the spot
// objects of the first animation in spot order, then those the other spots
// and the steps name, in order of appearance. Spots and steps are written
// as indices into this list, so none of them may name an object outside it.
void CollectWrittenObjects(AnimationArray* animations, CQor3DObjectList& written) {
  if (!animations) return;
  std::unordered_set<const CQor3DObject*> seen;
  auto take = [&](CQor3DObject* object) {
    if (object && seen.insert(object).second) written.Add(object);
  };
  for (int a = 0; a < animations->GetSize(); ++a) {
    const CQor3DAnimation* animation = animations->GetAt(a);
    if (!animation) continue;
    for (const CQor3DAnimationInitialSpot* spot : animation->m_spots)
      if (spot) take(spot->GetObject());
    for (const CQor3DAnimationSequence* sequence : animation->m_sequences) {
      if (!sequence) continue;
      for (int s = 0; s < sequence->GetStepCount(); ++s) {
        const CQor3DAnimationSimulStep* step = sequence->GetStepAt(s);
        if (step) take(step->GetObject());
      }
    }
  }
}

[[noreturn]] void ThrowFormatError(int cause = CArchiveException::badIndex) { throw CArchiveException(cause); }

// An object that is in no list yet, deleted with its children unless released.
typedef std::unique_ptr<CQor3DObject, void (*)(CQor3DObject*)> ObjectTree;

}  // namespace

int CScene::ReadBodyCount(CArchive& ar) {
  int count = 0;
  ar >> count;
  if (count < 0) ThrowFormatError();
  return count;
}

// ---- Writing ----

void CScene::WriteContent(CArchive& ar, AnimationArray* animations) {
  std::vector<std::vector<BYTE>> records;
  WriteBody(ar, animations, 0, records);
}

void CScene::WriteBody(CArchive& ar, AnimationArray* animations, int depth,
                       std::vector<std::vector<BYTE>>& records) {
  // A deeper document could be written but never read again.
  if (depth > kMaxNestedDepth) ThrowFormatError();
  const int version = m_fileVersion;
  ar << version;

  CQor3DObjectList written;
  CollectWrittenObjects(animations, written);

  // Every nested body repeats the whole texture section: each slot's file is
  // read once per save and its record written again from memory.
  const int textureCount = m_textureIds.GetSize();
  ar << textureCount;
  records.resize(static_cast<size_t>(textureCount));
  for (int i = 0; i < textureCount; ++i) {
    std::vector<BYTE>& record = records[static_cast<size_t>(i)];
    if (record.empty()) record = SlotRecord(i);
    ar.Write(record.data(), static_cast<UINT>(record.size()));
  }

  ar << static_cast<int>(written.GetSize());
  for (double i = 0; i < written.GetSize(); ++i) {
    CQor3DObject* object = written.GetAt(i);
    const int code = object->GetTypeCode();
    ar << code;
    if (IsNestedTypeCode(code)) {
      ar << object->GetName();
      WriteBody(ar, object->GetAnimations(), depth + 1, records);
    } else {
      object->Save(version, ar, this);
    }
  }

  int animationCount = 0;
  if (animations)
    for (int a = 0; a < animations->GetSize(); ++a)
      if (animations->GetAt(a)) ++animationCount;
  ar << animationCount;
  if (!animations) return;
  for (int a = 0; a < animations->GetSize(); ++a) {
    CQor3DAnimation* animation = animations->GetAt(a);
    if (animation) animation->Save(version, ar, written);
  }
}

void CScene::WriteEmbeddedFile(int, CArchive& ar, int textureIndex) {
  if (textureIndex < 0 || textureIndex >= m_textureIds.GetSize() || textureIndex >= m_texturePaths.GetSize()) {
    CQor3DEmbeddedFile::WriteEmpty(ar);
    return;
  }
  CQor3DEmbeddedFile::Write(ar, m_texturePaths[textureIndex]);
}

namespace {

// Makes the file durable: its data, then (after a rename) the folder entry.
void SyncPath(const std::string& path, bool folder) {
  const int fd = ::open(path.c_str(), (folder ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
  // The folder's entry is made durable where the system lets us; the file
  // is saved either way.
  if (fd < 0 && folder) return;
  if (fd < 0) CFileException::ThrowOsError(errno, path.c_str());
  const bool synced = ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  if (!synced && !folder) CFileException::ThrowOsError(error, path.c_str());
}

// The mode a new file gets from the umask, or the mode of the file it
// replaces.
mode_t ModeFor(const std::string& target) {
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) return info.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

void CScene::WriteContentToFile(const CString& path, AnimationArray* animations) {
  namespace fs = std::filesystem;
  fs::path target(path.str());
  // Saving through a link writes the file it names, as opening would.
  std::error_code ignored;
  if (fs::is_symlink(fs::symlink_status(target, ignored))) {
    const fs::path resolved = fs::canonical(target, ignored);
    if (!ignored) target = resolved;
  }
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) CFileException::ThrowOsError(errno, path);
  ::close(fd);

  CFile file;
  try {
    CFileException error;
    if (!file.Open(temporary.c_str(), CFile::modeWrite | CFile::typeBinary, &error)) throw error;
    {
      CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete, kBufferSize);
      WriteContent(ar, animations);
      ar.Close();
    }
    file.Close();
    if (::chmod(temporary.c_str(), ModeFor(target.string())) != 0) CFileException::ThrowOsError(errno, path);
    SyncPath(temporary, false);
    if (::rename(temporary.c_str(), target.c_str()) != 0) CFileException::ThrowOsError(errno, path);
  } catch (...) {
    file.Abort();
    ::unlink(temporary.c_str());
    throw;
  }
  SyncPath(folder.string(), true);
}

// ---- Reading ----

bool CScene::IsNestedTypeCode(int code) const {
  return code == m_typeIds[kAnimationObjectPosition] || code == m_typeIds[kAnimationObjectExtPosition];
}

void CScene::ReadContent(const CString& path, AnimationArray* animations) {
  CFile file;
  CFileException openError;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, &openError)) throw openError;

  std::vector<CQor3DObject*> added;
  std::vector<std::unique_ptr<CQor3DAnimation>> read;
  const double lastId = m_lastId;
  const std::vector<int> freeIds = m_freeIds;
  auto undo = [&]() {
    read.clear();
    TakeBackObjects(added, lastId, freeIds);
  };
  try {
    CArchive ar(&file, CArchive::load, kBufferSize);
    int version = 0;
    ar >> version;
    if (version > m_fileVersion) ThrowFormatError(CArchiveException::badSchema);
    if (version >= kFirstBodyVersion) {
      std::vector<int> textureSlots;
      if (version >= kTextureSectionVersion) textureSlots = ReadTextureSection(ar, false);

      CQor3DObjectList readObjects;
      const int objectCount = ReadBodyCount(ar);
      for (int i = 0; i < objectCount; ++i) {
        int code = 0;
        ar >> code;
        if (version == kFirstBodyVersion && code == kOldSolidCode) code = kSolidCode;
        ObjectTree object(ReadObjectEntry(ar, version, code, textureSlots, 1), &CScene::DeleteObjectTree);
        AddObject(object.get(), 0.0f, 0.0f, 0.0f, 0);
        CQor3DObject* placed = object.release();
        added.push_back(placed);
        placed->SetImmediateMode(false);
        placed->SetMatrixMode(true);
        placed->SetOwnGeometry(TRUE);
        readObjects.Add(placed);
      }

      const int animationCount = ReadBodyCount(ar);
      for (int i = 0; i < animationCount; ++i) {
        read.emplace_back(CreateAnimation());
        read.back()->Load(version, ar, readObjects);
        if (i == 0) read.back()->Evaluate(0.0);
      }
    }
    ar.Close();
  } catch (CArchiveException& e) {
    undo();
    throw CArchiveException(e.m_cause, e.m_strFileName.IsEmpty() ? path : e.m_strFileName);
  } catch (CInvalidArgException&) {
    // A spot or step naming an object the body does not hold.
    undo();
    throw CArchiveException(CArchiveException::badIndex, path);
  } catch (...) {
    undo();
    throw;
  }
  if (!animations) return;
  for (auto& animation : read) animations->Add(animation.release());
}

CQor3DObject* CScene::ReadObjectEntry(CArchive& ar, int version, int code, const std::vector<int>& textureSlots,
                                       int depth) {
  if (IsNestedTypeCode(code)) {
    CString name;
    if (version >= kNestedNameVersion) ar >> name;
    ObjectTree nested(ReadNestedBody(ar, code, depth), &CScene::DeleteObjectTree);
    if (version >= kNestedNameVersion) nested->SetName(name);
    return nested.release();
  }
  // A code no class has: what follows cannot be told apart from anything
  // else, so the body cannot be read on.
  ObjectTree object(CreateObject(code), &CScene::DeleteObjectTree);
  if (!object) ThrowFormatError(CArchiveException::badClass);
  object->Load(version, ar, this);
  if (version >= kTextureIdVersion) MapTextureIds(object.get(), textureSlots);
  return object.release();
}

std::vector<int> CScene::ReadTextureSection(CArchive& ar, bool reuseSlots) {
  std::vector<int> slots;
  const int count = ReadBodyCount(ar);
  for (int i = 0; i < count; ++i)
    slots.push_back(reuseSlots ? ReuseOrExtract(ar, i) : ExtractEmbeddedFile(m_fileVersion, ar));
  return slots;
}

int CScene::ExtractEmbeddedFile(int, CArchive& ar) {
  CString extension;
  UINT length = 0;
  if (!CQor3DEmbeddedFile::ReadHeader(ar, extension, length)) ThrowFormatError(CArchiveException::endOfFile);
  if (length == 0) return ReserveTextureSlot(extension);
  const CString path = CQor3DEmbeddedFile::Extract(ar, extension, length, NextTempFileNumber());
  if (path.IsEmpty()) return ReserveTextureSlot(extension);
  const int slot = FindOrLoadTexture(path);
  return slot >= 0 ? slot : ReserveTextureSlot(extension);
}

int CScene::ReserveTextureSlot(const CString& extension) {
  UINT* cell = new UINT(0);
  glGenTextures(1, cell);
  const int index = m_textureIds.Add(cell);
  m_textureNames.SetSize(index + 1);
  m_texturePaths.SetSize(index + 1);
  m_textureNames[index] = CString();
  // A file the program never makes, so that saving writes the record again
  // with its extension and no content; no name from the document reaches it.
  m_texturePaths[index] = extension.IsEmpty()
                              ? CString()
                              : CTempFolder::Path() + "missing." + CQor3DEmbeddedFile::SafeExtension(extension);
  return index;
}

void CScene::MapTextureIds(CQor3DObject* object, const std::vector<int>& textureSlots) {
  auto slotOf = [&](int id) {
    return id >= 0 && static_cast<size_t>(id) < textureSlots.size() ? textureSlots[static_cast<size_t>(id)] : -1;
  };
  // Only a face the class has is touched: the base class answers -1 for the
  // upper and lower faces, and its setters for them would change the side.
  const int side = object->GetTextureId();
  const int upper = object->GetUpperFaceTextureId();
  const int lower = object->GetLowerFaceTextureId();
  if (slotOf(side) != side) object->SetSideTextureId(slotOf(side));
  if (upper >= 0 && slotOf(upper) != upper) object->SetTopTextureId(slotOf(upper));
  if (lower >= 0 && slotOf(lower) != lower) object->SetBottomTextureId(slotOf(lower));
}

void CScene::DeleteObjectTree(CQor3DObject* object) {
  if (!object) return;
  DeleteChildren(object);
  delete object;
}

// ==========================================================================
// Nested document import
// ==========================================================================
// A body of the document layout read into one nested animation object: the
// body's objects become its children and its animations its own. Used for
// the nested entries of a document and for importing a whole document file.
//
// Against the main reader: the objects go to the nested object through
// AddChild (immediate mode on) instead of into the scene, a negative type
// code ends the object list, code 9 stays 9 at version 5, every animation is
// evaluated at time 0, and the nested object is scaled from the box of its
// "Initialize" animation (else its first) to a unit box.

namespace {

// The box assumed for a nested document without animations, and for an axis
// whose extent gives no scale.
constexpr double kDefaultExtent = 0.25;
const char* const kInitializeName = "Initialize";

double ScaleFor(double extent) {
  const double scale = 1.0 / extent;
  return std::isfinite(scale) ? scale : 1.0 / kDefaultExtent;
}

// The content of an embedded-file record whose header is read, copied out
// together with that header. The content is read in chunks, so a length the
// data does not hold ends at the end of the data rather than in one large
// allocation.
std::vector<BYTE> ReadRecordAfterHeader(CArchive& ar, const CString& extension, UINT length) {
  CMemFile file;
  CArchive record(&file, CArchive::store);
  record << extension << length;
  BYTE chunk[CQor3DEmbeddedFile::kChunkSize];
  for (UINT remaining = length; remaining > 0;) {
    const UINT wanted = std::min(remaining, CQor3DEmbeddedFile::kChunkSize);
    if (ar.Read(chunk, wanted) != wanted) ThrowFormatError(CArchiveException::endOfFile);
    record.Write(chunk, wanted);
    remaining -= wanted;
  }
  record.Close();
  return file.GetData();
}

// Reads one embedded-file record and gives it back as the bytes it is written
// as; length is its content's length.
std::vector<BYTE> ReadRecord(CArchive& ar, UINT& length) {
  CString extension;
  if (!CQor3DEmbeddedFile::ReadHeader(ar, extension, length)) ThrowFormatError(CArchiveException::endOfFile);
  return ReadRecordAfterHeader(ar, extension, length);
}

}  // namespace

CQor3DObject* CScene::ReadNestedContent(CArchive& ar, int typeCode) { return ReadNestedBody(ar, typeCode, 1); }

CQor3DObject* CScene::ReadNestedBody(CArchive& ar, int typeCode, int depth) {
  if (depth > kMaxNestedDepth) ThrowFormatError();
  ObjectTree nested(CreateObject(typeCode), &CScene::DeleteObjectTree);
  if (!nested) ThrowFormatError(CArchiveException::badClass);
  nested->SetScene(this);

  int version = 0;
  ar >> version;
  if (version > m_fileVersion) ThrowFormatError(CArchiveException::badSchema);
  if (version < kFirstBodyVersion) return nested.release();

  std::vector<int> textureSlots;
  if (version >= kTextureSectionVersion) textureSlots = ReadTextureSection(ar, true);

  CQor3DObjectList readObjects;
  const int objectCount = ReadBodyCount(ar);
  for (int i = 0; i < objectCount; ++i) {
    int code = 0;
    ar >> code;
    if (code < 0) break;
    ObjectTree child(ReadObjectEntry(ar, version, code, textureSlots, depth + 1), &CScene::DeleteObjectTree);
    child->SetScene(this);
    child->SetOwnGeometry(TRUE);
    child->SetParent(nullptr);
    nested->AddChild(child.get());
    CQor3DObject* added = child.release();
    added->SetMatrixMode(true);
    added->SetImmediateMode(true);
    readObjects.Add(added);
  }

  // Code 19 keeps no animations: they are evaluated for the children's start
  // state and then dropped.
  CTypedPtrArray<CPtrArray, CQor3DAnimation*>* own = nested->GetAnimations();
  bool hasInitialize = false;
  CString firstName;
  const int animationCount = ReadBodyCount(ar);
  for (int i = 0; i < animationCount; ++i) {
    std::unique_ptr<CQor3DAnimation> animation(CreateAnimation());
    animation->Load(version, ar, readObjects);
    if (i == 0) firstName = animation->GetName();
    if (animation->GetName() == kInitializeName) hasInitialize = true;
    CQor3DAnimation* evaluated = animation.get();
    if (own) nested->AddAnimation(animation.release());
    evaluated->Evaluate(0.0);
  }

  const bool hasAnimations = own && own->GetSize() > 0;
  double extent[3] = {kDefaultExtent, kDefaultExtent, kDefaultExtent};
  double centre[3] = {0.0, 0.0, 0.0};
  if (hasAnimations) nested->GetAnimationBounds(extent[0], extent[1], extent[2], centre[0], centre[1], centre[2]);
  // Bounds come from the file unchecked; an empty extent keeps the default
  // scale rather than an infinite one.
  nested->SetNormalization(ScaleFor(extent[0]), ScaleFor(extent[1]), ScaleFor(extent[2]), centre[0], centre[1],
                           centre[2]);
  if (hasAnimations) nested->SetAnimationState(hasInitialize ? CString(kInitializeName) : firstName, 0.0);
  return nested.release();
}

int CScene::ReuseOrExtract(CArchive& ar, int recordIndex) {
  UINT length = 0;
  const std::vector<BYTE> record = ReadRecord(ar, length);
  // The writer repeats the host's own table in every nested body, so slot
  // recordIndex is the likely match; an imported document may share any.
  const int slot = SlotWithRecord(record, recordIndex);
  return slot >= 0 ? slot : ExtractRecord(record);
}

int CScene::FindOrExtractEmbeddedFile(CArchive& ar, const CString& extension, UINT length) {
  if (length == 0) return -1;
  const std::vector<BYTE> record = ReadRecordAfterHeader(ar, extension, length);
  const int slot = SlotWithRecord(record, -1);
  if (slot >= 0) return slot;
  CMemFile copy(record.data(), static_cast<UINT>(record.size()));
  CArchive in(&copy, CArchive::load);
  CString storedExtension;
  UINT storedLength = 0;
  CQor3DEmbeddedFile::ReadHeader(in, storedExtension, storedLength);
  const CString path = CQor3DEmbeddedFile::Extract(in, storedExtension, storedLength, NextTempFileNumber());
  if (path.IsEmpty()) return -1;
  return FindOrLoadTexture(path);
}

namespace {

// FNV-1a: only to rule slots out quickly; a match is confirmed byte by byte.
uint64_t RecordDigest(const std::vector<BYTE>& bytes) {
  uint64_t hash = 1469598103934665603ull;
  for (BYTE b : bytes) hash = (hash ^ b) * 1099511628211ull;
  return hash;
}

}  // namespace

std::vector<BYTE> CScene::SlotRecord(int slot) {
  CMemFile file;
  CArchive out(&file, CArchive::store);
  WriteEmbeddedFile(m_fileVersion, out, slot);
  out.Close();
  return file.GetData();
}

int CScene::SlotWithRecord(const std::vector<BYTE>& record, int preferredSlot) {
  const int slotCount = m_textureIds.GetSize();
  const uint64_t digest = RecordDigest(record);
  if (m_slotDigests.size() < static_cast<size_t>(slotCount)) m_slotDigests.resize(static_cast<size_t>(slotCount));
  auto matches = [&](int slot) {
    if (!m_textureIds[slot]) return false;
    // The digest of a slot's record is kept while its path stays, so that a
    // document full of repeated textures reads each texture file once; the
    // file is read again only to confirm a likely match.
    SlotDigest& known = m_slotDigests[static_cast<size_t>(slot)];
    const CString& path = m_texturePaths[slot];
    if (known.valid && known.path == path && known.digest != digest) return false;
    const std::vector<BYTE> bytes = SlotRecord(slot);
    known.valid = true;
    known.path = path;
    known.digest = RecordDigest(bytes);
    return bytes == record;
  };
  if (preferredSlot >= 0 && preferredSlot < slotCount && matches(preferredSlot)) return preferredSlot;
  for (int slot = 0; slot < slotCount; ++slot)
    if (slot != preferredSlot && matches(slot)) return slot;
  return -1;
}

int CScene::ExtractRecord(const std::vector<BYTE>& record) {
  CMemFile copy(record.data(), static_cast<UINT>(record.size()));
  CArchive in(&copy, CArchive::load);
  return ExtractEmbeddedFile(m_fileVersion, in);
}

CQor3DObject* CScene::ImportAnimationDocument(const CString& path, int typeCode) {
  CFile file;
  if (!file.Open(CQor3DEmbeddedFile::ResolvePath(path), CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
    return nullptr;
  try {
    CArchive ar(&file, CArchive::load, kBufferSize);
    ObjectTree nested(ReadNestedContent(ar, typeCode), &CScene::DeleteObjectTree);
    ar.Close();
    file.Close();
    return nested.release();
  } catch (CException&) {
    return nullptr;
  } catch (std::bad_alloc&) {
    return nullptr;
  }
}

// ==========================================================================
// Model file readers
// ==========================================================================

namespace {

// Runs one reader and keeps its outcome as the last import error: cleared
// on success, the reader's reason (or the want of memory) on failure.
template <class Read>
auto ReadKeepingError(CScene& scene, Read read) -> decltype(read(nullptr).release()) {
  CString error;
  try {
    auto result = read(&error);
    if (result) {
      scene.ClearLastImportError();
      return result.release();
    }
  } catch (const std::bad_alloc&) {
    error = "There is not enough memory to read the file.";
  }
  scene.SetLastImportError(error);
  return nullptr;
}

}  // namespace

CQor3DObject* CScene::ReadObjFile(CString modelPath, CString texturePath) {
  return ReadKeepingError(*this, [&](CString* error) { return CObjFileReader(*this).Read(modelPath, texturePath, error); });
}

void CScene::ComputeUnitFaceNormal(CQor3DVertex a, CQor3DVertex b, CQor3DVertex c, CQor3DVertex* result) {
  CObjFileReader::ComputeUnitFaceNormal(a, b, c, result);
}

CQor3DObject* CScene::ReadMd2Model(CString modelPath, CString skinPath) {
  return ReadKeepingError(*this, [&](CString* error) { return CMd2ModelReader(*this).Read(modelPath, skinPath, error); });
}

CPcxTextureRecord* CScene::LoadPcxTexture(const char* path) {
  return ReadKeepingError(*this, [&](CString* error) { return CPcxImageDecoder::LoadTexture(CString(path), error); });
}

BYTE* CScene::ReadPcxImage(const char* path, CPcxTextureRecord* record) {
  return ReadKeepingError(*this, [&](CString* error) {
    std::unique_ptr<BYTE[]> copy;
    std::vector<BYTE> indices;
    if (!record)
      *error = "No record was given to read the PCX image into.";
    else if (CPcxImageDecoder::ReadIndices(CString(path), record, &indices, error)) {
      copy.reset(new BYTE[indices.size()]);
      std::copy(indices.begin(), indices.end(), copy.get());
    }
    return copy;
  });
}

#include "CScene.h"

#include <algorithm>
#include <cmath>

#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationObject.h"
#include "CQor3DAnimationObjectExt.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DConeObject.h"
#include "CQor3DCubeObject.h"
#include "CQor3DCylinderObject.h"
#include "CQor3DFilledCylinderObject.h"
#include "CQor3DLoadedObject.h"
#include "CQor3DObject.h"
#include "CQor3DPyramidObject.h"
#include "CQor3DSkewObject.h"
#include "CQor3DSkewObject2.h"
#include "CQor3DSkewVertexObject.h"
#include "CQor3DSkewVertexObjectExt.h"
#include "CQor3DSphereObject.h"
#include "CTempFolder.h"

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
  CQor3DObjectList* children = object->GetChildren();
  for (double i = 0; i < children->GetSize(); ++i) {
    CQor3DObject* child = children->GetAt(i);
    if (!child) continue;
    child->SetScene(this);
    HandLabelFontAndTextures(child);
  }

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
    object->SetParent(nullptr);
    DeleteChildren(object);
    object->ReleaseHook();
    object->SetGroupScale(1.0);
    object->SetPointNoOp(0.0, 0.0, 0.0);
    if (m_viewFromObject == object) m_viewFromObject = nullptr;
    ReleasePickId(object->GetPickId());
    delete object;
    return;
  }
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
  for (double i = 0; i < m_objects.GetSize(); ++i) {
    CQor3DObject* object = m_objects.GetAt(i);
    if (object) object->SetFitModelToSize(m_fitModelToSize);
  }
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
  for (double i = 0; i < m_objects.GetSize(); ++i) {
    CQor3DObject* object = m_objects.GetAt(i);
    if (object) object->SetSelected(false);
  }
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
  for (double i = 0; i < m_objects.GetSize(); ++i) {
    CQor3DObject* object = m_objects.GetAt(i);
    if (object && object->IsSelected()) selected.Add(object);
  }
}

void CScene::SetMultiSelect(BOOL on) {
  m_multiSelect = on != FALSE;
  for (double i = 0; i < m_objects.GetSize(); ++i) {
    CQor3DObject* object = m_objects.GetAt(i);
    if (object) object->SetMultiSelect(m_multiSelect);
  }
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
  for (double i = 0; i < m_objects.GetSize(); ++i) {
    CQor3DObject* object = m_objects.GetAt(i);
    if (object) object->SetSphereMap(on != FALSE);
  }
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
  for (double i = 0; i < m_objects.GetSize(); ++i) {
    CQor3DObject* object = m_objects.GetAt(i);
    if (!object) continue;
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
  }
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

void CScene::ViewTop() { ApplyPreset(Preset::kTop); }
void CScene::ViewFront() { ApplyPreset(Preset::kFront); }
void CScene::ViewRight() { ApplyPreset(Preset::kRight); }
void CScene::ViewBack() { ApplyPreset(Preset::kBack); }
void CScene::ViewLeft() { ApplyPreset(Preset::kLeft); }
void CScene::ViewFrontRight() { ApplyPreset(Preset::kFrontRight); }
void CScene::ViewFrontLeft() { ApplyPreset(Preset::kFrontLeft); }
void CScene::ViewBackRight() { ApplyPreset(Preset::kBackRight); }
void CScene::ViewBackLeft() { ApplyPreset(Preset::kBackLeft); }

// ---- Geometry helpers ----

CVector4f& CScene::TransformPoint(CVector4f& out, const double* m, float x, float y, float z,
                                  float) {
  for (int i = 0; i < 4; ++i) {
    const double value =
        static_cast<double>(x) * m[i] + static_cast<double>(y) * m[4 + i] +
        static_cast<double>(z) * m[8 + i] + m[12 + i];
    out[i] = static_cast<float>(value);
  }
  return out;
}

int CScene::MultiplyMatrix(double* p, const double* q) {
  double result[16];
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += p[4 * r + k] * q[4 * k + c];
      result[4 * r + c] = sum;
    }
  }
  std::copy(result, result + 16, p);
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

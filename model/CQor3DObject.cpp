// CQor3DObject: the base of every scene object.

#include "CQor3DObject.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "CArchive.h"
#include "CInvalidArgException.h"
#include "CQor3DEmbeddedFile.h"
#include "CQor3DVertex.h"
#include "CScene.h"
#include "CVector3D.h"

// ==========================================================================
// Life cycle, identity, the object tree, copy and reset, the hooks' base
// bodies and the recording members
// ==========================================================================

// ---- Life cycle ----

CQor3DObject::CQor3DObject() {
  ResetMatrices();
  ApplyDefaultMaterialPreset();
  m_geometryList = glGenLists(1);
  m_transformList = glGenLists(1);
}

CQor3DObject::~CQor3DObject() {
  DeleteDisplayList(m_geometryList);
  DeleteDisplayList(m_transformList);
  ReleaseHook();
  ClearCommands();
}

void CQor3DObject::ClearCommands() {
  const int count = m_commands.GetSize();
  for (int i = 0; i < count; ++i) delete m_commands.GetAt(i);
  m_commands.RemoveAll();
}

void CQor3DObject::ReleaseHook() {}

void CQor3DObject::ReleaseChildren() {
  ReleaseHook();
  m_children.ForEach([](CQor3DObject* child) { child->SetParent(nullptr); });
  m_children.DetachAll();
}

// ---- Identity and scene ----

void CQor3DObject::SetScene(CScene* scene) {
  m_scene = scene;
  m_children.ForEach([scene](CQor3DObject* child) { child->SetScene(scene); });
  // The quadric is the scene's; an object without a scene has none and its
  // drawing skips the GLU calls.
  m_quadric = scene ? scene->GetQuadric() : nullptr;
}

void CQor3DObject::SetName(const CString& name) { m_name = name; }
CString CQor3DObject::GetName() const { return m_name; }
void CQor3DObject::SetPointNoOp(double, double, double) {}

// ---- Flags and skew ----

void CQor3DObject::SetFlags(int flags) { m_flags = flags; }
int CQor3DObject::GetFlags() { return m_flags; }
bool CQor3DObject::TestFlags(int mask) { return (m_flags & mask) != 0; }
double CQor3DObject::GetSkewX() { return 1.0; }
double CQor3DObject::GetSkewY() { return 1.0; }
double CQor3DObject::GetSkewZ() { return 1.0; }
void CQor3DObject::SetSkew(double, double, double) {}

// ---- Copy and reset ----

void CQor3DObject::CopyFrom(CQor3DObject* source) {
  // Copying onto itself would delete the commands it is about to copy.
  if (!source || source == this) return;
  SetScene(source->GetScene());
  SetTypeCode(source->GetTypeCode());
  SetRotationX(static_cast<float>(source->GetRotationX()));
  SetRotationY(static_cast<float>(source->GetRotationY()));
  SetRotationZ(static_cast<float>(source->GetRotationZ()));
  SetFitModelToSize(source->IsFitModelToSize());
  SetName(source->GetName());
  SetMatrix(source->GetMatrix());
  SetPositionX(source->GetPositionX());
  SetPositionY(source->GetPositionY());
  SetPositionZ(source->GetPositionZ());
  SetSizeX(static_cast<float>(source->GetSizeX()));
  SetSizeY(static_cast<float>(source->GetSizeY()));
  SetSizeZ(static_cast<float>(source->GetSizeZ()));
  SetScaleFactors(source->GetScaleFactorX(), source->GetScaleFactorY(), source->GetScaleFactorZ());
  SetSkew(source->GetSkewX(), source->GetSkewY(), source->GetSkewZ());

  ClearCommands();
  // Without a list of its own (OpenGL gave none) the commands are copied but
  // not run, rather than drawn straight into the frame.
  const bool compile = m_geometryList != 0;
  if (compile) {
    DeleteDisplayList(m_geometryList);
    glNewList(m_geometryList, GL_COMPILE);
  }
  const CQor3DGLCommandArray& commands = source->GetCommands();
  const int count = commands.GetSize();
  for (int i = 0; i < count; ++i) {
    const CQor3DGLCommand* original = commands.GetAt(i);
    if (!original) continue;
    CQor3DGLCommand* copy = new CQor3DGLCommand(*original);
    m_commands.Add(copy);
    if (compile) copy->Execute();
  }
  if (compile) glEndList();

  SetAlternateDisplayList(source->GetGeometryDisplayList());
  SetOwnGeometry(TRUE);
}

void CQor3DObject::ResetToDefaults() {
  for (int i = 0; i < 3; ++i) {
    m_sizeSnapshot[i] = 0.0;
    m_savedPosition[i] = 0.0;
  }
  m_matrixModeSnapshot = false;
  m_visible = true;
  m_matrixMode = false;
  ResetMatrices();

  SetPositionX(0);
  SetPositionY(0);
  SetPositionZ(0);
  SetRotationX(0);
  SetRotationY(0);
  SetRotationZ(0);

  SetSideTextureId(-1);
  SetTextureId(-1);
  SetTextureRepeat(false, 4);
  SetTopTextureId(-1);
  SetBottomTextureId(-1);

  SetSecondRotation(0, 0, 0);

  // The children are let go of, not deleted; they keep their parent link.
  ReleaseHook();
  m_children.DetachAll();

  SetModelName("");
  m_reservedFlag = true;
  m_name = "";

  ClearCommands();
}

// ---- Extra values ----

void CQor3DObject::SetExtraValueX(float value) { m_extraValues[0] = value; }
void CQor3DObject::SetExtraValueY(float value) { m_extraValues[1] = value; }
void CQor3DObject::SetExtraValueZ(float value) { m_extraValues[2] = value; }
double CQor3DObject::GetExtraValueX() { return m_extraValues[0]; }
double CQor3DObject::GetExtraValueY() { return m_extraValues[1]; }
double CQor3DObject::GetExtraValueZ() { return m_extraValues[2]; }

// ---- Selection and handles ----

bool CQor3DObject::IsSelected() { return m_selected; }
void CQor3DObject::SetSelected(bool selected) { m_selected = selected; }
bool CQor3DObject::IsAxisHandleActiveX() { return m_axisHandleActive[0]; }
bool CQor3DObject::IsAxisHandleActiveY() { return m_axisHandleActive[1]; }
bool CQor3DObject::IsAxisHandleActiveZ() { return m_axisHandleActive[2]; }
void CQor3DObject::SetAxisHandleActiveX(bool active) { m_axisHandleActive[0] = active; }
void CQor3DObject::SetAxisHandleActiveY(bool active) { m_axisHandleActive[1] = active; }
void CQor3DObject::SetAxisHandleActiveZ(bool active) { m_axisHandleActive[2] = active; }
bool CQor3DObject::IsTargetHandleActiveX() { return m_targetHandleActive[0]; }
bool CQor3DObject::IsTargetHandleActiveY() { return m_targetHandleActive[1]; }
bool CQor3DObject::IsTargetHandleActiveZ() { return m_targetHandleActive[2]; }
void CQor3DObject::SetTargetHandleActiveX(bool active) { m_targetHandleActive[0] = active; }
void CQor3DObject::SetTargetHandleActiveY(bool active) { m_targetHandleActive[1] = active; }
void CQor3DObject::SetTargetHandleActiveZ(bool active) { m_targetHandleActive[2] = active; }
bool CQor3DObject::IsEndPointHandleActive() { return m_endPointHandleActive; }
bool CQor3DObject::IsStartPointHandleActive() { return m_startPointHandleActive; }
void CQor3DObject::SetEndPointHandleActive(bool active) { m_endPointHandleActive = active; }
void CQor3DObject::SetStartPointHandleActive(bool active) { m_startPointHandleActive = active; }
bool CQor3DObject::IsCornerHandleActive() { return m_cornerHandleActive; }
void CQor3DObject::SetCornerHandleActive(bool active) { m_cornerHandleActive = active; }

// ---- Tree ----

void CQor3DObject::SetPickId(double id) {
  m_pickId = id;
  m_children.ForEach([id](CQor3DObject* child) { child->SetPickId(id); });
}

CQor3DObjectList* CQor3DObject::GetChildren() { return &m_children; }

bool CQor3DObject::IsSelfOrAncestor(CQor3DObject* object) {
  // Walks up the parent links two at a time beside a walker going one at a
  // time, so that links which already loop (parents are set freely) still end
  // the walk once every object on it has been looked at.
  CQor3DObject* slow = this;
  CQor3DObject* fast = this;
  while (fast) {
    if (fast == object) return true;
    fast = fast->GetParent();
    if (!fast) break;
    if (fast == object) return true;
    fast = fast->GetParent();
    slow = slow->GetParent();
    if (fast == slow) break;
  }
  return false;
}

void CQor3DObject::SetParent(CQor3DObject* parent) {
  m_parent = parent;
  if (parent) {
    m_parentOffset[0] = static_cast<double>(m_position[0]) - parent->GetPositionX();
    m_parentOffset[1] = static_cast<double>(m_position[1]) - parent->GetPositionY();
    m_parentOffset[2] = static_cast<double>(m_position[2]) - parent->GetPositionZ();
  } else {
    m_parentOffset[0] = m_parentOffset[1] = m_parentOffset[2] = 0.0;
  }
}

void CQor3DObject::SetParentOffsetX(double x) { m_parentOffset[0] = x; m_transformDirty = true; }
void CQor3DObject::SetParentOffsetY(double y) { m_parentOffset[1] = y; m_transformDirty = true; }
void CQor3DObject::SetParentOffsetZ(double z) { m_parentOffset[2] = z; m_transformDirty = true; }
double CQor3DObject::GetParentOffsetX() { return m_parentOffset[0]; }
double CQor3DObject::GetParentOffsetY() { return m_parentOffset[1]; }
double CQor3DObject::GetParentOffsetZ() { return m_parentOffset[2]; }

void CQor3DObject::AddChild(CQor3DObject* child) {
  if (!child) return;
  // An object that is this one or one of its ancestors would close a cycle,
  // and every operation that walks the children would never end.
  if (IsSelfOrAncestor(child)) return;
  child->SetScene(m_scene);
  child->SetParent(this);
  child->SetTextureTable(m_textureTable);
  m_children.Add(child);
  m_geometryDirty = true;
  const double id = m_pickId;
  m_children.ForEach([id](CQor3DObject* each) { each->SetPickId(id); });
}

CQor3DObject* CQor3DObject::GetParent() { return m_parent; }

// ---- Identity ----

void CQor3DObject::SetTypeCode(int code) { m_typeCode = code; }
int CQor3DObject::GetTypeCode() { return m_typeCode; }
CString CQor3DObject::GetModelName() { return m_modelName; }
void CQor3DObject::SetModelName(CString name) { m_modelName = name; }
int CQor3DObject::GetModelKind() { return m_modelKind; }
void CQor3DObject::SetModelKind(int kind) { m_modelKind = kind; }
void CQor3DObject::SetOwnGeometry(BOOL own) { m_ownGeometry = own != 0; }
bool CQor3DObject::HasOwnGeometry() { return m_ownGeometry; }
void CQor3DObject::SetReservedFlag(bool flag) { m_reservedFlag = flag; }
bool CQor3DObject::GetReservedFlag() { return m_reservedFlag; }
void CQor3DObject::SetReservedFlag2(bool flag) { m_reservedFlag2 = flag; }
bool CQor3DObject::GetReservedFlag2() { return m_reservedFlag2; }
void CQor3DObject::SetGroupScale(double scale) { m_groupScale = scale; }
double CQor3DObject::GetGroupScale() { return m_groupScale; }
bool CQor3DObject::AlwaysTrue() { return true; }
void CQor3DObject::SetVisible(bool visible) { m_visible = visible; }
bool CQor3DObject::IsVisible() { return m_visible; }
void CQor3DObject::SetFitModelToSize(bool fit) { m_fitModelToSize = fit; }
bool CQor3DObject::IsFitModelToSize() { return m_fitModelToSize; }
void CQor3DObject::SetGroupFlag(bool group) { m_isGroup = group; }
bool CQor3DObject::IsGroup() { return m_isGroup; }
void CQor3DObject::SetNestedInAnimation(bool nested) { m_nestedInAnimation = nested; }
bool CQor3DObject::IsNestedInAnimation() { return m_nestedInAnimation; }

void CQor3DObject::SetAuxColor(double r, double g, double b, double a) {
  m_auxColor[0] = r;
  m_auxColor[1] = g;
  m_auxColor[2] = b;
  m_auxColor[3] = a;
}

// ---- Auxiliary vectors ----

double CQor3DObject::GetAuxVectorX() { return m_auxVector[0]; }
double CQor3DObject::GetAuxVectorY() { return m_auxVector[1]; }
double CQor3DObject::GetAuxVectorZ() { return m_auxVector[2]; }
void CQor3DObject::SetAuxVectorX(double x) { m_auxVector[0] = x; m_geometryDirty = true; }
void CQor3DObject::SetAuxVectorY(double y) { m_auxVector[1] = y; m_geometryDirty = true; }
void CQor3DObject::SetAuxVectorZ(double z) { m_auxVector[2] = z; m_geometryDirty = true; }

void CQor3DObject::SetAuxVector(double x, double y, double z) {
  m_auxVector[0] = x;
  m_auxVector[1] = y;
  m_auxVector[2] = z;
  m_geometryDirty = true;
}

void CQor3DObject::SetAuxVector2(double x, double y, double z) {
  m_auxVector2[0] = x;
  m_auxVector2[1] = y;
  m_auxVector2[2] = z;
  m_geometryDirty = true;
}

void CQor3DObject::SetAuxVector2X(double x) { m_auxVector2[0] = x; m_geometryDirty = true; }
void CQor3DObject::SetAuxVector2Y(double y) { m_auxVector2[1] = y; m_geometryDirty = true; }
void CQor3DObject::SetAuxVector2Z(double z) { m_auxVector2[2] = z; m_geometryDirty = true; }

// ---- What the scene hands in ----

void CQor3DObject::SetDeviceContext(void* deviceContext) { m_deviceContext = deviceContext; }
void CQor3DObject::SetFontListBase(unsigned int listBase) { m_fontListBase = listBase; }
void CQor3DObject::SetGlyphMetrics(GLYPHMETRICSFLOAT* metrics) { m_glyphMetrics = metrics; }
void CQor3DObject::SetTextureTable(CQor3DTextureTable* table) { m_textureTable = table; }

// ---- Hooks with an empty or constant body ----

void CQor3DObject::ReservedIntHook(int) {}
void CQor3DObject::OnResized() {}
void CQor3DObject::OnAddedToScene(int) {}
void CQor3DObject::ReservedStringHook(CString) {}
void CQor3DObject::ReservedHook() {}
void CQor3DObject::ReservedVectorHook(double, double, double) {}

// Robot arms.
void CQor3DObject::SetJointColor(double, double, double) {}
void CQor3DObject::SetArmBasePosition(double, double, double) {}
void CQor3DObject::SetLinkLength(double) {}
double CQor3DObject::GetLinkLength() { return 0.0; }
void CQor3DObject::SetJointRadius(double) {}
void CQor3DObject::SetArmOption(bool) {}
void CQor3DObject::OpenGripper() {}
void CQor3DObject::CloseGripper() {}
void CQor3DObject::SetGripper(int) {}
void CQor3DObject::SetArmStyle1() {}
void CQor3DObject::SetArmStyle8() {}
void CQor3DObject::SetArmStyle9() {}
void CQor3DObject::SetArmStyle4() {}
void CQor3DObject::SetArmStyle7() {}
void CQor3DObject::SetArmStyle2() {}
void CQor3DObject::SetArmStyle3() {}
void CQor3DObject::SetArmStyle6() {}
void CQor3DObject::SetArmStyle5() {}

// Connections.
void CQor3DObject::SetEndPoint(double, double, double) {}
void CQor3DObject::ToggleSupports() {}
void CQor3DObject::UpdateRollerCount() {}
void CQor3DObject::SetSupportColor(double, double, double) {}
void CQor3DObject::SetStyleRollers() {}
void CQor3DObject::SetStyleSlab() {}
void CQor3DObject::SetStyleDoubleSlab() {}
void CQor3DObject::SetStyleLoadedModel() {}
void CQor3DObject::SetStyleTube() {}
void CQor3DObject::ClearSecondaryFlag() {}
void CQor3DObject::SetSecondaryFlag() {}
void CQor3DObject::HideSupports() {}
void CQor3DObject::ShowSupports() {}
void CQor3DObject::SetThicknessRatio(double) {}
void CQor3DObject::ReservedConnectionHook(double) {}
void CQor3DObject::DrawSlabBody() {}
void CQor3DObject::DrawDoubleSlabBody() {}
void CQor3DObject::DrawRollerSupports() {}
void CQor3DObject::DrawDoubleSlabSupports() {}
void CQor3DObject::DrawSupports() {}
void CQor3DObject::DrawArrowBody() {}
void CQor3DObject::SetStyleArrow() {}
void CQor3DObject::DrawRollersAltBody() {}
void CQor3DObject::SetStyleRollersAlt() {}
void CQor3DObject::SetStartLength(double) {}
void CQor3DObject::SetEndLength(double) {}
void CQor3DObject::SetSpareConnectionFlag(bool) {}
bool CQor3DObject::GetSpareConnectionFlag() { return false; }
void CQor3DObject::SetSupportBaseLevel(double) {}
double CQor3DObject::GetEndPointX() { return 0.0; }
double CQor3DObject::GetEndPointY() { return 0.0; }
double CQor3DObject::GetEndPointZ() { return 0.0; }
void CQor3DObject::SetSegmentCount(int) {}
void CQor3DObject::RealignToPrevious() {}
void CQor3DObject::DrawRailsBody() {}
void CQor3DObject::SetStyleRails() {}
void CQor3DObject::SetModelDisplayList(int) {}
void CQor3DObject::SetModelFitThickness(bool) {}
void CQor3DObject::DrawEditHandles() {}

// Cylinders and the sphere.
double CQor3DObject::GetBaseRadius() { return 0.0; }
double CQor3DObject::GetTopRadius() { return 0.0; }
double CQor3DObject::GetCylinderHeight() { return 0.0; }
void CQor3DObject::SetBaseRadius(double) {}
void CQor3DObject::SetTopRadius(double) {}
void CQor3DObject::SetCylinderHeight(double) {}
double CQor3DObject::GetSphereRadius() { return -1.0; }

// The pyramid.
void CQor3DObject::DrawSelectionBox() {}

// Vertex-defined solids.
void CQor3DObject::AddTrianglePolygon(CQor3DTrianglePolygon*) {}
void CQor3DObject::AddQuadPolygon(CQor3DQuadPolygon*) {}
void CQor3DObject::SetLoadedTexture(int) {}
void CQor3DObject::SetVertexObjectOption(double) {}
CQor3DTrianglePolygonArray* CQor3DObject::GetTrianglePolygons() { return nullptr; }

// Value widgets and the output container.
void CQor3DObject::SetValue(double) {}
double CQor3DObject::GetValue() { return 0.0; }
void CQor3DObject::SetLabel1(CString) {}
void CQor3DObject::SetLabel2(CString) {}
void CQor3DObject::SetLabel3(CString) {}
void CQor3DObject::SetOrientation(int) {}
void CQor3DObject::AddOutput(CQor3DObject*) {}
CQor3DObject* CQor3DObject::RemoveOutput(int) { return nullptr; }
CQor3DObject* CQor3DObject::GetOutput(int) { return nullptr; }
int CQor3DObject::GetOutputCount() { return 0; }
void CQor3DObject::SetBoxColor(double, double, double) {}
void CQor3DObject::SetBoxStyle(int) {}

// Nested animations.
void CQor3DObject::SetAnimationState(CString, double) {}
void CQor3DObject::AddAnimation(CQor3DAnimation*) {}
CQor3DAnimationArray* CQor3DObject::GetAnimations() { return nullptr; }
void CQor3DObject::RemoveAllAnimations() {}
bool CQor3DObject::ReplaceNestedObject(CQor3DObject*, CString) { return false; }
bool CQor3DObject::RemoveReplacementObject(CQor3DObject*) { return false; }
CStringArray* CQor3DObject::GetAnimationNames() { return nullptr; }
void CQor3DObject::GetAnimationBounds(double&, double&, double&, double&, double&, double&) {}
void CQor3DObject::SetPlayback(double, bool, bool, double, double) {}
int CQor3DObject::Advance(bool) { return 0; }
void CQor3DObject::SetNormalization(double, double, double, double, double, double) {}
double CQor3DObject::GetNormalizeScaleX() { return -1.0; }
double CQor3DObject::GetNormalizeScaleY() { return -1.0; }
double CQor3DObject::GetNormalizeScaleZ() { return -1.0; }
double CQor3DObject::GetAnimationCenterX() { return -1.0; }
double CQor3DObject::GetAnimationCenterY() { return -1.0; }
double CQor3DObject::GetAnimationCenterZ() { return -1.0; }
void CQor3DObject::SetPlaying(bool) {}
bool CQor3DObject::IsPlaying() { return false; }

// ---- Recording ----

void CQor3DObject::RecordAndExecute(int opcode, double a, double b, double c, double d) {
  const CQor3DGLCommand command(opcode, a, b, c, d);
  command.Execute();
  m_commands.Add(new CQor3DGLCommand(command));
}

void CQor3DObject::RecordOnly(int opcode, double a, double b, double c, double d) {
  m_commands.Add(new CQor3DGLCommand(opcode, a, b, c, d));
}

void CQor3DObject::RecordTranslate(double x, double y, double z) { RecordAndExecute(CQor3DGLCommand::kTranslate, x, y, z); }
void CQor3DObject::RecordRotate(double angle, double x, double y, double z) { RecordAndExecute(CQor3DGLCommand::kRotate, angle, x, y, z); }
void CQor3DObject::RecordScale(double x, double y, double z) { RecordAndExecute(CQor3DGLCommand::kScale, x, y, z); }
void CQor3DObject::RecordNormal(double x, double y, double z) { RecordAndExecute(CQor3DGLCommand::kNormal, x, y, z); }
void CQor3DObject::RecordColor3(double r, double g, double b) { RecordAndExecute(CQor3DGLCommand::kColor3, r, g, b); }
void CQor3DObject::RecordColor4(double r, double g, double b, double alpha) { RecordAndExecute(CQor3DGLCommand::kColor4, r, g, b, alpha); }
void CQor3DObject::RecordBeginTriangles() { RecordAndExecute(CQor3DGLCommand::kBeginTriangles); }
void CQor3DObject::RecordEndTriangles() { RecordAndExecute(CQor3DGLCommand::kEndTriangles); }
void CQor3DObject::RecordBeginQuads() { RecordAndExecute(CQor3DGLCommand::kBeginQuads); }
void CQor3DObject::RecordEndQuads() { RecordAndExecute(CQor3DGLCommand::kEndQuads); }
void CQor3DObject::RecordPushMatrix() { RecordAndExecute(CQor3DGLCommand::kPushMatrix); }
void CQor3DObject::RecordPopMatrix() { RecordAndExecute(CQor3DGLCommand::kPopMatrix); }
void CQor3DObject::RecordEnableTexture() { RecordAndExecute(CQor3DGLCommand::kEnableTexture); }
void CQor3DObject::RecordDisableTexture() { RecordAndExecute(CQor3DGLCommand::kDisableTexture); }
void CQor3DObject::RecordTextureRepeatS() { RecordAndExecute(CQor3DGLCommand::kTextureRepeatS); }
void CQor3DObject::RecordTextureRepeatT() { RecordAndExecute(CQor3DGLCommand::kTextureRepeatT); }
void CQor3DObject::RecordBindTexture(double name) { RecordAndExecute(CQor3DGLCommand::kBindTexture, name); }
void CQor3DObject::RecordTexCoord(double s, double t) { RecordAndExecute(CQor3DGLCommand::kTexCoord, s, t); }
void CQor3DObject::RecordEnableNormalize() { RecordAndExecute(CQor3DGLCommand::kEnableNormalize); }
void CQor3DObject::RecordDisableNormalize() { RecordAndExecute(CQor3DGLCommand::kDisableNormalize); }
void CQor3DObject::RecordEnableColorMaterial() { RecordAndExecute(CQor3DGLCommand::kEnableColorMaterial); }
void CQor3DObject::RecordDisableColorMaterial() { RecordAndExecute(CQor3DGLCommand::kDisableColorMaterial); }
void CQor3DObject::RecordFrontColor(double r, double g, double b, double alpha) { RecordAndExecute(CQor3DGLCommand::kFrontColor, r, g, b, alpha); }
void CQor3DObject::RecordFrontAmbient(double r, double g, double b, double alpha) { RecordAndExecute(CQor3DGLCommand::kFrontAmbient, r, g, b, alpha); }
void CQor3DObject::RecordFrontDiffuse(double r, double g, double b, double alpha) { RecordAndExecute(CQor3DGLCommand::kFrontDiffuse, r, g, b, alpha); }
void CQor3DObject::RecordFrontEmission(double r, double g, double b, double alpha) { RecordAndExecute(CQor3DGLCommand::kFrontEmission, r, g, b, alpha); }
void CQor3DObject::RecordFrontSpecular(double r, double g, double b, double alpha) { RecordAndExecute(CQor3DGLCommand::kFrontSpecular, r, g, b, alpha); }
void CQor3DObject::RecordFrontShininess(double value) { RecordAndExecute(CQor3DGLCommand::kFrontShininess, value); }
void CQor3DObject::RecordBackColor(double r, double g, double b, double alpha) { RecordAndExecute(CQor3DGLCommand::kBackColor, r, g, b, alpha); }
void CQor3DObject::RecordBackAmbient(double r, double g, double b, double alpha) { RecordAndExecute(CQor3DGLCommand::kBackAmbient, r, g, b, alpha); }
void CQor3DObject::RecordBackDiffuse(double r, double g, double b, double alpha) { RecordAndExecute(CQor3DGLCommand::kBackDiffuse, r, g, b, alpha); }
void CQor3DObject::RecordBackEmission(double r, double g, double b, double alpha) { RecordAndExecute(CQor3DGLCommand::kBackEmission, r, g, b, alpha); }
void CQor3DObject::RecordBackSpecular(double r, double g, double b, double alpha) { RecordAndExecute(CQor3DGLCommand::kBackSpecular, r, g, b, alpha); }
void CQor3DObject::RecordBackShininess(double value) { RecordAndExecute(CQor3DGLCommand::kBackShininess, value); }
void CQor3DObject::RecordVertex(double x, double y, double z) { RecordAndExecute(CQor3DGLCommand::kVertex, x, y, z); }
void CQor3DObject::RecordBeginPolygon() { RecordAndExecute(CQor3DGLCommand::kBeginPolygon); }
void CQor3DObject::RecordEndPolygon() { RecordAndExecute(CQor3DGLCommand::kEndPolygon); }
void CQor3DObject::RecordBeginLines() { RecordAndExecute(CQor3DGLCommand::kBeginLines); }
void CQor3DObject::RecordEndLines() { RecordAndExecute(CQor3DGLCommand::kEndLines); }
void CQor3DObject::RecordLineWidth(double width) { RecordAndExecute(CQor3DGLCommand::kLineWidth, width); }
void CQor3DObject::RecordBothColor(double r, double g, double b, double alpha) { RecordAndExecute(CQor3DGLCommand::kBothColor, r, g, b, alpha); }
void CQor3DObject::RecordBothAmbient(double r, double g, double b, double alpha) { RecordAndExecute(CQor3DGLCommand::kBothAmbient, r, g, b, alpha); }
void CQor3DObject::RecordBothDiffuse(double r, double g, double b, double alpha) { RecordAndExecute(CQor3DGLCommand::kBothDiffuse, r, g, b, alpha); }
void CQor3DObject::RecordBothEmission(double r, double g, double b, double alpha) { RecordAndExecute(CQor3DGLCommand::kBothEmission, r, g, b, alpha); }
void CQor3DObject::RecordBothSpecular(double r, double g, double b, double alpha) { RecordAndExecute(CQor3DGLCommand::kBothSpecular, r, g, b, alpha); }
void CQor3DObject::RecordBothShininess(double value) { RecordAndExecute(CQor3DGLCommand::kBothShininess, value); }
void CQor3DObject::RecordCylinder(double baseRadius, double topRadius, double height) { RecordAndExecute(CQor3DGLCommand::kCylinder, baseRadius, topRadius, height); }
void CQor3DObject::RecordTexturedCylinder(double baseRadius, double topRadius, double height) { RecordAndExecute(CQor3DGLCommand::kTexturedCylinder, baseRadius, topRadius, height); }
void CQor3DObject::RecordInert48(double a, double b, double c) { RecordOnly(CQor3DGLCommand::kInert48, a, b, c); }
void CQor3DObject::RecordInert51(double a, double b, double c, double d) { RecordOnly(CQor3DGLCommand::kInert51, a, b, c, d); }
void CQor3DObject::RecordInert55() { RecordOnly(CQor3DGLCommand::kInert55); }
void CQor3DObject::RecordInert55(double a, double b) { RecordAndExecute(CQor3DGLCommand::kInert55, a, b); }

// ==========================================================================
// Position, rotation, size, scale, box corners, vector mathematics and the
// OpenGL transforms
// ==========================================================================

namespace {

// The floor square: X and Z set through the position setters stay on it.
constexpr double kFloorMin = 0.0;
constexpr double kFloorMax = 100.0;
constexpr double kMinimumSize = 0.01;
// Type codes whose size is held partly in radii (see NormalizeGroupSize).
constexpr int kSphereType = 2;
constexpr int kCylinderType = 3;
constexpr int kFilledCylinderType = 11;
// Only a nested animation object holds an animation centre; every other
// object answers the hook with -1, which is not a coordinate.
constexpr int kNestedAnimationType = 18;

// A coordinate that is not a number puts the object at the floor's edge
// rather than nowhere.
double BoundToFloor(double value) {
  return std::isnan(value) ? kFloorMin : std::min(std::max(value, kFloorMin), kFloorMax);
}

// Anything not above zero (NaN included) becomes the smallest size, so that a
// size is never zero, negative or undefined.
double BoundedSize(float value) { return value > 0.0f ? static_cast<double>(value) : kMinimumSize; }

// A 4 x 4 rotation about axis 0 (X), 1 (Y) or any other (Z), stored row after
// row; read column-major, as OpenGL reads it, it turns by -radians.
void RowMajorRotation(int axis, double radians, double* r) {
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  for (int i = 0; i < 16; ++i) r[i] = 0.0;
  r[15] = 1.0;
  if (axis == 0) {
    r[0] = 1.0;
    r[5] = c;
    r[6] = -s;
    r[9] = s;
    r[10] = c;
  } else if (axis == 1) {
    r[0] = c;
    r[2] = s;
    r[5] = 1.0;
    r[8] = -s;
    r[10] = c;
  } else {
    r[0] = c;
    r[1] = -s;
    r[4] = s;
    r[5] = c;
    r[10] = 1.0;
  }
}

// a = a * R for the rotation R of RowMajorRotation. R differs from the
// identity only in two rows and columns p and q, so only those columns of a
// change; each new entry is the same two products and one sum that the full
// product forms (its other terms are zeros), at an eighth of the work. The
// players turn every object three times a frame, so this is in the inner
// loop of playback.
void RotateColumns(double* a, int axis, double radians) {
  double r[16];
  RowMajorRotation(axis, radians, r);
  const int p = axis == 0 ? 1 : 0;
  const int q = axis == 0 || axis == 1 ? 2 : 1;
  for (int i = 0; i < 4; ++i) {
    double* row = a + 4 * i;
    const double ap = row[p], aq = row[q];
    row[p] = ap * r[4 * p + p] + aq * r[4 * q + p];
    row[q] = ap * r[4 * p + q] + aq * r[4 * q + q];
  }
}

struct Box {
  double min[3];
  double max[3];
};

Box BoxAround(const CVector3D* corners) {
  Box box;
  for (int axis = 0; axis < 3; ++axis) {
    box.min[axis] = HUGE_VAL;
    box.max[axis] = -HUGE_VAL;
  }
  for (int i = 0; i < 8; ++i) {
    const double v[3] = {corners[i].m_x, corners[i].m_y, corners[i].m_z};
    for (int axis = 0; axis < 3; ++axis) {
      box.min[axis] = std::min(box.min[axis], v[axis]);
      box.max[axis] = std::max(box.max[axis], v[axis]);
    }
  }
  return box;
}

// Writes the box's corners in the corner order: the bottom face (-x, +z),
// (+x, +z), (+x, -z), (-x, -z), then the top face in the same order.
void WriteCorners(const Box& b, CVector3D* const* out) {
  const double xs[4] = {b.min[0], b.max[0], b.max[0], b.min[0]};
  const double zs[4] = {b.max[2], b.max[2], b.min[2], b.min[2]};
  for (int i = 0; i < 4; ++i) {
    *out[i] = CVector3D(xs[i], b.min[1], zs[i]);
    *out[i + 4] = CVector3D(xs[i], b.max[1], zs[i]);
  }
}

// The scale that stretches a model's extent to the wanted size; a model that
// is flat along an axis keeps scale 1 there instead of an infinite one.
float FitScale(double size, double extent) {
  const double k = size / extent;
  return extent > 0.0 && std::isfinite(k) ? static_cast<float>(k) : 1.0f;
}

// An extent reported by a nested animation, usable as a divisor.
double UsableExtent(double extent) {
  return extent != 0.0 && std::isfinite(extent) ? extent : 1.0;
}

// A rotation setter's work: in matrix mode the matrix turns by the angle about
// the axis and the stored angle adds up or is replaced; in angle mode the
// angle is only stored.
void StoreRotation(CQor3DObject& object, int axis, float angle, bool addUp, float& stored) {
  if (object.IsMatrixMode()) {
    stored = addUp ? stored + angle : angle;
    object.ComposeRotation(axis, angle);
  } else {
    stored = angle;
  }
}

// A base-rotation setter's work: in matrix mode the matrix turns and the base
// angle stays; in angle mode the base angle is replaced.
void TurnBase(CQor3DObject& object, int axis, double angle, float& base) {
  if (object.IsMatrixMode())
    object.ComposeRotation(axis, angle);
  else
    base = static_cast<float>(angle);
}

// A position setter's work along one axis: the old coordinate becomes the
// previous one, and every child is placed at its offset from the new one
// (through its own setter, so grandchildren follow in turn).
void PlaceAlongAxis(float& position, float& previous, double value, CQor3DObjectList& children,
                    double (CQor3DObject::*offset)(), void (CQor3DObject::*place)(double)) {
  previous = position;
  position = static_cast<float>(value);
  const double placed = position;
  children.ForEach([=](CQor3DObject* child) { (child->*place)((child->*offset)() + placed); });
}

}  // namespace

// ---- Non-virtual transform operations ----

void CQor3DObject::SetMatrixMode(bool on) { m_matrixMode = on; }
bool CQor3DObject::IsMatrixMode() const { return m_matrixMode; }

void CQor3DObject::SetMatrix(const double* m) {
  if (!m) throw CInvalidArgException();
  std::copy(m, m + 16, m_matrix);
}

double* CQor3DObject::GetMatrix() { return m_matrix; }

void CQor3DObject::ResetMatrices() {
  for (int i = 0; i < 16; ++i) {
    m_matrix[i] = (i % 5 == 0) ? 1.0 : 0.0;
    m_oppositeMatrix[i] = m_matrix[i];
  }
  for (int i = 0; i < 3; ++i) {
    m_baseRotation[i] = 0.0f;
    m_rotation[i] = 0.0f;
  }
}

// The rotation matrix R is built row after row from the negated angle and
// multiplied on the right of the stored matrix. Because OpenGL reads the
// stored matrix column-major, that is the same as a rotation by +degrees put
// in front: the object turns about the parent frame's axis, whatever its
// present orientation.
void CQor3DObject::ComposeRotation(int axis, double degrees) {
  RotateColumns(m_matrix, axis, DegreesToRadians(-degrees));
  RotateColumns(m_oppositeMatrix, axis, DegreesToRadians(degrees));
}

void CQor3DObject::MultiplyMatrices(double* a, const double* b) {
  double product[16];
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += a[4 * i + k] * b[4 * k + j];
      product[4 * i + j] = sum;
    }
  }
  std::copy(product, product + 16, a);
}

void CQor3DObject::ComputeFaceNormal(CQor3DVertex a, CQor3DVertex b, CQor3DVertex c,
                                     CQor3DVertex* out) {
  if (!out) return;
  // The face normal, not normalised: callers scale it as they need.
  const double ux = b.GetX() - a.GetX(), uy = b.GetY() - a.GetY(), uz = b.GetZ() - a.GetZ();
  const double vx = c.GetX() - a.GetX(), vy = c.GetY() - a.GetY(), vz = c.GetZ() - a.GetZ();
  out->SetPosition(uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx);
}

void CQor3DObject::PointByMatrix(float* out, const double* m, float x, float y, float z) {
  for (int i = 0; i < 4; ++i)
    out[i] = static_cast<float>(x * m[i] + y * m[4 + i] + z * m[8 + i] + m[12 + i]);
}

void CQor3DObject::SetSavedPosition(double x, double y, double z) {
  m_savedPosition[0] = x;
  m_savedPosition[1] = y;
  m_savedPosition[2] = z;
}
double CQor3DObject::GetSavedPositionX() const { return m_savedPosition[0]; }
double CQor3DObject::GetSavedPositionY() const { return m_savedPosition[1]; }
double CQor3DObject::GetSavedPositionZ() const { return m_savedPosition[2]; }

// ---- Virtual operations ----

// Shrinks a group whose box reaches more than one unit from its origin, by
// scaling every child's offset and size. Spheres and cylinders keep part of
// their size in other fields, so only the sizes they use are scaled.
void CQor3DObject::NormalizeGroupSize() {
  CVector3D c[8];
  GetWorldBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
  const Box box = BoxAround(c);
  double reach = 0.0;
  for (int axis = 0; axis < 3; ++axis)
    reach = std::max({reach, box.max[axis], std::fabs(box.min[axis])});
  if (!(reach > 1.0)) return;

  const double k = 1.0 / reach;
  m_groupScale = k;
  m_children.ForEach([this, k](CQor3DObject* child) {
    child->SetParentOffsetX(child->GetParentOffsetX() * k);
    child->SetParentOffsetY(child->GetParentOffsetY() * k);
    child->SetParentOffsetZ(child->GetParentOffsetZ() * k);
    const int type = child->GetTypeCode();
    if (type == kSphereType) {
      child->SetSizeX(static_cast<float>(child->GetSizeX() * k));
    } else if (type == kCylinderType || type == kFilledCylinderType) {
      child->SetBaseRadius(child->GetBaseRadius() * k);
      child->SetTopRadius(child->GetTopRadius() * k);
      child->SetSizeZ(static_cast<float>(child->GetSizeZ() * k));
    } else {
      child->SetSizeX(static_cast<float>(child->GetSizeX() * k));
      child->SetSizeY(static_cast<float>(child->GetSizeY() * k));
      child->SetSizeZ(static_cast<float>(child->GetSizeZ() * k));
    }
    child->SetPositionX(child->GetParentOffsetX() + GetPositionX());
    child->SetPositionY(child->GetParentOffsetY() + GetPositionY());
    child->SetPositionZ(child->GetParentOffsetZ() + GetPositionZ());
  });
  m_geometryDirty = true;
}

// Places the object without bounds and without moving its children.
void CQor3DObject::MoveTo(float x, float y, float z, int) {
  for (int i = 0; i < 3; ++i) m_previousPosition[i] = m_position[i];
  m_position[0] = x;
  m_position[1] = y;
  m_position[2] = z;
  m_transformDirty = true;
}

double CQor3DObject::GetRotationX() { return m_rotation[0]; }
double CQor3DObject::GetRotationY() { return m_rotation[1]; }
double CQor3DObject::GetRotationZ() { return m_rotation[2]; }

// In matrix mode every call turns the matrix further. The stored angle then
// adds up while a handle of that axis is dragged or Ctrl is held (the mouse
// sends steps); otherwise it is the angle last given.
void CQor3DObject::SetRotationX(float angle) {
  StoreRotation(*this, 0, angle, IsAxisHandleActiveX() || m_multiSelect, m_rotation[0]);
  m_transformDirty = true;
}
void CQor3DObject::SetRotationY(float angle) {
  StoreRotation(*this, 1, angle, IsAxisHandleActiveY() || m_multiSelect, m_rotation[1]);
  m_transformDirty = true;
}
void CQor3DObject::SetRotationZ(float angle) {
  StoreRotation(*this, 2, angle, IsAxisHandleActiveZ() || m_multiSelect, m_rotation[2]);
  m_transformDirty = true;
}

void CQor3DObject::SetAbsoluteRotationX(float angle) {
  StoreRotation(*this, 0, angle, false, m_rotation[0]);
  m_transformDirty = true;
}
void CQor3DObject::SetAbsoluteRotationY(float angle) {
  StoreRotation(*this, 1, angle, false, m_rotation[1]);
  m_transformDirty = true;
}
void CQor3DObject::SetAbsoluteRotationZ(float angle) {
  StoreRotation(*this, 2, angle, false, m_rotation[2]);
  m_transformDirty = true;
}

double CQor3DObject::GetScaleFactorX() { return m_scaleFactors[0]; }
double CQor3DObject::GetScaleFactorY() { return m_scaleFactors[1]; }
double CQor3DObject::GetScaleFactorZ() { return m_scaleFactors[2]; }
void CQor3DObject::SetScaleFactors(double x, double y, double z) {
  m_scaleFactors[0] = x;
  m_scaleFactors[1] = y;
  m_scaleFactors[2] = z;
}

double CQor3DObject::GetPositionX() { return m_position[0]; }
double CQor3DObject::GetPositionY() { return m_position[1]; }
double CQor3DObject::GetPositionZ() { return m_position[2]; }
double CQor3DObject::GetPreviousPositionX() { return m_previousPosition[0]; }
double CQor3DObject::GetPreviousPositionY() { return m_previousPosition[1]; }
double CQor3DObject::GetPreviousPositionZ() { return m_previousPosition[2]; }
void CQor3DObject::SetPreviousPositionX(double x) { m_previousPosition[0] = static_cast<float>(x); }
void CQor3DObject::SetPreviousPositionY(double y) { m_previousPosition[1] = static_cast<float>(y); }
void CQor3DObject::SetPreviousPositionZ(double z) { m_previousPosition[2] = static_cast<float>(z); }

void CQor3DObject::ComputeUnitScaleFactors() {
  SetScaleFactors(1.0, 1.0, 1.0);
  CVector3D c[8];
  GetWorldBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
  const Box box = BoxAround(c);
  for (int axis = 0; axis < 3; ++axis) {
    const double extent = box.max[axis] - box.min[axis];
    m_scaleFactors[axis] = extent != 0.0 ? 1.0 / extent : 0.0;
  }
}

void CQor3DObject::RecentreOnChildren() {
  const double id = m_pickId;
  m_children.ForEach([this, id](CQor3DObject* child) {
    child->SetParent(this);
    child->SetPickId(id);
  });
  CVector3D c[8];
  GetWorldBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
  const Box box = BoxAround(c);
  double centre[3];
  for (int axis = 0; axis < 3; ++axis)
    centre[axis] = box.min[axis] + (box.max[axis] - box.min[axis]) / 2.0;
  ShiftOrigin(centre[0], centre[1], centre[2], false);
  m_transformDirty = true;
  m_geometryDirty = true;
}

void CQor3DObject::SetPositionX(double x) {
  PlaceAlongAxis(m_position[0], m_previousPosition[0], BoundToFloor(x), m_children,
                 &CQor3DObject::GetParentOffsetX, &CQor3DObject::SetPositionX);
  m_transformDirty = true;
}
void CQor3DObject::SetPositionY(double y) {
  PlaceAlongAxis(m_position[1], m_previousPosition[1], y, m_children, &CQor3DObject::GetParentOffsetY,
                 &CQor3DObject::SetPositionY);
  m_transformDirty = true;
}
void CQor3DObject::SetPositionZ(double z) {
  PlaceAlongAxis(m_position[2], m_previousPosition[2], BoundToFloor(z), m_children,
                 &CQor3DObject::GetParentOffsetZ, &CQor3DObject::SetPositionZ);
  m_transformDirty = true;
}

// Moves the origin by (dx, dy, dz) while the children stay where they are.
// With reapply the old position is set again through the setters, which then
// carry the children along by their new offsets.
void CQor3DObject::ShiftOrigin(double dx, double dy, double dz, bool reapply) {
  m_children.ForEach([dx, dy, dz](CQor3DObject* child) {
    child->SetParentOffsetX(child->GetParentOffsetX() - dx);
    child->SetParentOffsetY(child->GetParentOffsetY() - dy);
    child->SetParentOffsetZ(child->GetParentOffsetZ() - dz);
  });
  m_position[0] = static_cast<float>(m_position[0] + dx);
  m_position[1] = static_cast<float>(m_position[1] + dy);
  m_position[2] = static_cast<float>(m_position[2] + dz);
  if (reapply) {
    SetPositionX(GetPositionX() - dx);
    SetPositionY(GetPositionY() - dy);
    SetPositionZ(GetPositionZ() - dz);
  }
  m_transformDirty = true;
}

void CQor3DObject::SetBaseRotationX(double angle) {
  TurnBase(*this, 0, angle, m_baseRotation[0]);
  m_transformDirty = true;
}
void CQor3DObject::SetBaseRotationY(double angle) {
  TurnBase(*this, 1, angle, m_baseRotation[1]);
  m_transformDirty = true;
}
void CQor3DObject::SetBaseRotationZ(double angle) {
  TurnBase(*this, 2, angle, m_baseRotation[2]);
  m_transformDirty = true;
}

void CQor3DObject::SetSizeX(float x) { m_size[0] = BoundedSize(x); m_transformDirty = true; }
void CQor3DObject::SetSizeY(float y) { m_size[1] = BoundedSize(y); m_transformDirty = true; }
void CQor3DObject::SetSizeZ(float z) { m_size[2] = BoundedSize(z); m_transformDirty = true; }

// Axes 0, 1, 2 grow one size by delta (never below the smallest size) and
// remember it. Axis 3 grows X and keeps the remembered proportions for Y and
// Z; without a usable remembered X there are no proportions, so X changes
// alone.
void CQor3DObject::ResizeBy(float delta, int axis) {
  // A size that would not stay above zero is handed to the setter as 0,
  // which stores the smallest size exactly.
  auto grown = [delta](double size) { return size + delta > 0.0 ? static_cast<float>(size + delta) : 0.0f; };
  switch (axis) {
    case 0:
      SetSizeX(grown(GetSizeX()));
      m_rememberedSize[0] = GetSizeX();
      break;
    case 1:
      SetSizeY(grown(GetSizeY()));
      m_rememberedSize[1] = GetSizeY();
      break;
    case 2:
      SetSizeZ(grown(GetSizeZ()));
      m_rememberedSize[2] = GetSizeZ();
      break;
    case 3: {
      const double rx = m_rememberedSize[0];
      const double ry = m_rememberedSize[1];
      const double rz = m_rememberedSize[2];
      SetSizeX(grown(GetSizeX()));
      if (rx > 0.0) {
        // A remembered width so small that the proportions overflow resizes X
        // alone, as a width of zero does.
        const double x = GetSizeX();
        const double y = x * ry / rx;
        const double z = x * rz / rx;
        if (std::isfinite(static_cast<float>(y)) && std::isfinite(static_cast<float>(z))) {
          SetSizeY(static_cast<float>(y));
          SetSizeZ(static_cast<float>(z));
        }
      }
      SetRememberedSize(GetSizeX(), GetSizeY(), GetSizeZ());
      break;
    }
    default:
      break;
  }
  m_transformDirty = true;
}

double CQor3DObject::VectorLength(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }

// For an object placed in a parent. Positions are kept absolute (the setters
// keep a child at its offset plus the parent's position), so the child is
// translated by its own position. Inside a nested animation the position is in
// the animation's units: it is taken from the animation's centre and scaled
// from the animation's extent to the parent's size.
void CQor3DObject::TranslateInParent() {
  CQor3DObject* parent = m_parent;
  double centre[3] = {0.0, 0.0, 0.0};
  if (parent && parent->GetTypeCode() == kNestedAnimationType) {
    centre[0] = parent->GetAnimationCenterX();
    centre[1] = parent->GetAnimationCenterY();
    centre[2] = parent->GetAnimationCenterZ();
  }
  double offset[3];
  for (int axis = 0; axis < 3; ++axis) offset[axis] = m_position[axis] - centre[axis];

  if (parent && m_nestedInAnimation) {
    double extent[3] = {1.0, 1.0, 1.0};
    double boundsCentre[3] = {0.0, 0.0, 0.0};
    parent->GetAnimationBounds(extent[0], extent[1], extent[2], boundsCentre[0], boundsCentre[1],
                               boundsCentre[2]);
    const double parentSize[3] = {parent->GetSizeX(), parent->GetSizeY(), parent->GetSizeZ()};
    for (int axis = 0; axis < 3; ++axis)
      offset[axis] = offset[axis] * (parentSize[axis] / UsableExtent(extent[axis])) + m_savedPosition[axis];
  }
  glTranslatef(static_cast<float>(offset[0]), static_cast<float>(offset[1]), static_cast<float>(offset[2]));
}

void CQor3DObject::ApplyParentRelativeTransform() {
  TranslateInParent();
  ApplyOrientation();
  glScalef(static_cast<float>(m_size[0]), static_cast<float>(m_size[1]), static_cast<float>(m_size[2]));
}

void CQor3DObject::ApplyOrientation() {
  if (m_matrixMode)
    glMultMatrixd(m_matrix);
  else
    ApplyAngleRotations();
}

void CQor3DObject::ApplyAngleRotations() {
  for (const float* angles : {m_baseRotation, m_secondRotation}) {
    glRotatef(angles[2], 0.0f, 0.0f, 1.0f);
    glRotatef(angles[1], 0.0f, 1.0f, 0.0f);
    glRotatef(angles[0], 1.0f, 0.0f, 0.0f);
  }
}

void CQor3DObject::ApplyFitToSize() {
  if (!m_fitModelToSize) return;
  CVector3D c[8];
  GetRotatedBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
  const Box box = BoxAround(c);
  glScalef(FitScale(m_size[0], std::fabs(box.max[0] - box.min[0])),
           FitScale(m_size[1], std::fabs(box.max[1] - box.min[1])),
           FitScale(m_size[2], std::fabs(box.max[2] - box.min[2])));
}

// Geometry is built for a unit box centred on the origin: move it to the
// position, optionally fit an imported model's box to the size, turn it, and
// stretch it by the size.
void CQor3DObject::ApplyTransform() {
  glTranslatef(m_position[0], m_position[1], m_position[2]);
  ApplyFitToSize();
  ApplyOrientation();
  glScalef(static_cast<float>(m_size[0]), static_cast<float>(m_size[1]), static_cast<float>(m_size[2]));
}

void CQor3DObject::ApplyTransformToChild(int index) {
  glTranslatef(m_position[0], m_position[1], m_position[2]);
  ApplyAngleRotations();
  CQor3DObject* child = m_children.GetAt(index);
  if (child) {
    glTranslatef(static_cast<float>(child->GetPositionX() - m_position[0]),
                 static_cast<float>(child->GetPositionY() - m_position[1]),
                 static_cast<float>(child->GetPositionZ() - m_position[2]));
  }
}

void CQor3DObject::GetLocalBoxCorners(CVector3D* c1, CVector3D* c2, CVector3D* c3, CVector3D* c4,
                                      CVector3D* c5, CVector3D* c6, CVector3D* c7, CVector3D* c8) {
  CVector3D* const out[8] = {c1, c2, c3, c4, c5, c6, c7, c8};
  Box box;
  for (int axis = 0; axis < 3; ++axis) {
    box.min[axis] = -m_size[axis] / 2.0;
    box.max[axis] = m_size[axis] / 2.0;
  }
  WriteCorners(box, out);
}

void CQor3DObject::GetRotatedBoxCorners(CVector3D* c1, CVector3D* c2, CVector3D* c3, CVector3D* c4,
                                        CVector3D* c5, CVector3D* c6, CVector3D* c7, CVector3D* c8) {
  CVector3D c[8];
  GetLocalBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
  PlaceCorners(c, m_matrix);
  CVector3D* const out[8] = {c1, c2, c3, c4, c5, c6, c7, c8};
  WriteCorners(BoxAround(c), out);
}

void CQor3DObject::GetWorldBoxCorners(CVector3D* c1, CVector3D* c2, CVector3D* c3, CVector3D* c4,
                                      CVector3D* c5, CVector3D* c6, CVector3D* c7, CVector3D* c8) {
  CVector3D c[8];
  GetLocalBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
  CVector3D* const out[8] = {c1, c2, c3, c4, c5, c6, c7, c8};
  WriteCorners(BoxAround(c), out);
}

// The placed box of GetRotatedBoxCorners, with the local corners first divided
// per axis; a divisor of zero or one that is not finite leaves that axis alone.
void CQor3DObject::GetOffsetBoxCorners(CVector3D* c1, CVector3D* c2, CVector3D* c3, CVector3D* c4,
                                       CVector3D* c5, CVector3D* c6, CVector3D* c7, CVector3D* c8,
                                       double divisorX, double divisorY, double divisorZ) {
  CVector3D c[8];
  GetLocalBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
  const double dx = UsableExtent(divisorX);
  const double dy = UsableExtent(divisorY);
  const double dz = UsableExtent(divisorZ);
  for (CVector3D& corner : c) corner = CVector3D(corner.m_x / dx, corner.m_y / dy, corner.m_z / dz);
  PlaceCorners(c, m_matrix);
  CVector3D* const out[8] = {c1, c2, c3, c4, c5, c6, c7, c8};
  WriteCorners(BoxAround(c), out);
}

void CQor3DObject::PlaceCorners(CVector3D* corners, const double* matrix) {
  for (int i = 0; i < 8; ++i) {
    CVector3D& corner = corners[i];
    if (m_matrixMode) {
      corner.TransformPoint(matrix);
    } else {
      corner.RotateDegrees(m_secondRotation[2], m_secondRotation[1], m_secondRotation[0]);
      corner.RotateDegrees(m_baseRotation[2], m_baseRotation[1], m_baseRotation[0]);
    }
    corner.Add(m_position[0], m_position[1], m_position[2]);
  }
}

double CQor3DObject::RadiansToDegrees(double r) { return r * 57.29577951308232; }
double CQor3DObject::DegreesToRadians(double d) { return d * 3.141592653589793 / 180.0; }

double CQor3DObject::Distance3D(double x1, double y1, double z1, double x2, double y2, double z2) {
  return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) + (z2 - z1) * (z2 - z1));
}

double CQor3DObject::Distance2D(double x1, double y1, double x2, double y2) {
  return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

// The heading of (a, b) in degrees, in 0..360. Negative angles come from a
// negative a, and also from a = -0 with a negative b, so the test is on the
// angle itself.
double CQor3DObject::HeadingDegrees(double a, double b) {
  const double degrees = RadiansToDegrees(std::atan2(a, b));
  return degrees < 0.0 ? degrees + 360.0 : degrees;
}

double CQor3DObject::AngleBetween(double, double, double, double, double, double) { return 0.0; }

double CQor3DObject::DotProduct(double x1, double y1, double z1, double x2, double y2, double z2) {
  return x1 * x2 + y1 * y2 + z1 * z2;
}

void CQor3DObject::SetSecondRotation(float x, float y, float z) {
  m_secondRotation[0] = x;
  m_secondRotation[1] = y;
  m_secondRotation[2] = z;
}
double CQor3DObject::GetSecondRotationZ() { return m_secondRotation[2]; }
double CQor3DObject::GetSecondRotationY() { return m_secondRotation[1]; }
double CQor3DObject::GetSecondRotationX() { return m_secondRotation[0]; }

void CQor3DObject::SaveSizeSnapshot() {
  m_sizeSnapshot[0] = GetSizeX();
  m_sizeSnapshot[1] = GetSizeY();
  m_sizeSnapshot[2] = GetSizeZ();
  m_matrixModeSnapshot = m_matrixMode;
}

void CQor3DObject::RestoreSizeSnapshot() {
  SetSizeX(static_cast<float>(m_sizeSnapshot[0]));
  SetSizeY(static_cast<float>(m_sizeSnapshot[1]));
  SetSizeZ(static_cast<float>(m_sizeSnapshot[2]));
  m_matrixMode = m_matrixModeSnapshot;
}

double CQor3DObject::GetSnapshotSizeX() { return m_sizeSnapshot[0]; }
double CQor3DObject::GetSnapshotSizeY() { return m_sizeSnapshot[1]; }
double CQor3DObject::GetSnapshotSizeZ() { return m_sizeSnapshot[2]; }

double CQor3DObject::GetRotationAngleX() { return m_rotation[0]; }
double CQor3DObject::GetRotationAngleY() { return m_rotation[1]; }
double CQor3DObject::GetRotationAngleZ() { return m_rotation[2]; }

// The extents of the box in the object's own frame.
CVector3D* CQor3DObject::NewWorldBoxSize() {
  CVector3D c[8];
  GetWorldBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
  const Box box = BoxAround(c);
  return new CVector3D(box.max[0] - box.min[0], box.max[1] - box.min[1], box.max[2] - box.min[2]);
}

// The object's size as a vector.
CVector3D* CQor3DObject::NewBoxVector() { return new CVector3D(GetSizeX(), GetSizeY(), GetSizeZ()); }

double CQor3DObject::GetSizeX() { return m_size[0]; }
double CQor3DObject::GetSizeY() { return m_size[1]; }
double CQor3DObject::GetSizeZ() { return m_size[2]; }

void CQor3DObject::SetRememberedSize(double x, double y, double z) {
  m_rememberedSize[0] = x;
  m_rememberedSize[1] = y;
  m_rememberedSize[2] = z;
}
void CQor3DObject::SetRememberedSizeX(double x) { m_rememberedSize[0] = x; }
void CQor3DObject::SetRememberedSizeY(double y) { m_rememberedSize[1] = y; }
void CQor3DObject::SetRememberedSizeZ(double z) { m_rememberedSize[2] = z; }
double CQor3DObject::GetRememberedSizeX() { return m_rememberedSize[0]; }
double CQor3DObject::GetRememberedSizeY() { return m_rememberedSize[1]; }
double CQor3DObject::GetRememberedSizeZ() { return m_rememberedSize[2]; }

// The footprint on the floor: the own-frame box turned by the matrix (in
// either mode) and moved by the position; Y plays no part.
void CQor3DObject::GetMatrixBoxExtents(double* minX, double* maxX, double* minZ, double* maxZ) {
  CVector3D c[8];
  GetWorldBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
  double lowX = HUGE_VAL, highX = -HUGE_VAL, lowZ = HUGE_VAL, highZ = -HUGE_VAL;
  for (const CVector3D& corner : c) {
    float p[4];
    PointByMatrix(p, m_matrix, static_cast<float>(corner.m_x), static_cast<float>(corner.m_y),
                  static_cast<float>(corner.m_z));
    lowX = std::min(lowX, static_cast<double>(p[0]));
    highX = std::max(highX, static_cast<double>(p[0]));
    lowZ = std::min(lowZ, static_cast<double>(p[2]));
    highZ = std::max(highZ, static_cast<double>(p[2]));
  }
  *minX = lowX + GetPositionX();
  *maxX = highX + GetPositionX();
  *minZ = lowZ + GetPositionZ();
  *maxZ = highZ + GetPositionZ();
}

// ==========================================================================
// Drawing, display lists, selection handles and the picking draw
// ==========================================================================

namespace {

// Selection names of the manipulator handles.
constexpr GLuint kCornerHandleName = 10;

GLuint PickName(double pickId) { return static_cast<GLuint>(static_cast<int>(pickId)); }

void SetFrontMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                      const float emission[4], int shininess) {
  glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
  glMaterialfv(GL_FRONT, GL_EMISSION, emission);
  glMateriali(GL_FRONT, GL_SHININESS, shininess);
}

void SetGLColor(const float rgb[3], double alpha) {
  glColor4f(rgb[0], rgb[1], rgb[2], static_cast<float>(alpha));
}

// Compiles one display list from what body emits. A zero id means OpenGL gave
// the object no list; the body is then not run at all rather than drawn
// straight into the frame.
template <typename Body>
void CompileList(CQor3DObject& object, unsigned int list, Body body) {
  if (list == 0) return;
  object.DeleteDisplayList(list);
  glNewList(list, GL_COMPILE);
  body();
  glEndList();
}

void ExecuteCommands(const CQor3DGLCommandArray& commands) {
  const int count = commands.GetSize();
  for (int i = 0; i < count; ++i) {
    if (const CQor3DGLCommand* command = commands.GetAt(i)) command->Execute();
  }
}

// An axis-aligned box given by its eight corners.
struct HighlightBox {
  CVector3D corner[8];
  double min[3];
  double max[3];

  void Measure() {
    for (int axis = 0; axis < 3; ++axis) {
      min[axis] = max[axis] = Coordinate(corner[0], axis);
      for (const CVector3D& c : corner) {
        min[axis] = std::min(min[axis], Coordinate(c, axis));
        max[axis] = std::max(max[axis], Coordinate(c, axis));
      }
    }
  }

  static double Coordinate(const CVector3D& c, int axis) {
    return axis == 0 ? c.GetX() : axis == 1 ? c.GetY() : c.GetZ();
  }

  void DrawEdges() const {
    // Bottom ring (corners 1 to 4), top ring (5 to 8), then the uprights.
    static const int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                      {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    glBegin(GL_LINES);
    for (const auto& edge : kEdges) {
      for (int end : edge) {
        const CVector3D& c = corner[end];
        glVertex3f(static_cast<float>(c.GetX()), static_cast<float>(c.GetY()),
                   static_cast<float>(c.GetZ()));
      }
    }
    glEnd();
  }
};

enum class BoxKind { kWorld, kRotated };

HighlightBox TakeBox(CQor3DObject& object, BoxKind kind) {
  HighlightBox box;
  CVector3D* c = box.corner;
  if (kind == BoxKind::kWorld)
    object.GetWorldBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
  else
    object.GetRotatedBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
  box.Measure();
  return box;
}

void DrawCornerSphere(GLUquadric* quadric, const CVector3D& corner, double radius) {
  glPushMatrix();
  glTranslatef(static_cast<float>(corner.GetX()), static_cast<float>(corner.GetY()),
               static_cast<float>(corner.GetZ()));
  if (quadric) gluSphere(quadric, radius, 40, 20);
  glPopMatrix();
}

struct ArrowColors {
  float shaft[3][3];
  float tip[3][3];
};

const float kGrey[3] = {0.7f, 0.7f, 0.7f};

// The three move arrows from the current origin, X, Y and Z under the names 1,
// 2 and 3; an arrow whose handle is active is grey. Each is a thin shaft of
// length s and a cone over its outer half.
void DrawMoveArrows(GLUquadric* quadric, double s, double alpha, const bool active[3],
                    const ArrowColors& colors) {
  for (int axis = 0; axis < 3; ++axis) {
    auto turnOntoAxis = [axis] {
      if (axis == 0) glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
      if (axis == 1) glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    };
    glLoadName(static_cast<GLuint>(axis + 1));

    glPushMatrix();
    turnOntoAxis();
    SetGLColor(active[axis] ? kGrey : colors.shaft[axis], alpha);
    if (quadric) gluCylinder(quadric, 0.02 * s, 0.02 * s, 1.0 * s, 32, 32);
    glPopMatrix();

    glPushMatrix();
    float offset[3] = {0.0f, 0.0f, 0.0f};
    offset[axis] = static_cast<float>(s / 2.0);
    glTranslatef(offset[0], offset[1], offset[2]);
    turnOntoAxis();
    SetGLColor(active[axis] ? kGrey : colors.tip[axis], alpha);
    if (quadric) gluCylinder(quadric, 0.1 * s, 0.001 * s, 0.5 * s, 32, 32);
    glPopMatrix();
  }
}

}  // namespace

// ---- Draw ----

void CQor3DObject::Draw() {
  if (m_sphereMap) {
    glTexGenf(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGenf(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGenf(GL_R, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_GEN_R);
  }
  DrawPlacedGeometry(m_ownGeometry ? m_geometryList : m_alternateDisplayList);
  if (m_sphereMap) {
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_R);
  }

  glPushMatrix();
  if (m_selected) {
    // Connections and the widgets draw their own handles.
    if (m_typeCode == 5 || m_typeCode == 8)
      DrawEditHandles();
    else
      DrawSelectionHighlight();
  }
  glPopMatrix();
}

void CQor3DObject::DrawPlacedGeometry(unsigned int list) {
  SetFrontMaterial(m_ambient, m_diffuse, m_specular, m_emission, static_cast<int>(m_shininess));
  glLoadName(PickName(m_pickId));

  glPushMatrix();
  if (m_geometryDirty) {
    RebuildDisplayLists();
    m_geometryDirty = false;
    m_transformDirty = false;
  }
  if (m_immediateMode) {
    ApplyPlacement();
  } else {
    if (m_transformDirty) {
      RebuildTransformList();
      m_transformDirty = false;
    }
    glCallList(m_transformList);
  }
  glCallList(list);
  glPopMatrix();
}

void CQor3DObject::ApplyPlacement() {
  if (m_parent)
    ApplyParentRelativeTransform();
  else
    ApplyTransform();
}

// ---- Selection decorations ----

void CQor3DObject::DrawSelectionHighlight() {
  static const float kAmbient[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  static const float kDiffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  static const float kSpecular[4] = {1.0f, 1.0f, 1.0f, 0.0f};
  static const float kEmission[4] = {0.2f, 0.2f, 0.2f, 1.0f};
  static const float kGreen[3] = {0.0f, 0.7f, 0.0f};
  const double a = m_alpha;
  GLUquadric* q = m_quadric;

  glPushMatrix();
  SetFrontMaterial(kAmbient, kDiffuse, kSpecular, kEmission, 100);
  SetGLColor(kGreen, a);
  glTranslatef(m_position[0], m_position[1], m_position[2]);
  if (!m_fitModelToSize) ApplyOrientation();

  const HighlightBox box = TakeBox(*this, BoxKind::kWorld);
  const double s = (box.max[0] + box.max[1] + box.max[2]) / 3.0;

  // Height of the box as the matrix turns it: the arrows stand above that.
  float lowest = 0.0f, highest = 0.0f;
  for (int i = 0; i < 8; ++i) {
    float turned[4];
    PointByMatrix(turned, m_matrix, static_cast<float>(box.corner[i].GetX()),
                  static_cast<float>(box.corner[i].GetY()), static_cast<float>(box.corner[i].GetZ()));
    lowest = i == 0 ? turned[1] : std::min(lowest, turned[1]);
    highest = i == 0 ? turned[1] : std::max(highest, turned[1]);
  }
  const double h = highest - lowest;

  glPushMatrix();
  glLineWidth(3.0f);
  box.DrawEdges();
  glPopMatrix();

  glLoadName(kCornerHandleName);
  for (const CVector3D& corner : box.corner) {
    SetGLColor(m_cornerHandleActive ? kGrey : kGreen, a);
    DrawCornerSphere(q, corner, 0.15 * s);
  }
  glPopMatrix();

  glPushMatrix();
  const bool shiftDown = m_scene && m_scene->IsShiftDown();
  if (!shiftDown) {
    // Above the object, along the world axes.
    glTranslatef(m_position[0], static_cast<float>(m_position[1] + h / 2.0 + 0.2 * s), m_position[2]);
  } else {
    // From the object's top corner, along its own axes.
    glTranslatef(m_position[0], m_position[1], m_position[2]);
    if (!m_fitModelToSize) ApplyOrientation();
    glTranslatef(static_cast<float>(box.max[0]), static_cast<float>(box.max[1]),
                 static_cast<float>(box.max[2]));
    glTranslatef(0.0f, 0.0f, static_cast<float>(0.15 * s));
  }
  static const ArrowColors kColors = {{{0.7f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.7f}, {0.2f, 0.7f, 0.0f}},
                                      {{0.7f, 0.2f, 0.0f}, {0.0f, 0.2f, 0.7f}, {0.2f, 0.8f, 0.0f}}};
  DrawMoveArrows(q, s, a, m_axisHandleActive, kColors);
  glPopMatrix();
}

void CQor3DObject::DrawAxisHandles() {
  static const float kHandleColor[3] = {0.7f, 0.5f, 0.1f};
  static const float kAmbient[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  static const float kDiffuse[4] = {1.0f, 1.0f, 1.0f, 0.0f};
  static const float kSpecular[4] = {1.0f, 1.0f, 1.0f, 0.0f};
  static const float kEmission[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  static const float kEdges[3] = {0.7f, 0.0f, 0.0f};
  static const float kCorners[3] = {0.0f, 0.0f, 0.7f};
  static const float kMarkedCorner[3] = {0.0f, 0.0f, 1.0f};
  const double a = m_alpha;

  glLineWidth(3.0f);
  SetGLColor(kHandleColor, a);
  // As shiny as OpenGL allows: it rejects a shininess above 128 and would
  // leave the previous one in place.
  SetFrontMaterial(kAmbient, kDiffuse, kSpecular, kEmission, 128);

  const HighlightBox box = TakeBox(*this, BoxKind::kRotated);
  const double s = (std::abs(box.max[0] - box.min[0]) + std::abs(box.max[1] - box.min[1]) +
                    std::abs(box.max[2] - box.min[2])) /
                   3.0;

  glPushMatrix();
  SetGLColor(kEdges, a);
  box.DrawEdges();
  glPopMatrix();

  // Corner 3 is (maxX, minY, minZ): it is told apart by a brighter blue.
  for (int i = 0; i < 8; ++i) {
    SetGLColor(i == 2 ? kMarkedCorner : kCorners, a);
    DrawCornerSphere(m_quadric, box.corner[i], 0.15 * s);
  }

  static const float kArrowEmission[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  glMaterialfv(GL_FRONT, GL_EMISSION, kArrowEmission);
  glPushMatrix();
  glTranslatef(static_cast<float>(box.max[0]), static_cast<float>(box.max[1]),
               static_cast<float>(box.max[2]));
  glTranslatef(0.0f, 0.0f, static_cast<float>(0.15 * s));
  static const ArrowColors kColors = {{{0.7f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.7f}, {0.0f, 0.7f, 0.0f}},
                                      {{0.7f, 0.2f, 0.0f}, {0.0f, 0.2f, 0.7f}, {0.2f, 0.7f, 0.0f}}};
  DrawMoveArrows(m_quadric, s, a, m_axisHandleActive, kColors);
  glPopMatrix();
}

// ---- Picking ----

void CQor3DObject::DrawForPicking() {
  glLoadName(PickName(m_pickId));
  glPushMatrix();
  glTranslatef(m_position[0], m_position[1], m_position[2]);
  if (!m_fitModelToSize) ApplyOrientation();

  const float x = static_cast<float>(m_size[0] / 2.0);
  const float y = static_cast<float>(m_size[1] / 2.0);
  const float z = static_cast<float>(m_size[2] / 2.0);
  // Signs of x, y, z of the four corners of each face: front, back, left,
  // right, top, bottom.
  static const signed char kFaces[24][3] = {
      {-1, -1, 1},  {-1, 1, 1},  {1, 1, 1},   {1, -1, 1},    // front
      {1, 1, -1},   {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1},  // back
      {-1, -1, 1},  {-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1},   // left
      {1, -1, -1},  {1, -1, 1},  {1, 1, 1},   {1, 1, -1},    // right
      {1, 1, -1},   {1, 1, 1},   {-1, 1, 1},  {-1, 1, -1},   // top
      {1, -1, 1},   {1, -1, -1}, {-1, -1, -1}, {-1, -1, 1}}; // bottom
  glBegin(GL_QUADS);
  for (const auto& sign : kFaces) glVertex3f(sign[0] * x, sign[1] * y, sign[2] * z);
  glEnd();
  glPopMatrix();

  if (m_selected) {
    if (m_typeCode == 5)
      DrawEditHandles();
    else
      DrawSelectionHighlight();
  }
}

// ---- Geometry and display lists ----

void CQor3DObject::SetAlternateGeometry(bool on) {
  m_alternateGeometry = on;
  m_geometryDirty = true;
  m_transformDirty = true;
}

void CQor3DObject::BuildGeometry() {
  // Inside a list that a caller is compiling the commands go into that list;
  // called on its own the object compiles its geometry list itself.
  GLint compiling = 0;
  glGetIntegerv(GL_LIST_INDEX, &compiling);
  if (compiling != 0) {
    ExecuteCommands(m_commands);
    return;
  }
  CompileList(*this, m_geometryList, [this] { ExecuteCommands(m_commands); });
}

void CQor3DObject::BuildAlternateGeometry() {}

void CQor3DObject::DeleteDisplayList(unsigned int list) {
  if (glIsList(list)) glDeleteLists(list, 1);
}

void CQor3DObject::RebuildDisplayLists() {
  if (!m_immediateMode) CompileList(*this, m_transformList, [this] { ApplyPlacement(); });
  if (m_alternateGeometry)
    CompileList(*this, m_geometryList, [this] { BuildAlternateGeometry(); });
  else if (m_ownGeometry)
    CompileList(*this, m_geometryList, [this] { BuildGeometry(); });
  m_geometryDirty = false;
}

void CQor3DObject::RebuildTransformList() {
  CompileList(*this, m_transformList, [this] { ApplyPlacement(); });
}

void CQor3DObject::RebuildKeepingGeometry() {
  if (!m_immediateMode) CompileList(*this, m_transformList, [this] { ApplyPlacement(); });
  if (m_alternateGeometry) CompileList(*this, m_geometryList, [this] { BuildAlternateGeometry(); });
  m_geometryDirty = false;
}

void CQor3DObject::MarkGeometryDirty() { m_geometryDirty = true; }

void CQor3DObject::SetImmediateMode(bool on) {
  m_immediateMode = on;
  m_transformDirty = true;
  m_children.ForEach([on](CQor3DObject* child) { child->SetImmediateMode(on); });
}

bool CQor3DObject::IsImmediateMode() { return m_immediateMode; }

void CQor3DObject::SetAlternateDisplayList(unsigned int list) { m_alternateDisplayList = list; }
unsigned int CQor3DObject::GetAlternateDisplayList() { return m_alternateDisplayList; }
unsigned int CQor3DObject::GetGeometryDisplayList() { return m_geometryList; }
void CQor3DObject::RefreshDisplayLists() { RebuildDisplayLists(); }

int CQor3DObject::ReplayCommands() {
  // The caller closes the list. Without a list nothing is run.
  if (m_geometryList == 0) return m_commands.GetSize();
  DeleteDisplayList(m_geometryList);
  glNewList(m_geometryList, GL_COMPILE);
  ExecuteCommands(m_commands);
  return m_commands.GetSize();
}

// ==========================================================================
// Colour, alpha, material presets and texture ids
// ==========================================================================
// Most setters pass their value on to every child, depth first and after
// setting their own field, so that colouring a group colours everything in
// it. Alpha, texture repeat and the material presets stay with the object.

namespace {

// Calls the same setter with the same arguments on every child; each child
// passes it on to its own children before the next child is reached.
template <typename... Params, typename... Args>
void PassDown(CQor3DObjectList& children, void (CQor3DObject::*setter)(Params...), Args... args) {
  children.ForEach([&](CQor3DObject* child) { (child->*setter)(args...); });
}

void SetRgba(float* target, float r, float g, float b, float a) {
  target[0] = r;
  target[1] = g;
  target[2] = b;
  target[3] = a;
}

// The presets set the whole material of the object alone, never its colour or
// alpha. Each ends with no emission and full shininess.
struct MaterialPreset {
  float ambient[4];
  float diffuse[4];
  float specular[4];
};

constexpr MaterialPreset kDefaultPreset = {
    {0.8f, 0.8f, 0.8f, 0.8f}, {0.8f, 0.8f, 0.8f, 0.8f}, {1.0f, 1.0f, 1.0f, 1.0f}};
constexpr MaterialPreset kPreset1 = {
    {0.2f, 0.2f, 0.2f, 0.2f}, {0.2f, 0.2f, 0.2f, 0.2f}, {0.2f, 0.2f, 0.2f, 2.0f}};
constexpr MaterialPreset kPreset2 = {
    {0.8f, 0.8f, 0.8f, 0.8f}, {0.8f, 0.8f, 0.8f, 0.8f}, {0.2f, 0.2f, 0.2f, 0.2f}};
constexpr MaterialPreset kPreset3 = {
    {0.5f, 0.5f, 0.5f, 1.0f}, {0.9f, 0.9f, 0.9f, 1.0f}, {0.7f, 0.7f, 0.7f, 1.0f}};

void ApplyPreset(const MaterialPreset& preset, float* ambient, float* diffuse, float* specular,
                 float* emission, float* shininess) {
  for (int i = 0; i < 4; ++i) {
    ambient[i] = preset.ambient[i];
    diffuse[i] = preset.diffuse[i];
    specular[i] = preset.specular[i];
  }
  SetRgba(emission, 0.0f, 0.0f, 0.0f, 1.0f);
  *shininess = 128.0f;
}

}  // namespace

void CQor3DObject::SetColor(double r, double g, double b) {
  m_color[0] = r;
  m_color[1] = g;
  m_color[2] = b;
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::SetColor, r, g, b);
}
double CQor3DObject::GetColorR() { return m_color[0]; }
double CQor3DObject::GetColorG() { return m_color[1]; }
double CQor3DObject::GetColorB() { return m_color[2]; }

// One material component, here and in every descendant. The material goes
// into the recorded geometry, so the geometry must be rebuilt.
void CQor3DObject::SetAmbientR(float value) {
  m_ambient[0] = value;
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::SetAmbientR, value);
}
void CQor3DObject::SetAmbientG(float value) {
  m_ambient[1] = value;
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::SetAmbientG, value);
}
void CQor3DObject::SetAmbientB(float value) {
  m_ambient[2] = value;
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::SetAmbientB, value);
}
void CQor3DObject::SetDiffuseR(float value) {
  m_diffuse[0] = value;
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::SetDiffuseR, value);
}
void CQor3DObject::SetDiffuseG(float value) {
  m_diffuse[1] = value;
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::SetDiffuseG, value);
}
void CQor3DObject::SetDiffuseB(float value) {
  m_diffuse[2] = value;
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::SetDiffuseB, value);
}
void CQor3DObject::SetSpecularR(float value) {
  m_specular[0] = value;
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::SetSpecularR, value);
}
void CQor3DObject::SetSpecularG(float value) {
  m_specular[1] = value;
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::SetSpecularG, value);
}
void CQor3DObject::SetSpecularB(float value) {
  m_specular[2] = value;
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::SetSpecularB, value);
}

// Shininess is applied by every draw, not recorded, so nothing is rebuilt.
void CQor3DObject::SetShininess(float shininess) {
  m_shininess = shininess;
  PassDown(m_children, &CQor3DObject::SetShininess, shininess);
}

// Red, green and blue of one material colour; its alpha stays.
void CQor3DObject::SetAmbient(float r, float g, float b) {
  SetRgba(m_ambient, r, g, b, m_ambient[3]);
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::SetAmbient, r, g, b);
}
void CQor3DObject::SetDiffuse(float r, float g, float b) {
  SetRgba(m_diffuse, r, g, b, m_diffuse[3]);
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::SetDiffuse, r, g, b);
}
void CQor3DObject::SetSpecular(float r, float g, float b) {
  SetRgba(m_specular, r, g, b, m_specular[3]);
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::SetSpecular, r, g, b);
}

// The object alone: a group made half transparent keeps its children opaque.
void CQor3DObject::SetAlpha(double alpha) {
  m_alpha = alpha;
  m_geometryDirty = true;
}
double CQor3DObject::GetAlpha() { return m_alpha; }

void CQor3DObject::ResetMaterial() {
  SetRgba(m_ambient, 0.0f, 0.0f, 0.0f, 0.0f);
  SetRgba(m_diffuse, 1.0f, 1.0f, 0.0f, 1.0f);
  SetRgba(m_specular, 1.0f, 0.502f, 0.0f, 1.0f);
  SetRgba(m_emission, 0.0f, 0.0667f, 0.0f, 0.0f);
  m_shininess = 128.0f;
  m_color[0] = 0.7;
  m_color[1] = 0.5;
  m_color[2] = 0.1;
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::ResetMaterial);
}

// The base object has one texture id; the per-face setters and getters all
// act on it (the cube and pyramid keep face ids of their own).
void CQor3DObject::SetTextureId(int id) {
  m_textureId = id;
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::SetTextureId, id);
}
void CQor3DObject::SetTopTextureId(int id) {
  m_textureId = id;
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::SetTopTextureId, id);
}
void CQor3DObject::SetBottomTextureId(int id) {
  m_textureId = id;
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::SetBottomTextureId, id);
}
void CQor3DObject::SetSideTextureId(int id) {
  m_textureId = id;
  m_geometryDirty = true;
  PassDown(m_children, &CQor3DObject::SetSideTextureId, id);
}

int CQor3DObject::GetTopTextureId() { return m_textureId; }
int CQor3DObject::GetBottomTextureId() { return m_textureId; }
int CQor3DObject::GetSideTextureId() { return m_textureId; }
int CQor3DObject::GetTextureId() { return m_textureId; }
int CQor3DObject::GetUpperFaceTextureId() { return -1; }
int CQor3DObject::GetLowerFaceTextureId() { return -1; }

void CQor3DObject::SetTextureRepeat(bool on, int count) {
  m_textureRepeat = on ? count : 1;
  m_geometryDirty = true;
}

// Sphere-map coordinates are switched on by every draw, so nothing is rebuilt.
void CQor3DObject::SetSphereMap(bool on) {
  m_sphereMap = on;
  PassDown(m_children, &CQor3DObject::SetSphereMap, on);
}

void CQor3DObject::ApplyDefaultMaterialPreset() {
  ApplyPreset(kDefaultPreset, m_ambient, m_diffuse, m_specular, m_emission, &m_shininess);
  m_geometryDirty = true;
}
void CQor3DObject::ApplyMaterialPreset1() {
  ApplyPreset(kPreset1, m_ambient, m_diffuse, m_specular, m_emission, &m_shininess);
  m_geometryDirty = true;
}
void CQor3DObject::ApplyMaterialPreset2() {
  ApplyPreset(kPreset2, m_ambient, m_diffuse, m_specular, m_emission, &m_shininess);
  m_geometryDirty = true;
}
void CQor3DObject::ApplyMaterialPreset3() {
  ApplyPreset(kPreset3, m_ambient, m_diffuse, m_specular, m_emission, &m_shininess);
  m_geometryDirty = true;
}

// Kept for the interface; nothing calls it and it changes nothing.
void CQor3DObject::ApplyMaterialPreset4(double, double, double, double, double, double, double,
                                        double, double, double, double, double) {}

// ==========================================================================
// Archive record and embedded texture files
// ==========================================================================
// Record of the current version 13: name, red, green, blue, texture repeat
// count, texture id. Older files differ: versions 5 and 6 carry an old
// texture index followed, unless it is -1, by an embedded texture file;
// versions 7 to 12 carry no texture id at all; before version 5 the record
// is empty. The program writes version 13; Save writes the older forms too,
// so that what it writes for a version is what Load reads for it.

namespace {

// Any failed texture load (-1, -2, -3) means the same to an object: none.
int AsTextureId(int id) { return std::max(id, -1); }

}  // namespace

void CQor3DObject::Load(int version, CArchive& ar, CScene* scene) {
  if (version >= 5) {
    SetVisible(true);
    ar >> m_name;
    ar >> m_color[0];
    ar >> m_color[1];
    ar >> m_color[2];
    ar >> m_textureRepeat;
    if (version < 7) m_textureId = CQor3DEmbeddedFile::ReadOldTexture(*this, version, ar, scene, m_textureId);
    if (version > 12) {
      ar >> m_textureId;
      m_textureId = AsTextureId(m_textureId);
    }
  }
  glEnable(GL_COLOR_MATERIAL);
}

void CQor3DObject::Save(int version, CArchive& ar, CScene* scene) {
  if (version < 5) return;
  ar << m_name;
  ar << m_color[0];
  ar << m_color[1];
  ar << m_color[2];
  ar << m_textureRepeat;
  if (version < 7) CQor3DEmbeddedFile::WriteOldTexture(*this, version, ar, scene, m_textureId);
  if (version > 12) ar << m_textureId;
}

void CQor3DObject::WriteEmbeddedFile(int, CArchive& ar, int textureIndex, CScene* scene) {
  // A slot the table does not have is written as "no texture", which keeps
  // the record readable.
  if (textureIndex < 0 || !scene || textureIndex >= scene->GetTexturePaths()->GetSize()) {
    CQor3DEmbeddedFile::WriteEmpty(ar);
    return;
  }
  CQor3DEmbeddedFile::Write(ar, scene->GetTexturePaths()->GetAt(textureIndex));
}

int CQor3DObject::ReadEmbeddedFile(int, CArchive& ar, CScene* scene) {
  CString extension;
  UINT length = 0;
  if (!CQor3DEmbeddedFile::ReadHeader(ar, extension, length)) return -1;
  // An empty record means the object had no texture.
  if (length == 0) return -1;
  if (!scene) {
    CQor3DEmbeddedFile::Skip(ar, length);
    return -1;
  }
  return scene->FindOrExtractEmbeddedFile(ar, extension, length);
}

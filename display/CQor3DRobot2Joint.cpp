// CQor3DRobot2Joint: construction, reset and destruction, the base, link,
// joint and gripper setters, the texture indices and the box. The solution,
// the drawing styles and the part models live in the arm's other sources.

#include "CQor3DRobot2Joint.h"

#include "CQor3DTypeCode.h"
#include "CVector3D.h"

namespace {

// The box's half width and foot, as shares of the link length.
constexpr double kBoxShare = 0.133333333333333;

}  // namespace

CQor3DRobot2Joint::CQor3DRobot2Joint() {
  m_headDisplayList = m_lowerArmDisplayList = m_upperArmDisplayList = m_baseDisplayList = -1;
  m_armStyle = 6;
  m_bottomTextureId = m_topTextureId = m_sideTextureId = -1;
  m_baseYaw = m_shoulderAngle = m_elbowAngle = 0.0;
  m_color[0] = 0.0;
  m_color[1] = 0.0;
  m_color[2] = 0.9;
  m_jointColor[0] = m_jointColor[1] = m_jointColor[2] = 0.7;
  m_linkLength = 1.5;
  m_immediateMode = true;
  m_gripperOpen = true;
  m_endPoint[0] = m_endPoint[1] = m_endPoint[2] = 0.0;
  CQor3DRobot2Joint::SetEndPoint(0.0, 0.0, 0.0);
  m_typeCode = CQor3DTypeCode::kRobot2Joint;
}

CQor3DRobot2Joint::~CQor3DRobot2Joint() {
  // The part models are the arm's alone: no list of the scene holds them.
  // The scene's deletion takes them out first, leaving the list empty here.
  m_children.ForEach([](CQor3DObject* child) { delete child; });
  m_children.DetachAll();
}

void CQor3DRobot2Joint::ResetToDefaults() {
  // The plain object's reset, not the connection's: the arm's style is set
  // below. It runs the arm's own position and texture setters.
  ResetObjectDefaults();
  m_lowerArmDisplayList = -1;
  m_upperArmDisplayList = -1;
  SetArmStyle1();
}

// ---- Base ----

void CQor3DRobot2Joint::SetPositionX(double x) { MoveBase(0, x); }
void CQor3DRobot2Joint::SetPositionY(double y) { MoveBase(1, y); }
void CQor3DRobot2Joint::SetPositionZ(double z) { MoveBase(2, z); }

void CQor3DRobot2Joint::MoveBase(int axis, double value) {
  m_previousPosition[axis] = m_position[axis];
  m_position[axis] = static_cast<float>(value);
  m_transformDirty = true;
  m_geometryDirty = true;
  SetEndPoint(m_endPoint[0], m_endPoint[1], m_endPoint[2]);
}

void CQor3DRobot2Joint::SetArmBasePosition(double x, double y, double z) {
  m_position[0] = static_cast<float>(x);
  m_position[1] = static_cast<float>(y);
  m_position[2] = static_cast<float>(z);
  // Outside immediate mode, as every arm of a read document draws, the
  // transform list would keep placing the arm at its old base.
  m_transformDirty = true;
}

// ---- Links, joints and gripper: drawn on the next frame ----

void CQor3DRobot2Joint::SetLinkLength(double length) { m_linkLength = length; }
double CQor3DRobot2Joint::GetLinkLength() { return m_linkLength; }
void CQor3DRobot2Joint::SetJointRadius(double radius) { m_jointRadius = radius; }

void CQor3DRobot2Joint::SetJointColor(double r, double g, double b) {
  m_jointColor[0] = r;
  m_jointColor[1] = g;
  m_jointColor[2] = b;
}

void CQor3DRobot2Joint::OpenGripper() { m_gripperOpen = true; }
void CQor3DRobot2Joint::CloseGripper() { m_gripperOpen = false; }
void CQor3DRobot2Joint::SetGripper(int open) { m_gripperOpen = open != 0; }

// ---- Textures ----

void CQor3DRobot2Joint::SetTextureId(int id) {
  m_bottomTextureId = m_topTextureId = m_sideTextureId = id;
  m_children.ForEach([id](CQor3DObject* child) { child->SetTextureId(id); });
  m_geometryDirty = true;
}

void CQor3DRobot2Joint::SetTopTextureId(int id) {
  m_topTextureId = id;
  m_children.ForEach([id](CQor3DObject* child) { child->SetTopTextureId(id); });
  m_geometryDirty = true;
}

void CQor3DRobot2Joint::SetBottomTextureId(int id) {
  m_bottomTextureId = id;
  m_children.ForEach([id](CQor3DObject* child) { child->SetBottomTextureId(id); });
  m_geometryDirty = true;
}

void CQor3DRobot2Joint::SetSideTextureId(int id) {
  m_sideTextureId = id;
  m_children.ForEach([id](CQor3DObject* child) { child->SetSideTextureId(id); });
  m_geometryDirty = true;
}

int CQor3DRobot2Joint::GetTopTextureId() { return m_topTextureId; }
int CQor3DRobot2Joint::GetBottomTextureId() { return m_bottomTextureId; }

// ---- Box ----

void CQor3DRobot2Joint::GetLocalBoxCorners(CVector3D* c1, CVector3D* c2, CVector3D* c3, CVector3D* c4,
                                           CVector3D* c5, CVector3D* c6, CVector3D* c7, CVector3D* c8) {
  const double k = kBoxShare * m_linkLength;
  const double x = 2.0 * k, z = 2.0 * k, bottom = -k, top = m_linkLength + k;
  *c1 = CVector3D(-x, bottom, z);
  *c2 = CVector3D(x, bottom, z);
  *c3 = CVector3D(x, bottom, -z);
  *c4 = CVector3D(-x, bottom, -z);
  *c5 = CVector3D(-x, top, z);
  *c6 = CVector3D(x, top, z);
  *c7 = CVector3D(x, top, -z);
  *c8 = CVector3D(-x, top, -z);
}

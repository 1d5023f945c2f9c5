// CQor3DConnection: the object's state, end-point geometry, setters,
// transform and display-list rebuild. The bodies, legs and handles live in
// the connection's other sources.

#include "CQor3DConnection.h"

#include <GL/gl.h>
#include <climits>
#include <cmath>

#include "CQor3DPrimitiveRecorder.h"
#include "CQor3DTypeCode.h"
#include "CVector3D.h"

namespace {

// Both stored y values lie this far above the value their setters are given.
constexpr double kLift = 0.5;

// The order in which a rebuild compares the style with the style ids.
constexpr int kRebuildOrder[8] = {0, 7, 1, 2, 3, 4, 5, 6};

}  // namespace

CQor3DConnection::CQor3DConnection() {
  m_modelFitThickness = true;
  m_modelDisplayList = -1;
  for (int i = 0; i < 8; ++i) m_styleIds[i] = i;
  m_topFaceTextureId = -1;
  m_bottomFaceTextureId = -1;
  m_startLengthFactor = 1.0;
  m_endLengthFactor = 1.0;
  m_typeCode = CQor3DTypeCode::kConnection;
  m_length = m_width = m_height = 1.0;
  m_showSupports = true;
  m_style = m_styleIds[kTube];
  m_thicknessRatio = 0.1;
  m_bodyHeightFactor = 1.0;
  CQor3DConnection::UpdateRollerCount();
  m_geometryDirty = true;
  m_color[0] = 0.0;
  m_color[1] = 0.0;
  m_color[2] = 0.7;
  m_supportColor[0] = m_supportColor[1] = m_supportColor[2] = 0.7;
  m_supportBaseLevel = 0.0;
  m_position[2] = 0.5f;
  CQor3DConnection::SetEndPoint(0.0, 0.0, 0.5);
}

CQor3DConnection::~CQor3DConnection() = default;

void CQor3DConnection::ResetToDefaults() {
  // The base reset runs this class's position and texture setters.
  CQor3DObject::ResetToDefaults();
  m_modelDisplayList = -1;
  SetStyleRollers();
  m_modelFitThickness = false;
}

// ---- End point ----

void CQor3DConnection::SetEndPoint(double x, double y, double z) {
  m_endPoint[0] = x;
  m_endPoint[1] = y + kLift;
  m_endPoint[2] = z;
  const double ex = m_endPoint[0], ey = m_endPoint[1], ez = m_endPoint[2];
  const double px = m_position[0], py = m_position[1], pz = m_position[2];

  const double d = Distance3D(px, py, pz, ex, ey, ez);
  SetSizeZ(static_cast<float>(d));
  // An end point on the start has no direction: the orientation stays.
  if (!(d > 0.0)) return;

  // The elevation of the end point seen from the start. Straight above or
  // below the start the level direction has no length, and the angle between
  // the two directions would be taken from the start's raw coordinates.
  const double level = Distance2D(px, pz, ex, ez);
  const double e = level > 0.0 ? AngleBetween(ex, ey, ez, ex, py, ez) : 90.0;
  const double elevation = py > ey ? e : -e;
  const double heading = 90.0 - HeadingDegrees(ez - pz, ex - px);
  m_baseRotation[0] = static_cast<float>(elevation);
  m_baseRotation[1] = static_cast<float>(heading);
  m_baseRotation[2] = 0.0f;
}

double CQor3DConnection::GetEndPointX() { return m_endPoint[0]; }
double CQor3DConnection::GetEndPointY() { return m_endPoint[1]; }
double CQor3DConnection::GetEndPointZ() { return m_endPoint[2]; }

double CQor3DConnection::AngleBetween(double x1, double y1, double z1, double x2, double y2, double z2) {
  const double px = m_position[0], py = m_position[1], pz = m_position[2];
  const double d1 = Distance3D(px, py, pz, x1, y1, z1);
  if (d1 != 0.0) {
    x1 = (x1 - px) / d1;
    y1 = (y1 - py) / d1;
    z1 = (z1 - pz) / d1;
  }
  const double d2 = Distance3D(px, py, pz, x2, y2, z2);
  if (d2 != 0.0) {
    x2 = (x2 - px) / d2;
    y2 = (y2 - py) / d2;
    z2 = (z2 - pz) / d2;
  }
  const double c = DotProduct(x1, y1, z1, x2, y2, z2);
  if (c > 1.0 || c < -1.0) return 0.0;
  return RadiansToDegrees(std::acos(c));
}

// ---- Position ----

void CQor3DConnection::SetPositionX(double x) {
  m_previousPosition[0] = m_position[0];
  m_position[0] = static_cast<float>(x);
  m_transformDirty = true;
  m_geometryDirty = true;
  SetEndPoint(m_endPoint[0], m_endPoint[1] - kLift, m_endPoint[2]);
}

void CQor3DConnection::SetPositionY(double y) {
  m_previousPosition[1] = m_position[1];
  m_position[1] = static_cast<float>(y + kLift);
  m_transformDirty = true;
  m_geometryDirty = true;
  SetEndPoint(m_endPoint[0], m_endPoint[1] - kLift, m_endPoint[2]);
}

double CQor3DConnection::GetHeightLift() { return kLift; }

void CQor3DConnection::SetPositionZ(double z) {
  m_previousPosition[2] = m_position[2];
  m_position[2] = static_cast<float>(z);
  m_transformDirty = true;
  m_geometryDirty = true;
  SetEndPoint(m_endPoint[0], m_endPoint[1] - kLift, m_endPoint[2]);
}

// ---- Size and rollers ----

void CQor3DConnection::SetSizeX(float x) {
  m_width = x;
  UpdateRollerCount();
  m_geometryDirty = true;
}

void CQor3DConnection::SetSizeY(float y) {
  m_height = y;
  UpdateRollerCount();
  m_geometryDirty = true;
}

void CQor3DConnection::SetSizeZ(float z) {
  m_length = z;
  UpdateRollerCount();
  m_geometryDirty = true;
}

// One roller or rung per three diameters of the shorter side. Rollers and
// rungs of the low styles have a third of the body's thickness as diameter,
// the others half of it.
void CQor3DConnection::UpdateRollerCount() {
  // The shorter side; the start's factor wins a tie.
  const double m =
      (m_startLengthFactor <= m_endLengthFactor ? m_startLengthFactor : m_endLengthFactor) * m_length;
  const double t = m_height * m_bodyHeightFactor;
  const bool thin = m_style == m_styleIds[kLowRollers] || m_style == m_styleIds[kRails];
  const double d = thin ? t / 3.0 : t / 2.0;
  const double quotient = m / (3.0 * d);
  // A height of 0, or a length or height that is not finite, gives no usable
  // quotient: no regular rollers then, only the closing one. A quotient
  // beyond int is clamped rather than converted, which would be undefined.
  if (!std::isfinite(quotient))
    m_rollerCount = 0;
  else if (quotient >= static_cast<double>(INT_MAX))
    m_rollerCount = INT_MAX;
  else if (quotient <= static_cast<double>(INT_MIN))
    m_rollerCount = INT_MIN;
  else
    m_rollerCount = static_cast<int>(quotient);
  m_geometryDirty = true;
}

// ---- Styles and supports ----

void CQor3DConnection::SetStyleRollers() {
  m_style = m_styleIds[kRollers];
  UpdateRollerCount();
  m_geometryDirty = true;
  m_modelDisplayList = -1;
}

void CQor3DConnection::SetStyleRollersAlt() {
  m_style = m_styleIds[kLowRollers];
  UpdateRollerCount();
  m_geometryDirty = true;
  m_modelDisplayList = -1;
}

void CQor3DConnection::SetStyleRails() {
  m_style = m_styleIds[kRails];
  UpdateRollerCount();
  m_geometryDirty = true;
  m_modelDisplayList = -1;
}

void CQor3DConnection::SetStyleSlab() {
  m_style = m_styleIds[kSlab];
  m_geometryDirty = true;
  m_modelDisplayList = -1;
}

void CQor3DConnection::SetStyleDoubleSlab() {
  m_style = m_styleIds[kDoubleSlab];
  m_geometryDirty = true;
  m_modelDisplayList = -1;
}

void CQor3DConnection::SetStyleArrow() {
  m_style = m_styleIds[kArrow];
  m_geometryDirty = true;
  m_modelDisplayList = -1;
}

void CQor3DConnection::SetStyleTube() {
  m_style = m_styleIds[kTube];
  m_geometryDirty = true;
  m_modelDisplayList = -1;
}

void CQor3DConnection::SetStyleLoadedModel() { m_style = m_styleIds[kLoadedModel]; }

void CQor3DConnection::ShowSupports() {
  m_showSupports = true;
  m_geometryDirty = true;
}

void CQor3DConnection::HideSupports() {
  m_showSupports = false;
  m_geometryDirty = true;
}

void CQor3DConnection::ToggleSupports() {
  m_showSupports = !m_showSupports;
  m_geometryDirty = true;
}

void CQor3DConnection::SetThicknessRatio(double ratio) {
  m_thicknessRatio = ratio;
  UpdateRollerCount();
  m_geometryDirty = true;
}

void CQor3DConnection::SetStartLength(double factor) {
  m_startLengthFactor = factor;
  UpdateRollerCount();
  m_geometryDirty = true;
}

void CQor3DConnection::SetEndLength(double factor) {
  m_endLengthFactor = factor;
  UpdateRollerCount();
  m_geometryDirty = true;
}

void CQor3DConnection::SetSupportColor(double r, double g, double b) {
  m_supportColor[0] = r;
  m_supportColor[1] = g;
  m_supportColor[2] = b;
  m_geometryDirty = true;
}

void CQor3DConnection::SetSupportBaseLevel(double level) { m_supportBaseLevel = level; }

void CQor3DConnection::SetModelDisplayList(int list) { m_modelDisplayList = list; }

void CQor3DConnection::SetModelFitThickness(bool fit) {
  m_modelFitThickness = fit;
  m_geometryDirty = true;
}

// ---- Textures ----

void CQor3DConnection::SetTextureId(int id) {
  m_topFaceTextureId = id;
  m_bottomFaceTextureId = id;
  m_textureId = id;
  m_children.ForEach([id](CQor3DObject* child) { child->SetTextureId(id); });
  m_geometryDirty = true;
}

void CQor3DConnection::SetSideTextureId(int id) {
  m_textureId = id;
  m_children.ForEach([id](CQor3DObject* child) { child->SetSideTextureId(id); });
  m_geometryDirty = true;
}

void CQor3DConnection::SetTopTextureId(int id) {
  m_topFaceTextureId = id;
  m_children.ForEach([id](CQor3DObject* child) { child->SetTopTextureId(id); });
  m_geometryDirty = true;
}

void CQor3DConnection::SetBottomTextureId(int id) {
  m_bottomFaceTextureId = id;
  m_children.ForEach([id](CQor3DObject* child) { child->SetBottomTextureId(id); });
  m_geometryDirty = true;
}

int CQor3DConnection::GetTopTextureId() { return m_topFaceTextureId; }
int CQor3DConnection::GetBottomTextureId() { return m_bottomFaceTextureId; }

bool CQor3DConnection::HasTexture(int id) const {
  GLuint name = 0;
  return CQor3DPrimitiveRecorder::LookUpTexture(m_textureTable, id, &name);
}

bool CQor3DConnection::BindTexture(int id, bool filters) {
  GLuint name = 0;
  if (!CQor3DPrimitiveRecorder::LookUpTexture(m_textureTable, id, &name)) return false;
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, name);
  if (filters) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  }
  return true;
}

void CQor3DConnection::GLColor(const double rgb[3]) const { glColor4d(rgb[0], rgb[1], rgb[2], m_alpha); }
void CQor3DConnection::GLColor(double r, double g, double b) const { glColor4d(r, g, b, m_alpha); }

// ---- Box, transform and display lists ----

void CQor3DConnection::GetLocalBoxCorners(CVector3D* c1, CVector3D* c2, CVector3D* c3, CVector3D* c4,
                                          CVector3D* c5, CVector3D* c6, CVector3D* c7, CVector3D* c8) {
  const double w = m_width / 2.0, h = m_height, l = m_length;
  *c1 = CVector3D(-w, -h, l);
  *c2 = CVector3D(w, -h, l);
  *c3 = CVector3D(w, -h, 0.0);
  *c4 = CVector3D(-w, -h, 0.0);
  *c5 = CVector3D(-w, 0.0, l);
  *c6 = CVector3D(w, 0.0, l);
  *c7 = CVector3D(w, 0.0, 0.0);
  *c8 = CVector3D(-w, 0.0, 0.0);
}

void CQor3DConnection::ApplyTransform() {
  glTranslatef(m_position[0], m_position[1], m_position[2]);
  ApplyAngleRotations();
  glTranslatef(0.0f, static_cast<float>(-m_height / 2.0), 0.0f);
}

// A connection inside a group or a nested animation stands where its parent
// places children: without that translation it would be drawn at the
// parent's origin, and its legs would undo a translation never applied.
void CQor3DConnection::ApplyParentRelativeTransform() {
  TranslateInParent();
  ApplyAngleRotations();
  glTranslatef(0.0f, static_cast<float>(-m_height / 2.0), 0.0f);
}

void CQor3DConnection::RebuildDisplayLists() {
  if (!m_immediateMode) {
    DeleteDisplayList(TransformList());
    glNewList(TransformList(), GL_COMPILE);
    if (m_parent)
      ApplyParentRelativeTransform();
    else
      ApplyTransform();
    glEndList();
  }

  for (int index : kRebuildOrder) {
    if (!HasStyle(index)) continue;
    DeleteDisplayList(GeometryList());
    glNewList(GeometryList(), GL_COMPILE);
    switch (index) {
      case kSlab:
        DrawSlabBody();
        if (m_showSupports) DrawSupports();
        break;
      case kTube:
        DrawTubeBody();
        break;
      case kRollers:
        BuildGeometry();
        if (m_showSupports) DrawRollerSupports();
        break;
      case kDoubleSlab:
        DrawDoubleSlabBody();
        if (m_showSupports) DrawDoubleSlabSupports();
        break;
      case kArrow:
        DrawArrowBody();
        break;
      case kLowRollers:
        DrawRollersAltBody();
        if (m_showSupports) DrawRollerSupports();
        break;
      case kRails:
        DrawRailsBody();
        if (m_showSupports) DrawRailsSupports();
        break;
      case kLoadedModel:
        DrawModelBody();
        if (m_showSupports) DrawSupports();
        break;
    }
    glEndList();
    return;
  }
  // No style matches: the previous geometry list stays.
}

// A chain would fit this start to the end of the previous connection, but
// no operation links one connection to another, so there is nothing to fit.
void CQor3DConnection::RealignToPrevious() {}

// CQor3DRobot2Joint: the ten drawing styles and their selectors. The arm is
// drawn inside the connection's transform, anew on every frame, so every
// change of angle, size, colour, gripper or style shows on the next frame;
// its spheres and cylinders are called from the shared shape lists.
//
// r is the joint radius and L the link length. Styles 2 to 9 are open frames:
// each link a bundle of rods, the second ending in two or four cone-shaped
// fingers; q = 0.625 r is the offset of the second link's rods, fingers and
// finger bases, F = 0.8 L the length of its rods (the fingers make up the
// rest) and u = q + r/4 - 0.2 L the extra shift of the fingers of styles 5
// and 6.

#include <GL/gl.h>
#include <GL/glu.h>
#include <cmath>
#include <initializer_list>

#include "CQor3DRobot2Joint.h"
#include "CQor3DVertexRunDrawer.h"

namespace {

constexpr int kLoadedModelStyle = 10;
constexpr GLint kSlices = 30;
constexpr GLint kStacks = 30;
constexpr double kTilt = 22.5;  // degrees of each turn of a finger

// Proportions of the part models of style 10.
constexpr double kArmThickness = 0.3333333333;
constexpr double kLowerArmDepth = 0.7143;
constexpr double kHeadScale = 0.49;
constexpr double kUpperArmShortening = 0.1;
constexpr double kBaseDrop = 1.0 / 6.0;

struct Place {
  double x, y;
};

enum class Fingers { kDiagonal, kTwo, kShifted };

// One frame style. Radii are shares of r; the first link's rods stand at
// multiples of r, the second link's rods and the finger bases at multiples
// of q.
struct FrameStyle {
  double core;  // 0: no core
  double rodRadius1;
  std::initializer_list<Place> rods1;
  double rodRadius2;
  std::initializer_list<Place> rods2;
  bool centre;  // a centre rod on the second link and a crossbar between the finger bases
  double fingerRadius;
  Fingers fingers;
  double baseRadius;
  std::initializer_list<Place> bases;
};

const std::initializer_list<Place> kFourCorners = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
const std::initializer_list<Place> kFourBases = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
const std::initializer_list<Place> kCross = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
const std::initializer_list<Place> kCrossBases = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
const std::initializer_list<Place> kSides = {{1, 0}, {-1, 0}};
const std::initializer_list<Place> kUpDown = {{0, 1}, {0, -1}};
const std::initializer_list<Place> kDownUp = {{0, -1}, {0, 1}};

// Styles 2 to 9, by style - 2.
const FrameStyle kFrameStyles[8] = {
    {0.0, 0.25, kFourCorners, 0.25, kFourCorners, false, 0.25, Fingers::kDiagonal, 0.25, kFourBases},
    {0.75, 0.25, kFourCorners, 0.25, kFourCorners, false, 0.25, Fingers::kDiagonal, 0.25, kFourBases},
    {0.0, 0.5, kSides, 0.5, kUpDown, false, 0.5, Fingers::kTwo, 0.5, kDownUp},
    {0.75, 0.25, kFourCorners, 0.25, kCross, false, 0.25, Fingers::kShifted, 0.25, kCrossBases},
    {0.0, 0.25, kFourCorners, 0.25, kCross, false, 0.25, Fingers::kShifted, 0.25, kCrossBases},
    {0.25, 0.5, kSides, 0.5, kUpDown, true, 0.5, Fingers::kTwo, 0.5, kDownUp},
    {0.0, 0.5, kUpDown, 0.5, kUpDown, false, 0.5, Fingers::kTwo, 0.5, kDownUp},
    {0.25, 0.5, kUpDown, 0.5, kUpDown, true, 0.5, Fingers::kTwo, 0.5, kDownUp},
};

// A finger: its moves (the second, shifted by u, only in the shifted
// layout), then its turns with the gripper flag set; the flag clear turns
// each the other way. A turn about Y comes before one about X.
struct Finger {
  Place shift;  // multiples of u
  Place place;  // multiples of q
  double aboutY, aboutX;
};

const Finger kDiagonalFingers[4] = {
    {{0, 0}, {-1, -1}, kTilt, -kTilt},
    {{0, 0}, {1, 1}, -kTilt, kTilt},
    {{0, 0}, {-1, 1}, kTilt, kTilt},
    {{0, 0}, {1, -1}, -kTilt, -kTilt},
};
const Finger kTwoFingers[2] = {
    {{0, 0}, {0, -1}, 0.0, -kTilt},
    {{0, 0}, {0, 1}, 0.0, kTilt},
};
const Finger kShiftedFingers[4] = {
    {{-1, -1}, {0, -1}, -kTilt, 0.0},
    {{1, 1}, {0, 1}, kTilt, 0.0},
    {{-1, 1}, {-1, 0}, 0.0, -kTilt},
    {{1, -1}, {1, 0}, 0.0, kTilt},
};

}  // namespace

// ---- Selectors: nothing is marked dirty, the next frame shows the style ----

void CQor3DRobot2Joint::SetArmStyle1() { m_armStyle = 1; }
void CQor3DRobot2Joint::SetArmStyle8() { SelectFrameStyle(8); }
void CQor3DRobot2Joint::SetArmStyle9() { SelectFrameStyle(9); }
void CQor3DRobot2Joint::SetArmStyle4() { SelectFrameStyle(4); }
void CQor3DRobot2Joint::SetArmStyle7() { SelectFrameStyle(7); }
void CQor3DRobot2Joint::SetArmStyle2() { SelectFrameStyle(2); }
void CQor3DRobot2Joint::SetArmStyle3() { SelectFrameStyle(3); }
void CQor3DRobot2Joint::SetArmStyle6() { SelectFrameStyle(6); }
void CQor3DRobot2Joint::SetArmStyle5() { SelectFrameStyle(5); }
void CQor3DRobot2Joint::SetStyleLoadedModel() { m_armStyle = kLoadedModelStyle; }

// The frame styles forget the link part lists; the head and base lists and
// the part model children stay.
void CQor3DRobot2Joint::SelectFrameStyle(int style) {
  m_armStyle = style;
  m_lowerArmDisplayList = -1;
  m_upperArmDisplayList = -1;
}

// ---- Drawing ----

void CQor3DRobot2Joint::BuildGeometry() {
  if (m_armStyle == 1)
    DrawStyle1();
  else if (m_armStyle >= 2 && m_armStyle <= 9)
    DrawFrameStyle();
  else if (m_armStyle == kLoadedModelStyle)
    DrawLoadedModels();
}

void CQor3DRobot2Joint::TextureOn(int id) {
  if (!HasTexture(id)) return;
  GLColor(1.0, 1.0, 1.0);
  BindTexture(id, false);
}

void CQor3DRobot2Joint::TextureOff(int id) {
  if (HasTexture(id)) glDisable(GL_TEXTURE_2D);
}

void CQor3DRobot2Joint::JointColor() const { GLColor(m_jointColor); }

void CQor3DRobot2Joint::Sphere(double radius) { m_shapes.Sphere(m_quadric, radius, kSlices, kStacks); }

void CQor3DRobot2Joint::Cylinder(double base, double top, double height) {
  m_shapes.Cylinder(m_quadric, base, top, height, kSlices, kStacks);
}

void CQor3DRobot2Joint::Rod(double x, double y, double radius, double height) {
  glPushMatrix();
  glTranslated(x, y, 0.0);
  Cylinder(radius, radius, height);
  glPopMatrix();
}

// Styles 1 to 9 begin alike: a pushed matrix turned into the first link's
// frame and the shoulder joint, left under the bottom texture.
void CQor3DRobot2Joint::BeginShoulder() {
  glPushMatrix();
  glRotated(m_baseYaw, 0.0, 1.0, 0.0);
  glRotated(m_shoulderAngle, 1.0, 0.0, 0.0);
  JointColor();
  TextureOn(m_bottomTextureId);
  Sphere(2.0 * m_jointRadius);
}

void CQor3DRobot2Joint::DrawStyle1() {
  const double r = m_jointRadius, L = m_linkLength;
  BeginShoulder();
  TextureOff(m_bottomTextureId);
  // The first link, along +Y.
  glPushMatrix();
  glRotated(-90.0, 1.0, 0.0, 0.0);
  GLColor(m_color);
  TextureOn(m_sideTextureId);
  Cylinder(r, r, L);
  glPopMatrix();
  // The second link, a cone from the elbow to the tip along -Y of the elbow
  // frame, still under the side texture.
  glTranslated(0.0, L, 0.0);
  glRotated(m_elbowAngle, 1.0, 0.0, 0.0);
  glPushMatrix();
  glRotated(90.0, 1.0, 0.0, 0.0);
  Cylinder(r, 0.0, L);
  TextureOff(m_sideTextureId);
  // The elbow joint.
  JointColor();
  TextureOn(m_topTextureId);
  Sphere(r);
  TextureOff(m_topTextureId);
  glPopMatrix();
  glPopMatrix();
}

void CQor3DRobot2Joint::DrawFrameStyle() {
  const FrameStyle& style = kFrameStyles[m_armStyle - 2];
  const double r = m_jointRadius, L = m_linkLength;
  const double q = (r / 4.0 + r) / 2.0;
  const double F = L - 0.2 * L;
  const double u = q + r / 4.0 - 0.2 * L;

  // The shoulder joint and the core, in the joint colour under the bottom
  // texture.
  BeginShoulder();
  if (style.core > 0.0) {
    glPushMatrix();
    glRotated(-90.0, 1.0, 0.0, 0.0);
    Cylinder(style.core * r, style.core * r, L);
    glPopMatrix();
  }
  TextureOff(m_bottomTextureId);
  // The rods of the first link; the side texture stays on.
  glPushMatrix();
  glRotated(-90.0, 1.0, 0.0, 0.0);
  GLColor(m_color);
  TextureOn(m_sideTextureId);
  for (const Place& p : style.rods1) Rod(p.x * r, p.y * r, style.rodRadius1 * r, L);
  glPopMatrix();
  // The elbow, a small sphere in the object colour.
  glTranslated(0.0, L, 0.0);
  glRotated(m_elbowAngle, 1.0, 0.0, 0.0);
  Sphere(r / 4.0);
  // The rods of the second link, +Z running from the elbow toward the tip.
  glPushMatrix();
  glRotated(90.0, 1.0, 0.0, 0.0);
  for (const Place& p : style.rods2) Rod(p.x * q, p.y * q, style.rodRadius2 * r, F);
  if (style.centre) Rod(0.0, 0.0, r / 4.0, F);
  TextureOff(m_sideTextureId);

  // The fingers, leaning by the gripper flag.
  glPushMatrix();
  glTranslated(0.0, 0.0, F);
  GLColor(m_color);
  TextureOn(m_sideTextureId);
  const Finger* fingers = kTwoFingers;
  int count = 2;
  if (style.fingers == Fingers::kDiagonal) {
    fingers = kDiagonalFingers;
    count = 4;
  } else if (style.fingers == Fingers::kShifted) {
    fingers = kShiftedFingers;
    count = 4;
  }
  const double lean = m_gripperOpen ? 1.0 : -1.0;
  for (int i = 0; i < count; ++i) {
    const Finger& f = fingers[i];
    glPushMatrix();
    if (style.fingers == Fingers::kShifted) glTranslated(f.shift.x * u, f.shift.y * u, 0.0);
    glTranslated(f.place.x * q, f.place.y * q, 0.0);
    if (f.aboutY != 0.0) glRotated(lean * f.aboutY, 0.0, 1.0, 0.0);
    if (f.aboutX != 0.0) glRotated(lean * f.aboutX, 1.0, 0.0, 0.0);
    Cylinder(style.fingerRadius * r, 0.0, 0.2 * L);
    glPopMatrix();
  }
  glPopMatrix();
  TextureOff(m_sideTextureId);

  // The finger bases, the crossbar and the elbow ball, in the joint colour
  // under the top texture.
  JointColor();
  TextureOn(m_topTextureId);
  glPushMatrix();
  glTranslated(0.0, 0.0, F);
  for (const Place& p : style.bases) {
    glPushMatrix();
    glTranslated(p.x * q, p.y * q, 0.0);
    Sphere(style.baseRadius * r);
    glPopMatrix();
  }
  if (style.centre) {
    glPushMatrix();
    glTranslated(0.0, q / 2.0, 0.0);
    glRotated(90.0, 1.0, 0.0, 0.0);
    Cylinder(r / 4.0, r / 4.0, q);
    glPopMatrix();
  }
  glPopMatrix();
  Sphere(r / 2.0 + r);
  TextureOff(m_topTextureId);
  glPopMatrix();
  glPopMatrix();
}

void CQor3DRobot2Joint::DrawPart(int list) {
  // -1 and 0 name no list: the part draws nothing.
  if (list <= 0) return;
  glCallList(static_cast<GLuint>(list));
  // A model's geometry is not in its list but in the vertex runs drawn
  // after it; the child the import gave for the part holds them.
  const GLuint part = static_cast<GLuint>(list);
  const CQor3DObject* shown = nullptr;
  m_children.ForEach([&shown, part](CQor3DObject* child) {
    if (!shown && child->GetAlternateDisplayList() == part) shown = child;
  });
  if (shown && shown->GetAlternateRuns()) CQor3DVertexRunDrawer::Draw(*shown->GetAlternateRuns());
}

// The part models carry their own colours and textures.
void CQor3DRobot2Joint::DrawLoadedModels() {
  const double a = kArmThickness, L = m_linkLength;
  const double s = std::sin(DegreesToRadians(m_elbowAngle)) * a;

  glPushMatrix();
  glRotated(m_baseYaw, 0.0, 1.0, 0.0);
  glRotated(m_shoulderAngle, 1.0, 0.0, 0.0);
  // The lower arm fills the first link, its Z along the link.
  glPushMatrix();
  glRotated(90.0, 0.0, 1.0, 0.0);
  glRotated(-90.0, 1.0, 0.0, 0.0);
  glPushMatrix();
  glTranslated(0.0, 0.0, L / 2.0);
  glScaled(a, kLowerArmDepth, L);
  DrawPart(m_lowerArmDisplayList);
  glPopMatrix();
  glPopMatrix();
  // The upper arm along the second link.
  glTranslated(0.0, L, 0.0);
  glRotated(m_elbowAngle, 1.0, 0.0, 0.0);
  glPushMatrix();
  glRotated(90.0, 1.0, 0.0, 0.0);
  glPushMatrix();
  glTranslated(0.0, s / 2.0, L / 2.0);
  glScaled(a, a, L - kUpperArmShortening);
  DrawPart(m_upperArmDisplayList);
  glPopMatrix();
  glPopMatrix();
  glPopMatrix();

  // The head at the target, whatever the angles.
  glPushMatrix();
  glTranslated(m_endPoint[0] - m_position[0], (m_endPoint[1] - m_position[1]) - a / 2.0 - s / 2.5,
               m_endPoint[2] - m_position[2]);
  glRotated(m_baseYaw, 0.0, 1.0, 0.0);
  glScaled(kHeadScale, kHeadScale, kHeadScale);
  DrawPart(m_headDisplayList);
  glPopMatrix();
  // The base under the arm.
  glPushMatrix();
  glTranslated(0.0, -kBaseDrop, 0.0);
  glRotated(m_baseYaw, 0.0, 1.0, 0.0);
  glScaled(1.0, 1.0, 1.0);
  DrawPart(m_baseDisplayList);
  glPopMatrix();
}

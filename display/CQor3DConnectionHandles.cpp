// CQor3DConnection: the handles at the two ends and the pick drawing. The
// names follow the scene's handles: 1 to 3 the arrows at the start, 4 to 6
// those at the end point, 7 the start ball and 8 the end ball.

#include <GL/gl.h>
#include <algorithm>
#include <cmath>

#include "CQor3DConnection.h"
#include "CVector3D.h"

namespace {

const double kGrey[3] = {0.7, 0.7, 0.7};

GLuint PickName(double id) { return static_cast<GLuint>(static_cast<int>(id)); }

void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                 const float emission[4]) {
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
  // As shiny as OpenGL allows: it rejects a shininess above 128 and would
  // keep the previous one.
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 128.0f);
}

}  // namespace

void CQor3DConnection::SetHandleMaterial() const {
  static const float kAmbient[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  static const float kDiffuse[4] = {1.0f, 1.0f, 0.0f, 1.0f};
  static const float kSpecular[4] = {1.0f, 0.502f, 0.0f, 0.0f};
  static const float kGreenGlow[4] = {0.0f, 0.5f, 0.0f, 0.0f};
  static const float kNoGlow[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  SetMaterial(kAmbient, kDiffuse, kSpecular, kGreenGlow);
  SetMaterial(kAmbient, kDiffuse, kSpecular, kNoGlow);
}

// Twice the largest x of the box: the width for a connection.
double CQor3DConnection::HandleSize() {
  CVector3D c[8];
  GetWorldBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
  double x = c[0].m_x;
  for (const CVector3D& corner : c) x = std::max(x, corner.m_x);
  return 2.0 * x;
}

void CQor3DConnection::DrawEditHandles() {
  SetHandleMaterial();
  const double s = HandleSize();
  CQor3DShapeDrawer& shapes = BeginHandleShapes();
  auto ball = [&](const float* at, GLuint name, bool active) {
    GLColor(0.0, 1.0, 0.0);
    glPushMatrix();
    glTranslatef(at[0], at[1], at[2]);
    glLoadName(name);
    glPushMatrix();
    if (active)
      GLColor(kGrey);
    else
      GLColor(0.0, 0.7, 0.0);
    shapes.Sphere(m_quadric, 0.3 * s, 40, 20);
    glPopMatrix();
    glPopMatrix();
  };
  const float end[3] = {static_cast<float>(m_endPoint[0]), static_cast<float>(m_endPoint[1]),
                        static_cast<float>(m_endPoint[2])};
  ball(m_position, 7, IsStartPointHandleActive());
  ball(end, 8, IsEndPointHandleActive());
  shapes.End();
}

void CQor3DConnection::DrawHandleSet(CQor3DShapeDrawer& shapes, bool start, double s) {
  const GLuint first = start ? 1 : 4;
  const bool* active = start ? m_axisHandleActive : m_targetHandleActive;
  const GLuint ballName = start ? 7 : 8;
  auto colour = [&](bool grey, double r, double g, double b) {
    if (grey)
      GLColor(kGrey);
    else
      GLColor(r, g, b);
  };
  auto shaft = [&] { shapes.Cylinder(m_quadric, 0.02 * s, 0.02 * s, s, 32, 32); };
  auto head = [&] { shapes.Cylinder(m_quadric, 0.1 * s, 0.001 * s, 0.5 * s, 32, 32); };
  auto ball = [&] {
    glPushMatrix();
    glLoadName(ballName);
    GLColor(0.0, 0.7, 0.0);
    shapes.Sphere(m_quadric, 0.15 * s, 40, 20);
    glPopMatrix();
  };

  GLColor(0.0, 1.0, 0.0);
  glPushMatrix();
  if (start)
    glTranslatef(m_position[0], m_position[1], m_position[2]);
  else
    glTranslatef(static_cast<float>(m_endPoint[0]), static_cast<float>(m_endPoint[1]),
                 static_cast<float>(m_endPoint[2]));

  // X
  glPushMatrix();
  glLoadName(first);
  glRotated(90.0, 0.0, 1.0, 0.0);
  colour(active[0], 0.7, 0.0, 0.0);
  shaft();
  glPopMatrix();
  glPushMatrix();
  glLoadName(first);
  glTranslated(s, 0.0, 0.0);
  glRotated(90.0, 0.0, 1.0, 0.0);
  colour(active[0], 0.7, 0.2, 0.0);
  head();
  glPopMatrix();
  // Y
  glPushMatrix();
  glLoadName(first + 1);
  glRotated(-90.0, 1.0, 0.0, 0.0);
  colour(active[1], 0.0, 0.0, 0.7);
  shaft();
  glPopMatrix();
  glPushMatrix();
  glLoadName(first + 1);
  glTranslated(0.0, s, 0.0);
  glRotated(-90.0, 1.0, 0.0, 0.0);
  colour(active[1], 0.0, 0.2, 0.7);
  head();
  glPopMatrix();
  // Z: along -Z at the start, along +Z at the end.
  glPushMatrix();
  glLoadName(first + 2);
  colour(active[2], 0.0, 0.7, 0.0);
  if (start) glRotated(180.0, 0.0, 1.0, 0.0);
  shaft();
  glPopMatrix();
  if (start) ball();
  glPushMatrix();
  glLoadName(first + 2);
  colour(active[2], 0.2, 0.7, 0.0);
  if (start) glRotated(180.0, 0.0, 1.0, 0.0);
  glTranslated(0.0, 0.0, s);
  head();
  glPopMatrix();
  if (!start) ball();

  glPopMatrix();
}

void CQor3DConnection::DrawSelectionHighlight() {
  glLineWidth(3.0f);
  GLColor(0.7, 0.5, 0.1);
  SetHandleMaterial();
  glLineWidth(3.0f);
  const double s = HandleSize();
  CQor3DShapeDrawer& shapes = BeginHandleShapes();
  DrawHandleSet(shapes, true, s);
  DrawHandleSet(shapes, false, s);
  shapes.End();
}

void CQor3DConnection::DrawForPicking() {
  glLoadName(PickName(m_pickId));
  glLineWidth(3.0f);
  GLColor(0.7, 0.5, 0.1);
  SetHandleMaterial();
  glLineWidth(3.0f);
  const double s = HandleSize();
  CVector3D c[8];
  GetWorldBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);

  // The box turns with the connection but is neither lowered by half the
  // height nor turned by the second rotation, unlike the body.
  GLColor(0.0, 1.0, 0.0);
  glPushMatrix();
  glTranslatef(m_position[0], m_position[1], m_position[2]);
  glRotatef(m_baseRotation[2], 0.0f, 0.0f, 1.0f);
  glRotatef(m_baseRotation[1], 0.0f, 1.0f, 0.0f);
  glRotatef(m_baseRotation[0], 1.0f, 0.0f, 0.0f);
  // Bottom corners 0..3 and top corners 4..7, each face's four in turn.
  static const int kFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                   {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  glBegin(GL_QUADS);
  for (const auto& face : kFaces)
    for (int i : face) glVertex3d(c[i].m_x, c[i].m_y, c[i].m_z);
  glEnd();
  glPopMatrix();

  glPushMatrix();
  CQor3DShapeDrawer& shapes = BeginHandleShapes();
  DrawHandleSet(shapes, true, s);
  DrawHandleSet(shapes, false, s);
  shapes.End();
  glPopMatrix();
}

// CQor3DConnection: the bodies of the eight styles, drawn with immediate
// OpenGL calls into the geometry list (the rollers body also straight into
// the frame when the scene adds the object).
//
// W, H and L are the width, height and length; v = H x the body-height
// factor is the body's thickness; a and b are the lengths of the -X and +X
// sides, m the shorter of them (a on a tie). Coordinates are those of the
// body frame: y = 0 lies H/2 below the start point.

#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <initializer_list>

#include "CQor3DConnection.h"

namespace {

struct Quad {
  double normal[3];
  double corner[4][3];
};

const double kTexCoords[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};

// One quad inside glBegin(GL_QUADS): the normal, then each corner with its
// texture coordinate when textured.
void EmitQuad(const Quad& q, bool textured, const double (*tex)[2] = kTexCoords) {
  glNormal3d(q.normal[0], q.normal[1], q.normal[2]);
  for (int i = 0; i < 4; ++i) {
    if (textured) glTexCoord2d(tex[i][0], tex[i][1]);
    glVertex3d(q.corner[i][0], q.corner[i][1], q.corner[i][2]);
  }
}

// The six faces of a box x from -w to w, y from -h to h, whose -X side runs
// to z = a and +X side to z = b: top, bottom, end, start, the face at -w
// and the one at +w.
struct BoxFaces {
  Quad top, bottom, end, start, left, right;
};

BoxFaces FacesOf(double w, double h, double a, double b) {
  return {{{0, 1, 0}, {{w, h, 0}, {w, h, b}, {-w, h, a}, {-w, h, 0}}},
          {{0, -1, 0}, {{w, -h, b}, {w, -h, 0}, {-w, -h, 0}, {-w, -h, a}}},
          {{0, 0, 1}, {{w, -h, b}, {-w, -h, a}, {-w, h, a}, {w, h, b}}},
          {{0, 0, -1}, {{w, h, 0}, {-w, h, 0}, {-w, -h, 0}, {w, -h, 0}}},
          {{1, 0, 0}, {{-w, -h, a}, {-w, -h, 0}, {-w, h, 0}, {-w, h, a}}},
          {{-1, 0, 0}, {{w, -h, 0}, {w, -h, b}, {w, h, b}, {w, h, 0}}}};
}

}  // namespace

// ---- Rollers (style 1) and the frames shared with the low rollers ----

void CQor3DConnection::DrawRollerFrames() {
  const double w = m_width, v = m_height * m_bodyHeightFactor;
  const double a = m_startLengthFactor * m_length, b = m_endLengthFactor * m_length;
  const double o = w * m_thicknessRatio / 2.0;
  const double r = w * (1.0 - m_thicknessRatio);
  const double xi = r / 2.0, xo = r / 2.0 + o, y = v / 2.0;
  // The two side frames and the start plate across the whole width; the
  // inner faces of the frames are not drawn.
  const Quad quads[9] = {
      {{0, 1, 0}, {{-xi, y, 0}, {-xi, y, a}, {-xo, y, a}, {-xo, y, 0}}},
      {{0, -1, 0}, {{xi, -y, 0}, {xi, -y, b}, {xo, -y, b}, {xo, -y, 0}}},
      {{0, -1, 0}, {{-xi, -y, 0}, {-xi, -y, a}, {-xo, -y, a}, {-xo, -y, 0}}},
      {{0, 1, 0}, {{xi, y, 0}, {xi, y, b}, {xo, y, b}, {xo, y, 0}}},
      {{0, 0, 1}, {{-xo, -y, a}, {-xi, -y, a}, {-xi, y, a}, {-xo, y, a}}},
      {{0, 0, 1}, {{xi, -y, b}, {xo, -y, b}, {xo, y, b}, {xi, y, b}}},
      {{0, 0, -1}, {{xo, y, 0}, {-xo, y, 0}, {-xo, -y, 0}, {xo, -y, 0}}},
      {{-1, 0, 0}, {{-xo, -y, a}, {-xo, -y, 0}, {-xo, y, 0}, {-xo, y, a}}},
      {{1, 0, 0}, {{xo, -y, 0}, {xo, -y, b}, {xo, y, b}, {xo, y, 0}}},
  };
  const bool textured = BindTexture(m_textureId, true);
  glBegin(GL_QUADS);
  if (textured)
    GLColor(1.0, 1.0, 1.0);
  else
    GLColor(m_color);
  for (const Quad& quad : quads) EmitQuad(quad, textured);
  glEnd();
  if (textured) glDisable(GL_TEXTURE_2D);
  GLColor(m_supportColor);
}

// The frames, then rollers of the radius at height y across the inner width:
// the first one radius from the start, each next one pitch further, and a
// closing one radius short of the shorter side.
void CQor3DConnection::DrawRollerBody(double radius, double y, double pitch) {
  const double v = m_height * m_bodyHeightFactor;
  const double w = m_width, o = w * m_thicknessRatio / 2.0, r = w * (1.0 - m_thicknessRatio);
  const double a = m_startLengthFactor * m_length, b = m_endLengthFactor * m_length;
  const double m = a <= b ? a : b;

  glPushMatrix();
  glTranslated(0.0, m_height / 2.0 - v / 2.0, 0.0);
  DrawRollerFrames();
  auto roller = [&](double z) {
    glPushMatrix();
    glTranslated(-r / 2.0, y, z);
    glRotated(90.0, 0.0, 1.0, 0.0);
    m_shapes.Cylinder(m_quadric, radius, radius, w - 2.0 * o, 40, 4);
    glPopMatrix();
  };
  const int count = DrawnRollerCount();
  for (int i = 0; i < count; ++i) roller(radius + pitch * i);
  roller(m - radius);
  glPopMatrix();
}

int CQor3DConnection::DrawnRollerCount() const { return std::min(m_rollerCount, kMostDrawnRollers); }

void CQor3DConnection::BuildGeometry() {
  const double v = m_height * m_bodyHeightFactor;
  DrawRollerBody(v / 4.0, v / 4.0, 1.5 * v);
}

// ---- Low rollers (style 4) ----

void CQor3DConnection::DrawRollersAltBody() {
  const double v = m_height * m_bodyHeightFactor;
  DrawRollerBody(v / 6.0, -v / 2.0 + v / 6.0, v);
}

// ---- Slab (style 0) ----

void CQor3DConnection::DrawSlabBody() {
  const double v = m_height * m_bodyHeightFactor;
  const double a = m_startLengthFactor * m_length, b = m_endLengthFactor * m_length;
  const BoxFaces f = FacesOf(m_width / 2.0, v / 2.0, a, b);

  glPushMatrix();
  glTranslated(0.0, m_height / 2.0 - v / 2.0, 0.0);
  // Each group has its own texture; without one it takes the support colour.
  auto group = [this](int texture, std::initializer_list<const Quad*> faces) {
    const bool textured = BindTexture(texture, true);
    glBegin(GL_QUADS);
    for (const Quad* face : faces) {
      if (textured)
        GLColor(1.0, 1.0, 1.0);
      else
        GLColor(m_supportColor);
      EmitQuad(*face, textured);
    }
    glEnd();
    if (textured) glDisable(GL_TEXTURE_2D);
  };
  group(m_topFaceTextureId, {&f.top});
  group(m_bottomFaceTextureId, {&f.bottom});
  group(m_textureId, {&f.end, &f.start, &f.left, &f.right});
  glPopMatrix();
}

// ---- Double slab (style 2) ----

void CQor3DConnection::DrawDoubleSlabBody() {
  const double v = m_height * m_bodyHeightFactor;
  const double a = m_startLengthFactor * m_length, b = m_endLengthFactor * m_length;
  const double m = a <= b ? a : b;
  const bool sideSet = HasTexture(m_textureId);

  // One face bound to its texture; colour and texture coordinates follow the
  // flags given.
  auto face = [this](const Quad& q, int texture, bool white, bool coords,
                     const double(*tex)[2] = kTexCoords) {
    const bool bound = BindTexture(texture, true);
    glBegin(GL_QUADS);
    if (white)
      GLColor(1.0, 1.0, 1.0);
    else
      GLColor(m_color);
    EmitQuad(q, coords, tex);
    glEnd();
    if (bound) glDisable(GL_TEXTURE_2D);
  };

  // The lower box: half the width, three quarters of the thickness, both
  // sides as long as the shorter one. Its bottom's coordinates run crosswise.
  glPushMatrix();
  glTranslated(0.0, m_height / 2.0 - 0.25 * v - 0.375 * v, 0.0);
  {
    const BoxFaces f = FacesOf(m_width / 4.0, 0.375 * v, m, m);
    static const double kBottomCoords[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    const bool top = HasTexture(m_topFaceTextureId), bottom = HasTexture(m_bottomFaceTextureId);
    face(f.top, m_topFaceTextureId, top, top);
    face(f.bottom, m_bottomFaceTextureId, bottom, bottom, kBottomCoords);
    for (const Quad* side : {&f.end, &f.start, &f.left, &f.right}) face(*side, m_textureId, sideSet, sideSet);
  }
  glPopMatrix();

  // The upper box: the whole width, a quarter of the thickness. The top and
  // the sides are white and mapped by the side texture; the bottom is white
  // by its own texture and mapped by the side texture.
  glPushMatrix();
  glTranslated(0.0, m_height / 2.0 - 0.125 * v, 0.0);
  {
    const BoxFaces f = FacesOf(m_width / 2.0, 0.125 * v, a, b);
    face(f.top, m_topFaceTextureId, sideSet, sideSet);
    face(f.bottom, m_bottomFaceTextureId, HasTexture(m_bottomFaceTextureId), sideSet);
    for (const Quad* side : {&f.end, &f.start, &f.left, &f.right}) face(*side, m_textureId, sideSet, sideSet);
  }
  glPopMatrix();
}

// ---- Arrow (style 3) ----

void CQor3DConnection::DrawArrowBody() {
  // Scaled by the whole box and centred on y = 0; the length factors play no
  // part.
  glPushMatrix();
  bool textured = BindTexture(m_textureId, true);
  if (textured)
    GLColor(1.0, 1.0, 1.0);
  else
    GLColor(m_supportColor);
  glScaled(m_width, m_height, m_length);
  if (m_quadric) gluCylinder(m_quadric, 0.2, 0.2, 0.8, 40, 4);
  if (textured) glDisable(GL_TEXTURE_2D);
  glPopMatrix();

  glPushMatrix();
  textured = BindTexture(m_topFaceTextureId, true);
  if (textured)
    GLColor(1.0, 1.0, 1.0);
  else
    GLColor(m_color);
  glScaled(m_width, m_height, m_length);
  glTranslated(0.0, 0.0, 0.8);
  if (m_quadric) gluCylinder(m_quadric, 0.5, 0.0, 0.2, 40, 4);
  if (textured) glDisable(GL_TEXTURE_2D);
  glPopMatrix();
}

// ---- Rails (style 5) ----

void CQor3DConnection::DrawRailsBody() {
  const double v = m_height * m_bodyHeightFactor;
  const double w = m_width, h = m_height;
  const double a = m_startLengthFactor * m_length, b = m_endLengthFactor * m_length;
  const double m = a <= b ? a : b;
  const double p = 1.5 * v / 7.0;  // rail radius
  const double q = v / 6.0;        // rung radius

  const bool textured = BindTexture(m_textureId, true);
  glPushMatrix();
  if (textured)
    GLColor(1.0, 1.0, 1.0);
  else
    GLColor(m_color);
  auto rail = [&](double x, double length) {
    glPushMatrix();
    glTranslated(x, h / 2.0 - q, 0.0);
    if (m_quadric) gluCylinder(m_quadric, p, p, length, 30, 30);
    glTranslated(0.0, 0.0, length);
    if (m_quadric) gluSphere(m_quadric, p, 30, 30);
    glPopMatrix();
  };
  rail(-w / 2.0, a);
  rail(w / 2.0, b);
  if (textured) glDisable(GL_TEXTURE_2D);
  GLColor(m_supportColor);
  auto rung = [&](double z) {
    glPushMatrix();
    glTranslated(-w / 2.0, h / 2.0 - q, z);
    glRotated(90.0, 0.0, 1.0, 0.0);
    if (m_quadric) gluCylinder(m_quadric, q, q, w, 40, 4);
    glPopMatrix();
  };
  const int count = DrawnRollerCount();
  for (int i = 0; i < count; ++i) rung(v * i + q);
  rung(m - q);
  glPopMatrix();
}

// ---- Loaded model (style 6) ----

void CQor3DConnection::DrawModelBody() {
  const double v = m_height * m_bodyHeightFactor;
  const double endDrop = m_endPoint[1] - m_supportBaseLevel;
  const double startDrop = m_position[1] - m_supportBaseLevel;
  // From the lower end down to the support base level.
  const double d = endDrop < startDrop ? endDrop : startDrop;

  glPushMatrix();
  if (!m_modelFitThickness) {
    glTranslated(0.0, m_height / 2.0 + v / 2.0 - v, m_length / 2.0);
    glScaled(m_width, m_height, m_length);
  } else {
    glTranslated(0.0, -d / 2.0 + m_height / 2.0, 0.0);
    glTranslated(0.0, 0.0, m_length / 2.0);
    glScaled(m_width, d, m_length);
  }
  glScaled(m_scaleFactors[0], m_scaleFactors[1], m_scaleFactors[2]);
  if (m_modelDisplayList != -1) glCallList(static_cast<GLuint>(m_modelDisplayList));
  glPopMatrix();
}

// ---- Tube (style 7) ----

void CQor3DConnection::DrawTubeBody() {
  // A fixed radius: neither the width nor the height changes the tube.
  glPushMatrix();
  const bool textured = BindTexture(m_textureId, false);
  if (textured)
    GLColor(1.0, 1.0, 1.0);
  else
    GLColor(m_supportColor);
  if (m_quadric) gluCylinder(m_quadric, 0.5, 0.5, m_length, 40, 4);
  if (textured) glDisable(GL_TEXTURE_2D);
  glPopMatrix();
}

// CQor3DConnection: the legs under the body. Whatever the slope, each leg
// stands vertical in the world, from a corner under the body straight down to
// the support base level.

#include <GL/gl.h>
#include <GL/glu.h>

#include "CQor3DConnection.h"
#include "CVector3D.h"

void CQor3DConnection::DrawSupports() { DrawLegs(-m_height, m_color, 0.075 * m_width, false); }

void CQor3DConnection::DrawRollerSupports() {
  const double r = m_width * (1.0 - m_thicknessRatio);
  DrawLegs(-m_height, m_supportColor, 0.075 * r, false);
}

void CQor3DConnection::DrawDoubleSlabSupports() {
  DrawLegs(-m_height / 4.0, m_supportColor, 0.075 * m_width, true);
}

void CQor3DConnection::DrawRailsSupports() {
  DrawLegs(-m_height / 4.0, m_supportColor, 0.075 * m_width, false);
}

void CQor3DConnection::DrawLegs(double yc, const double color[3], double radius, bool ball) {
  const double w = m_width;
  const double r = w * (1.0 - m_thicknessRatio);
  const double s = 0.15 * r;
  const double x = r / 2.0 - s / 2.0 + w * m_thicknessRatio / 2.0;
  const double a = m_startLengthFactor * m_length, b = m_endLengthFactor * m_length;
  CVector3D corners[4] = {{x, yc, b - s / 2.0}, {x, yc, s / 2.0}, {-x, yc, a - s / 2.0}, {-x, yc, s / 2.0}};

  // Back to the box frame, then turned back to the axes of the frame the
  // object was placed in. The translation that placed it stays: undoing the
  // position instead would be wrong wherever the object was not translated
  // by its own position, as inside a nested animation. (The second rotation
  // is always zero for a connection.)
  glPushMatrix();
  glTranslated(0.0, m_height / 2.0, 0.0);
  glRotatef(-m_baseRotation[0], 1.0f, 0.0f, 0.0f);
  glRotatef(-m_baseRotation[1], 0.0f, 1.0f, 0.0f);
  glRotatef(-m_baseRotation[2], 0.0f, 0.0f, 1.0f);
  for (CVector3D& corner : corners) {
    corner.RotateDegrees(m_baseRotation[2], m_baseRotation[1], m_baseRotation[0]);
    // The corner's height in the world decides the leg's length.
    const double h = corner.m_y + m_position[1] - m_supportBaseLevel;
    glPushMatrix();
    GLColor(color);
    glTranslated(corner.m_x, corner.m_y, corner.m_z);
    glRotated(90.0, 1.0, 0.0, 0.0);
    if (h > 0.0 && m_quadric) {
      if (ball) gluSphere(m_quadric, radius, 30, 30);
      gluCylinder(m_quadric, radius, radius, h, 40, 4);
    }
    glPopMatrix();
  }
  glPopMatrix();
}

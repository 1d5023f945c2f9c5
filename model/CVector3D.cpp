/*
 * Moves, rotates and transforms a 3D point in place, each method returning the same vector so
 * calls can be chained.
 */
#include "CVector3D.h"

#include <cmath>

namespace {
double Radians(double degrees) { return degrees * 3.141592653589793 / 180.0; }
}  // namespace

CVector3D& CVector3D::Add(double dx, double dy, double dz) {
  m_x += dx;
  m_y += dy;
  m_z += dz;
  return *this;
}

// Each stage rotates the coordinates left by the stage before, so the order matters. For example,
// (0, 1, 0) turned 90 degrees about X becomes (0, 0, 1), which the later Y and Z stages then act
// on.
CVector3D& CVector3D::RotateDegrees(double aboutZ, double aboutY, double aboutX) {
  const double c = Radians(aboutX);
  double y = m_y * std::cos(c) - m_z * std::sin(c);
  double z = m_y * std::sin(c) + m_z * std::cos(c);
  m_y = y;
  m_z = z;

  const double b = Radians(aboutY);
  double x = m_x * std::cos(b) + m_z * std::sin(b);
  z = -m_x * std::sin(b) + m_z * std::cos(b);
  m_x = x;
  m_z = z;

  const double a = Radians(aboutZ);
  x = m_x * std::cos(a) - m_y * std::sin(a);
  y = m_x * std::sin(a) + m_y * std::cos(a);
  m_x = x;
  m_y = y;
  return *this;
}

CVector3D& CVector3D::TransformPoint(const double* m) {
  const double x = m_x, y = m_y, z = m_z;
  // m[12], m[13] and m[14] are the translation column, added as if w were 1.
  m_x = m[0] * x + m[4] * y + m[8] * z + m[12];
  m_y = m[1] * x + m[5] * y + m[9] * z + m[13];
  m_z = m[2] * x + m[6] * y + m[10] * z + m[14];
  return *this;
}

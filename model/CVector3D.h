#pragma once

// A point or direction in the scene, in doubles. Translation and rotation work
// in place so that callers can chain them on one vector.
class CVector3D {
 public:
  CVector3D() = default;
  CVector3D(double x, double y, double z) : m_x(x), m_y(y), m_z(z) {}

  double GetX() const { return m_x; }
  double GetY() const { return m_y; }
  double GetZ() const { return m_z; }

  CVector3D& Add(double dx, double dy, double dz);
  // Angles in degrees. The arguments come Z, Y, X, but the rotation about X is
  // applied first, then Y, then Z.
  CVector3D& RotateDegrees(double aboutZ, double aboutY, double aboutX);
  // Replaces the vector by the point transformed with a column-major 4x4
  // matrix, taking w as 1; the matrix's fourth row plays no part.
  CVector3D& TransformPoint(const double* m);

  double m_x = 0.0;
  double m_y = 0.0;
  double m_z = 0.0;
};

#pragma once

// A homogeneous point in single precision: the result of transforming a point
// by a 4x4 matrix, w included.
class CVector4f {
 public:
  CVector4f() = default;
  CVector4f(float x, float y, float z, float w) : m_x(x), m_y(y), m_z(z), m_w(w) {}

  float operator[](int i) const { return i == 0 ? m_x : i == 1 ? m_y : i == 2 ? m_z : m_w; }
  float& operator[](int i) { return i == 0 ? m_x : i == 1 ? m_y : i == 2 ? m_z : m_w; }

  float m_x = 0.0f;
  float m_y = 0.0f;
  float m_z = 0.0f;
  float m_w = 0.0f;
};

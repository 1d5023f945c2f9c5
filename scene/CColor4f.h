#pragma once

// A colour of four floats: red, green, blue and alpha, all zero when made.
class CColor4f {
 public:
  CColor4f() = default;
  CColor4f(float r, float g, float b, float a) : m_r(r), m_g(g), m_b(b), m_a(a) {}

  // Exact comparison of the four components (so -0 equals 0, and NaN equals
  // nothing).
  bool operator==(const CColor4f& o) const {
    return m_r == o.m_r && m_g == o.m_g && m_b == o.m_b && m_a == o.m_a;
  }
  bool operator!=(const CColor4f& o) const { return !(*this == o); }

  float m_r = 0.0f;
  float m_g = 0.0f;
  float m_b = 0.0f;
  float m_a = 0.0f;
};

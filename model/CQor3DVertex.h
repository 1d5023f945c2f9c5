#pragma once

// One corner of a polygon of a vertex-defined solid: position, texture
// coordinates, normal and colour, eleven doubles. Also serves as a plain
// point record (the face normal of the object base, the gauge).
//
// A new vertex is all zeros, so that a polygon built from positions alone
// never hands unset normals or colours to the drawer.
class CQor3DVertex {
 public:
  CQor3DVertex() = default;
  ~CQor3DVertex() = default;

  void SetPosition(double x, double y, double z);
  double GetX() const { return m_x; }
  double GetY() const { return m_y; }
  double GetZ() const { return m_z; }

  void SetNormal(double nx, double ny, double nz);
  double GetNormalX() const { return m_nx; }
  double GetNormalY() const { return m_ny; }
  double GetNormalZ() const { return m_nz; }

  void SetTexCoord(double u, double v);
  double GetU() const { return m_u; }
  double GetV() const { return m_v; }

  void SetColor(double r, double g, double b);
  double GetColorR() const { return m_r; }
  double GetColorG() const { return m_g; }
  double GetColorB() const { return m_b; }

  // Position, normal and colour in one call; the texture coordinates stay.
  void SetAll(double x, double y, double z, double nx, double ny, double nz, double r, double g, double b);

 private:
  double m_x = 0.0;
  double m_y = 0.0;
  double m_z = 0.0;
  double m_u = 0.0;
  double m_v = 0.0;
  double m_nx = 0.0;
  double m_ny = 0.0;
  double m_nz = 0.0;
  double m_r = 0.0;
  double m_g = 0.0;
  double m_b = 0.0;
};

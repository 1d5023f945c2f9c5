/*
 * Setters that each overwrite one group of a vertex's values and leave the other groups unchanged.
 */
#include "CQor3DVertex.h"

void CQor3DVertex::SetPosition(double x, double y, double z) {
  m_x = x;
  m_y = y;
  m_z = z;
}

void CQor3DVertex::SetNormal(double nx, double ny, double nz) {
  m_nx = nx;
  m_ny = ny;
  m_nz = nz;
}

void CQor3DVertex::SetTexCoord(double u, double v) {
  m_u = u;
  m_v = v;
}

void CQor3DVertex::SetColor(double r, double g, double b) {
  m_r = r;
  m_g = g;
  m_b = b;
}

// Built on the group setters, so a change to one of them applies here too.
void CQor3DVertex::SetAll(double x, double y, double z, double nx, double ny, double nz, double r, double g,
                          double b) {
  SetPosition(x, y, z);
  SetNormal(nx, ny, nz);
  SetColor(r, g, b);
}

/*
 * Fills and resets the four vertices of a triangle record.
 */
#include "CQor3DTrianglePolygon.h"

CQor3DTrianglePolygon::CQor3DTrianglePolygon(CQor3DVertex a, CQor3DVertex b, CQor3DVertex c, CQor3DVertex d) {
  Set(a, b, c, d);
}

CQor3DTrianglePolygon::CQor3DTrianglePolygon(CQor3DVertex a, CQor3DVertex b, CQor3DVertex c)
    : m_vertices{a, b, c, CQor3DVertex()} {}

void CQor3DTrianglePolygon::Set(CQor3DVertex a, CQor3DVertex b, CQor3DVertex c, CQor3DVertex d) {
  // Pointers let one loop copy the three corners alike; the arguments are copies, so the pointers
  // live only for this call.
  const CQor3DVertex* corners[3] = {&a, &b, &c};
  for (int i = 0; i < 3; ++i) {
    m_vertices[i].SetPosition(corners[i]->GetX(), corners[i]->GetY(), corners[i]->GetZ());
    m_vertices[i].SetTexCoord(corners[i]->GetU(), corners[i]->GetV());
  }
  m_vertices[3].SetPosition(d.GetX(), d.GetY(), d.GetZ());
}

void CQor3DTrianglePolygon::Clear() {
  // The fourth vertex is not reset.
  for (int i = 0; i < 3; ++i) m_vertices[i] = CQor3DVertex();
}

/*
 * Fills a quad record by copying only the X, Y, Z positions of the given corners, and optionally
 * of a normal vertex, into its five-vertex array; no other vertex values are copied.
 */
#include "CQor3DQuadPolygon.h"

CQor3DQuadPolygon::CQor3DQuadPolygon(CQor3DVertex a, CQor3DVertex b, CQor3DVertex c, CQor3DVertex d,
                                     CQor3DVertex normal) {
  Set(a, b, c, d, normal);
}

CQor3DQuadPolygon::CQor3DQuadPolygon(CQor3DVertex a, CQor3DVertex b, CQor3DVertex c, CQor3DVertex d) {
  const CQor3DVertex* source[4] = {&a, &b, &c, &d};
  SetPositions(source, 4);
}

void CQor3DQuadPolygon::Set(CQor3DVertex a, CQor3DVertex b, CQor3DVertex c, CQor3DVertex d,
                            CQor3DVertex normal) {
  const CQor3DVertex* source[5] = {&a, &b, &c, &d, &normal};
  SetPositions(source, 5);
}

// Copies the first count slots in order, at most five; with four, the normal slot keeps its
// earlier value.
void CQor3DQuadPolygon::SetPositions(const CQor3DVertex* const* source, int count) {
  for (int i = 0; i < count; ++i)
    m_vertices[i].SetPosition(source[i]->GetX(), source[i]->GetY(), source[i]->GetZ());
}

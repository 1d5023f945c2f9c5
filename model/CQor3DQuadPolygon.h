#pragma once

#include "CQor3DVertex.h"

// A quad of a vertex-defined solid: corners 0 to 3, and a fifth vertex whose
// position is the face normal. The constructors take positions only; every
// other value starts as zero.
class CQor3DQuadPolygon {
 public:
  CQor3DQuadPolygon() = default;
  // The positions of the four corners and of the normal vertex.
  CQor3DQuadPolygon(CQor3DVertex a, CQor3DVertex b, CQor3DVertex c, CQor3DVertex d, CQor3DVertex normal);
  // The positions of the four corners.
  CQor3DQuadPolygon(CQor3DVertex a, CQor3DVertex b, CQor3DVertex c, CQor3DVertex d);

  // The positions of all five vertices, on this record.
  void Set(CQor3DVertex a, CQor3DVertex b, CQor3DVertex c, CQor3DVertex d, CQor3DVertex normal);

  CQor3DVertex& GetVertex0() { return m_vertices[0]; }
  CQor3DVertex& GetVertex1() { return m_vertices[1]; }
  CQor3DVertex& GetVertex2() { return m_vertices[2]; }
  CQor3DVertex& GetVertex3() { return m_vertices[3]; }
  CQor3DVertex& GetNormalVertex() { return m_vertices[4]; }
  const CQor3DVertex& GetVertex0() const { return m_vertices[0]; }
  const CQor3DVertex& GetVertex1() const { return m_vertices[1]; }
  const CQor3DVertex& GetVertex2() const { return m_vertices[2]; }
  const CQor3DVertex& GetVertex3() const { return m_vertices[3]; }
  const CQor3DVertex& GetNormalVertex() const { return m_vertices[4]; }

 private:
  void SetPositions(const CQor3DVertex* const* source, int count);

  CQor3DVertex m_vertices[5];
};

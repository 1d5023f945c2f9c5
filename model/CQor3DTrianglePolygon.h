#pragma once

#include "CQor3DVertex.h"

// A triangle of a vertex-defined solid: corners 0, 1 and 2, and a fourth
// vertex that the drawer does not read. Every vertex starts as zeros.
class CQor3DTrianglePolygon {
 public:
  CQor3DTrianglePolygon() = default;
  // Corners 0 to 2 take position and texture coordinates from a, b, c; the
  // fourth vertex takes the position of d. Normals and colours are not
  // copied: they stay as they were (zeros for a new record).
  CQor3DTrianglePolygon(CQor3DVertex a, CQor3DVertex b, CQor3DVertex c, CQor3DVertex d);
  // Corners 0 to 2 become complete copies of a, b, c.
  CQor3DTrianglePolygon(CQor3DVertex a, CQor3DVertex b, CQor3DVertex c);

  // What the four-vertex constructor does, on this record.
  void Set(CQor3DVertex a, CQor3DVertex b, CQor3DVertex c, CQor3DVertex d);
  // Corners 0 to 2 back to zeros.
  void Clear();

  CQor3DVertex& GetVertex0() { return m_vertices[0]; }
  CQor3DVertex& GetVertex1() { return m_vertices[1]; }
  CQor3DVertex& GetVertex2() { return m_vertices[2]; }
  CQor3DVertex& GetVertex3() { return m_vertices[3]; }
  const CQor3DVertex& GetVertex0() const { return m_vertices[0]; }
  const CQor3DVertex& GetVertex1() const { return m_vertices[1]; }
  const CQor3DVertex& GetVertex2() const { return m_vertices[2]; }
  const CQor3DVertex& GetVertex3() const { return m_vertices[3]; }

 private:
  CQor3DVertex m_vertices[4];
};

/*
 * Turns glyph contours into a flat list of triangles through the GLU tessellator, which gets this
 * object as polygon data and hands it back to each static callback as self. Tessellate copies
 * every point into m_vertices and points m_out at the caller's vector. OnVertex appends output
 * vertices there, OnCombine adds intersection vertices to the same deque, and OnError sets
 * m_failed. After gluTessEndPolygon, the result is checked and each triangle is turned
 * counter-clockwise.
 */
#include "CGlyphTessellator.h"

#include <cstddef>
#include <utility>

CGlyphTessellator::CGlyphTessellator() : m_tess(gluNewTess()) {
  if (!m_tess) return;
  // The edge-flag callback makes the tessellator hand out separate triangles
  // only, never fans or strips.
  gluTessCallback(m_tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&OnBegin));
  gluTessCallback(m_tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&OnEdgeFlag));
  gluTessCallback(m_tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&OnVertex));
  gluTessCallback(m_tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&OnCombine));
  gluTessCallback(m_tess, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(&OnError));
  // A fixed +Z normal spares GLU from deriving one from the contours, which all lie in z = 0.
  gluTessNormal(m_tess, 0.0, 0.0, 1.0);
}

CGlyphTessellator::~CGlyphTessellator() {
  if (m_tess) gluDeleteTess(m_tess);
}

bool CGlyphTessellator::Tessellate(const std::vector<Contour>& contours, bool evenOdd,
                                   std::vector<Point>& triangles) {
  triangles.clear();
  if (!m_tess) return false;
  m_vertices.clear();
  m_out = &triangles;
  m_failed = false;
  gluTessProperty(m_tess, GLU_TESS_WINDING_RULE, evenOdd ? GLU_TESS_WINDING_ODD : GLU_TESS_WINDING_NONZERO);
  // Passing this makes every _DATA callback receive this object as self.
  gluTessBeginPolygon(m_tess, this);
  for (const Contour& contour : contours) {
    gluTessBeginContour(m_tess);
    for (const Point& p : contour) {
      m_vertices.push_back({p.x, p.y, 0.0});
      GLdouble* v = m_vertices.back().data();
      // The same pointer serves as coordinates and as vertex data, so OnVertex reads the position
      // straight back from it.
      gluTessVertex(m_tess, v, v);
    }
    gluTessEndContour(m_tess);
  }
  gluTessEndPolygon(m_tess);
  // Clearing m_out makes OnVertex ignore any call outside a Tessellate run.
  m_out = nullptr;
  m_vertices.clear();

  // A count not divisible by three would leave an incomplete triangle.
  if (m_failed || triangles.size() % 3 != 0) {
    triangles.clear();
    return false;
  }
  // The winding of the output follows the contours' direction; give every
  // triangle the counter-clockwise turn that faces +Z.
  for (std::size_t i = 0; i < triangles.size(); i += 3) {
    const Point& a = triangles[i];
    const Point& b = triangles[i + 1];
    const Point& c = triangles[i + 2];
    // For a=(0,0), b=(0,1), c=(1,0) the cross product is 0·0 − 1·1 = −1, so b and c swap, giving
    // +1.
    if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < 0.0)
      std::swap(triangles[i + 1], triangles[i + 2]);
  }
  return true;
}

void GLAPIENTRY CGlyphTessellator::OnBegin(GLenum, void*) {}

void GLAPIENTRY CGlyphTessellator::OnEdgeFlag(GLboolean, void*) {}

void GLAPIENTRY CGlyphTessellator::OnVertex(void* vertex, void* self) {
  auto* t = static_cast<CGlyphTessellator*>(self);
  const auto* v = static_cast<const GLdouble*>(vertex);
  if (t->m_out) t->m_out->push_back({v[0], v[1]});
}

void GLAPIENTRY CGlyphTessellator::OnCombine(GLdouble coords[3], void* [4], GLfloat[4], void** outData,
                                             void* self) {
  auto* t = static_cast<CGlyphTessellator*>(self);
  // The weights and neighbour data go unused because a Point carries only coordinates; the deque
  // keeps this vertex's address valid until the polygon ends.
  t->m_vertices.push_back({coords[0], coords[1], coords[2]});
  *outData = t->m_vertices.back().data();
}

void GLAPIENTRY CGlyphTessellator::OnError(GLenum, void* self) {
  // An error only sets the flag: the run still finishes, and Tessellate then discards the output.
  static_cast<CGlyphTessellator*>(self)->m_failed = true;
}

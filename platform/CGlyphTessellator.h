#pragma once
// Turns the closed contours of a flat glyph into triangles with the GLU
// tessellator. One tessellator object is reused for many glyphs.

#include <GL/glu.h>

#include <array>
#include <deque>
#include <vector>

class CGlyphTessellator {
 public:
  struct Point {
    double x;
    double y;
  };
  using Contour = std::vector<Point>;

  CGlyphTessellator();
  ~CGlyphTessellator();
  CGlyphTessellator(const CGlyphTessellator&) = delete;
  CGlyphTessellator& operator=(const CGlyphTessellator&) = delete;

  bool IsValid() const { return m_tess != nullptr; }

  // Fills triangles with three points per triangle, each turning counter-
  // clockwise seen from +Z. evenOdd chooses the fill rule (else non-zero).
  // Returns false when the tessellator reports an error; triangles is then empty.
  bool Tessellate(const std::vector<Contour>& contours, bool evenOdd, std::vector<Point>& triangles);

 private:
  static void GLAPIENTRY OnBegin(GLenum type, void* self);
  static void GLAPIENTRY OnEdgeFlag(GLboolean flag, void* self);
  static void GLAPIENTRY OnVertex(void* vertex, void* self);
  static void GLAPIENTRY OnCombine(GLdouble coords[3], void* data[4], GLfloat weights[4], void** outData,
                                   void* self);
  static void GLAPIENTRY OnError(GLenum error, void* self);

  GLUtesselator* m_tess = nullptr;
  // Vertices handed to the tessellator, including those its combine step makes;
  // a deque keeps their addresses fixed while it works.
  std::deque<std::array<GLdouble, 3>> m_vertices;
  std::vector<Point>* m_out = nullptr;
  bool m_failed = false;
};

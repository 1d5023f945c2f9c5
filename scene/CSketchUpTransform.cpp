/*
 * Converts between the library's transformation and a 16-value matrix, and applies that matrix to
 * points, with the perspective division, and to directions, with the upper 3x3 only.
 */
#include "CSketchUpTransform.h"

#include <algorithm>
#include <iterator>

CSketchUpTransform CSketchUpTransform::Identity() {
  CSketchUpTransform t;
  // Indices 0, 5, 10 and 15 are the diagonal, since element (r, r) lies at 4r + r; every other
  // value keeps its zero default.
  t.m_values[0] = t.m_values[5] = t.m_values[10] = t.m_values[15] = 1.0;
  return t;
}

CSketchUpTransform CSketchUpTransform::From(const SUTransformation& transformation) {
  CSketchUpTransform t;
  std::copy(std::begin(transformation.values), std::end(transformation.values), t.m_values);
  return t;
}

SUTransformation CSketchUpTransform::ToLibrary() const {
  SUTransformation transformation;
  std::copy(std::begin(m_values), std::end(m_values), transformation.values);
  return transformation;
}

CSketchUpPoint CSketchUpTransform::TransformPoint(const CSketchUpPoint& p) const {
  const double* T = m_values;
  // w comes from the bottom row; for an affine matrix it is 1, so the division changes nothing.
  const double w = p.x * T[3] + p.y * T[7] + p.z * T[11] + T[15];
  return CSketchUpPoint{(p.x * T[0] + p.y * T[4] + p.z * T[8] + T[12]) / w,
                        (p.x * T[1] + p.y * T[5] + p.z * T[9] + T[13]) / w,
                        (p.x * T[2] + p.y * T[6] + p.z * T[10] + T[14]) / w};
}

CSketchUpPoint CSketchUpTransform::TransformDirection(const CSketchUpPoint& d) const {
  const double* T = m_values;
  return CSketchUpPoint{d.x * T[0] + d.y * T[4] + d.z * T[8], d.x * T[1] + d.y * T[5] + d.z * T[9],
                        d.x * T[2] + d.y * T[6] + d.z * T[10]};
}

#pragma once
// A 4x4 matrix in column-major order, as the SketchUp library delivers it:
// element (row r, column c) at 4c + r, the translation at 12, 13 and 14.

#include "CSketchUpPoint.h"
#include "SketchUpApi.h"

struct CSketchUpTransform {
  double m_values[16] = {};

  static CSketchUpTransform Identity();
  static CSketchUpTransform From(const SUTransformation& transformation);
  SUTransformation ToLibrary() const;

  // The point rule: the full matrix with the division by w.
  CSketchUpPoint TransformPoint(const CSketchUpPoint& p) const;
  // The direction rule: the upper 3x3 only, no translation, no division and
  // no renormalisation.
  CSketchUpPoint TransformDirection(const CSketchUpPoint& d) const;
};

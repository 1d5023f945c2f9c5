#pragma once

#include <string>
#include <vector>

#include "CSketchUpMaterialRecord.h"
#include "CSketchUpPoint.h"
#include "CSketchUpVertexRecord.h"

// One face of the flattened model, in model coordinates. With m_isPolygon
// the vertices are the face's outer loop, of any count; without it the
// record is one triangle of a face with holes.
struct CSketchUpFaceRecord {
  std::string m_layerName;  // UTF-8
  bool m_frontTextured = false;
  bool m_backTextured = false;
  bool m_isPolygon = false;
  CSketchUpMaterialRecord m_frontMaterial;
  CSketchUpMaterialRecord m_backMaterial;
  CSketchUpPoint m_normal;
  std::vector<CSketchUpVertexRecord> m_vertices;
};

#pragma once

#include "CSketchUpPoint.h"

// One corner of a face record; the texture coordinates hold u, v, q.
struct CSketchUpVertexRecord {
  CSketchUpPoint m_position;
  CSketchUpPoint m_frontUVQ;
  CSketchUpPoint m_backUVQ;
};

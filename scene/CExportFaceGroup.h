#pragma once

#include <vector>

#include "CExportFace.h"

// Consecutive faces of an OBJ export that share one material; -1 means no
// material.
class CExportFaceGroup {
 public:
  int m_materialIndex = -1;
  std::vector<CExportFace> m_faces;
};

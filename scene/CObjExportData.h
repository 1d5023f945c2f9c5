#pragma once

#include <vector>

#include "CExportFaceGroup.h"
#include "CExportMaterial.h"
#include "CVector4f.h"

// What an OBJ export writes: face groups pointing into shared lists of
// materials, vertex positions, normals and texture coordinates (u and v in x
// and y).
class CObjExportData {
 public:
  std::vector<CExportFaceGroup> m_groups;
  std::vector<CExportMaterial> m_materials;
  std::vector<CVector4f> m_vertices;
  std::vector<CVector4f> m_normals;
  std::vector<CVector4f> m_texCoords;
};

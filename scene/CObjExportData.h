#pragma once

#include <map>
#include <vector>

#include "CExportFaceGroup.h"
#include "CExportMaterial.h"
#include "CString.h"
#include "CVector4f.h"

// What an OBJ export writes: face groups pointing into shared lists of
// materials, vertex positions, normals and texture coordinates (u and v in x
// and y), and the files the materials' textures were loaded from.
class CObjExportData {
 public:
  std::vector<CExportFaceGroup> m_groups;
  std::vector<CExportMaterial> m_materials;
  std::vector<CVector4f> m_vertices;
  std::vector<CVector4f> m_normals;
  std::vector<CVector4f> m_texCoords;
  // By the texture name a material gives, the file the texture was loaded
  // from; a name without an entry has no file to copy.
  std::map<CString, CString> m_textureFiles;
};

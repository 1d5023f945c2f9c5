#pragma once

#include <vector>

// One face of an OBJ export: 0-based indices into the export's vertex,
// texture-coordinate and normal lists. Position k of each list belongs to the
// face's k-th corner, as far as the list reaches.
class CExportFace {
 public:
  std::vector<int> m_vertexIndices;
  std::vector<int> m_texCoordIndices;
  std::vector<int> m_normalIndices;
};

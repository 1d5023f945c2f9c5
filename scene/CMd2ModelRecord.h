#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CPcxTextureRecord.h"

// A keyframe model decoded from an MD2 file: its frames' vertex positions,
// its texture coordinates and triangles, and its skin.
class CMd2ModelRecord {
 public:
  // One triangle of the file: three vertex indices, then three indices of
  // texture coordinates.
  struct Triangle {
    uint16_t m_vertices[3] = {0, 0, 0};
    uint16_t m_texCoords[3] = {0, 0, 0};
  };

  int m_frameCount = 0;     // F
  int m_vertexCount = 0;    // V, vertices per frame
  int m_triangleCount = 0;  // T
  int m_texCoordCount = 0;  // S
  int m_frameSize = 0;      // bytes per frame in the file
  int m_reserved1 = 0;
  int m_reserved2 = 0;
  int m_currentFrame = 0;
  int m_nextFrame = 1;
  float m_interpolation = 0.0f;
  std::vector<Triangle> m_triangles;  // T of them, in file order
  // S pairs: s divided by the skin's width, t by its height.
  std::vector<float> m_texCoords;
  // F x V x 3 values, frame after frame: x, y, z of each vertex, its bytes
  // times the frame's scale plus its translation.
  std::vector<float> m_positions;
  std::unique_ptr<CPcxTextureRecord> m_skin;
};

#pragma once

#include <opencv2/core.hpp>

#include <vector>

#include "CString.h"

class CModelImportState;
class CSceneTextureTable;
struct aiScene;
struct aiNode;

// The scene's own drawing rasteriser, older than the drawing image source and
// used by no command: it reads a drawing through the scene's Assimp import
// (which also sets the import box), draws its segments onto a canvas of a
// given size and writes it as "Temp2.jpeg" in the user's data folder.
//
// The canvas is width + 2 by height + 2 pixels, filled with (255, 255, 255,
// 0). Segments map x by the width and their second coordinate by the height,
// both times the reciprocal of the import box's largest extent (1 for a
// point), so the drawing keeps its proportions inside the canvas; meshes
// without vertex colours draw in (5, 5, 5, 0).
class CSceneDrawingRasterizer {
 public:
  // The state gives the import settings and takes the last error; the
  // drawing is read through the Assimp path, which needs the texture table.
  CSceneDrawingRasterizer(CModelImportState& state, CSceneTextureTable& textures)
      : m_state(state), m_textures(textures) {}
  CSceneDrawingRasterizer(const CSceneDrawingRasterizer&) = delete;
  CSceneDrawingRasterizer& operator=(const CSceneDrawingRasterizer&) = delete;

  // True when the image was written. False, with the reason in the scene's
  // last import error, when the drawing cannot be read, a side is not in
  // 1..kMaxCanvasSide, or the file cannot be written.
  bool Rasterize(const CString& path, int width, int height);
  // Sets the scene's proportional-import flag, then appends the segments of
  // the node and its children to the scene's lists, mapped from the import
  // box onto a canvas of the last size given to Rasterize.
  void RecordLines(const aiScene* scene, const aiNode* node);

  const std::vector<cv::Point>& GetLinePoints() const { return m_linePoints; }
  const std::vector<cv::Scalar>& GetLineColors() const { return m_lineColors; }

 private:
  CModelImportState& m_state;
  CSceneTextureTable& m_textures;
  int m_width = 0;
  int m_height = 0;
  std::vector<cv::Point> m_linePoints;
  std::vector<cv::Scalar> m_lineColors;
};

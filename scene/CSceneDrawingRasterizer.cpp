/*
 * Turns a drawing file into a JPEG of a given size. Rasterize checks the size and the file, then
 * imports the drawing through the Assimp path, which sets the import box. RecordLines maps the
 * node tree's segments from that box onto the canvas and appends them to the member lists, which
 * are then drawn, flipped and written. A failure empties the lists and leaves its reason as the
 * last import error.
 */
#include "CSceneDrawingRasterizer.h"

#include <assimp/scene.h>

#include <algorithm>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "CAssimpImportPath.h"
#include "CDrawingLineRecorder.h"
#include "CDxfCheck.h"
#include "CModelImporter.h"
#include "CModelImportState.h"

bool CSceneDrawingRasterizer::Rasterize(const CString& path, int width, int height) {
  // The canvas adds two pixels to each side given, so this limit keeps it within kMaxCanvasSide.
  const int limit = CDrawingLineRecorder::kMaxCanvasSide - 2;
  if (width < 1 || height < 1 || width > limit || height > limit) {
    CString error;
    error.Format("A drawing canvas of %d x %d pixels cannot be made.", width, height);
    m_state.SetLastImportError(error);
    return false;
  }
  // A drawing cut short would be drawn in part without a word.
  const CString checked = CModelImporter::CheckBeforeReading(path, CDxfCheck::kMaxBytes, &CDxfCheck::Check);
  if (!checked.IsEmpty()) {
    m_state.SetLastImportError(checked);
    return false;
  }
  CAssimpImportPath importer(m_state, m_textures);
  if (importer.ImportAssimpScene(path.GetString()) != 0) return false;
  // RecordLines scales by these, so they must be set before it runs.
  m_width = width;
  m_height = height;
  CString error;
  try {
    cv::Mat canvas = CDrawingLineRecorder::MakeCanvas(height + 2, width + 2);
    RecordLines(importer.GetAssimpScene(), importer.GetAssimpScene()->mRootNode);
    importer.ReleaseAssimpScene();
    CDrawingLineRecorder::DrawSegments(canvas, m_linePoints, m_lineColors);
    cv::Mat flipped;
    // Flipping the rows puts the drawing's upward second coordinate at the top of the image.
    cv::flip(canvas, flipped, 0);
    if (CDrawingLineRecorder::WriteImage("Temp2.jpeg", flipped, &error)) {
      m_state.ClearLastImportError();
      return true;
    }
  } catch (const cv::Exception& e) {
    error = e.what();
  }
  m_linePoints.clear();
  m_lineColors.clear();
  m_state.SetLastImportError(error);
  return false;
}

void CSceneDrawingRasterizer::RecordLines(const aiScene* scene, const aiNode* node) {
  m_state.SetProportionalImport(true);
  double largest = 0.0;
  for (int i = 0; i < 3; ++i)
    largest = std::max(largest, static_cast<double>(g_importMax[i]) - g_importMin[i]);
  const double k = CModelImporter::UnitFactor(largest);
  CDrawingLineRecorder::Mapping mapping;
  mapping.minX = g_importMin[0];
  mapping.minY = g_importMin[1];
  mapping.minZ = g_importMin[2];
  mapping.scaleX = k * m_width;
  mapping.scaleSecond = k * m_height;
  mapping.defaultColor = cv::Scalar(5, 5, 5, 0);
  CDrawingLineRecorder::RecordNode(scene, node, mapping, m_linePoints, m_lineColors);
}

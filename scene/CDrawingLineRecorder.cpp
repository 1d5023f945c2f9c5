/*
 * Turns the faces of an Assimp node tree into integer pixel segments, draws them onto a canvas
 * with a margin, and hands finished images to the JPEG writer under the data folder. RecordNode
 * fills two parallel lists, two points and one colour per segment, which DrawSegments later reads
 * and then clears, so recording comes before drawing. Each kept segment adds to both lists
 * together. The mapping passed in sets the scale; the canvas size plays no part here, so points
 * are only checked for fitting in an int.
 */
#include "CDrawingLineRecorder.h"

#include <assimp/scene.h>

#include <cmath>
#include <opencv2/imgproc.hpp>

#include "CAssimpImportPath.h"
#include "CDataFolder.h"
#include "CJpegImageWriter.h"

namespace {

// The truncated pixel coordinate of (value - min) * scale; false when it is
// not a finite number inside the range of int.
bool ToPixel(double value, double min, double scale, int* pixel) {
  // Example: value 12.7, min 2 and scale 1 give 10.7, which truncates to pixel 10; -0.5 truncates
  // toward zero to 0.
  const double mapped = (value - min) * scale;
  // NaN and infinities from a degenerate scale fail isfinite; values at or beyond the int limits
  // are refused before the cast so that the conversion stays defined.
  if (!std::isfinite(mapped) || mapped <= -2147483648.0 || mapped >= 2147483648.0) return false;
  *pixel = static_cast<int>(mapped);
  return true;
}

cv::Scalar VertexColor(const aiMesh* mesh, unsigned int v, const cv::Scalar& fallback) {
  const aiColor4D* colors = mesh->mColors[0];
  if (!colors) return fallback;
  // Only the first colour set is read, scaled from 0..1 to 0..255 and put in blue, green, red
  // order with alpha 0: a vertex colour (1, 0.5, 0, 1) gives (0, 127.5, 255, 0).
  return cv::Scalar(colors[v].b * 255.0, colors[v].g * 255.0, colors[v].r * 255.0, 0.0);
}

}  // namespace

void CDrawingLineRecorder::RecordNode(const aiScene* scene, const aiNode* node, const Mapping& mapping,
                                      std::vector<cv::Point>& points, std::vector<cv::Scalar>& colors) {
  if (!scene || !node) return;
  try {
    for (unsigned int i = 0; i < node->mNumMeshes; ++i) {
      const aiMesh* mesh = CAssimpImportPath::NodeMesh(scene, node, i);
      // A mesh the scene does not hold, or one without vertices or faces, is passed over, so a
      // broken entry costs only that mesh.
      if (!mesh || !mesh->mVertices || !mesh->mFaces) continue;
      // A point of vertex v, with y or z as its second coordinate.
      auto point = [&](unsigned int v, bool polygon, cv::Point* out) {
        const aiVector3D& p = mesh->mVertices[v];
        const double second = polygon ? p.z : p.y;
        const double min = polygon ? mapping.minZ : mapping.minY;
        return ToPixel(p.x, mapping.minX, mapping.scaleX, &out->x) &&
               ToPixel(second, min, mapping.scaleSecond, &out->y);
      };
      auto add = [&](unsigned int a, unsigned int b, bool polygon) {
        cv::Point from, to;
        // Both ends are converted before anything is appended, so a failing end drops the whole
        // segment and the two lists stay paired.
        if (!point(a, polygon, &from) || !point(b, polygon, &to)) return;
        points.push_back(from);
        points.push_back(to);
        // A segment takes the colour of its first vertex only.
        colors.push_back(VertexColor(mesh, a, mapping.defaultColor));
      };
      for (unsigned int f = 0; f < mesh->mNumFaces; ++f) {
        const aiFace& face = mesh->mFaces[f];
        if (!CAssimpImportPath::FaceIndicesValid(mesh, face)) continue;
        const unsigned int n = face.mNumIndices;
        if (n == 1) {
          // A single index becomes a segment from the vertex to itself, which cv::line draws as
          // one pixel.
          add(face.mIndices[0], face.mIndices[0], false);
        } else if (n == 2) {
          add(face.mIndices[0], face.mIndices[1], false);
        } else {
          // Polygon edges wrap from the last corner back to the first: a triangle (0, 1, 2) gives
          // 0-1, 1-2 and 2-0.
          for (unsigned int k = 0; k < n; ++k) add(face.mIndices[k], face.mIndices[(k + 1) % n], true);
        }
      }
    }
    // Each child runs its own try block, so an exception inside a child ends only that child's
    // walk and its later siblings still record.
    for (unsigned int i = 0; i < node->mNumChildren; ++i)
      if (node->mChildren) RecordNode(scene, node->mChildren[i], mapping, points, colors);
  } catch (...) {
    // The node's walk ends here; what it appended stays.
  }
}

void CDrawingLineRecorder::DrawSegments(cv::Mat& canvas, std::vector<cv::Point>& points,
                                        std::vector<cv::Scalar>& colors) {
  const cv::Point margin(1, 1);
  // The loop stops at whichever list runs out first, so only complete point pairs with a colour
  // are drawn.
  for (size_t k = 0; k < colors.size() && 2 * k + 1 < points.size(); ++k)
    cv::line(canvas, points[2 * k] + margin, points[2 * k + 1] + margin, colors[k], 1, cv::LINE_8, 0);
  // Clearing both lists leaves them ready for the next recording.
  points.clear();
  colors.clear();
}

cv::Mat CDrawingLineRecorder::MakeCanvas(int rows, int cols) {
  // White with zero alpha fills the canvas before any line is drawn on it.
  return cv::Mat(rows, cols, CV_8UC4, cv::Scalar(255, 255, 255, 0));
}

bool CDrawingLineRecorder::WriteImage(const char* fileName, const cv::Mat& image, CString* error) {
  CString path;
  CString reason;
  // Without a prepared path nothing is written, and the data folder's reason is passed on.
  if (!CDataFolder::PrepareFile(fileName, &path, &reason)) {
    if (error) *error = reason;
    return false;
  }
  return CJpegImageWriter::Write(path.GetString(), image, error);
}

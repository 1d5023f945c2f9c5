#pragma once

#include <opencv2/core.hpp>

#include <vector>

#include "CString.h"

struct aiScene;
struct aiNode;

// The rasteriser shared by the drawing image source and the scene's own
// drawing rasteriser: it collects the line segments of an Assimp drawing as
// pairs of integer pixel points with one colour each, draws them onto a
// 4-channel canvas, and writes images under the user's data folder.
//
// Segments by face size: one index gives a single pixel, two a line, more a
// closed polygon. Lines and points take the vertex's y as their second
// coordinate; the edges of polygons take its z, so that the faces of a flat
// drawing (z constant) all fall onto one row.
class CDrawingLineRecorder {
 public:
  // How a vertex becomes a pixel point: x to (int)((x - minX) * scaleX), and
  // the second coordinate (y for points and lines, z for polygon edges) to
  // (int)((value - min) * scaleSecond). The conversions truncate.
  struct Mapping {
    double minX = 0.0;
    double minY = 0.0;
    double minZ = 0.0;
    double scaleX = 1.0;
    double scaleSecond = 1.0;
    // The colour of vertices of a mesh without vertex colours (blue, green,
    // red, alpha).
    cv::Scalar defaultColor{5, 5, 5, 0};
  };

  // The largest canvas side accepted, in pixels; a drawing whose units would
  // give more is refused rather than taking gigabytes.
  static constexpr int kMaxCanvasSide = 16384;

  // Appends the segments of the node's meshes, in mesh and face order, then
  // those of its children, two points and one colour per segment. Meshes and
  // faces that name something outside the scene are skipped, and so is a
  // segment with an end that is not a finite number. An exception ends the
  // node's walk and keeps what was appended.
  static void RecordNode(const aiScene* scene, const aiNode* node, const Mapping& mapping,
                         std::vector<cv::Point>& points, std::vector<cv::Scalar>& colors);
  // Draws segment k from points[2k] to points[2k + 1], each moved by (1, 1)
  // for the canvas's margin, in colour k: 1 pixel thick, 8-connected. Then
  // empties both lists.
  static void DrawSegments(cv::Mat& canvas, std::vector<cv::Point>& points, std::vector<cv::Scalar>& colors);
  // A canvas of rows x cols pixels, 8 bits and 4 channels, filled with
  // (255, 255, 255, 0).
  static cv::Mat MakeCanvas(int rows, int cols);
  // Writes the image as a JPEG file of the file name under the user's data
  // folder (made when missing). A 4-channel image is written without its
  // fourth channel: JPEG holds blue, green and red. False, with the reason in
  // *error, when nothing could be written.
  static bool WriteImage(const char* fileName, const cv::Mat& image, CString* error);
};

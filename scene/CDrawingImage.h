#pragma once

#include <opencv2/core.hpp>

#include <vector>

#include "CString.h"

struct aiScene;
struct aiNode;

// The drawing image source: an image file, or a ".dxf" drawing rasterised
// into lines, as an OpenCV image (8 bits per channel, blue-green-red, with a
// fourth channel for drawings), which can be turned onto an enlarged canvas
// and resized. The scene makes one with itself and frees it with itself.
//
// Images share pixel buffers as cv::Mat does: after a load the working image
// is the source image; rotating makes a new working image from the source,
// so rotations never accumulate.
//
// A drawing is read through Assimp with the model import's steps. Its canvas
// has one pixel per drawing unit on x and y (plus a 1-pixel margin on every
// side), and the segments map the largest extent one unit to one pixel and
// scale the other axis by its ratio to it. Node transformations are not
// applied.
class CDrawingImage {
 public:
  CDrawingImage() = default;
  ~CDrawingImage();
  CDrawingImage(const CDrawingImage&) = delete;
  CDrawingImage& operator=(const CDrawingImage&) = delete;

  // Reads an image file, or rasterises a drawing when the path holds ".dxf"
  // (exactly so: ".DXF" is read as an image). 1 when the file was read; -1
  // when it could not be read, when the drawing holds no vertex, or when its
  // canvas would be more than kMaxCanvasSide pixels a side. On -1 both
  // images stay as they were.
  int Load(const CString& path);
  // Imports the drawing into m_drawingScene and sets the box and its centre.
  // 1 on success, else -1 with nothing held.
  int LoadDxf(const char* path);
  // The box of the vertices of every mesh the scene's nodes name, as stored
  // in the meshes; (1e10, 1e10, 1e10) to (-1e10, -1e10, -1e10) when there is
  // none. Sets m_boxMin and m_boxMax.
  void ComputeBounds(const aiScene* scene);
  // Widens the box by the node's meshes, then by its children's.
  void ComputeNodeBounds(const aiScene* scene, const aiNode* node);
  // Appends the segments of the node and its children to m_linePoints and
  // m_lineColors, mapped from the box (see CDrawingLineRecorder).
  void RecordLines(const aiScene* scene, const aiNode* node);
  // The source image turned by angle degrees about its centre onto a canvas
  // that holds it for 0 to 90 degrees, bilinear, the uncovered corners 0 in
  // every channel; it becomes the working image. 1, or -1 when there is no
  // source image.
  int Rotate(int angle);
  // Resizes the source and then the working image to width x height, each in
  // place, bicubic. 1, or -1 when there is no source image or a side is not
  // positive.
  int Resize(int width, int height);
  // The working image, sharing its pixels.
  cv::Mat GetWorkingImage() const { return m_workingImage; }
  // The source image, sharing its pixels.
  cv::Mat GetSourceImage() const { return m_sourceImage; }
  // Shares the source image into image: 1, or -1 when there is none.
  int CopySourceImage(cv::Mat& image) const;
  // Writes the source image as "Temp2.jpeg" in the user's data folder. False,
  // with the reason in *error, when there is no source image or it cannot be
  // written.
  bool SaveSourceImage(CString* error = nullptr) const;

  // Loads the file, then writes three images into the user's data folder:
  // "Temp3.jpeg", the image turned by 90 degrees; "Temp4.jpeg", the image
  // turned by 45 degrees and resized to 100 x 500; "Temp5.jpeg", the source
  // image resized to 100 x 500. Nothing is written unless the file loads.
  // False, with the reason in *error, when the file does not load or an image
  // cannot be written.
  bool WriteTestImages(const CString& path, CString* error);

  // Rows and columns of the canvas for the box: the extents plus 2,
  // truncated. False when the box is empty or not finite, or a side would be
  // more than kMaxCanvasSide pixels.
  static bool CanvasSize(const float* boxMin, const float* boxMax, int* rows, int* cols);

  const float* GetBoxMin() const { return m_boxMin; }
  const float* GetBoxMax() const { return m_boxMax; }
  const float* GetBoxCentre() const { return m_boxCentre; }
  const std::vector<cv::Point>& GetLinePoints() const { return m_linePoints; }
  const std::vector<cv::Scalar>& GetLineColors() const { return m_lineColors; }

 private:
  void ReleaseDrawingScene();

  cv::Mat m_sourceImage;
  cv::Mat m_workingImage;
  const aiScene* m_drawingScene = nullptr;  // released as soon as its lines are drawn
  float m_boxMin[3] = {1e10f, 1e10f, 1e10f};
  float m_boxMax[3] = {-1e10f, -1e10f, -1e10f};
  float m_boxCentre[3] = {0.0f, 0.0f, 0.0f};
  std::vector<cv::Point> m_linePoints;   // two per segment, before the margin
  std::vector<cv::Scalar> m_lineColors;  // one per segment
};

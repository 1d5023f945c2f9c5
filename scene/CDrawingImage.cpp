#include "CDrawingImage.h"

#include <assimp/cimport.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <opencv2/imgproc.hpp>

#include "CAssimpImportPath.h"
#include "CDrawingLineRecorder.h"
#include "CDxfCheck.h"
#include "CModelFileBytes.h"
#include "CModelImporter.h"
#include "CPictureDecoder.h"
#include "CRegularFileIO.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

}  // namespace

CDrawingImage::~CDrawingImage() { ReleaseDrawingScene(); }

void CDrawingImage::ReleaseDrawingScene() {
  if (m_drawingScene) aiReleaseImport(m_drawingScene);
  m_drawingScene = nullptr;
}

int CDrawingImage::Load(const CString& path) {
  if (path.Find(".dxf") < 0) {
    // The picture decoders the textures use: only the formats the program
    // reads, each by its own decoder, held to the size its header gives.
    cv::Mat image;
    try {
      CPictureDecoder picture;
      if (picture.Open(path)) image = picture.Decode();
      // The decoder gives the bottom row first; a drawing holds the top first.
      if (!image.empty()) cv::flip(image, image, 0);
    } catch (...) {
      image.release();
    }
    // An unreadable file leaves the images that were loaded before.
    if (image.empty()) return -1;
    m_sourceImage = image;
    m_workingImage = m_sourceImage;
    return 1;
  }

  if (LoadDxf(path.GetString()) != 1) return -1;
  cv::Mat flipped;
  int rows = 0;
  int cols = 0;
  // The canvas has one pixel per drawing unit: an empty drawing, or one in
  // units that would need gigabytes, is refused before any pixel is made.
  if (CanvasSize(m_boxMin, m_boxMax, &rows, &cols)) {
    try {
      cv::Mat canvas = CDrawingLineRecorder::MakeCanvas(rows, cols);
      RecordLines(m_drawingScene, m_drawingScene->mRootNode);
      ReleaseDrawingScene();
      CDrawingLineRecorder::DrawSegments(canvas, m_linePoints, m_lineColors);
      // Larger y values lie nearer the top of the image.
      cv::flip(canvas, flipped, 0);
    } catch (...) {
      flipped.release();
    }
  }
  ReleaseDrawingScene();
  m_linePoints.clear();
  m_lineColors.clear();
  if (flipped.empty()) return -1;
  m_sourceImage = flipped;
  m_workingImage = m_sourceImage;
  return 1;
}

int CDrawingImage::LoadDxf(const char* path) {
  ReleaseDrawingScene();
  if (!path) return -1;
  // A drawing cut short would be drawn in part.
  if (!CModelImporter::CheckBeforeReading(path, CDxfCheck::kMaxBytes, &CDxfCheck::Check).IsEmpty()) return -1;
  try {
    m_drawingScene = aiImportFileEx(path, CAssimpImportPath::kPostProcessFlags, CRegularFileIO::Get());
    if (!m_drawingScene) return -1;
    ComputeBounds(m_drawingScene);
    for (int i = 0; i < 3; ++i) m_boxCentre[i] = (m_boxMin[i] + m_boxMax[i]) / 2.0f;
    return 1;
  } catch (...) {
    ReleaseDrawingScene();
    return -1;
  }
}

void CDrawingImage::ComputeBounds(const aiScene* scene) {
  for (int i = 0; i < 3; ++i) {
    m_boxMin[i] = 1e10f;
    m_boxMax[i] = -1e10f;
  }
  try {
    if (scene) ComputeNodeBounds(scene, scene->mRootNode);
  } catch (...) {
    // The box keeps what was found so far.
  }
}

void CDrawingImage::ComputeNodeBounds(const aiScene* scene, const aiNode* node) {
  if (!scene || !node) return;
  for (unsigned int i = 0; i < node->mNumMeshes; ++i) {
    const aiMesh* mesh = CAssimpImportPath::NodeMesh(scene, node, i);
    if (!mesh || !mesh->mVertices) continue;
    for (unsigned int v = 0; v < mesh->mNumVertices; ++v) {
      const aiVector3D& p = mesh->mVertices[v];
      const float value[3] = {p.x, p.y, p.z};
      for (int axis = 0; axis < 3; ++axis) {
        m_boxMin[axis] = std::min(m_boxMin[axis], value[axis]);
        m_boxMax[axis] = std::max(m_boxMax[axis], value[axis]);
      }
    }
  }
  for (unsigned int i = 0; i < node->mNumChildren; ++i)
    if (node->mChildren) ComputeNodeBounds(scene, node->mChildren[i]);
}

void CDrawingImage::RecordLines(const aiScene* scene, const aiNode* node) {
  const double dx = static_cast<double>(m_boxMax[0]) - m_boxMin[0];
  const double dy = static_cast<double>(m_boxMax[1]) - m_boxMin[1];
  const double dz = static_cast<double>(m_boxMax[2]) - m_boxMin[2];
  const double largest = std::max({dx, dy, dz});
  const double k = largest == 0.0 ? 1.0 : 1.0 / largest;
  CDrawingLineRecorder::Mapping mapping;
  mapping.minX = m_boxMin[0];
  mapping.minY = m_boxMin[1];
  mapping.minZ = m_boxMin[2];
  mapping.scaleX = k * dx;
  mapping.scaleSecond = k * dy;
  mapping.defaultColor = cv::Scalar(5, 5, 5, 0);
  CDrawingLineRecorder::RecordNode(scene, node, mapping, m_linePoints, m_lineColors);
}

bool CDrawingImage::CanvasSize(const float* boxMin, const float* boxMax, int* rows, int* cols) {
  const float height = boxMax[1] - boxMin[1] + 2.0f;
  const float width = boxMax[0] - boxMin[0] + 2.0f;
  const float limit = static_cast<float>(CDrawingLineRecorder::kMaxCanvasSide);
  // The negated tests also refuse values that are not numbers.
  if (!(height >= 2.0f && height < limit + 1.0f) || !(width >= 2.0f && width < limit + 1.0f)) return false;
  *rows = static_cast<int>(height);
  *cols = static_cast<int>(width);
  return true;
}

int CDrawingImage::Rotate(int angle) {
  if (m_sourceImage.empty()) return -1;
  const double w = m_sourceImage.cols;
  const double h = m_sourceImage.rows;
  const double theta = angle * kRadiansPerDegree;
  const double complement = (90 - angle) * kRadiansPerDegree;
  const int newWidth = std::abs(static_cast<int>(w * std::cos(theta) + h * std::cos(complement)));
  const int newHeight = std::abs(static_cast<int>(w * std::sin(theta) + h * std::sin(complement)));
  if (newWidth < 1 || newHeight < 1) return -1;

  // The turn about the source's centre, then the shift of that centre to the
  // middle of the new canvas.
  const double c = std::cos(theta);
  const double s = std::sin(theta);
  cv::Mat matrix = (cv::Mat_<double>(2, 3) << c, s, (1.0 - c) * w / 2.0 - s * h / 2.0 + (newWidth - w) / 2.0,
                    -s, c, s * w / 2.0 + (1.0 - c) * h / 2.0 + (newHeight - h) / 2.0);
  try {
    cv::Mat turned;
    cv::warpAffine(m_sourceImage, turned, matrix, cv::Size(newWidth, newHeight), cv::INTER_LINEAR,
                   cv::BORDER_CONSTANT, cv::Scalar(0, 0, 0, 0));
    m_workingImage = turned;
  } catch (const cv::Exception&) {
    return -1;
  }
  return 1;
}

int CDrawingImage::Resize(int width, int height) {
  if (m_sourceImage.empty() || width < 1 || height < 1) return -1;
  try {
    cv::resize(m_sourceImage, m_sourceImage, cv::Size(width, height), 0.0, 0.0, cv::INTER_CUBIC);
    if (!m_workingImage.empty())
      cv::resize(m_workingImage, m_workingImage, cv::Size(width, height), 0.0, 0.0, cv::INTER_CUBIC);
  } catch (const cv::Exception&) {
    return -1;
  }
  return 1;
}

int CDrawingImage::CopySourceImage(cv::Mat& image) const {
  if (m_sourceImage.empty()) return -1;
  image = m_sourceImage;
  return 1;
}

bool CDrawingImage::SaveSourceImage(CString* error) const {
  return CDrawingLineRecorder::WriteImage("Temp2.jpeg", m_sourceImage, error);
}

bool CDrawingImage::WriteTestImages(const CString& path, CString* error) {
  if (Load(path) != 1) {
    if (error) error->Format("Cannot read the drawing or image \"%s\".", path.GetString());
    return false;
  }
  CString first;
  bool written = true;
  auto write = [&](const char* name, const cv::Mat& image) {
    CString reason;
    if (CDrawingLineRecorder::WriteImage(name, image, &reason)) return;
    if (written) first = reason;
    written = false;
  };
  Rotate(90);
  write("Temp3.jpeg", m_workingImage);
  // Rotating starts again from the source image.
  Rotate(45);
  Resize(100, 500);
  write("Temp4.jpeg", m_workingImage);
  write("Temp5.jpeg", m_sourceImage);
  if (!written && error) *error = first;
  return written;
}

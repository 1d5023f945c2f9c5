#pragma once
// Shared by the document body tests: an animation list that owns its
// animations, files in a folder of the test's own, and small bitmaps.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "ArchiveBytes.h"
#include "CArchiveException.h"
#include "CQor3DAnimation.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "CTempFolder.h"
#include "PictureFiles.h"

// The document's list of animations; deletes them with itself.
struct AnimationList {
  AnimationList() = default;
  AnimationList(const AnimationList&) = delete;
  AnimationList& operator=(const AnimationList&) = delete;
  ~AnimationList() { Clear(); }
  void Clear() {
    for (int i = 0; i < list.GetSize(); ++i) delete list[i];
    list.RemoveAll();
  }
  CQor3DAnimation* Add(CScene& scene, const char* name) {
    CQor3DAnimation* animation = scene.CreateAnimation();
    animation->SetName(name);
    list.Add(animation);
    return animation;
  }
  CQor3DAnimation* operator[](int i) { return list[i]; }
  int Size() const { return list.GetSize(); }

  CQor3DAnimationArray list;
};

// A folder of its own under the private temporary folder, emptied first.
inline std::string TestFolder(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(CTempFolder::Path().str()) / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder.string() + "/";
}

inline void WriteFileBytes(const std::string& path, const ArchiveBytes::Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline ArchiveBytes::Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return ArchiveBytes::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A side x side bitmap of one colour, as its file bytes.
inline ArchiveBytes::Bytes BitmapBytes(int side, int blue, int green, int red) {
  ArchiveBytes::Bytes image =
      PictureFiles::Encode(".bmp", cv::Mat(side, side, CV_8UC3, cv::Scalar(blue, green, red)));
  EXPECT_FALSE(image.empty());
  return image;
}

// Records of a version-13 document body: an embedded texture file, an
// object's base record (type code, name, colour (0.1, green, 0.7), texture
// repeat and texture index), an initial spot at (x, y, z) of one size, and a
// move step to (x, y, z).
inline ArchiveBytes EmbeddedTextureRecord(const std::string& extension, const ArchiveBytes::Bytes& content) {
  return ArchiveBytes().String(extension).Uint(static_cast<uint32_t>(content.size())).Raw(content);
}

inline ArchiveBytes BaseRecord13(int typeCode, const std::string& name, double green, int repeat,
                                 int texture) {
  return ArchiveBytes().Int(typeCode).String(name).Doubles({0.1, green, 0.7}).Int(repeat).Int(texture);
}

inline ArchiveBytes SpotRecord13(int index, double x, double y, double z, double size) {
  return ArchiveBytes()
      .Int(index)
      .Bool(true)
      .Doubles({x, y, z, 0, 0, 0})
      .Doubles({size, size, size})
      .Bool(false)
      .String("")
      .Double(0)
      .Bool(false);
}

inline ArchiveBytes StepRecord13(int index, double x, double y, double z) {
  return ArchiveBytes()
      .Int(index)
      .Int(0)
      .Bool(true)
      .Doubles({x, y, z, 0, 0, 0})
      .String("")
      .Double(0)
      .Double(100)
      .Bool(false)
      .Bool(true)
      .Double(1.0);
}

// The body a scene writes for the animations.
inline ArchiveBytes::Bytes BodyOf(CScene& scene, CQor3DAnimationArray* animations) {
  return ArchiveBytes::Written([&](CArchive& ar) { scene.WriteContent(ar, animations); });
}

// Writes a document of a cube and a sphere placed by an "Initialize"
// animation. With a bitmap path, the cube's sides show a side x side bitmap
// of that green, written there first.
inline void WriteSmallDocument(const std::string& path, const std::string& bitmapPath = "", int side = 0,
                               int green = 0) {
  CScene scene;
  CQor3DObject* cube = scene.CreateObject(CQor3DTypeCode::kCube);
  cube->SetName("cube");
  if (!bitmapPath.empty()) {
    WriteFileBytes(bitmapPath, BitmapBytes(side, 0, green, 0));
    cube->SetSideTextureId(scene.LoadTextureFile(bitmapPath.c_str(), bitmapPath.c_str()));
  }
  CQor3DObject* sphere = scene.CreateObject(CQor3DTypeCode::kSphere);
  sphere->SetName("sphere");
  scene.AddObject(cube, 0, 0, 0, 0);
  scene.AddObject(sphere, 0, 0, 0, 0);
  sphere->SetPositionX(4.0);
  AnimationList animations;
  CQor3DAnimation* animation = animations.Add(scene, "Initialize");
  animation->AddObject(cube);
  animation->AddObject(sphere);
  scene.WriteContentToFile(path.c_str(), &animations.list);
}

// Expects reading the bytes, written to the path, as a document to fail with
// an archive error of that cause, leaving the scene and the list empty.
inline void ExpectDocumentRejected(const std::string& path, const ArchiveBytes::Bytes& bytes, int cause) {
  CScene scene;
  AnimationList animations;
  WriteFileBytes(path, bytes);
  try {
    scene.ReadContent(path.c_str(), &animations.list);
    ADD_FAILURE() << "read without error";
  } catch (CArchiveException& e) {
    EXPECT_EQ(e.m_cause, cause);
  }
  EXPECT_EQ(scene.GetObjectList()->GetSize(), 0);
  EXPECT_EQ(animations.Size(), 0);
}

#pragma once
// Shared by the document body tests: an animation list that owns its
// animations, files in a folder of the test's own, and small bitmaps.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

#include "ArchiveBytes.h"
#include "CQor3DAnimation.h"
#include "CQor3DObject.h"
#include "CScene.h"
#include "CTempFolder.h"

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
  ArchiveBytes::Bytes image;
  EXPECT_TRUE(cv::imencode(".bmp", cv::Mat(side, side, CV_8UC3, cv::Scalar(blue, green, red)), image));
  return image;
}

// The body a scene writes for the animations.
inline ArchiveBytes::Bytes BodyOf(CScene& scene, CQor3DAnimationArray* animations) {
  return ArchiveBytes::Written([&](CArchive& ar) { scene.WriteContent(ar, animations); });
}

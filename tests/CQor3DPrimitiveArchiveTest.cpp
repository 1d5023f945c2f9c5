#include <gtest/gtest.h>

#include <filesystem>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "ArchiveBytes.h"
#include "CQor3DCubeObject.h"
#include "CQor3DPyramidObject.h"
#include "CScene.h"
#include "CTempFolder.h"
#include "PictureFiles.h"
#include "TextureProbe.h"

namespace fs = std::filesystem;

namespace {

using Bytes = ArchiveBytes::Bytes;

// The base record of an object named "P" with the cube's colour (0, 0, 0.7)
// and repeat 1, as a file of the version holds it, without the texture
// fields.
ArchiveBytes BaseRecord() { return ArchiveBytes().String("P").Doubles({0, 0, 0.7}).Int(1); }

// A small bitmap as an embedded file record.
ArchiveBytes EmbeddedBitmap(int side) {
  Bytes image = PictureFiles::Encode(".bmp", cv::Mat(side, side, CV_8UC3, cv::Scalar(10, 20, 30)));
  EXPECT_FALSE(image.empty());
  return ArchiveBytes().String("bmp").Uint(static_cast<uint32_t>(image.size())).Raw(image);
}

class CQor3DPrimitiveArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_cube.SetName("P");
    m_pyramid.SetName("P");
    m_pyramid.SetColor(0, 0, 0.7);
  }

  // Loads the record into the object; expects it read to the end.
  void LoadAll(CQor3DObject& object, int version, const Bytes& bytes) {
    EXPECT_EQ(ArchiveBytes::Read(bytes, [&](CArchive& ar) { object.Load(version, ar, &m_scene); }), 0u);
  }
  int SlotWidth(int index) { return TextureLevelSize(m_scene, index).first; }

  CScene m_scene{CTempFolder::Path()};
  CQor3DCubeObject m_cube;
  CQor3DPyramidObject m_pyramid;
};

TEST_F(CQor3DPrimitiveArchiveTest, CurrentRecordsAppendTheFaceIds) {
  m_cube.SetSideTextureId(2);
  m_cube.SetTopTextureId(1);
  m_cube.SetBottomTextureId(0);
  EXPECT_EQ(ArchiveBytes::Written([&](CArchive& ar) { m_cube.Save(13, ar, &m_scene); }),
            BaseRecord().Int(2).Int(0).Int(1).Int(2).Get());

  m_pyramid.SetSideTextureId(3);
  m_pyramid.SetBottomTextureId(4);
  EXPECT_EQ(ArchiveBytes::Written([&](CArchive& ar) { m_pyramid.Save(13, ar, &m_scene); }),
            BaseRecord().Int(3).Int(3).Int(4).Get());
}

TEST_F(CQor3DPrimitiveArchiveTest, CurrentRecordsReadBackTheFaceIds) {
  // The cube's own copy of the side id is read last and wins.
  LoadAll(m_cube, 13, BaseRecord().Int(5).Int(0).Int(1).Int(2));
  EXPECT_EQ(m_cube.GetBottomTextureId(), 0);
  EXPECT_EQ(m_cube.GetTopTextureId(), 1);
  EXPECT_EQ(m_cube.GetTextureId(), 2);

  LoadAll(m_pyramid, 13, BaseRecord().Int(3).Int(6).Int(4));
  EXPECT_EQ(m_pyramid.GetTextureId(), 6);
  EXPECT_EQ(m_pyramid.GetLowerFaceTextureId(), 4);
}

TEST_F(CQor3DPrimitiveArchiveTest, OldCubeRecordsCarryTheirFaceTextures) {
  // Version 10: bottom 2 with its file, top -1.
  m_cube.SetTopTextureId(7);
  LoadAll(m_cube, 10, BaseRecord().Int(2).Raw(EmbeddedBitmap(8)).Int(-1));
  EXPECT_EQ(m_cube.GetBottomTextureId(), 0);
  EXPECT_EQ(SlotWidth(0), 8);
  EXPECT_EQ(m_cube.GetTopTextureId(), 7);

  // Version 6: the base record's file, then bottom and top: three slots in
  // file order.
  CQor3DCubeObject cube;
  LoadAll(cube, 6,
          BaseRecord()
              .Int(0)
              .Raw(EmbeddedBitmap(2))
              .Int(1)
              .Raw(EmbeddedBitmap(4))
              .Int(0)
              .Raw(EmbeddedBitmap(16)));
  EXPECT_EQ(cube.GetTextureId(), 1);
  EXPECT_EQ(cube.GetBottomTextureId(), 2);
  EXPECT_EQ(cube.GetTopTextureId(), 3);
  EXPECT_EQ(SlotWidth(1), 2);
  EXPECT_EQ(SlotWidth(3), 16);

  // An empty file record is no texture.
  CQor3DCubeObject empty;
  LoadAll(empty, 12, BaseRecord().Int(4).Raw(ArchiveBytes().String("").Uint(0)).Int(-1));
  EXPECT_EQ(empty.GetBottomTextureId(), -1);
}

TEST_F(CQor3DPrimitiveArchiveTest, OldPyramidRecordsHoldOneTextureForBothFaces) {
  m_pyramid.SetSideTextureId(3);
  m_pyramid.SetBottomTextureId(4);
  const Bytes none = BaseRecord().Int(-1);
  EXPECT_EQ(none.size() - BaseRecord().Get().size(), 4u);
  LoadAll(m_pyramid, 9, none);
  EXPECT_EQ(m_pyramid.GetTextureId(), 3);
  EXPECT_EQ(m_pyramid.GetLowerFaceTextureId(), 4);

  LoadAll(m_pyramid, 9, BaseRecord().Int(0).Raw(EmbeddedBitmap(4)));
  EXPECT_EQ(m_pyramid.GetTextureId(), 0);
  EXPECT_EQ(m_pyramid.GetLowerFaceTextureId(), 0);
}

TEST_F(CQor3DPrimitiveArchiveTest, OlderVersionsAreWrittenAsTheyAreRead) {
  const std::string image = std::string(CTempFolder::Path().GetString()) + "primitive-face.bmp";
  ASSERT_TRUE(PictureFiles::Write(image, cv::Mat(4, 4, CV_8UC3, cv::Scalar(1, 2, 3))));
  ASSERT_EQ(m_scene.LoadTextureFile(image.c_str(), "face"), 0);
  m_cube.SetTextureId(-1);
  m_cube.SetTopTextureId(0);
  m_pyramid.SetTextureId(0);
  for (int version : {5, 6, 9, 12}) {
    SCOPED_TRACE(version);
    CScene scene(CTempFolder::Path());
    CQor3DCubeObject cube;
    const Bytes cubeBytes = ArchiveBytes::Written([&](CArchive& ar) { m_cube.Save(version, ar, &m_scene); });
    EXPECT_EQ(ArchiveBytes::Read(cubeBytes, [&](CArchive& ar) { cube.Load(version, ar, &scene); }), 0u);
    EXPECT_EQ(cube.GetTopTextureId(), 0);
    EXPECT_EQ(cube.GetBottomTextureId(), -1);
    EXPECT_EQ(scene.GetTextureIds()->GetSize(), 1);

    CQor3DPyramidObject pyramid;
    const Bytes pyramidBytes =
        ArchiveBytes::Written([&](CArchive& ar) { m_pyramid.Save(version, ar, &m_scene); });
    EXPECT_EQ(ArchiveBytes::Read(pyramidBytes, [&](CArchive& ar) { pyramid.Load(version, ar, &scene); }), 0u);
    // Versions 5 and 6 also carry the file in the base record; every copy of
    // the same image names the slot the cube's copy took.
    EXPECT_EQ(pyramid.GetLowerFaceTextureId(), 0);
    EXPECT_EQ(pyramid.GetTextureId(), 0);
    EXPECT_EQ(scene.GetTextureIds()->GetSize(), 1);
  }
  fs::remove(image);
}

}  // namespace

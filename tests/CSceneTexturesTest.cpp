#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "CQor3DAnimation.h"
#include "CQor3DEmbeddedFile.h"
#include "CQor3DObject.h"
#include "CScene.h"
#include "CTempFolder.h"
#include "DocumentTestSupport.h"
#include "PictureFiles.h"
#include "TextureProbe.h"

namespace fs = std::filesystem;

namespace {

// A scene with an empty table, and a folder of its own for the test's images
// inside the private temporary folder.
class CSceneTexturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = std::string(CTempFolder::Path().GetString()) + "textures-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    fs::remove_all(m_folder);
    fs::create_directories(m_folder);
  }
  void TearDown() override { fs::remove_all(m_folder); }

  // A 4 x 4 red image, written in the format its name asks for.
  CString WriteImage(const std::string& name) {
    const std::string path = m_folder + name;
    EXPECT_TRUE(PictureFiles::Write(path, cv::Mat(4, 4, CV_8UC3, cv::Scalar(0, 0, 255))));
    return CString(path);
  }
  // A 4 x 4 red image encoded as format (".png", ".jpg", ...) under any name,
  // folders included.
  CString WriteEncoded(const std::string& name, const std::string& format) {
    std::vector<BYTE> bytes = PictureFiles::Encode(format, cv::Mat(4, 4, CV_8UC3, cv::Scalar(0, 0, 255)));
    EXPECT_FALSE(bytes.empty());
    const fs::path path = m_folder + name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return CString(path.string());
  }
  // The n-th temporary copy of the scene, in the scene's own folder.
  static std::string TempCopy(CScene& scene, int n) {
    return std::string(scene.Textures().GetFolder().GetString()) + "temp_" + std::to_string(n) + ".bmp";
  }
  int TableSize() { return m_scene.GetTextureIds()->GetSize(); }
  std::pair<int, int> LevelSize(int index) { return TextureLevelSize(m_scene, index); }

  std::string m_folder;
  CScene m_scene{CTempFolder::Path()};
};

TEST_F(CSceneTexturesTest, LoadsAppendSlotsInOrderAndBmpKeepsItsPath) {
  const CString wall = WriteImage("wall.bmp");
  EXPECT_EQ(m_scene.LoadTextureFile(wall, "first"), 0);
  EXPECT_EQ(m_scene.LoadTextureFile(wall, "second"), 1);
  ASSERT_EQ(TableSize(), 2);
  EXPECT_EQ(m_scene.GetTexturePaths()->GetAt(0), wall);
  EXPECT_EQ(m_scene.GetTextureNames()->GetAt(1), CString("second"));
  GLuint a = 0, b = 0;
  ASSERT_TRUE(m_scene.GetTextureGLName(0, &a));
  ASSERT_TRUE(m_scene.GetTextureGLName(1, &b));
  EXPECT_NE(a, b);
  EXPECT_EQ(LevelSize(0), std::make_pair(4, 4));
}

TEST_F(CSceneTexturesTest, OtherExtensionsAreCopiedToANumberedBmp) {
  // The copy keeps the source's bytes; decoding goes by content. A dot in a
  // folder name makes "2009/wall" the extension, which is not "bmp" either.
  for (const std::string name : {"wall.BMP", "wall.jpg", "maps.2009/wall"}) {
    SCOPED_TRACE(name);
    const CString path = WriteEncoded(name, ".png");
    CScene scene(CTempFolder::Path());
    ASSERT_EQ(scene.LoadTextureFile(path, "caller's name"), 0);
    EXPECT_EQ(scene.GetTexturePaths()->GetAt(0), CString(TempCopy(scene, 1)));
    EXPECT_TRUE(CTempFolder::IsInside(scene.GetTexturePaths()->GetAt(0)));
    EXPECT_EQ(scene.GetTextureNames()->GetAt(0), CString("caller's name"));
    EXPECT_EQ(fs::file_size(TempCopy(scene, 1)), fs::file_size(path.str()));
    EXPECT_EQ(TextureLevelSize(scene, 0), std::make_pair(4, 4));
  }
}

TEST_F(CSceneTexturesTest, AJpegNamedBmpIsDecodedByItsContent) {
  const CString photo = WriteEncoded("photo.bmp", ".jpg");
  ASSERT_EQ(m_scene.LoadTextureFile(photo, photo), 0);
  EXPECT_EQ(m_scene.GetTexturePaths()->GetAt(0), photo);
  EXPECT_EQ(LevelSize(0), std::make_pair(4, 4));
}

TEST_F(CSceneTexturesTest, AMissingFileOrAFolderGivesMinusOneAndTheTableDoesNotGrow) {
  EXPECT_EQ(m_scene.LoadTextureFile((m_folder + "none.jpg").c_str(), "none"), -1);
  EXPECT_EQ(m_scene.LoadTextureFile(m_folder.c_str(), "folder"), -1);
  EXPECT_EQ(m_scene.FindOrLoadTexture((m_folder + "none.bmp").c_str()), -1);
  EXPECT_EQ(TableSize(), 0);
  EXPECT_EQ(m_scene.GetTextureNames()->GetSize(), 0);
  EXPECT_EQ(m_scene.GetTexturePaths()->GetSize(), 0);
}

TEST_F(CSceneTexturesTest, AFailedCopyIsAFailedLoadNotAStaleFile) {
  // A folder where the copy should go makes the copy fail.
  const int next = 40;
  for (int i = 1; i < next; ++i) m_scene.Textures().NewTempFilePath("bmp");
  fs::create_directories(TempCopy(m_scene, next) + "/stale.bmp");
  EXPECT_EQ(m_scene.LoadTextureFile(WriteImage("wall.png"), "wall"), -2);
  EXPECT_EQ(TableSize(), 0);
  fs::remove_all(TempCopy(m_scene, next));
}

TEST_F(CSceneTexturesTest, AFileThatDoesNotDecodeStillTakesItsSlotWithoutAnImage) {
  // The document reader relies on the n-th load getting index n-1.
  const std::string junk = m_folder + "junk.bmp";
  std::ofstream(junk) << "not an image";
  EXPECT_EQ(m_scene.LoadTextureFile(junk.c_str(), "junk"), 0);
  EXPECT_EQ(LevelSize(0), std::make_pair(0, 0));
  EXPECT_EQ(m_scene.LoadTextureFile(WriteImage("wall.bmp"), "wall"), 1);
}

TEST_F(CSceneTexturesTest, OddRowLengthsUploadWithoutSkew) {
  // 3 x 2 pixels: 9 bytes a row, so the rows need padding to 12. The top
  // row is blue, blue, green; the bottom row red. Level 0 is 4 x 2, whose
  // second texel of the top row lies between the two blue pixels: it shows
  // green when the row was read from the wrong offset. Every row must be
  // there: the mipmap builder's own scaling would drop the top one.
  cv::Mat image(2, 3, CV_8UC3, cv::Scalar(0, 0, 255));
  image.at<cv::Vec3b>(0, 0) = {255, 0, 0};
  image.at<cv::Vec3b>(0, 1) = {255, 0, 0};
  image.at<cv::Vec3b>(0, 2) = {0, 255, 0};
  const std::string path = m_folder + "odd.bmp";
  ASSERT_TRUE(PictureFiles::Write(path, image));

  int w = 0, h = 0;
  std::unique_ptr<BYTE[]> pixels(m_scene.LoadImagePixels(path.c_str(), &w, &h));
  ASSERT_TRUE(pixels);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  // Bottom row first, then the top row at the padded offset 12.
  EXPECT_EQ(std::vector<BYTE>(pixels.get(), pixels.get() + 3), (std::vector<BYTE>{0, 0, 255}));
  EXPECT_EQ(std::vector<BYTE>(pixels.get() + 12, pixels.get() + 21),
            (std::vector<BYTE>{255, 0, 0, 255, 0, 0, 0, 255, 0}));

  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // whatever was left behind
  ASSERT_EQ(m_scene.LoadTextureFile(path.c_str(), "odd"), 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  ASSERT_EQ(LevelSize(0), std::make_pair(4, 2));
  std::vector<BYTE> texels(4 * 2 * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_BGR, GL_UNSIGNED_BYTE, texels.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  auto texel = [&](int x, int y) {
    const BYTE* t = &texels[static_cast<size_t>((y * 4 + x) * 3)];
    return std::vector<BYTE>{t[0], t[1], t[2]};
  };
  // Texture row 0 is the image's bottom row.
  for (int x = 0; x < 4; ++x) EXPECT_EQ(texel(x, 0), (std::vector<BYTE>{0, 0, 255})) << x;
  EXPECT_EQ(texel(0, 1), (std::vector<BYTE>{255, 0, 0}));
  EXPECT_EQ(texel(1, 1), (std::vector<BYTE>{255, 0, 0}));
  EXPECT_EQ(texel(3, 1), (std::vector<BYTE>{0, 255, 0}));
}

TEST_F(CSceneTexturesTest, LoadImagePixelsLeavesTheSizeAloneForAnUndecodableFile) {
  int w = 7, h = 9;
  EXPECT_EQ(m_scene.LoadImagePixels((m_folder + "none.png").c_str(), &w, &h), nullptr);
  EXPECT_EQ(w, 7);
  EXPECT_EQ(h, 9);
}

TEST_F(CSceneTexturesTest, FindOrLoadReusesANameAndRemovedSlotsAreReusedFirst) {
  const CString wall = WriteImage("wall.bmp");
  const CString roof = WriteImage("roof.bmp");
  ASSERT_EQ(m_scene.FindOrLoadTexture(wall), 0);
  ASSERT_EQ(m_scene.FindOrLoadTexture(roof), 1);
  GLuint before = 0;
  ASSERT_TRUE(m_scene.GetTextureGLName(0, &before));
  EXPECT_EQ(m_scene.FindOrLoadTexture(wall), 0);
  EXPECT_EQ(TableSize(), 2);

  EXPECT_TRUE(m_scene.RemoveTexture(0));
  GLuint name = 0;
  EXPECT_FALSE(m_scene.GetTextureGLName(0, &name));
  EXPECT_FALSE(glIsTexture(before));
  EXPECT_EQ(m_scene.GetTextureNames()->GetAt(0), CString(""));
  EXPECT_EQ(m_scene.GetTexturePaths()->GetAt(0), wall);
  // The emptied name of a free slot is no texture.
  EXPECT_EQ(m_scene.FindOrLoadTexture(""), -1);

  EXPECT_EQ(m_scene.LoadTextureFile(roof, "again"), 0);
  EXPECT_EQ(m_scene.GetTexturePaths()->GetAt(0), roof);
  EXPECT_EQ(TableSize(), 2);
}

TEST_F(CSceneTexturesTest, BadIndicesAreNeitherRemovedNorBound) {
  ASSERT_EQ(m_scene.LoadTextureFile(WriteImage("wall.bmp"), "wall"), 0);
  ASSERT_TRUE(m_scene.RemoveTexture(0));
  GLuint name = 12345;
  for (int index : {-1, 0, 1, 99}) {
    SCOPED_TRACE(index);
    EXPECT_FALSE(m_scene.RemoveTexture(index));
    EXPECT_FALSE(m_scene.GetTextureGLName(index, &name));
  }
  EXPECT_EQ(name, 12345u);
}

TEST_F(CSceneTexturesTest, DeleteTexturesEmptiesTheTableAndItStartsAgainAtZero) {
  const CString wall = WriteImage("wall.bmp");
  m_scene.LoadTextureFile(wall, "a");
  m_scene.LoadTextureFile(wall, "b");
  m_scene.DeleteTextures();
  EXPECT_EQ(TableSize(), 0);
  EXPECT_EQ(m_scene.GetTexturePaths()->GetSize(), 0);
  ASSERT_EQ(m_scene.LoadTextureFile(wall, "c"), 0);
  // The three arrays stay parallel.
  EXPECT_EQ(m_scene.GetTextureNames()->GetSize(), 1);
  EXPECT_EQ(m_scene.GetTexturePaths()->GetSize(), 1);
  EXPECT_EQ(m_scene.GetTexturePaths()->GetAt(0), wall);
}

}  // namespace

// A document carries as many picture files as its reader takes, and no
// more: a full table refuses the next picture, so that every scene saved
// opens again. A freed slot makes room.
TEST_F(CSceneTexturesTest, AFullTableRefusesTheNextPictureAndItsDocumentOpensAgain) {
  const CString image = WriteImage("red.bmp");
  CScene scene;
  CQor3DObject* cube = scene.CreateObject(4);
  scene.AddObject(cube, 0, 0, 0, 0);
  for (int i = 0; i < CQor3DEmbeddedFile::kMaxFilesPerDocument; ++i)
    ASSERT_EQ(scene.LoadTextureFile(image, image), i);
  EXPECT_TRUE(scene.Textures().IsFull());
  EXPECT_EQ(scene.LoadTextureFile(image, image), CSceneTextureTable::kTableFull);
  EXPECT_EQ(scene.GetTextureIds()->GetSize(), CQor3DEmbeddedFile::kMaxFilesPerDocument);
  ASSERT_TRUE(scene.Textures().Remove(17));
  EXPECT_EQ(scene.LoadTextureFile(image, image), 17);
  cube->SetSideTextureId(CQor3DEmbeddedFile::kMaxFilesPerDocument - 1);

  const std::string path = m_folder + "full.3DQorAnimation";
  CQor3DAnimationArray animations;
  CQor3DAnimation* animation = scene.CreateAnimation();
  animation->AddObject(cube);
  animations.Add(animation);
  scene.WriteContentToFile(path.c_str(), &animations);
  delete animation;

  CScene read;
  CQor3DAnimationArray readAnimations;
  read.ReadContent(path.c_str(), &readAnimations);
  EXPECT_EQ(read.GetTextureIds()->GetSize(), CQor3DEmbeddedFile::kMaxFilesPerDocument);
  ASSERT_EQ(read.GetObjectList()->GetSize(), 1);
  EXPECT_EQ(read.GetObjectList()->GetAt(0)->GetSideTextureId(), CQor3DEmbeddedFile::kMaxFilesPerDocument - 1);
  EXPECT_EQ(TextureLevelSize(read, CQor3DEmbeddedFile::kMaxFilesPerDocument - 1), std::make_pair(4, 4));
  for (int i = 0; i < readAnimations.GetSize(); ++i) delete readAnimations[i];

  // Nor does a document imported into the full scene bring a picture more.
  const std::string small = m_folder + "small.3DQorAnimation";
  WriteSmallDocument(small, m_folder + "green.bmp", 2, 255);
  EXPECT_EQ(read.ImportAnimationDocument(small.c_str(), 18), nullptr);
  EXPECT_EQ(read.GetLastImportError(),
            CString(("Cannot read the animation document \"" + small +
                     "\": with its pictures the scene would hold more than 10000, more than a "
                     "document can carry.")
                        .c_str()));
  EXPECT_EQ(read.GetTextureIds()->GetSize(), CQor3DEmbeddedFile::kMaxFilesPerDocument);
}

// Empty picture records take a slot each, and count against what a document
// may carry as pictures do: a document of more is refused at the first
// record too many, with the table and the scene as they were. Up to the
// cap they open without a driver texture each, and the full table says
// what fills it.
TEST_F(CSceneTexturesTest, EmptyPictureRecordsCountAgainstTheCapAndTakeNoDriverTexture) {
  const int cap = CQor3DEmbeddedFile::kMaxFilesPerDocument;
  const auto emptyRecords = [](int count, const ArchiveBytes::Bytes& picture) {
    ArchiveBytes body;
    body.Int(13).Int(count + (picture.empty() ? 0 : 1));
    if (!picture.empty()) body.Raw(EmbeddedTextureRecord("bmp", picture));
    for (int i = 0; i < count; ++i) body.Raw(EmbeddedTextureRecord("bmp", {}));
    return body.Int(0).Int(0);
  };
  const std::string tooMany = m_folder + "too-many.3DQorAnimation";
  ExpectDocumentRejected(tooMany, emptyRecords(cap + 1, {}), CArchiveException::badIndex);
  CString detail;
  try {
    CScene scene;
    scene.ReadContent(tooMany.c_str(), nullptr);
  } catch (CArchiveException& e) {
    detail = e.m_strDetail;
  }
  EXPECT_EQ(detail, CString("the document holds more than 10000 picture records"));

  // A scene with a picture of its own keeps it, and takes none of the slots.
  const CString wall = WriteImage("wall.bmp");
  ASSERT_EQ(m_scene.LoadTextureFile(wall, "wall"), 0);
  GLuint wallName = 0;
  ASSERT_TRUE(m_scene.GetTextureGLName(0, &wallName));
  CQor3DObject* cube = m_scene.CreateObject(4);
  m_scene.AddObject(cube, 0, 0, 0, 0);
  EXPECT_THROW(m_scene.ReadContent(tooMany.c_str(), nullptr), CArchiveException);
  EXPECT_EQ(TableSize(), 1);
  EXPECT_EQ(m_scene.GetObjectList()->GetSize(), 1);
  GLuint name = 0;
  EXPECT_TRUE(m_scene.GetTextureGLName(0, &name));
  EXPECT_EQ(name, wallName);
  EXPECT_EQ(LevelSize(0), std::make_pair(4, 4));

  // A picture and empty records up to the cap open; the empty slots have no
  // driver texture, and Set Texture's refusal says what fills the table.
  const std::string full = m_folder + "full.3DQorAnimation";
  WriteFileBytes(full, emptyRecords(cap - 1, BitmapBytes(2, 0, 255, 0)));
  CScene read;
  read.ReadContent(full.c_str(), nullptr);
  ASSERT_EQ(read.GetTextureIds()->GetSize(), cap);
  EXPECT_EQ(TextureLevelSize(read, 0), std::make_pair(2, 2));
  for (int slot : {1, cap / 2, cap - 1}) {
    ASSERT_TRUE(read.GetTextureGLName(slot, &name));
    EXPECT_EQ(name, 0u) << slot;
  }
  EXPECT_EQ(read.Textures().CountPictures(), 1);
  EXPECT_TRUE(read.Textures().IsFull());
  EXPECT_EQ(read.LoadTextureFile(wall, "wall"), CSceneTextureTable::kTableFull);
  EXPECT_EQ(
      read.Textures().DescribeFull(),
      CString("The scene's table of pictures is full: it holds 1 picture and 9999 empty picture records "
              "kept from the documents opened, 10000 in all, as many as a document can carry"));
}

// A document with a few empty picture records among its pictures opens and
// saves again byte for byte, the objects naming the same slots.
TEST_F(CSceneTexturesTest, EmptyPictureRecordsSaveAgainAsTheyWere) {
  CScene scene;
  ASSERT_EQ(scene.LoadTextureFile(WriteImage("red.bmp"), "red"), 0);
  EXPECT_EQ(scene.Textures().ReserveSlot("png"), 1);
  EXPECT_EQ(scene.Textures().ReserveSlot(""), 2);
  ASSERT_EQ(scene.LoadTextureFile(WriteEncoded("blue.png", ".png"), "blue"), 3);
  EXPECT_EQ(scene.Textures().ReserveSlot("bmp"), 4);
  CQor3DObject* cube = scene.CreateObject(4);
  scene.AddObject(cube, 0, 0, 0, 0);
  cube->SetSideTextureId(3);
  CQor3DObject* ball = scene.CreateObject(2);
  scene.AddObject(ball, 0, 0, 0, 0);
  ball->SetSideTextureId(1);
  AnimationList animations;
  CQor3DAnimation* animation = animations.Add(scene, "Initialize");
  animation->AddObject(cube);
  animation->AddObject(ball);
  const std::string first = m_folder + "first.3DQorAnimation";
  scene.WriteContentToFile(first.c_str(), &animations.list);

  CScene read;
  AnimationList readAnimations;
  read.ReadContent(first.c_str(), &readAnimations.list);
  ASSERT_EQ(read.GetTextureIds()->GetSize(), 5);
  EXPECT_EQ(read.Textures().CountPictures(), 2);
  const std::string second = m_folder + "second.3DQorAnimation";
  read.WriteContentToFile(second.c_str(), &readAnimations.list);
  EXPECT_EQ(ReadFileBytes(second), ReadFileBytes(first));
}

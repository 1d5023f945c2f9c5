// What the pictures of a scene may take: every picture's size is read from
// its header before it is decoded; one too large to decode, or one that
// would take more than is left of the table's budget, keeps its slot
// without an image and is named in a message, and the rest of the document
// opens and saves as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "CMipmapLevels.h"
#include "CPictureDecoder.h"
#include "CPictureHeader.h"
#include "CQor3DAnimation.h"
#include "CQor3DEmbeddedFile.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "DocumentTestSupport.h"
#include "GLTestContext.h"
#include "TextureProbe.h"

namespace {

typedef std::vector<BYTE> Bytes;

// A run-length TGA of one colour: true colour, runs of 128 pixels of four
// bytes each; or grey (blue = green = red), two bytes each.
Bytes RunLengthTga(int width, int height, BYTE blue, BYTE green, BYTE red) {
  const bool grey = blue == green && green == red;
  Bytes tga = {0, 0, static_cast<BYTE>(grey ? 11 : 10), 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int side : {width, height}) {
    tga.push_back(static_cast<BYTE>(side & 0xFF));
    tga.push_back(static_cast<BYTE>(side >> 8));
  }
  tga.push_back(grey ? 8 : 24);
  tga.push_back(0);
  for (uint64_t left = static_cast<uint64_t>(width) * static_cast<uint64_t>(height); left > 0;) {
    const uint64_t run = std::min<uint64_t>(left, 128);
    tga.push_back(static_cast<BYTE>(0x80 | (run - 1)));
    if (grey)
      tga.push_back(blue);
    else
      tga.insert(tga.end(), {blue, green, red});
    left -= run;
  }
  return tga;
}

// The colour of texel (x, y) of level 0 of a slot's texture, blue first.
cv::Vec3b Texel(const CScene& scene, int slot, int x, int y) {
  GLuint name = 0;
  if (!scene.GetTextureGLName(slot, &name)) return {};
  glBindTexture(GL_TEXTURE_2D, name);
  const std::pair<int, int> size = TextureLevelSize(scene, slot);
  if (size.first <= x || size.second <= y) return {};
  cv::Mat texels(size.second, size.first, CV_8UC3);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_BGR, GL_UNSIGNED_BYTE, texels.data);
  glPopClientAttrib();
  return texels.at<cv::Vec3b>(y, x);
}

class CScenePictureBudgetTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    m_folder =
        TestFolder(std::string("budget-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override {
    std::filesystem::remove_all(m_folder);
    GLTest::TearDown();
  }
  std::string Write(const std::string& name, const Bytes& bytes) {
    WriteFileBytes(m_folder + name, bytes);
    return m_folder + name;
  }
  // A document of one cube for each picture file, its sides showing it.
  std::string WriteDocument(const std::string& name, const std::vector<std::string>& pictures) {
    CScene scene;
    AnimationList animations;
    CQor3DAnimation* animation = animations.Add(scene, "Initialize");
    for (const std::string& picture : pictures) {
      CQor3DObject* cube = scene.CreateObject(CQor3DTypeCode::kCube);
      cube->SetName(picture.c_str());
      CString why;
      const int slot = scene.Textures().LoadFile(picture.c_str(), picture.c_str(), &why);
      EXPECT_TRUE(why.IsEmpty()) << why.GetString();
      cube->SetSideTextureId(slot);
      scene.AddObject(cube, 0, 0, 0, 0);
      animation->AddObject(cube);
    }
    scene.WriteContentToFile((m_folder + name).c_str(), &animations.list);
    return m_folder + name;
  }

  std::string m_folder;
};

// What a 64 x 64 picture takes with its levels.
const uint64_t kSmallChain = CMipmapLevels::ChainBytes(64, 64);

TEST_F(CScenePictureBudgetTest, APicturePastTheBudgetTakesItsSlotWithoutAnImage) {
  CScene scene;
  CSceneTextureTable& table = scene.Textures();
  table.SetPictureBudget(2 * kSmallChain + 100);
  std::vector<std::string> files;
  for (int i = 0; i < 4; ++i)
    files.push_back(Write(std::to_string(i) + ".bmp", BitmapBytes(64, 0, 60 * i, 0)));
  CString why;
  EXPECT_EQ(table.LoadFile(files[0].c_str(), "a", &why), 0);
  EXPECT_EQ(table.LoadFile(files[1].c_str(), "b", &why), 1);
  EXPECT_TRUE(why.IsEmpty());
  EXPECT_EQ(table.GetPictureBytes(), 2 * kSmallChain);

  const CSceneTextureTable::Mark before = table.MarkState();
  EXPECT_EQ(table.LoadFile(files[2].c_str(), "c", &why), 2);
  EXPECT_NE(why.Find("BMP picture of 64 x 64 pixels would take"), -1) << why.GetString();
  EXPECT_NE(why.Find("the pictures of one document may take"), -1) << why.GetString();
  EXPECT_EQ(TextureLevelSize(scene, 2), std::make_pair(0, 0));
  EXPECT_EQ(table.GetPictureBytes(), 2 * kSmallChain);
  table.TakeBack(before);
  EXPECT_EQ(table.GetIds()->GetSize(), 2);

  // A freed slot gives its share back.
  ASSERT_TRUE(table.Remove(0));
  EXPECT_EQ(table.GetPictureBytes(), kSmallChain);
  EXPECT_EQ(table.LoadFile(files[3].c_str(), "d", &why), 0);
  EXPECT_TRUE(why.IsEmpty()) << why.GetString();
  EXPECT_EQ(TextureLevelSize(scene, 0), std::make_pair(64, 64));
  EXPECT_EQ(Texel(scene, 0, 5, 5), cv::Vec3b(0, 180, 0));
}

// A document whose pictures take more than the budget opens with those
// that fit, names the others, and keeps them: saved again and opened with
// room for all, every picture is there.
TEST_F(CScenePictureBudgetTest, ADocumentPastTheBudgetNamesWhatItLeavesOutAndKeepsIt) {
  const std::string original =
      WriteDocument("three.3DQorAnimation",
                    {Write("a.bmp", BitmapBytes(64, 0, 0, 200)), Write("b.bmp", BitmapBytes(64, 0, 200, 0)),
                     Write("c.bmp", BitmapBytes(64, 200, 0, 0))});
  const std::string saved = m_folder + "saved.3DQorAnimation";
  {
    CScene scene;
    scene.Textures().SetPictureBudget(2 * kSmallChain);
    AnimationList animations;
    scene.ReadContent(original.c_str(), &animations.list);
    EXPECT_EQ(scene.GetObjectList()->GetSize(), 3.0);
    const CString note = scene.GetMissingPicturesNote();
    EXPECT_NE(note.Find("The document shows without one of its pictures"), -1) << note.GetString();
    EXPECT_NE(note.Find("picture 3 of its picture table: the BMP picture of 64 x 64 pixels would take"), -1)
        << note.GetString();
    EXPECT_EQ(TextureLevelSize(scene, 0), std::make_pair(64, 64));
    EXPECT_EQ(TextureLevelSize(scene, 1), std::make_pair(64, 64));
    EXPECT_EQ(TextureLevelSize(scene, 2), std::make_pair(0, 0));
    scene.WriteContentToFile(saved.c_str(), &animations.list);
  }
  CScene scene;
  AnimationList animations;
  scene.ReadContent(saved.c_str(), &animations.list);
  EXPECT_TRUE(scene.GetMissingPicturesNote().IsEmpty()) << scene.GetMissingPicturesNote().GetString();
  EXPECT_EQ(Texel(scene, 0, 1, 1), cv::Vec3b(0, 0, 200));
  EXPECT_EQ(Texel(scene, 1, 1, 1), cv::Vec3b(0, 200, 0));
  EXPECT_EQ(Texel(scene, 2, 1, 1), cv::Vec3b(200, 0, 0));
}

// Headers that ask for more than a picture may be decoded to are refused on
// their word, before any pixel is read (the files hold almost none), with
// their size; the model readers' decoder refuses them alike.
TEST_F(CScenePictureBudgetTest, APictureTooLargeToDecodeIsRefusedByItsHeader) {
  const BYTE png[] = {0x89, 'P', 'N', 'G',  '\r', '\n', 0x1A, '\n', 0,    0, 0, 13, 'I', 'H', 'D',
                      'R',  0,   0,   0x9C, 0x40, 0,    0,    0x9C, 0x40, 8, 2, 0,  0,   0};
  const BYTE jpeg[] = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0, 0xFF, 0xC2, 0, 11, 8, 0xEA, 0x60, 0xEA, 0x60, 3};
  Bytes tga = RunLengthTga(1, 1, 0, 0, 1);
  tga[12] = tga[13] = tga[14] = tga[15] = 0xFF;  // 65535 x 65535, one run of pixels
  const struct {
    const char* name;
    Bytes bytes;
    const char* why;
  } rows[] = {
      {"huge.tga", tga, "65535 x 65535 pixels, more than the 33.6 million pixels"},
      {"huge.png", Bytes(std::begin(png), std::end(png)), "40000 x 40000 pixels, more than"},
      {"huge.jpg", Bytes(std::begin(jpeg), std::end(jpeg)), "60000 x 60000 pixels, more than"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = Write(row.name, row.bytes);
    CScene scene;
    CString why;
    EXPECT_EQ(scene.Textures().LoadFile(path.c_str(), row.name, &why), 0);
    EXPECT_NE(why.Find(row.why), -1) << why.GetString();
    EXPECT_NE(why.Find("too large to be read"), -1) << why.GetString();
    EXPECT_EQ(TextureLevelSize(scene, 0), std::make_pair(0, 0));
    int w = -1;
    int h = -1;
    CString decoderWhy;
    std::unique_ptr<BYTE[]> pixels(CSceneTextureTable::LoadImagePixels(path.c_str(), &w, &h, &decoderWhy));
    EXPECT_FALSE(pixels);
    EXPECT_EQ(decoderWhy, why);
  }
  // A progressive JPEG keeps its coefficients while it decodes: a smaller
  // one already asks too much.
  CPictureHeader header;
  Bytes progressive(std::begin(jpeg), std::end(jpeg));
  progressive[13] = progressive[15] = 0x14;  // 5120 x 5120
  progressive[14] = progressive[16] = 0;
  ASSERT_TRUE(CPictureHeader::Read(progressive.data(), progressive.size(), &header));
  EXPECT_GT(header.GetDecodeBytes(), CPictureDecoder::kMaxDecodeBytes);
  CPictureDecoder decoder;
  CString why;
  EXPECT_FALSE(decoder.Open(Write("progressive.jpg", progressive).c_str(), &why));
  EXPECT_NE(why.Find("decoding its 5120 x 5120 pixels would take 225 MB, more than the 192 MB"), -1)
      << why.GetString();
}

// The kind of document at the real bound: large pictures in few
// bytes (run-length TGA, 8192 x 4096 each, 0.5 MB in the file). The first
// two load; the third would take the pictures past what a document's may
// take, and is named; the objects are all there.
TEST_F(CScenePictureBudgetTest, LargeRunLengthPicturesOpenUpToTheBoundAndTheRestAreNamed) {
  std::vector<std::string> pictures;
  for (int i = 0; i < 3; ++i)
    pictures.push_back(Write(std::to_string(i) + ".tga", RunLengthTga(8192, 4096, 0, 0, 0)));
  // The pictures go into the document as records kept whole, so that writing
  // it decodes none of them.
  CScene writer;
  AnimationList animations;
  CQor3DAnimation* animation = animations.Add(writer, "Initialize");
  for (int i = 0; i < 3; ++i) {
    CQor3DObject* cube = writer.CreateObject(CQor3DTypeCode::kCube);
    cube->SetName(std::to_string(i).c_str());
    cube->SetSideTextureId(writer.Textures().KeepRecord(
        ArchiveBytes::Written([&](CArchive& ar) { CQor3DEmbeddedFile::Write(ar, pictures[i].c_str()); }),
        "tga"));
    writer.AddObject(cube, 0, 0, 0, 0);
    animation->AddObject(cube);
  }
  const std::string three = m_folder + "three.3DQorAnimation";
  writer.WriteContentToFile(three.c_str(), &animations.list);
  EXPECT_LT(std::filesystem::file_size(three), 2u << 20);

  CScene scene;
  AnimationList read;
  scene.ReadContent(three.c_str(), &read.list);
  EXPECT_EQ(scene.GetObjectList()->GetSize(), 3.0);
  const CString note = scene.GetMissingPicturesNote();
  EXPECT_NE(
      note.Find("picture 3 of its picture table: the TGA picture of 8192 x 4096 pixels would take 171 MB "
                "once loaded, and the pictures of one document may take 384 MB in all, of which 342 MB "
                "are taken."),
      -1)
      << note.GetString();
  EXPECT_EQ(TextureLevelSize(scene, 0), std::make_pair(8192, 4096));
  EXPECT_EQ(TextureLevelSize(scene, 1), std::make_pair(8192, 4096));
  EXPECT_EQ(TextureLevelSize(scene, 2), std::make_pair(0, 0));
  EXPECT_LE(scene.Textures().GetPictureBytes(), CSceneTextureTable::kPictureBudget);
}

}  // namespace

// The documents that found a picture of a format the program does not read
// (TIFF, JPEG 2000) or a picture with two formats' signatures (a JPEG 2000
// code stream with DICOM's at byte 128), whose decoders took gigabytes for
// pictures of a few pixels: they open at once without the picture, name it
// and why, and keep its bytes to be saved again as they were.
TEST_F(CScenePictureBudgetTest, APictureOfAFormatNotReadIsNamedAndKept) {
  const struct {
    const char* file;
    const char* why;
  } rows[] = {
      {"tiff-1x1-one-16368-tile.3DQorAnimation",
       "picture 1 of its picture table: its format is TIFF, which this program does not read; it reads BMP, "
       "PNG, JPEG and TGA pictures."},
      {"j2k-256x255-16-components-1x1-tiles.3DQorAnimation",
       "picture 1 of its picture table: its format is JPEG 2000, which this program does not read"},
      {"picture-j2k-with-dicom-signature-at-128.3DQorAnimation",
       "picture 1 of its picture table: it carries the signatures of JPEG 2000 and DICOM files at once, and "
       "a file "
       "that could be read as two formats is not read."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    const std::string path = std::string(DROMLET_TEST_DATA) + "/fuzz/document/" + row.file;
    std::ifstream in(path, std::ios::binary);
    const Bytes document((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The version, the record count, the extension (three letters), the size.
    ASSERT_GT(document.size(), 16u);
    const size_t size =
        document[12] | (document[13] << 8) | (document[14] << 16) | (size_t{document[15]} << 24);
    ASSERT_LE(16 + size, document.size());
    const Bytes picture(document.begin() + 16, document.begin() + 16 + static_cast<std::ptrdiff_t>(size));

    CScene scene;
    AnimationList animations;
    scene.ReadContent(path.c_str(), &animations.list);
    const CString note = scene.GetMissingPicturesNote();
    EXPECT_NE(note.Find(row.why), -1) << note.GetString();
    EXPECT_EQ(TextureLevelSize(scene, 0), std::make_pair(0, 0));
    const Bytes record = scene.Textures().SlotRecord(0);
    ASSERT_GE(record.size(), picture.size());
    EXPECT_TRUE(std::equal(picture.begin(), picture.end(), record.end() - static_cast<std::ptrdiff_t>(size)));
  }
}

// The temporary files a scene makes for its textures: each scene keeps its
// own, removes them when it ends or when a read fails, and works on without
// a temporary folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ArchiveBytes.h"
#include "CArchiveException.h"
#include "CQor3DEmbeddedFile.h"
#include "CQor3DObject.h"
#include "CScene.h"
#include "CTempFolder.h"
#include "DocumentTestSupport.h"
#include "PictureFiles.h"
#include "TextureProbe.h"

namespace fs = std::filesystem;

namespace {

using Bytes = ArchiveBytes::Bytes;

ArchiveBytes EmbeddedRecord(const std::string& extension, const Bytes& content) {
  return ArchiveBytes().String(extension).Uint(static_cast<uint32_t>(content.size())).Raw(content);
}

class CSceneTempFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { m_folder = TestFolder("temp-files-test"); }
  void TearDown() override { fs::remove_all(m_folder); }

  std::string Path(const std::string& name) const { return m_folder + name; }
  // The files in the private temporary folder, apart from the test's own.
  int TemporaryFiles() const {
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(CTempFolder::Path().str())) {
      if (entry.is_regular_file() && entry.path().string().rfind(m_folder, 0) != 0) ++count;
    }
    return count;
  }
  // A small document whose cube shows a bitmap of that green.
  std::string Document(const std::string& name, int green) {
    WriteSmallDocument(Path(name), Path(name + ".bmp"), 4, green);
    return Path(name);
  }
  // The document cut inside the content of its first embedded file.
  std::string CutInsideItsTexture(const std::string& name, int green) {
    Bytes bytes = ReadFileBytes(Document(name, green));
    bytes.resize(8 + 8 + 20);
    WriteFileBytes(Path(name), bytes);
    return Path(name);
  }

  std::string m_folder;
};

// A second document read in the same process, even one that fails, leaves
// the first document's textures alone: its next save embeds its own picture.
TEST_F(CSceneTempFilesTest, TwoScenesKeepTheirTexturesApart) {
  const std::string a = Document("a.3DQorAnimation", 255);
  const std::string b = CutInsideItsTexture("b.3DQorAnimation", 100);
  CScene first;
  AnimationList firstAnimations;
  first.ReadContent(a.c_str(), &firstAnimations.list);
  const Bytes saved = BodyOf(first, &firstAnimations.list);

  for (int round = 0; round < 2; ++round) {
    CScene second;
    AnimationList secondAnimations;
    if (round == 0) {
      EXPECT_THROW(second.ReadContent(b.c_str(), &secondAnimations.list), CArchiveException);
    } else {
      second.ReadContent(a.c_str(), &secondAnimations.list);
    }
  }
  EXPECT_EQ(BodyOf(first, &firstAnimations.list), saved);
}

// A scene's files go when it ends, and those of a failed read at once, which
// also gives the texture table back as it was.
TEST_F(CSceneTempFilesTest, FilesGoWithTheSceneAndWithAFailedRead) {
  const std::string a = Document("a.3DQorAnimation", 255);
  const std::string b = CutInsideItsTexture("b.3DQorAnimation", 100);
  WriteFileBytes(Path("wall.png"), BitmapBytes(4, 0, 0, 255));
  const int before = TemporaryFiles();
  {
    CScene scene;
    AnimationList animations;
    scene.ReadContent(a.c_str(), &animations.list);
    ASSERT_EQ(scene.LoadTextureFile(Path("wall.png").c_str(), "wall"), 1);
    const int withDocument = TemporaryFiles();
    EXPECT_GT(withDocument, before);

    CScene failed;
    ASSERT_EQ(failed.LoadTextureFile(Path("wall.png").c_str(), "wall"), 0);
    const int withCopy = TemporaryFiles();
    EXPECT_THROW(failed.ReadContent(b.c_str(), nullptr), CArchiveException);
    EXPECT_EQ(failed.GetTextureIds()->GetSize(), 1);
    EXPECT_EQ(TemporaryFiles(), withCopy);
  }
  EXPECT_EQ(TemporaryFiles(), before);
}

// A small document of very many tiny embedded files is refused before it
// fills the temporary folder; one record repeated by many objects takes one
// slot, whatever its extension.
TEST_F(CSceneTempFilesTest, ManyEmbeddedFilesAreRefusedAndRepeatedOnesShareASlot) {
  const int before = TemporaryFiles();
  ArchiveBytes many;
  many.Int(13).Int(CQor3DEmbeddedFile::kMaxFilesPerDocument + 1);
  for (int i = 0; i <= CQor3DEmbeddedFile::kMaxFilesPerDocument; ++i) many.Raw(EmbeddedRecord("bmp", {1}));
  many.Int(0).Int(0);
  ExpectDocumentRejected(Path("many.3DQorAnimation"), many, CArchiveException::badIndex);
  EXPECT_EQ(TemporaryFiles(), before);

  Bytes png = PictureFiles::Encode(".png", cv::Mat(4, 4, CV_8UC3, cv::Scalar(0, 255, 0)));
  ASSERT_FALSE(png.empty());
  ArchiveBytes repeated;
  repeated.Int(5).Int(50);
  for (int i = 0; i < 50; ++i)
    repeated.Int(2).String("ball").Doubles({1, 1, 1}).Int(1).Int(0).Raw(EmbeddedRecord("png", png));
  repeated.Int(0);
  WriteFileBytes(Path("repeated.3DQorAnimation"), repeated);
  CScene scene;
  AnimationList animations;
  scene.ReadContent(Path("repeated.3DQorAnimation").c_str(), &animations.list);
  ASSERT_EQ(scene.GetObjectList()->GetSize(), 50);
  EXPECT_EQ(scene.GetTextureIds()->GetSize(), 1);
  EXPECT_EQ(scene.GetObjectList()->GetAt(49)->GetTextureId(), 0);
  EXPECT_EQ(TextureLevelSize(scene, 0), std::make_pair(4, 4));
  EXPECT_LE(TemporaryFiles(), before + 2);
}

// An embedded picture's bytes are written into the temporary folder once:
// the ".bmp" name the texture table keeps for it, which the next save takes
// its record from, names the same bytes.
TEST_F(CSceneTempFilesTest, AnEmbeddedPictureIsWrittenOnce) {
  Bytes png = PictureFiles::Encode(".png", cv::Mat(4, 4, CV_8UC3, cv::Scalar(0, 255, 0)));
  ASSERT_FALSE(png.empty());
  ArchiveBytes document;
  document.Int(13).Int(1).Raw(EmbeddedRecord("png", png)).Int(0).Int(0);
  WriteFileBytes(Path("one.3DQorAnimation"), document);
  CScene scene;
  AnimationList animations;
  scene.ReadContent(Path("one.3DQorAnimation").c_str(), &animations.list);
  ASSERT_EQ(scene.GetTextureIds()->GetSize(), 1);
  EXPECT_EQ(TextureLevelSize(scene, 0), std::make_pair(4, 4));
  const std::string kept = scene.GetTexturePaths()->GetAt(0).str();
  EXPECT_EQ(fs::path(kept).extension(), ".bmp");
  EXPECT_EQ(ReadFileBytes(kept), png);
  EXPECT_EQ(fs::hard_link_count(kept), 2u);
}

// A nested import that fails leaves the host's texture table as it was, so
// the next save embeds nothing of it.
TEST_F(CSceneTempFilesTest, AFailedImportLeavesTheTextureTableAsItWas) {
  const std::string cut = Path("cut.3DQorAnimation");
  ArchiveBytes body;
  body.Int(13).Int(2).Raw(EmbeddedRecord("bmp", BitmapBytes(4, 0, 0, 255)));
  body.Raw(EmbeddedRecord("png", BitmapBytes(2, 0, 255, 0))).Int(3).Int(2).String("ball");
  WriteFileBytes(cut, body);
  WriteFileBytes(Path("wall.bmp"), BitmapBytes(4, 255, 0, 0));

  CScene scene;
  ASSERT_EQ(scene.LoadTextureFile(Path("wall.bmp").c_str(), "wall"), 0);
  const int before = TemporaryFiles();
  EXPECT_EQ(scene.ImportAnimationDocument(cut.c_str(), 18), nullptr);
  EXPECT_EQ(scene.GetTextureIds()->GetSize(), 1);
  EXPECT_EQ(scene.GetTexturePaths()->GetAt(0), CString(Path("wall.bmp").c_str()));
  EXPECT_EQ(TemporaryFiles(), before);
}

// TMPDIR naming no usable folder falls back to /tmp.
TEST(CTempFolderFallbackTest, APrivateFolderIsMadeInTmpWhenTheBaseIsUnusable) {
  for (const char* base : {"/nonexistent/dromlet", "/dev/null", ""}) {
    SCOPED_TRACE(base);
    const CString made = CTempFolder::MakePrivateFolder(base);
    EXPECT_EQ(made.Left(13), CString("/tmp/dromlet-"));
    EXPECT_TRUE(fs::is_directory(made.str()));
    fs::remove_all(made.str());
  }
}

// Without any temporary folder a scene is still made and works: copies fail
// cleanly, and a document opens with its texture slots reserved but without
// its pictures, and says so.
TEST_F(CSceneTempFilesTest, WithoutATemporaryFolderDocumentsOpenWithoutTheirPictures) {
  const std::string outside =
      fs::temp_directory_path().string() + "/dromlet-no-folder-" + std::to_string(::getpid());
  fs::create_directories(outside);
  WriteSmallDocument(outside + "/a.3DQorAnimation", outside + "/a.bmp", 4, 255);
  WriteFileBytes(outside + "/wall.png", BitmapBytes(4, 0, 0, 255));

  // The private folder becomes a file: no folder can be made in it.
  const std::string folder = fs::path(CTempFolder::Path().str()).parent_path().string();
  fs::rename(folder, outside + "/moved");
  { std::ofstream(folder) << "in the way"; }
  {
    std::unique_ptr<CScene> scene;
    ASSERT_NO_THROW(scene = std::make_unique<CScene>());
    EXPECT_EQ(scene->LoadTextureFile((outside + "/wall.png").c_str(), "wall"), -2);
    EXPECT_EQ(scene->GetTextureIds()->GetSize(), 0);
    AnimationList animations;
    scene->ReadContent((outside + "/a.3DQorAnimation").c_str(), &animations.list);
    EXPECT_EQ(scene->GetObjectList()->GetSize(), 2);
    EXPECT_EQ(scene->GetTextureIds()->GetSize(), 1);
    EXPECT_EQ(scene->GetObjectList()->GetAt(0)->GetTextureId(), 0);
    EXPECT_EQ(TextureLevelSize(*scene, 0), std::make_pair(0, 0));
    EXPECT_FALSE(scene->GetMissingPicturesNote().IsEmpty());
  }
  fs::remove(folder);
  fs::rename(outside + "/moved", folder);
  fs::remove_all(outside);
}

}  // namespace

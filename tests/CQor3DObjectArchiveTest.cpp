/*
 * Tests that CQor3DObject writes and reads its archive records and embedded texture files byte for
 * byte. Expected streams are built with ArchiveBytes and either compared with what Save or
 * WriteEmbeddedFile writes, or fed to Load or ReadEmbeddedFile. Extracted files are checked where
 * they land, as numbered temp files in the scene's folder. Each test gets a fresh scene whose file
 * numbers start at 1, so a test that calls NextTempFile first expects its extraction to use number
 * 2.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "ArchiveBytes.h"
#include "CArchiveException.h"
#include "CQor3DObject.h"
#include "CScene.h"
#include "CTempFolder.h"
#include "PictureFiles.h"
#include "TextureProbe.h"

namespace fs = std::filesystem;

namespace {

using Bytes = ArchiveBytes::Bytes;

// The using-declarations make the protected fields public, so tests can preset them before Load
// and inspect them after.
class ArchiveProbe : public CQor3DObject {
 public:
  using CQor3DObject::m_color;
  using CQor3DObject::m_name;
  using CQor3DObject::m_textureId;
  using CQor3DObject::m_textureRepeat;
  using CQor3DObject::m_visible;
};

// The n-th temporary file of the scene, in the scene's own folder.
std::string TempFile(CScene& scene, int n, const std::string& extension) {
  return std::string(scene.Textures().GetFolder().GetString()) + "temp_" + std::to_string(n) + "." +
         extension;
}

// In a scene that has named no temporary file yet: the file its next
// extraction will make, with the scene's folder made first (which names
// temp_1).
std::string NextTempFile(CScene& scene, const std::string& extension) {
  EXPECT_FALSE(scene.Textures().NewTempFilePath(extension).IsEmpty());
  return TempFile(scene, 2, extension);
}

Bytes FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as an empty Bytes, because the stream yields no characters.
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes Pattern(size_t size) {
  Bytes bytes(size);
  // Because 7 * 256 is 0 mod 256, i * 7 alone would repeat every 256 bytes; adding i / 256 shifts
  // each block, e.g. byte 0 is 0 but byte 256 is 1, so a misplaced chunk shows as a mismatch.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<BYTE>(i * 7 + i / 256);
  return bytes;
}

// An embedded file record.
ArchiveBytes Embedded(const std::string& extension, const Bytes& content) {
  // Layout of a record: extension string, 32-bit length, then exactly that many raw bytes; an
  // empty extension with length 0 is the no-file record.
  return ArchiveBytes().String(extension).Uint(static_cast<uint32_t>(content.size())).Raw(content);
}

// Every test gets a new scene, whose temporary-file numbers start at 1, and
// finds no earlier temp_1 or temp_2 files.
class CQor3DObjectArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"temp_1.", "temp_2."}) {
      for (const auto& entry : fs::directory_iterator(CTempFolder::Path().str())) {
        // rfind(name, 0) == 0 is a prefix test; remove_all also clears folders of that name left
        // by a test that blocks file creation.
        if (entry.path().filename().string().rfind(name, 0) == 0) fs::remove_all(entry.path());
      }
    }
  }

  // Reads one embedded file record; checks that the sentinel after it is
  // still in place.
  int ReadEmbedded(const Bytes& record) {
    int result = 0;
    // The sentinel after the record shows that ReadEmbeddedFile consumed exactly the record,
    // neither stopping short nor reading past it.
    const Bytes bytes = ArchiveBytes().Raw(record).Int(0x5EC0).Get();
    ArchiveBytes::Read(bytes, [&](CArchive& ar) {
      result = m_object.ReadEmbeddedFile(13, ar, &m_scene);
      int sentinel = 0;
      ar >> sentinel;
      EXPECT_EQ(sentinel, 0x5EC0);
    });
    return result;
  }

  CScene m_scene{CTempFolder::Path()};
  ArchiveProbe m_object;
};

TEST_F(CQor3DObjectArchiveTest, Version13RecordIsNameColourRepeatAndTextureId) {
  m_object.m_name = "Box";
  m_object.m_color[0] = 0.7;
  m_object.m_color[1] = 0.5;
  m_object.m_color[2] = 0.1;
  m_object.m_textureRepeat = 1;
  m_object.m_textureId = 2;
  // Shared prefix of every record: name, three colour doubles, texture repeat; version 13 adds the
  // texture id, version 12 stops after the prefix.
  const ArchiveBytes common = ArchiveBytes().String("Box").Doubles({0.7, 0.5, 0.1}).Int(1);
  EXPECT_EQ(ArchiveBytes::Written([&](CArchive& ar) { m_object.Save(13, ar, &m_scene); }),
            ArchiveBytes().Raw(common).Int(2).Get());
  EXPECT_EQ(ArchiveBytes::Written([&](CArchive& ar) { m_object.Save(12, ar, &m_scene); }), common.Get());
}

TEST_F(CQor3DObjectArchiveTest, RecordsOfEveryVersionAreReadWhole) {
  const ArchiveBytes common = ArchiveBytes().String("Wall").Doubles({0.25, 0.5, 0.75}).Int(3);
  struct Case {
    int version;
    Bytes bytes;
    int textureId;  // the object starts with 4
  };
  // Version 4 reads nothing and leaves the object hidden; versions 5 and 6 carry an old texture
  // index where -1 means no file record follows; versions 7 to 12 have no texture field, so the
  // preset 4 survives; version 13 reads the id, with any negative value such as -3 stored as -1.
  const Case cases[] = {
      {4, {}, 4},
      {5, ArchiveBytes().Raw(common).Int(-1), 4},
      {6, ArchiveBytes().Raw(common).Int(-1), 4},
      // An old index with an empty file record: no texture, not texture 0.
      {6, ArchiveBytes().Raw(common).Int(3).Raw(Embedded("", {})), -1},
      {7, common, 4},
      {9, common, 4},
      {10, common, 4},
      {12, common, 4},
      {13, ArchiveBytes().Raw(common).Int(2), 2},
      {13, ArchiveBytes().Raw(common).Int(-3), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    ArchiveProbe object;
    object.m_textureId = 4;
    object.m_visible = false;
    // Switched off first so the check below proves that Load switches it on.
    glDisable(GL_COLOR_MATERIAL);
    // A result of 0 means no bytes of the record were left unread.
    EXPECT_EQ(ArchiveBytes::Read(c.bytes, [&](CArchive& ar) { object.Load(c.version, ar, &m_scene); }), 0u);
    EXPECT_EQ(object.m_textureId, c.textureId);
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    if (c.version < 5) {
      EXPECT_FALSE(object.m_visible);
      continue;
    }
    EXPECT_TRUE(object.m_visible);
    EXPECT_EQ(object.m_name, CString("Wall"));
    EXPECT_EQ(object.m_color[2], 0.75);
    EXPECT_EQ(object.m_textureRepeat, 3);
  }
  // A new object keeps no texture through a record without a texture id.
  ArchiveProbe fresh;
  // A default object's texture id is -1, and a version 10 record leaves it untouched.
  ArchiveBytes::Read(common, [&](CArchive& ar) { fresh.Load(10, ar, &m_scene); });
  EXPECT_EQ(fresh.m_textureId, -1);
}

TEST_F(CQor3DObjectArchiveTest, Version6RecordExtractsItsTextureIntoTheTemporaryFolder) {
  // A bitmap followed by padding up to 5000 bytes, which is three chunks:
  // 2048 + 2048 + 904.
  Bytes image = PictureFiles::Encode(".bmp", cv::Mat(16, 16, CV_8UC3, cv::Scalar(0, 255, 0)));
  ASSERT_FALSE(image.empty());
  image.resize(5000, 0);
  const Bytes record =
      ArchiveBytes().String("Tex").Doubles({1, 1, 1}).Int(1).Int(3).Raw(Embedded("bmp", image)).Int(77);
  int after = 0;
  ArchiveBytes::Read(record, [&](CArchive& ar) {
    m_object.Load(6, ar, &m_scene);
    ar >> after;
  });
  EXPECT_EQ(after, 77);
  EXPECT_EQ(FileBytes(TempFile(m_scene, 1, "bmp")), image);
  // The extracted file becomes the scene's first texture, so its id is 0.
  ASSERT_EQ(m_object.m_textureId, 0);
  EXPECT_EQ(m_scene.GetTexturePaths()->GetAt(0), CString(TempFile(m_scene, 1, "bmp")));
  EXPECT_EQ(TextureLevelSize(m_scene, 0), std::make_pair(16, 16));
}

TEST_F(CQor3DObjectArchiveTest, EmbeddedFilesRoundTripWithTheirExactLength) {
  const std::string folder = std::string(CTempFolder::Path().GetString()) + "embed.src/";
  fs::create_directories(folder);
  // Sizes on each side of the 2048-byte chunk check a last chunk that is short, exactly full or a
  // single byte.
  for (size_t size : {size_t{1}, size_t{2047}, size_t{2048}, size_t{2049}, size_t{5000}}) {
    SCOPED_TRACE(size);
    const Bytes content = Pattern(size);
    const std::string path = folder + "image.dat";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(content.data()), size);
    // A new scene per size restarts numbering, so each extraction writes temp_1.dat again.
    CScene scene(CTempFolder::Path());
    scene.GetTexturePaths()->Add(path.c_str());
    const Bytes written =
        ArchiveBytes::Written([&](CArchive& ar) { m_object.WriteEmbeddedFile(13, ar, 0, &scene); });
    EXPECT_EQ(written, Embedded("dat", content).Get());

    ArchiveBytes::Read(written, [&](CArchive& ar) { m_object.ReadEmbeddedFile(13, ar, &scene); });
    EXPECT_EQ(FileBytes(TempFile(scene, 1, "dat")), content);
  }
  fs::remove_all(folder);
}

TEST_F(CQor3DObjectArchiveTest, TheWrittenExtensionComesFromTheFileNameAlone) {
  const std::string folder = std::string(CTempFolder::Path().GetString()) + "maps.2009/";
  fs::create_directories(folder);
  // With no dot in the file name, the whole name is written as the extension; the dot in the
  // folder name "maps.2009" must not be used.
  std::ofstream(folder + "wall") << "x";
  std::ofstream(folder + "roof.jpeg") << "y";
  m_scene.GetTexturePaths()->Add((folder + "wall").c_str());
  m_scene.GetTexturePaths()->Add((folder + "roof.jpeg").c_str());
  EXPECT_EQ(ArchiveBytes::Written([&](CArchive& ar) { m_object.WriteEmbeddedFile(13, ar, 0, &m_scene); }),
            Embedded("wall", {'x'}).Get());
  EXPECT_EQ(ArchiveBytes::Written([&](CArchive& ar) { m_object.WriteEmbeddedFile(13, ar, 1, &m_scene); }),
            Embedded("jpeg", {'y'}).Get());
  fs::remove_all(folder);
}

TEST_F(CQor3DObjectArchiveTest, NoTextureAndUnreadableFilesWriteEmptyLengths) {
  m_scene.GetTexturePaths()->Add("/nonexistent/dromlet/wall.png");
  const Bytes empty = Embedded("", {});
  // Index -1 and index 5 (only one path exists) both write the empty record.
  for (int index : {-1, 5}) {
    EXPECT_EQ(
        ArchiveBytes::Written([&](CArchive& ar) { m_object.WriteEmbeddedFile(13, ar, index, &m_scene); }),
        empty)
        << index;
  }
  // A registered path that cannot be read still writes its extension, with length 0.
  EXPECT_EQ(ArchiveBytes::Written([&](CArchive& ar) { m_object.WriteEmbeddedFile(13, ar, 0, &m_scene); }),
            Embedded("png", {}).Get());

  // Reading an empty record gives no texture and uses no file number.
  EXPECT_EQ(ReadEmbedded(empty), -1);
  EXPECT_EQ(ReadEmbedded(Embedded("png", {})), -1);
  // Neither empty read took a file number, so the next one is still 1.
  EXPECT_EQ(m_scene.NextTempFileNumber(), 1);
}

TEST_F(CQor3DObjectArchiveTest, CraftedExtensionsStayInsideThePrivateFolder) {
  const std::string outside = fs::temp_directory_path().string() + "/dromlet-arch-outside";
  fs::remove_all(outside);
  struct Case {
    std::string stored;
    std::string used;
  };
  // Extensions holding separators, dots, spaces, an absolute path, nothing, or more than eight
  // characters ("ninechars") are replaced with "bin"; "JPEG2000" has eight and is kept as written,
  // case included.
  const Case cases[] = {
      {"../../q9", "bin"}, {"a/b", "bin"},       {outside, "bin"}, {"", "bin"},    {"x\\y", "bin"},
      {"tiff two", "bin"}, {"ninechars", "bin"}, {"..", "bin"},    {"png", "png"}, {"JPEG2000", "JPEG2000"},
  };
  const Bytes content = Pattern(100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    CScene scene(CTempFolder::Path());
    ArchiveBytes::Read(Embedded(c.stored, content),
                       [&](CArchive& ar) { m_object.ReadEmbeddedFile(13, ar, &scene); });
    EXPECT_EQ(FileBytes(TempFile(scene, 1, c.used)), content);
    EXPECT_TRUE(CTempFolder::IsInside(TempFile(scene, 1, c.used).c_str()));
  }
  // Neither the absolute path nor the "../../q9" escape may have created anything outside the
  // folder.
  EXPECT_FALSE(fs::exists(outside));
  EXPECT_FALSE(fs::exists(fs::path(CTempFolder::Path().str()).parent_path().parent_path() / "q9"));
}

TEST_F(CQor3DObjectArchiveTest, ALinkInTheWayIsReplacedNotFollowed) {
  const std::string target = std::string(CTempFolder::Path().GetString()) + "link-target.txt";
  std::ofstream(target) << "keep";
  const std::string next = NextTempFile(m_scene, "png");
  // The link sits exactly where the next extraction writes; the read must replace it and leave the
  // target's "keep" intact.
  fs::create_symlink(target, next);
  ReadEmbedded(Embedded("png", Pattern(10)));
  EXPECT_FALSE(fs::is_symlink(next));
  EXPECT_EQ(FileBytes(next), Pattern(10));
  EXPECT_EQ(FileBytes(target), (Bytes{'k', 'e', 'e', 'p'}));
  fs::remove(target);
}

TEST_F(CQor3DObjectArchiveTest, TruncatedRecords) {
  // The archive ends inside the extension or the length: no texture.
  for (const Bytes& bytes : {Bytes{}, Bytes{3, 'p', 'n'}, ArchiveBytes().String("png").Get(),
                             Bytes{3, 'p', 'n', 'g', 0x10, 0x00}}) {
    // Cases: empty archive, string cut short, string with no length, and length cut to two of its
    // four bytes.
    int result = 0;
    ArchiveBytes::Read(bytes, [&](CArchive& ar) { result = m_object.ReadEmbeddedFile(13, ar, &m_scene); });
    EXPECT_EQ(result, -1);
  }
  // The bytes end early: an end-of-file error, and no partial file is left.
  const Bytes shortRecord = ArchiveBytes().String("png").Uint(5000).Raw(Pattern(3000)).Get();
  int cause = CArchiveException::none;
  try {
    ArchiveBytes::Read(shortRecord, [&](CArchive& ar) { m_object.ReadEmbeddedFile(13, ar, &m_scene); });
  } catch (const CArchiveException& e) {
    cause = e.m_cause;
  }
  EXPECT_EQ(cause, CArchiveException::endOfFile);
  EXPECT_FALSE(fs::exists(TempFile(m_scene, 1, "png")));
}

TEST_F(CQor3DObjectArchiveTest, AFileThatCannotBeCreatedIsSkippedInStep) {
  // A folder of that name stands in the way.
  const std::string next = NextTempFile(m_scene, "png");
  // A non-empty folder at temp_2.png keeps the file from being created; the sentinel check in
  // ReadEmbedded shows the 3000 content bytes are still skipped.
  fs::create_directories(next + "/inner");
  EXPECT_EQ(ReadEmbedded(Embedded("png", Pattern(3000))), -1);
  // The failed extraction registers no texture with the scene.
  EXPECT_EQ(m_scene.GetTextureIds()->GetSize(), 0);
  fs::remove_all(next);
}

}  // namespace

// Binary junk given to each reader gets a message that says what is wrong
// with the file, naming it: never an empty one, nor an empty document or
// model that opens without a word.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>

#include "ArchiveBytes.h"
#include "CArchiveException.h"
#include "CQor3DObject.h"
#include "CScene.h"
#include "DocumentTestSupport.h"

namespace {

// Bytes of no format, beginning with a negative int, NULs among them.
ArchiveBytes::Bytes Junk() {
  // A fixed seed gives the same 700 bytes on every run, so each failure can be repeated.
  std::mt19937 random(42);
  ArchiveBytes::Bytes bytes(700);
  for (auto& byte : bytes) byte = static_cast<uint8_t>(random());
  // Byte 3 is the high byte of a little-endian int at offset 0; 0xF3 sets its sign bit, which
  // makes that first int negative.
  bytes[3] = 0xF3;
  bytes[100] = 0;
  return bytes;
}

class CSceneJunkFileTest : public ::testing::Test {
 protected:
  void SetUp() override { m_folder = TestFolder("junk-files"); }
  // Writes a fresh junk file under the given name. The extension chooses which reader the import
  // test uses.
  std::string Junk(const std::string& name) {
    WriteFileBytes(m_folder + name, ::Junk());
    return m_folder + name;
  }
  std::string m_folder;
  CScene m_scene;
};

TEST_F(CSceneJunkFileTest, ADocumentOfJunkIsRefusedByItsVersion) {
  const std::string path = Junk("junk.3DQorAnimation");
  AnimationList animations;
  try {
    // The document reader must throw CArchiveException rather than return with an empty list.
    m_scene.ReadContent(path.c_str(), &animations.list);
    ADD_FAILURE() << "junk opened as a document";
  } catch (const CArchiveException& e) {
    // DescribeFor joins the verb, the quoted path and the reason into one sentence.
    EXPECT_EQ(e.DescribeFor("Cannot open", path.c_str()),
              CString(("Cannot open \"" + path + "\": it is not a Dromlet document.").c_str()));
  }
  // The import route must not throw: it returns null and keeps its own wording of the same reason
  // in the last import error.
  EXPECT_EQ(m_scene.ImportAnimationDocument(path.c_str(), 18), nullptr);
  EXPECT_EQ(
      m_scene.GetLastImportError(),
      CString(
          ("Cannot read the animation document \"" + path + "\": it is not a Dromlet document.").c_str()));
}

TEST_F(CSceneJunkFileTest, TheSceneReadersSayWhatIsWrong) {
  const struct {
    const char* name;
    std::function<CQor3DObject*(CScene&, const std::string&)> read;
    std::string message;
  } rows[] = {
      {"junk.obj", [](CScene& s, const std::string& p) { return s.ReadObjFile(p.c_str(), ""); },
       "\" holds no vertex and no face: it is not a Wavefront OBJ model."},
      {"junk.qor3D", [](CScene& s, const std::string& p) { return s.ReadObjectFile(p.c_str()); },
       "\" holds binary data where a number belongs: it is not an object text file."},
      {"junk.md2", [](CScene& s, const std::string& p) { return s.ReadMd2Model(p.c_str(), ""); },
       "\" cannot be read without its skin. Cannot open the file \"\": invalid path."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = Junk(row.name);
    EXPECT_EQ(row.read(m_scene, path), nullptr);
    const CString error = m_scene.GetLastImportError();
    EXPECT_NE(error.Find(path.c_str()), -1) << error;
    EXPECT_NE(error.Find(row.message.c_str()), -1) << error;
  }
}

// The importer's readers name the file and give the library's reason.
TEST_F(CSceneJunkFileTest, ImportsOfJunkComeAsACubeWithTheReason) {
  // Unlike the readers above, ImportFile never returns null for these five formats. It gives back
  // a cube (type code 4) and leaves the reason in the last import error.
  for (const char* name : {"junk.obj", "junk.stl", "junk.dae", "junk.dxf", "junk.3ds"}) {
    SCOPED_TRACE(name);
    const std::string path = Junk(name);
    std::unique_ptr<CQor3DObject> cube(m_scene.ImportFile(path.c_str(), 0));
    ASSERT_TRUE(cube);
    EXPECT_EQ(cube->GetTypeCode(), 4);
    const CString error = m_scene.GetLastImportError();
    // 3DS files get their own wording; every other format uses "model".
    const CString start = CString("Cannot read the ") + (std::string(name) == "junk.3ds" ? "3DS" : "model") +
                          " file \"" + path.c_str() + "\": ";
    EXPECT_EQ(error.Left(start.GetLength()), start);
    // At least six characters must follow the prefix, so the library's reason is not empty.
    EXPECT_GT(error.GetLength(), start.GetLength() + 5) << error;
  }
}

}  // namespace

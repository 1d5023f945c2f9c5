#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "CLib3dsImportPath.h"
#include "CQor3DGLCommand.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "DocumentTestSupport.h"
#include "GLTestContext.h"
#include "ModelFileFixtures.h"

namespace {

typedef std::vector<unsigned char> Bytes;

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every value an object hands on (commands, sizes) is a finite number.
void ExpectFinite(CQor3DObject* object, const std::string& what) {
  for (double v : {object->GetSizeX(), object->GetSizeY(), object->GetSizeZ(), object->GetRememberedSizeX(),
                   object->GetRememberedSizeY(), object->GetRememberedSizeZ()})
    ASSERT_TRUE(std::isfinite(v)) << what;
  const CQor3DGLCommandArray& commands = object->GetCommands();
  for (int i = 0; i < commands.GetSize(); ++i) {
    const CQor3DGLCommand* c = commands[i];
    ASSERT_TRUE(std::isfinite(c->GetA()) && std::isfinite(c->GetB()) && std::isfinite(c->GetC()) &&
                std::isfinite(c->GetD()))
        << what << " command " << i;
  }
}

// Damaged copies of each format: cut at a spread of lengths, and with bytes
// overwritten at random places. Each import gives an instance or a cube with
// a reason; nothing crashes and no value is infinite or not a number.
class CSceneModelImportDamageTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    m_folder = TestFolder(std::string("model-damage-") +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override {
    std::filesystem::remove_all(m_folder);
    GLTest::TearDown();
  }

  void ImportDamaged(const Bytes& sound, const std::string& extension) {
    ASSERT_FALSE(sound.empty());
    std::vector<Bytes> variants;
    for (double fraction : {0.0, 0.02, 0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9, 0.97})
      variants.emplace_back(sound.begin(), sound.begin() + static_cast<long>(sound.size() * fraction));
    variants.emplace_back(sound.begin(), sound.end() - 1);
    std::mt19937 random(20261212);
    for (int round = 0; round < 40; ++round) {
      Bytes damaged = sound;
      const int hits = 1 + round % 4;
      for (int h = 0; h < hits; ++h) {
        const size_t at = random() % damaged.size();
        damaged[at] = round % 3 == 0 ? 0xFF : static_cast<unsigned char>(random());
      }
      variants.push_back(damaged);
    }
    CScene scene;
    for (size_t i = 0; i < variants.size(); ++i) {
      const std::string path = m_folder + "v" + std::to_string(i) + "." + extension;
      WriteBytes(path, variants[i]);
      std::unique_ptr<CQor3DObject> object(scene.ImportFile(path.c_str(), static_cast<int>(i % 2) * 777));
      ASSERT_TRUE(object) << path;
      if (object->GetTypeCode() == CQor3DTypeCode::kCube) {
        EXPECT_FALSE(scene.GetLastImportError().IsEmpty()) << path;
      }
      ExpectFinite(object.get(), path);
      for (double t = 0; t < scene.GetLoadedObjectList()->GetSize(); ++t)
        ExpectFinite(scene.GetLoadedObjectList()->GetAt(t), path);
    }
  }

  std::string m_folder;
};

TEST_F(CSceneModelImportDamageTest, Obj) {
  WriteText(m_folder + "cube.mtl", WoodMtl());
  ImportDamaged(ToBytes(CubeObj()), "obj");
}
TEST_F(CSceneModelImportDamageTest, AsciiStl) { ImportDamaged(ToBytes(AsciiStl()), "stl"); }
TEST_F(CSceneModelImportDamageTest, BinaryStl) { ImportDamaged(BinaryStl(), "stl"); }
TEST_F(CSceneModelImportDamageTest, Collada) { ImportDamaged(ToBytes(TranslatedCollada()), "dae"); }
TEST_F(CSceneModelImportDamageTest, Dxf) { ImportDamaged(ToBytes(FlatDxf()), "dxf"); }

TEST_F(CSceneModelImportDamageTest, ThreeDs) {
  for (bool nodes : {false, true}) {
    ThreeDsOptions options;
    options.nodes = nodes;
    ASSERT_TRUE(WriteThreeDs(m_folder + "sound.3ds", options));
    ImportDamaged(FileBytes(m_folder + "sound.3ds"), "3ds");
  }
}

TEST_F(CSceneModelImportDamageTest, ThreeDsNonFiniteCoordinates) {
  ASSERT_TRUE(WriteThreeDs(m_folder + "sound.3ds"));
  Bytes bytes = FileBytes(m_folder + "sound.3ds");
  // The second point's x, the float 2.0, becomes infinity.
  const unsigned char two[4] = {0x00, 0x00, 0x00, 0x40};
  bool replaced = false;
  for (size_t i = 0; i + 4 <= bytes.size() && !replaced; ++i) {
    if (std::equal(two, two + 4, bytes.begin() + static_cast<long>(i))) {
      const unsigned char infinity[4] = {0x00, 0x00, 0x80, 0x7F};
      std::copy(infinity, infinity + 4, bytes.begin() + static_cast<long>(i));
      replaced = true;
    }
  }
  ASSERT_TRUE(replaced);
  WriteBytes(m_folder + "inf.3ds", bytes);
  CScene scene;
  std::unique_ptr<CQor3DObject> object(scene.ImportFile((m_folder + "inf.3ds").c_str(), 0));
  EXPECT_EQ(object->GetTypeCode(), 4);
  EXPECT_FALSE(scene.GetLastImportError().IsEmpty());
}

TEST_F(CSceneModelImportDamageTest, ObjNonFiniteCoordinates) {
  CScene scene;
  WriteText(m_folder + "inf.obj", "v 0 0 0\nv 1e39 0 0\nv 0 1 nan\nf 1 2 3\n");
  std::unique_ptr<CQor3DObject> object(scene.ImportFile((m_folder + "inf.obj").c_str(), 0));
  ASSERT_TRUE(object);
  if (object->GetTypeCode() == CQor3DTypeCode::kCube) {
    EXPECT_FALSE(scene.GetLastImportError().IsEmpty());
  }
  ExpectFinite(object.get(), "inf.obj");
}

TEST(CLib3dsChunkCheck, RefusesChunksThatDoNotFit) {
  // A main chunk of 12 bytes holding one empty chunk of length 6: sound.
  const Bytes sound = {0x4D, 0x4D, 12, 0, 0, 0, 0x3D, 0x3D, 6, 0, 0, 0};
  EXPECT_TRUE(CLib3dsImportPath::CheckChunks(sound).IsEmpty());
  Bytes zero = sound;
  zero[8] = 0;  // a length of 0 would make lib3ds loop for ever
  EXPECT_FALSE(CLib3dsImportPath::CheckChunks(zero).IsEmpty());
  Bytes longer = sound;
  longer[2] = 40;  // past the end of the file
  EXPECT_FALSE(CLib3dsImportPath::CheckChunks(longer).IsEmpty());
  EXPECT_FALSE(CLib3dsImportPath::CheckChunks(Bytes(sound.begin(), sound.begin() + 4)).IsEmpty());
}

}  // namespace

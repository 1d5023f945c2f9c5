// Copies of one imported model saved in a document and read back: they hold
// one set of recorded commands and draw one compiled list again, as the
// copies imported did, and show, store and change as copies of their own
// would.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ArchiveBytes.h"
#include "CArchive.h"
#include "CArchiveException.h"
#include "CMemFile.h"
#include "CQor3DAnimation.h"
#include "CQor3DGLCommand.h"
#include "CQor3DObject.h"
#include "CQor3DSharedLists.h"
#include "CQor3DSkewVertexObjectExt.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "DocumentTestSupport.h"
#include "GLTestContext.h"
#include "ModelFileFixtures.h"
#include "PictureFiles.h"

namespace {

// The values of every normal command, in order.
std::vector<double> Normals(const CQor3DObject& object) {
  std::vector<double> out;
  for (const CQor3DGLCommand* c : object.ReadCommands())
    if (c->GetOpcode() == CQor3DGLCommand::kNormal) out.insert(out.end(), {c->GetA(), c->GetB(), c->GetC()});
  return out;
}

// Every command's opcode and the bits of its values; a bind's name is left
// out, as each scene names the textures it loads.
std::vector<std::array<uint64_t, 5>> Stream(const CQor3DObject& object) {
  auto bits = [](double value) {
    uint64_t b;
    std::memcpy(&b, &value, sizeof b);
    return b;
  };
  std::vector<std::array<uint64_t, 5>> out;
  for (const CQor3DGLCommand* c : object.ReadCommands()) {
    const bool bind = c->GetOpcode() == CQor3DGLCommand::kBindTexture;
    out.push_back({static_cast<uint64_t>(c->GetOpcode()), bind ? 0 : bits(c->GetA()), bits(c->GetB()),
                   bits(c->GetC()), bits(c->GetD())});
  }
  return out;
}

// A grid of 2,400 triangles: each copy's record holds more than 16,384
// commands, so that further copies are compared with the first one's
// stored bytes.
std::string LargeObj(const std::string& mtl) {
  std::ostringstream text;
  text << "mtllib " << mtl << "\n";
  constexpr int kColumns = 60, kRows = 20;
  for (int r = 0; r <= kRows; ++r)
    for (int c = 0; c <= kColumns; ++c)
      text << "v " << c << " " << r << " " << (r * 7 + c * 3) % 5 << "\nvt " << c % 2 << " " << r % 2 << "\n";
  text << "usemtl wood\n";
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const int a = r * (kColumns + 1) + c + 1, b = a + 1, d = a + kColumns + 1, e = d + 1;
      text << "f " << a << "/" << a << " " << b << "/" << b << " " << e << "/" << e << "\n";
      text << "f " << a << "/" << a << " " << e << "/" << e << " " << d << "/" << d << "\n";
    }
  }
  return text.str();
}

// The frames are the same, pixel for pixel; else how many pixels differ.
::testing::AssertionResult SameFrame(const std::vector<Rgba>& a, const std::vector<Rgba>& b) {
  if (a.size() != b.size()) return ::testing::AssertionFailure() << "frames of other sizes";
  int differing = 0;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) ++differing;
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differing << " pixels differ";
}

class CSceneReopenedCopiesTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    m_folder = TestFolder(std::string("reopened-copies-") +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    WriteText(m_folder + "cube.mtl", "newmtl wood\nKd 0.2 0.6 0.9\n");
    WriteText(m_folder + "cube.obj", CubeObj());
    m_saved = m_scene = NewScene();
  }
  void TearDown() override {
    m_animations.Clear();
    m_reopened.reset();
    m_saved.reset();
    m_scene.reset();
    std::filesystem::remove_all(m_folder);
    GLTest::TearDown();
  }

  static std::shared_ptr<CScene> NewScene() {
    auto scene = std::make_shared<CScene>();
    scene->InitGL();
    scene->Resize(GLTestContext::kWidth, GLTestContext::kHeight);
    // Above and in front of the copies, looking down at them.
    scene->SetCameraPositionX(30.0f);
    scene->SetCameraPositionY(8.0f);
    scene->SetCameraPositionZ(38.0f);
    scene->SetCameraPitch(-45.0f);
    scene->SetCameraYaw(0.0f);
    scene->SetCameraRoll(0.0f);
    return scene;
  }

  // Count copies of the model (the cube unless named) side by side, each
  // placed by the "Initialize" animation; they hold the template's
  // commands.
  std::vector<CQor3DObject*> ImportCopies(int count, const std::string& model = "cube.obj", int mode = 0) {
    CQor3DAnimation* animation = m_animations.Add(*m_scene, "Initialize");
    std::vector<CQor3DObject*> copies;
    for (int i = 0; i < count; ++i) {
      CQor3DObject* copy = m_scene->ImportFile((m_folder + model).c_str(), mode);
      EXPECT_EQ(copy->GetTypeCode(), mode == 1 ? 9 : 16);
      copy->SetName(("copy " + std::to_string(i)).c_str());
      m_scene->AddObject(copy, 27.0f + 3.0f * i, 1.0f, 30.0f, 0);
      copy->SetSizeX(2.0f);
      copy->SetSizeY(2.0f);
      copy->SetSizeZ(2.0f);
      animation->AddObject(copy);
      copies.push_back(copy);
    }
    return copies;
  }

  // Saves the scene's document and reads it into a new scene, which the
  // test goes on with; the objects read, in order.
  std::vector<CQor3DObject*> SaveAndOpen(const std::string& name) {
    const std::string path = m_folder + name;
    m_saved->WriteContentToFile(path.c_str(), &m_animations.list);
    m_animations.Clear();
    m_reopened = NewScene();
    m_reopened->ReadContent(path.c_str(), &m_animations.list);
    m_scene = m_reopened;
    std::vector<CQor3DObject*> objects;
    for (double i = 0; i < m_scene->GetObjectList()->GetSize(); ++i)
      objects.push_back(m_scene->GetObjectList()->GetAt(i));
    return objects;
  }

  std::vector<Rgba> Frame(CScene& scene) {
    scene.Draw(-1);
    glFinish();
    return ReadPixels();
  }

  static void SelectAll(CScene& scene) {
    scene.DeselectAll();
    scene.SetMultiSelect(TRUE);
    for (double i = 0; i < scene.GetObjectList()->GetSize(); ++i)
      scene.SelectObject(scene.GetObjectList()->GetAt(i));
    scene.SetMultiSelect(FALSE);
  }

  static void Flip(CScene& scene, CQor3DObject* object) {
    scene.DeselectAll();
    scene.SelectObject(object);
    scene.FlipAllNormals();
    scene.DeselectAll();
  }

  std::string m_folder;
  AnimationList m_animations;
  std::shared_ptr<CScene> m_scene;     // the scene worked on
  std::shared_ptr<CScene> m_saved;     // the scene the copies were imported into
  std::shared_ptr<CScene> m_reopened;  // the scene the document was read into
};

// The reopened copies hold one set of commands and one recording between
// them; they show, store and export as the imported ones did; flipping one
// copy's normals changes that copy alone, in both scenes alike.
TEST_F(CSceneReopenedCopiesTest, CopiesReadBackShareTheirCommandsAndShowAsBefore) {
  std::vector<CQor3DObject*> imported = ImportCopies(3);
  const std::vector<Rgba> importedFrame = Frame(*m_saved);
  ASSERT_GT(CountPixelsNot(importedFrame[0]), 1000) << "the copies show";
  const std::string exported = m_folder + "imported.obj";
  SelectAll(*m_saved);
  ASSERT_NE(m_saved->ExportSelectionToObj(exported.c_str()), nullptr);
  m_saved->DeselectAll();
  const ArchiveBytes::Bytes importedExport = ReadFileBytes(exported);

  std::vector<CQor3DObject*> copies = SaveAndOpen("copies.3DQorAnimation");
  ASSERT_EQ(copies.size(), 3u);
  EXPECT_TRUE(copies[1]->SharesCommandsWith(*copies[0]));
  EXPECT_TRUE(copies[2]->SharesCommandsWith(*copies[0]));
  EXPECT_EQ(copies[0]->ReadCommands()[0], copies[2]->ReadCommands()[0]) << "the very same records";
  EXPECT_EQ(m_scene->GetSharedLists()->GetRecordingCount(), 1u);
  ASSERT_NE(copies[0]->GetRecordedRuns(), nullptr) << "drawn from vertex runs";
  EXPECT_EQ(copies[1]->GetRecordedRuns(), copies[0]->GetRecordedRuns()) << "one set of runs";
  EXPECT_EQ(copies[2]->GetRecordedRuns(), copies[0]->GetRecordedRuns());
  EXPECT_TRUE(SameFrame(Frame(*m_scene), importedFrame));
  SelectAll(*m_scene);
  ASSERT_NE(m_scene->ExportSelectionToObj(exported.c_str()), nullptr);
  m_scene->DeselectAll();
  EXPECT_EQ(ReadFileBytes(exported), importedExport);
  m_scene->WriteContentToFile((m_folder + "again.3DQorAnimation").c_str(), &m_animations.list);
  EXPECT_EQ(ReadFileBytes(m_folder + "again.3DQorAnimation"),
            ReadFileBytes(m_folder + "copies.3DQorAnimation"));

  // The middle copy flipped, here and in the scene it was imported into.
  const std::vector<double> normals = Normals(*copies[1]);
  Flip(*m_scene, copies[1]);
  Flip(*m_saved, imported[1]);
  EXPECT_FALSE(copies[1]->SharesCommandsWith(*copies[0]));
  EXPECT_TRUE(copies[2]->SharesCommandsWith(*copies[0]));
  const std::vector<double> flipped = Normals(*copies[1]);
  ASSERT_EQ(flipped.size(), normals.size());
  for (size_t i = 0; i < normals.size(); ++i) EXPECT_EQ(flipped[i], -normals[i]);
  EXPECT_EQ(Normals(*copies[0]), normals);
  EXPECT_EQ(Normals(*copies[2]), normals);
  const std::vector<Rgba> flippedFrame = Frame(*m_scene);
  EXPECT_FALSE(SameFrame(flippedFrame, importedFrame)) << "the flip shows";
  EXPECT_TRUE(SameFrame(flippedFrame, Frame(*m_saved)));

  // Saved and read once more, the flipped copy keeps its own commands.
  copies = SaveAndOpen("flipped.3DQorAnimation");
  EXPECT_TRUE(copies[2]->SharesCommandsWith(*copies[0]));
  EXPECT_FALSE(copies[1]->SharesCommandsWith(*copies[0]));
  EXPECT_EQ(Normals(*copies[1]), flipped);
  EXPECT_EQ(m_scene->GetSharedLists()->GetRecordingCount(), 2u);
  EXPECT_TRUE(SameFrame(Frame(*m_scene), flippedFrame));
}

// A copy whose commands differ (its colour changed) reads back apart from the
// others; the recordings go with the last copy that draws them.
TEST_F(CSceneReopenedCopiesTest, OnlyTheVerySameCommandsAreShared) {
  std::vector<CQor3DObject*> imported = ImportCopies(3);
  imported[0]->SetColor(1.0, 0.5, 0.0);
  const std::vector<Rgba> importedFrame = Frame(*m_saved);

  std::vector<CQor3DObject*> copies = SaveAndOpen("colours.3DQorAnimation");
  ASSERT_EQ(copies.size(), 3u);
  EXPECT_FALSE(copies[0]->SharesCommandsWith(*copies[1]));
  EXPECT_TRUE(copies[2]->SharesCommandsWith(*copies[1]));
  EXPECT_EQ(m_scene->GetSharedLists()->GetRecordingCount(), 2u);
  EXPECT_TRUE(SameFrame(Frame(*m_scene), importedFrame));

  m_scene->DeleteObject(copies[0]);
  EXPECT_EQ(m_scene->GetSharedLists()->GetRecordingCount(), 1u);
  m_scene->DeleteObject(copies[1]);
  EXPECT_EQ(m_scene->GetSharedLists()->GetRecordingCount(), 1u);
  EXPECT_FALSE(Normals(*copies[2]).empty());
  m_scene->DeleteObject(copies[2]);
  EXPECT_EQ(m_scene->GetSharedLists()->GetRecordingCount(), 0u);
}

// A document that ends inside its third copy's commands is refused: the
// scene keeps what it had, and no recording of the copies read before the
// damage stays behind.
TEST_F(CSceneReopenedCopiesTest, ADamagedDocumentLeavesNoRecordingBehind) {
  ImportCopies(3);
  const std::string whole = m_folder + "whole.3DQorAnimation";
  m_saved->WriteContentToFile(whole.c_str(), &m_animations.list);
  ArchiveBytes::Bytes bytes = ReadFileBytes(whole);
  const std::string damaged = m_folder + "damaged.3DQorAnimation";
  bytes.resize(bytes.size() * 3 / 4);
  WriteFileBytes(damaged, bytes);

  m_scene = NewScene();
  CQor3DObject* cube = m_scene->CreateObject(CQor3DTypeCode::kCube);
  m_scene->AddObject(cube, 30.0f, 0.5f, 30.0f, 0);
  const std::vector<Rgba> before = Frame(*m_scene);
  AnimationList read;
  EXPECT_THROW(m_scene->ReadContent(damaged.c_str(), &read.list), CArchiveException);
  ASSERT_EQ(m_scene->GetObjectList()->GetSize(), 1.0);
  EXPECT_EQ(m_scene->GetObjectList()->GetAt(0.0), cube);
  EXPECT_EQ(read.Size(), 0);
  EXPECT_EQ(m_scene->GetSharedLists()->GetRecordingCount(), 0u);
  EXPECT_TRUE(SameFrame(Frame(*m_scene), before));

  // The whole document still reads, and shares.
  m_scene->ReadContent(whole.c_str(), &read.list);
  ASSERT_EQ(m_scene->GetObjectList()->GetSize(), 4.0);
  EXPECT_TRUE(
      m_scene->GetObjectList()->GetAt(3.0)->SharesCommandsWith(*m_scene->GetObjectList()->GetAt(1.0)));
  EXPECT_EQ(m_scene->GetSharedLists()->GetRecordingCount(), 1u);
}

// Four copies of a large model, the third with one value of one command
// changed (in the first command that stores a value, one in the middle, or
// the last), saved and read back: the other three share one recording; the
// changed one reads back apart, with exactly the commands it was saved
// with. Plain and textured copies, and proportional ones that embed their
// picture after each bind.
TEST_F(CSceneReopenedCopiesTest, ALargeCopyChangedInOneValueReadsBackApart) {
  ASSERT_TRUE(PictureFiles::Write(m_folder + "wood.bmp", cv::Mat(4, 4, CV_8UC3, cv::Scalar(0, 128, 255))));
  WriteText(m_folder + "wood.mtl", WoodMtl());
  WriteText(m_folder + "plain.obj", LargeObj("cube.mtl"));
  WriteText(m_folder + "textured.obj", LargeObj("wood.mtl"));
  enum Where { kFirst, kMiddle, kLast };
  const struct {
    const char* model;
    int mode;
    Where where;
  } rows[] = {{"plain.obj", 0, kFirst},    {"plain.obj", 0, kMiddle},    {"plain.obj", 0, kLast},
              {"textured.obj", 0, kFirst}, {"textured.obj", 0, kMiddle}, {"textured.obj", 0, kLast},
              {"textured.obj", 1, kFirst}, {"textured.obj", 1, kMiddle}, {"textured.obj", 1, kLast}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.model) + " mode " + std::to_string(row.mode) + " where " +
                 std::to_string(row.where));
    m_animations.Clear();
    m_saved = m_scene = NewScene();
    std::vector<CQor3DObject*> imported = ImportCopies(4, row.model, row.mode);
    CQor3DGLCommandArray& changed = imported[2]->GetCommands();
    ASSERT_GT(changed.GetSize(), 16384);
    std::vector<int> valued;
    for (int i = 0; i < changed.GetSize(); ++i)
      if (CQor3DGLCommand::StoredValueCount(changed[i]->GetOpcode()) > 0 &&
          changed[i]->GetOpcode() != CQor3DGLCommand::kBindTexture)
        valued.push_back(i);
    const int at = valued[row.where == kFirst    ? 0
                          : row.where == kMiddle ? valued.size() / 2
                                                 : valued.size() - 1];
    CQor3DGLCommand& command = *changed[at];
    command.Set(command.GetOpcode(), command.GetA() + 0.25, command.GetB(), command.GetC(), command.GetD());

    std::vector<CQor3DObject*> copies = SaveAndOpen("large.3DQorAnimation");
    ASSERT_EQ(copies.size(), 4u);
    EXPECT_TRUE(copies[1]->SharesCommandsWith(*copies[0]));
    EXPECT_TRUE(copies[3]->SharesCommandsWith(*copies[0]));
    EXPECT_FALSE(copies[2]->SharesCommandsWith(*copies[0]));
    EXPECT_EQ(m_scene->GetSharedLists()->GetRecordingCount(), 2u);
    EXPECT_EQ(Stream(*copies[0]), Stream(*imported[0]));
    EXPECT_EQ(Stream(*copies[2]), Stream(*imported[2]));
    for (CQor3DObject* copy : copies) {
      for (const CQor3DGLCommand* c : copy->ReadCommands()) {
        if (c->GetOpcode() == CQor3DGLCommand::kBindTexture) {
          EXPECT_GT(c->GetA(), 0.0) << "binds a texture read";
        }
      }
    }
  }
}

// A document that ends inside the commands of a further copy of a large
// model is refused, and leaves no recording behind.
TEST_F(CSceneReopenedCopiesTest, ADocumentEndingInALargeFurtherCopyIsRefused) {
  WriteText(m_folder + "plain.obj", LargeObj("cube.mtl"));
  ImportCopies(3, "plain.obj");
  const std::string whole = m_folder + "whole.3DQorAnimation";
  m_saved->WriteContentToFile(whole.c_str(), &m_animations.list);
  ArchiveBytes::Bytes bytes = ReadFileBytes(whole);
  bytes.resize(bytes.size() * 5 / 6);
  const std::string damaged = m_folder + "damaged.3DQorAnimation";
  WriteFileBytes(damaged, bytes);

  m_scene = NewScene();
  AnimationList read;
  EXPECT_THROW(m_scene->ReadContent(damaged.c_str(), &read.list), CArchiveException);
  EXPECT_EQ(m_scene->GetObjectList()->GetSize(), 0.0);
  EXPECT_EQ(m_scene->GetSharedLists()->GetRecordingCount(), 0u);
  m_scene->ReadContent(whole.c_str(), &read.list);
  ASSERT_EQ(m_scene->GetObjectList()->GetSize(), 3.0);
  EXPECT_TRUE(
      m_scene->GetObjectList()->GetAt(2.0)->SharesCommandsWith(*m_scene->GetObjectList()->GetAt(0.0)));
}

// A scene whose document gives each saved texture value the name ten above
// it, as a texture section whose pictures took other slots does.
class ShiftedTextureScene : public CScene {
 public:
  bool MapSavedTextureName(double saved, GLuint* name) override {
    *name = static_cast<GLuint>(saved) + 10;
    return true;
  }
};

using CSceneReopenedTextureCopiesTest = GLTest;

// Two large models alike but for the texture value saved with their bind:
// the second's saved value is the name the first one's was mapped to, so
// its stored bytes are those of the first one's recording. It still binds
// what its own value maps to, and so holds commands of its own.
TEST_F(CSceneReopenedTextureCopiesTest, ACopyWhoseSavedBindMatchesAnEarlierMappedOneBindsItsOwnPicture) {
  ShiftedTextureScene scene;
  scene.InitGL();
  auto fill = [](CQor3DObject& object, double texture) {
    CQor3DGLCommandArray& commands = object.GetCommands();
    commands.Add(new CQor3DGLCommand(CQor3DGLCommand::kBindTexture, texture));
    commands.Add(new CQor3DGLCommand(CQor3DGLCommand::kBeginTriangles, 0.0));
    for (int i = 0; i < 17000; ++i)
      commands.Add(new CQor3DGLCommand(CQor3DGLCommand::kVertex, i, i % 7, 0.0));
    commands.Add(new CQor3DGLCommand(CQor3DGLCommand::kEndTriangles, 0.0));
  };
  CQor3DSkewVertexObjectExt first, second;
  fill(first, 1.0);
  fill(second, 11.0);
  const ArchiveBytes::Bytes bytes = ArchiveBytes::Written([&](CArchive& ar) {
    first.Save(scene.GetFileVersion(), ar, &scene);
    second.Save(scene.GetFileVersion(), ar, &scene);
  });

  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  const CQor3DSharedLists::DocumentRead reading(scene.GetSharedLists());
  CQor3DSkewVertexObjectExt firstRead, secondRead;
  firstRead.Load(scene.GetFileVersion(), ar, &scene);
  secondRead.Load(scene.GetFileVersion(), ar, &scene);
  ASSERT_EQ(firstRead.ReadCommands().GetSize(), 17003);
  ASSERT_EQ(secondRead.ReadCommands().GetSize(), 17003);
  EXPECT_EQ(firstRead.ReadCommands()[0]->GetA(), 11.0);
  EXPECT_EQ(secondRead.ReadCommands()[0]->GetA(), 21.0);
  EXPECT_FALSE(secondRead.SharesCommandsWith(firstRead));
}

}  // namespace

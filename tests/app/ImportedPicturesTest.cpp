#include <gtest/gtest.h>

#include <GL/gl.h>
#include <sys/wait.h>
#include <wx/image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DGLCommand.h"
#include "CommandIds.h"
#include "DocumentFixture.h"
#include "MessageBoxRecorder.h"
#include "ModelFileFixtures.h"
#include "TextureProbe.h"

namespace fs = std::filesystem;

namespace {

// Set for a second run of this program, which opens that document as a
// program started afresh does, and checks that it shows its picture.
const char kFreshOpenVariable[] = "DROMLET_TEST_FRESH_OPEN";

std::string SharedModel(const std::string& name) { return std::string(DROMLET_SHARED_MODELS) + "/" + name; }

}  // namespace

class ImportedPicturesTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    m_dir = TempPath("pictures");
    fs::create_directories(m_dir);
  }
  void TearDown() override {
    fs::remove_all(m_dir);
    DocumentTest::TearDown();
  }
  std::string In(const std::string& name) { return m_dir + "/" + name; }

  // A cube whose material's picture is one colour, in a folder of its own.
  std::string TexturedCube(const std::string& folder, unsigned char r, unsigned char g, unsigned char b) {
    fs::create_directories(In(folder));
    wxImage picture(8, 8);
    picture.SetRGB(wxRect(0, 0, 8, 8), r, g, b);
    EXPECT_TRUE(picture.SaveFile(In(folder + "/wood.bmp"), wxBITMAP_TYPE_BMP));
    WriteText(In(folder + "/cube.mtl"), WoodMtl());
    WriteText(In(folder + "/cube.obj"), CubeObj());
    return In(folder + "/cube.obj");
  }

  // The object the command added, or null when it added none (New and Open
  // put a scene of their own in the old one's place).
  CQor3DObject* Run(int command, const std::string& answer) {
    ChooserAnswer chooser(answer);
    const double before = m_doc->GetScene()->GetObjectList()->GetSize();
    EXPECT_TRUE(m_frame->RouteCommand(command));
    CQor3DObjectList* objects = m_doc->GetScene()->GetObjectList();
    return objects->GetSize() == before + 1 ? objects->GetAt(objects->GetSize() - 1) : nullptr;
  }

  // How many pixels the view, drawn afresh and seen from the front, shows
  // mostly green: the colour of the pictures here, which nothing untextured
  // has.
  int GreenPixels() { return ColourPixels(1); }
  // The same for a colour channel: 0 red, 1 green, 2 blue.
  int ColourPixels(size_t channel) {
    m_view->MakeCurrent();
    m_doc->GetScene()->ViewFront(0);
    m_doc->GetScene()->Draw(-1);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::vector<unsigned char> rgb(static_cast<size_t>(viewport[2]) * static_cast<size_t>(viewport[3]) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(viewport[0], viewport[1], viewport[2], viewport[3], GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    int count = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
      const int value = rgb[i + channel];
      if (value > 60 && value > 2 * rgb[i + (channel + 1) % 3] && value > 2 * rgb[i + (channel + 2) % 3])
        ++count;
    }
    return count;
  }

  std::string m_dir;
};

// What a person meets: a textured document is opened and shown, then File >
// New, a textured model imported, Save As. The document opened in a program
// started afresh shows the picture, and so does opening it twice in this
// one (the driver has given out other texture names meanwhile); its OBJ
// export names the picture.
TEST_F(ImportedPicturesTest, AModelImportedAfterATexturedDocumentKeepsItsPicture) {
  MessageBoxRecorder boxes;
  ASSERT_NE(Run(ID_ADD_IMPORT, TexturedCube("red", 220, 30, 30)), nullptr);
  const std::string first = In("first.3DQorAnimation");
  Run(ID_FILE_SAVE_AS, first);
  Run(ID_FILE_OPEN, first);
  ASSERT_EQ(m_doc->GetScene()->GetObjectList()->GetSize(), 1.0);
  EXPECT_EQ(GreenPixels(), 0);

  Run(ID_FILE_NEW, "");
  ASSERT_NE(Run(ID_ADD_IMPORT, TexturedCube("green", 30, 220, 30)), nullptr);
  EXPECT_GT(GreenPixels(), 100);
  const std::string second = In("second.3DQorAnimation");
  Run(ID_FILE_SAVE_AS, second);

  const std::string command =
      "'" + fs::read_symlink("/proc/self/exe").string() +
      "' --gtest_also_run_disabled_tests"
      " --gtest_filter=ImportedPicturesTest.DISABLED_ADocumentOpenedInAFreshProgramShowsItsPicture"
      " > '" +
      In("fresh.log") + "' 2>&1";
  ::setenv(kFreshOpenVariable, second.c_str(), 1);
  const int status = std::system(command.c_str());
  ::unsetenv(kFreshOpenVariable);
  std::ifstream log(In("fresh.log"));
  const std::string output((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;

  for (int time = 0; time < 2; ++time) {
    SCOPED_TRACE(time);
    Run(ID_FILE_OPEN, second);
    ASSERT_EQ(m_doc->GetScene()->GetObjectList()->GetSize(), 1.0);
    EXPECT_GT(GreenPixels(), 100);
  }
  Select({m_doc->GetScene()->GetObjectList()->GetAt(0.0)});
  Run(ID_BUTTON_EXPORT_SELECTION, In("export.obj"));
  std::ifstream mtl(In("export.mtl"));
  const std::string materials((std::istreambuf_iterator<char>(mtl)), std::istreambuf_iterator<char>());
  EXPECT_NE(materials.find("map_Kd"), std::string::npos) << materials;
  EXPECT_TRUE(boxes.Shown().empty());
}

// What a person meets: two models, each in a folder of its own whose
// material names "wood.bmp", one red and one green, imported and set side
// by side. Each shows its own picture, and so does the document saved and
// opened again.
TEST_F(ImportedPicturesTest, ModelsWhosePicturesShareAFileNameEachShowTheirOwn) {
  MessageBoxRecorder boxes;
  CQor3DObject* red = Run(ID_ADD_IMPORT, TexturedCube("red", 220, 30, 30));
  CQor3DObject* green = Run(ID_ADD_IMPORT, TexturedCube("green", 30, 220, 30));
  ASSERT_NE(red, nullptr);
  ASSERT_NE(green, nullptr);
  CQor3DAnimationInitialSpot* spot = m_doc->GetCurrentAnimation()->FindSpot(green);
  ASSERT_NE(spot, nullptr);
  spot->m_x += 2.5;
  green->SetPositionX(spot->m_x);
  EXPECT_GT(ColourPixels(0), 100);
  EXPECT_GT(ColourPixels(1), 100);

  const std::string document = In("both.3DQorAnimation");
  Run(ID_FILE_SAVE_AS, document);
  Run(ID_FILE_OPEN, document);
  ASSERT_EQ(m_doc->GetScene()->GetObjectList()->GetSize(), 2.0);
  EXPECT_EQ(m_doc->GetScene()->Textures().CountPictures(), 2);
  EXPECT_GT(ColourPixels(0), 100);
  EXPECT_GT(ColourPixels(1), 100);
  EXPECT_TRUE(boxes.Shown().empty());
}

// Run by the test above in a program of its own: File > Open of the
// document it saved, as right after the program started.
TEST_F(ImportedPicturesTest, DISABLED_ADocumentOpenedInAFreshProgramShowsItsPicture) {
  const char* document = std::getenv(kFreshOpenVariable);
  if (!document) GTEST_SKIP() << "run by AModelImportedAfterATexturedDocumentKeepsItsPicture";
  Run(ID_FILE_OPEN, document);
  ASSERT_EQ(m_doc->GetScene()->GetObjectList()->GetSize(), 1.0);
  EXPECT_GT(GreenPixels(), 100);
}

// A textured document imported into another as a nested object shows its
// picture, and so it does when the document that holds it is opened again.
TEST_F(ImportedPicturesTest, ATexturedDocumentImportedIntoAnotherShowsItsPicture) {
  MessageBoxRecorder boxes;
  ASSERT_NE(Run(ID_ADD_IMPORT, TexturedCube("green", 30, 220, 30)), nullptr);
  const std::string inner = In("inner.3DQorAnimation");
  Run(ID_FILE_SAVE_AS, inner);
  Run(ID_FILE_NEW, "");
  ASSERT_NE(Run(ID_ADD_IMPORT, inner), nullptr);
  EXPECT_GT(GreenPixels(), 100);
  const std::string outer = In("outer.3DQorAnimation");
  Run(ID_FILE_SAVE_AS, outer);
  Run(ID_FILE_OPEN, outer);
  ASSERT_EQ(m_doc->GetScene()->GetObjectList()->GetSize(), 1.0);
  EXPECT_GT(GreenPixels(), 100);
  EXPECT_TRUE(boxes.Shown().empty());
}

// Documents saved before bind commands were saved by the picture's place
// hold the name the driver gave the picture then. Where the document has
// one picture, that is the picture meant: it shows.
TEST_F(ImportedPicturesTest, ADocumentSavedWithADriversTextureNameShowsItsOnlyPicture) {
  ASSERT_NE(Run(ID_ADD_IMPORT, TexturedCube("green", 30, 220, 30)), nullptr);
  const std::string saved = In("saved.3DQorAnimation");
  Run(ID_FILE_SAVE_AS, saved);
  // The bind command's record: its opcode, then its name as a double.
  std::vector<char> bytes = ReadBytes(saved);
  auto record = [](double name) {
    std::vector<char> out(12);
    const int opcode = CQor3DGLCommand::kBindTexture;
    std::memcpy(out.data(), &opcode, 4);
    std::memcpy(out.data() + 4, &name, 8);
    return out;
  };
  const std::vector<char> byPlace = record(1.0);
  const std::vector<char> byDriver = record(5.0);
  auto at = std::search(bytes.begin(), bytes.end(), byPlace.begin(), byPlace.end());
  ASSERT_NE(at, bytes.end()) << "the first picture is saved as 1";
  std::copy(byDriver.begin(), byDriver.end(), at);
  ASSERT_EQ(std::search(at + 1, bytes.end(), byPlace.begin(), byPlace.end()), bytes.end());
  const std::string older = In("older.3DQorAnimation");
  WriteBytes(older, bytes);

  MessageBoxRecorder boxes;
  Run(ID_FILE_OPEN, older);
  ASSERT_EQ(m_doc->GetScene()->GetObjectList()->GetSize(), 1.0);
  EXPECT_GT(GreenPixels(), 100);
  EXPECT_TRUE(boxes.Shown().empty());
}

// The public models of the Assimp project: the duck's picture is a TGA
// file, and the teapots and the earth write their numbers with decimal
// commas. Each comes as the model it is; the teapots' and the earth's
// pictures are not among the files, and the user learns so.
TEST_F(ImportedPicturesTest, ThePublicColladaModelsImportWithTheirPictures) {
  const struct {
    const char* file;
    std::pair<int, int> picture;  // the size of the picture's texture; none: (-1, -1)
    const char* missing;          // the picture the user is told is missing
  } rows[] = {{"duck.dae", {512, 512}, nullptr},
              {"teapots.DAE", {-1, -1}, "earthSpherical.jpg\" (it cannot be opened)"},
              {"earthCylindrical.DAE", {-1, -1}, "EarthCylindric.jpg\" (it cannot be opened)"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    ASSERT_TRUE(fs::exists(SharedModel(row.file)));
    {
      MessageBoxRecorder discard;
      discard.Answer(IDNO);
      Run(ID_FILE_NEW, "");
    }
    MessageBoxRecorder boxes;
    CQor3DObject* model = Run(ID_ADD_IMPORT, SharedModel(row.file));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetTypeCode(), 16) << "not the stand-in cube";
    ASSERT_EQ(boxes.Shown().size(), row.missing ? 1u : 0u);
    if (row.missing) {
      EXPECT_NE(boxes.Shown()[0].text.Find(row.missing), -1) << boxes.Shown()[0].text.GetString();
    }
    m_view->MakeCurrent();
    EXPECT_EQ(TextureLevelSize(*m_doc->GetScene(), 0), row.picture);
  }
}

// A picture that cannot be read leaves the model without it, and the user
// learns which file it is and why; set as an object's texture, it changes
// nothing, and the user learns why.
TEST_F(ImportedPicturesTest, APictureThatCannotBeReadIsNamedWithTheReason) {
  // A TGA header for a 4 x 4 true-colour picture, and one pixel of sixteen.
  const std::string shortTga = std::string("\0\0\2\0\0\0\0\0\0\0\0\0\4\0\4\0\x18\0", 18) + "\1\2\3";
  const struct {
    const char* picture;
    std::string content;  // none: the file is missing
    const char* reason;
  } rows[] = {
      {"short.tga", shortTga, "its pixels end early"},
      {"notes.png", "these are notes, not a picture", "it is not a picture in a format this program reads"},
      {"absent.bmp", "", "it cannot be opened"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.picture);
    const std::string folder = In(fs::path(row.picture).stem().string());
    fs::create_directories(folder);
    if (!row.content.empty()) WriteText(folder + "/" + row.picture, row.content);
    WriteText(folder + "/cube.mtl", std::string("newmtl wood\nKd 1 1 1\nmap_Kd ") + row.picture + "\n");
    WriteText(folder + "/cube.obj", CubeObj());
    MessageBoxRecorder boxes;
    CQor3DObject* model = Run(ID_ADD_IMPORT, folder + "/cube.obj");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetTypeCode(), 16);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    const std::string text = boxes.Shown()[0].text.GetString();
    EXPECT_NE(text.find(std::string("\"") + row.picture + "\""), std::string::npos) << text;
    EXPECT_NE(text.find(row.reason), std::string::npos) << text;

    CQor3DObject* cube = Run(ID_ADD_CUBE, "");
    ASSERT_NE(cube, nullptr);
    Select({cube});
    const int slots = m_doc->GetScene()->GetTextureIds()->GetSize();
    MessageBoxRecorder refused;
    Run(ID_BUTTON_SET_TEXTURE, folder + "/" + row.picture);
    ASSERT_EQ(refused.Shown().size(), 1u);
    const std::string why = refused.Shown()[0].text.GetString();
    EXPECT_NE(why.find(std::string("/") + row.picture + "\""), std::string::npos) << why;
    EXPECT_NE(why.find(row.reason), std::string::npos) << why;
    EXPECT_EQ(cube->GetTextureId(), -1);
    EXPECT_EQ(m_doc->GetScene()->GetTextureIds()->GetSize(), slots);
  }
}

// Replace with Import of a model that reads but misses its picture replaces
// the selected object, as Import adds such a model, and says what is missing.
TEST_F(ImportedPicturesTest, ReplaceWithImportTakesAModelThatMissesItsPicture) {
  CQor3DObject* cube = Run(ID_ADD_CUBE, "");
  ASSERT_NE(cube, nullptr);
  m_doc->GetScene()->SelectObject(cube);
  WriteText(In("cube.mtl"), WoodMtl());
  WriteText(In("cube.obj"), CubeObj());
  MessageBoxRecorder boxes;
  {
    ChooserAnswer answer(In("cube.obj"));
    ASSERT_TRUE(m_frame->RouteCommand(ID_BUTTON_REPLACE_W_IMPORT));
  }
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_NE(boxes.Shown()[0].text.Find("\"wood.bmp\""), -1);
  CQor3DObjectList* objects = m_doc->GetScene()->GetObjectList();
  ASSERT_EQ(objects->GetSize(), 1.0);
  CQor3DObject* model = objects->GetAt(0.0);
  ASSERT_NE(model, cube);
  EXPECT_EQ(model->GetTypeCode(), 16);
  EXPECT_EQ(m_doc->GetCurrentAnimation()->FindSpot(model)->GetObject(), model);
}

// File names tell letter case apart: model.obj and MODEL.obj in one folder
// are two models, and each import shows its own.
TEST_F(ImportedPicturesTest, ModelsWhoseNamesDifferInLetterCaseAreTwoModels) {
  WriteText(In("model.obj"), BoxObj());
  WriteText(In("MODEL.obj"), "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nf 1 2 3\nf 1 2 4\nf 1 3 4\n");
  auto triangles = [](const CQor3DObject* object) {
    int count = 0;
    for (const CQor3DGLCommand* command : object->ReadCommands())
      if (command && command->GetOpcode() == CQor3DGLCommand::kBeginTriangles) ++count;
    return count;
  };
  MessageBoxRecorder boxes;
  CQor3DObject* lower = Run(ID_ADD_IMPORT, In("model.obj"));
  CQor3DObject* upper = Run(ID_ADD_IMPORT, In("MODEL.obj"));
  ASSERT_TRUE(lower && upper);
  EXPECT_EQ(triangles(lower), 2);
  EXPECT_EQ(triangles(upper), 3);
  EXPECT_NE(lower->GetAlternateDisplayList(), upper->GetAlternateDisplayList());
  EXPECT_TRUE(boxes.Shown().empty());
}

// A model of points alone would be added and show nothing: the user learns
// that it holds only points.
TEST_F(ImportedPicturesTest, AModelOfPointsAloneSaysItShowsNothing) {
  WriteText(In("points.obj"), "v 0 0 0\nv 1 0 0\nv 0 1 0\np 1 2 3\n");
  MessageBoxRecorder boxes;
  Run(ID_ADD_IMPORT, In("points.obj"));
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_NE(boxes.Shown()[0].text.Find("points.obj"), -1);
  EXPECT_NE(boxes.Shown()[0].text.Find("only points"), -1);
}

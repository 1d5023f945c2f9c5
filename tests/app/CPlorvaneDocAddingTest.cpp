#include <gtest/gtest.h>

#include <wx/listbox.h>

#include <memory>

#include "CDefinedObjectsDlg.h"
#include "CGXTavrikGridWnd.h"
#include "CNewAnimationDefinitionDlg.h"
#include "CQor3DTypeCode.h"
#include "CQor3DConnection.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationObject.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DSharedLists.h"
#include "CDocumentEdit.h"
#include "CQor3DAnimationSimulStep.h"
#include "CommandIds.h"
#include "DocumentFixture.h"
#include "MessageBoxRecorder.h"
#include "ModelFileFixtures.h"

namespace {

struct Camera {
  double x, y, z;
  float pitch, yaw;
  bool operator==(const Camera& o) const {
    return x == o.x && y == o.y && z == o.z && pitch == o.pitch && yaw == o.yaw;
  }
};

Camera CameraOf(CScene* scene) {
  return {scene->GetCameraPositionX(), scene->GetCameraPositionY(), scene->GetCameraPositionZ(),
          scene->GetCameraPitch(), scene->GetCameraYaw()};
}

void MoveCameraAway(CScene* scene) {
  scene->SetCameraPositionX(-40);
  scene->SetCameraPositionZ(-40);
  scene->SetCameraPitch(-30);
  scene->SetCameraYaw(70);
}

}  // namespace

class AddingTest : public DocumentTest {
 protected:
  // The object the command added last: the last entry of the object list.
  CQor3DObject* Run(int command) {
    const double before = m_doc->GetScene()->GetObjectList()->GetSize();
    EXPECT_TRUE(m_frame->RouteCommand(command));
    CQor3DObjectList* objects = m_doc->GetScene()->GetObjectList();
    if (objects->GetSize() != before + 1) return nullptr;
    return objects->GetAt(objects->GetSize() - 1);
  }
  CQor3DAnimationInitialSpot* Spot(CQor3DObject* object) {
    return m_doc->GetCurrentAnimation()->FindSpot(object);
  }
  // The front preset as the scene gives it for the objects it holds now.
  Camera FrontPreset() {
    const Camera now = CameraOf(m_doc->GetScene());
    m_doc->GetScene()->ViewFront(0);
    const Camera front = CameraOf(m_doc->GetScene());
    m_doc->GetScene()->SetCameraPositionX(static_cast<float>(now.x));
    m_doc->GetScene()->SetCameraPositionY(static_cast<float>(now.y));
    m_doc->GetScene()->SetCameraPositionZ(static_cast<float>(now.z));
    m_doc->GetScene()->SetCameraPitch(now.pitch);
    m_doc->GetScene()->SetCameraYaw(now.yaw);
    return front;
  }
  std::string Model(const std::string& name, const std::string& text) {
    std::string path = File(name);
    WriteText(path, text);
    return path;
  }
  // Add Import of a file that cannot be imported: a cube stands in and one
  // message says why; its text.
  CString ImportRefused(const std::string& path) {
    ChooserAnswer answer(path);
    MessageBoxRecorder boxes;
    CQor3DObject* object = Run(ID_ADD_IMPORT);
    EXPECT_NE(object, nullptr);
    if (object) {
      EXPECT_EQ(object->GetTypeCode(), 4) << "a cube stands in";
    }
    EXPECT_EQ(boxes.Shown().size(), 1u);
    return boxes.Shown().empty() ? CString() : boxes.Shown()[0].text;
  }
};

TEST_F(AddingTest, ACubeInANewDocumentIsObjectTwoOnTheFloorSeenFromTheFront) {
  CScene* scene = m_doc->GetScene();
  MoveCameraAway(scene);
  CQor3DObject* cube = Run(ID_ADD_CUBE);
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(cube->GetName(), "New Object 2");
  EXPECT_DOUBLE_EQ(cube->GetPositionX(), 30);
  EXPECT_DOUBLE_EQ(cube->GetPositionY(), cube->GetSizeY() / 2);
  EXPECT_DOUBLE_EQ(cube->GetPositionZ(), 30);
  ASSERT_NE(Spot(cube), nullptr);
  EXPECT_DOUBLE_EQ(Spot(cube)->m_y, cube->GetSizeY() / 2);
  EXPECT_EQ(CameraOf(scene), FrontPreset());
  EXPECT_EQ(m_doc->GetObjectCounter(), 2);
  // The Object Definition list shows it.
  EXPECT_EQ(m_frame->GetObjectDefinitionDlg()->GetObjectList()->GetString(0), "New Object 2");

  // The second object leaves the camera where it is.
  MoveCameraAway(scene);
  const Camera away = CameraOf(scene);
  CQor3DObject* sphere = Run(ID_ADD_SPHERE);
  ASSERT_NE(sphere, nullptr);
  EXPECT_EQ(sphere->GetName(), "New Object 3");
  EXPECT_EQ(CameraOf(scene), away);
}

TEST_F(AddingTest, EachPrimitiveCommandAddsItsType) {
  const struct {
    int command;
    int type;
  } cases[] = {{ID_ADD_PYRAMID, 1},          {ID_ADD_SPHERE, 2},           {ID_ADD_CUBE, 4},
               {ID_ADD_CYLINDER, 3},         {ID_ADD_FILLED_CYLINDER, 11}, {ID_ADD_CONE, 25},
               {ID_ADD_OUTPUT_CONTAINER, 23}};
  for (const auto& c : cases) {
    CQor3DObject* object = Run(c.command);
    ASSERT_NE(object, nullptr) << c.command;
    EXPECT_EQ(object->GetTypeCode(), c.type) << c.command;
    EXPECT_NE(Spot(object), nullptr) << c.command;
  }
  // Null entries of the list go before anything is added.
  CQor3DObjectList* objects = m_doc->GetScene()->GetObjectList();
  objects->Add(nullptr);
  const double size = objects->GetSize();
  Run(ID_ADD_CUBE);
  EXPECT_EQ(objects->GetSize(), size);
  for (double i = 0; i < objects->GetSize(); i += 1) EXPECT_NE(objects->GetAt(i), nullptr);
}

TEST_F(AddingTest, TheConnectionCommandAddsATube) {
  auto* connection = dynamic_cast<CQor3DConnection*>(Run(ID_ADD_CONNECTION));
  ASSERT_NE(connection, nullptr);
  EXPECT_EQ(connection->GetTypeCode(), 5);
  EXPECT_EQ(connection->GetStyle(), 7);
}

TEST_F(AddingTest, TheConeStandsOnItsZSizeWhileItsSpotKeepsHalfItsHeight) {
  CQor3DObject* cone = Run(ID_ADD_CONE);
  ASSERT_NE(cone, nullptr);
  EXPECT_DOUBLE_EQ(cone->GetPositionY(), cone->GetSizeZ() / 2);
  EXPECT_DOUBLE_EQ(Spot(cone)->m_y, cone->GetSizeY() / 2);
}

TEST_F(AddingTest, ThePresetFilledCylinderIsSmallAndBlue) {
  CQor3DObject* cylinder = Run(ID_ADD_PRESET_FILLED_CYLINDER);
  ASSERT_NE(cylinder, nullptr);
  EXPECT_EQ(cylinder->GetTypeCode(), 11);
  EXPECT_DOUBLE_EQ(cylinder->GetSizeX(), 0.5);
  EXPECT_DOUBLE_EQ(cylinder->GetSizeY(), 0.5);
  EXPECT_DOUBLE_EQ(cylinder->GetSizeZ(), 0.2f);
  EXPECT_DOUBLE_EQ(cylinder->GetColorB(), 0.7);
  EXPECT_DOUBLE_EQ(cylinder->GetColorR(), 0);
  EXPECT_DOUBLE_EQ(cylinder->GetPositionY(), 0.25);
}

TEST_F(AddingTest, AnImportedModelEndsAtUnitSizeWhileItsSpotKeepsTheSizeItCameWith) {
  const std::string path = Model("box.obj", BoxObj());
  ChooserAnswer answer(path);
  MessageBoxRecorder boxes;
  CQor3DObject* model = Run(ID_ADD_IMPORT);
  ASSERT_NE(model, nullptr);
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_FALSE(m_doc->GetScene()->IsProportionalImport());
  EXPECT_DOUBLE_EQ(model->GetSizeX(), 1);
  EXPECT_DOUBLE_EQ(model->GetSizeY(), 1);
  EXPECT_DOUBLE_EQ(model->GetSizeZ(), 1);
  EXPECT_DOUBLE_EQ(model->GetPositionY(), 0.5);
  CQor3DAnimationInitialSpot* spot = Spot(model);
  ASSERT_NE(spot, nullptr);
  EXPECT_DOUBLE_EQ(spot->m_y, spot->m_sizeY / 2);
}

TEST_F(AddingTest, AModelThatCannotBeReadComesAsACubeAndSaysWhy) {
  EXPECT_NE(ImportRefused(Model("broken.obj", "this is not a model\n")).Find("broken.obj"), -1);

  // A cancelled dialog adds nothing.
  ChooserAnswer cancel("");
  EXPECT_EQ(Run(ID_ADD_IMPORT), nullptr);
}

// A drawing cut short is not added as a fragment of itself: the person reads
// what is wrong with it, naming the file, and a cube stands in.
TEST_F(AddingTest, ADrawingCutShortIsRefusedWithWhatIsWrongWithIt) {
  const std::string whole = FlatDxf();
  const std::string path = Model("cut.dxf", whole.substr(0, whole.find("0\nENDSEC")));
  EXPECT_EQ(ImportRefused(path),
            CString(("Cannot read the model file \"" + path +
                     "\": it is not a complete DXF drawing: the file ends before its last section is closed.")
                        .c_str()));
}

// A model imported twice is read once, and the second copy holds the first
// one's commands rather than a copy of them; changing one copy's colour
// gives it commands of its own and leaves the other as it was.
TEST_F(AddingTest, ASecondImportOfAModelSharesItsCommands) {
  const std::string path = Model("part.stl", AsciiStl());
  ChooserAnswer answer(path);
  CQor3DObject* first = Run(ID_ADD_IMPORT);
  CQor3DObject* second = Run(ID_ADD_IMPORT);
  ASSERT_TRUE(first && second);
  ASSERT_EQ(second->GetTypeCode(), 16);
  EXPECT_TRUE(second->SharesCommandsWith(*first));
  EXPECT_GT(second->ReadCommands().GetSize(), 0);

  auto diffuse = [](const CQor3DObject* object) {
    std::vector<double> values;
    for (const CQor3DGLCommand* c : object->ReadCommands())
      if (c->GetOpcode() == CQor3DGLCommand::kBothDiffuse)
        values.insert(values.end(), {c->GetA(), c->GetB(), c->GetC()});
    return values;
  };
  const std::vector<double> before = diffuse(second);
  ASSERT_FALSE(before.empty());
  first->SetColor(0, 1, 0);
  EXPECT_FALSE(second->SharesCommandsWith(*first));
  EXPECT_EQ(diffuse(second), before);
  for (size_t i = 0; i < diffuse(first).size(); i += 3) EXPECT_EQ(diffuse(first)[i + 1], 1.0);
}

// Copies of a model saved and opened again hold one set of commands and one
// compiled list between them, as the imported copies did: the file saved
// again is the same, byte for byte, and flipping one copy's normals changes
// that copy alone.
TEST_F(AddingTest, CopiesOfAModelShareTheirCommandsAgainAfterSaveAndOpen) {
  MessageBoxRecorder boxes;
  const std::string path = Model("part.stl", AsciiStl());
  {
    ChooserAnswer answer(path);
    for (int i = 0; i < 3; ++i) ASSERT_NE(Run(ID_ADD_IMPORT), nullptr);
  }
  const std::string saved = File("copies.3DQorAnimation");
  {
    ChooserAnswer answer(saved);
    ASSERT_TRUE(m_frame->RouteCommand(ID_FILE_SAVE_AS));
    ASSERT_TRUE(m_frame->RouteCommand(ID_FILE_OPEN));
  }
  CScene* scene = m_doc->GetScene();
  ASSERT_EQ(scene->GetObjectList()->GetSize(), 3.0);
  CQor3DObject* copies[3];
  for (int i = 0; i < 3; ++i) copies[i] = scene->GetObjectList()->GetAt(i);
  EXPECT_TRUE(copies[1]->SharesCommandsWith(*copies[0]));
  EXPECT_TRUE(copies[2]->SharesCommandsWith(*copies[0]));
  EXPECT_EQ(scene->GetSharedLists()->GetRecordingCount(), 1u);

  const std::string again = File("again.3DQorAnimation");
  {
    ChooserAnswer answer(again);
    ASSERT_TRUE(m_frame->RouteCommand(ID_FILE_SAVE_AS));
  }
  EXPECT_EQ(ReadBytes(again), ReadBytes(saved));

  auto normalZ = [](const CQor3DObject* object) {
    std::vector<double> values;
    for (const CQor3DGLCommand* c : object->ReadCommands())
      if (c->GetOpcode() == CQor3DGLCommand::kNormal) values.push_back(c->GetC());
    return values;
  };
  const std::vector<double> before = normalZ(copies[1]);
  ASSERT_FALSE(before.empty());
  Select({copies[1]});
  ASSERT_TRUE(m_frame->RouteCommand(ID_FLIP_NORMALS_ALL));
  EXPECT_FALSE(copies[1]->SharesCommandsWith(*copies[0]));
  EXPECT_TRUE(copies[2]->SharesCommandsWith(*copies[0]));
  for (double z : normalZ(copies[1])) EXPECT_EQ(z, -1.0);
  EXPECT_EQ(normalZ(copies[0]), before);
  EXPECT_EQ(normalZ(copies[2]), before);
  EXPECT_TRUE(boxes.Shown().empty());
}

// The chooser offers SketchUp files, but this build reads none: a person
// who picks one is told that, not that the file is broken.
TEST_F(AddingTest, ASketchUpFileSaysThisBuildCannotReadIt) {
  const CString text = ImportRefused(Model("house.skp", "SketchUp Model\n"));
  EXPECT_NE(text.Find("this build cannot read SketchUp files"), -1) << text.GetString();
  EXPECT_NE(text.Find("house.skp"), -1) << text.GetString();
}

TEST_F(AddingTest, AnImportedDocumentPlaysAtTheViewsRate) {
  const std::string document = File("nested.3DQorAnimation");
  AddCube("Inside");
  ASSERT_TRUE(m_frame->GetDocShell()->SaveTo(document));
  ASSERT_TRUE(m_frame->GetDocShell()->NewDocument());
  m_view->SetFrameRate(8);
  ChooserAnswer answer(document);
  CQor3DObject* nested = Run(ID_ADD_IMPORT);
  ASSERT_NE(nested, nullptr);
  ASSERT_EQ(nested->GetTypeCode(), 18);
  EXPECT_EQ(dynamic_cast<CQor3DAnimationObject*>(nested)->GetFramesPerSecond(), 8);

  // A document that cannot be read adds nothing, and says why.
  const std::string broken = Model("broken.3DQorAnimation", "not a document");
  ChooserAnswer again(broken);
  MessageBoxRecorder boxes;
  EXPECT_EQ(Run(ID_ADD_IMPORT), nullptr);
  EXPECT_EQ(boxes.Shown().size(), 1u);
}

TEST_F(AddingTest, ProportionalImportNormalisesADocumentByItsBoxAndNeverByZero) {
  // A new document: one animation whose box has no extent at all.
  const std::string empty = File("empty.3DQorAnimation");
  ASSERT_TRUE(m_frame->GetDocShell()->SaveTo(empty));
  ChooserAnswer answer(empty);
  CQor3DObject* nested = Run(ID_ADD_IMPORT_PROP);
  ASSERT_NE(nested, nullptr);
  EXPECT_TRUE(m_doc->GetScene()->IsProportionalImport());
  EXPECT_DOUBLE_EQ(nested->GetNormalizeScaleX(), 2.0);
  EXPECT_DOUBLE_EQ(nested->GetNormalizeScaleY(), 2.0);
  EXPECT_DOUBLE_EQ(nested->GetNormalizeScaleZ(), 2.0);
  EXPECT_DOUBLE_EQ(nested->GetSizeX(), 0.5);
  // Added after the sizes were set: the spot holds them.
  EXPECT_DOUBLE_EQ(Spot(nested)->m_sizeX, 0.5);

  // The extension typed in other letters still imports the document, but
  // it is added like a model, without the normalisation.
  const std::string lower = File("lower.3dqoranimation");
  std::filesystem::copy_file(empty, lower);
  ChooserAnswer other(lower);
  CQor3DObject* plain = Run(ID_ADD_IMPORT_PROP);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetTypeCode(), 18);
  std::unique_ptr<CQor3DObject> asRead(m_doc->GetScene()->ImportFile(lower.c_str(), 0));
  ASSERT_NE(asRead, nullptr);
  EXPECT_DOUBLE_EQ(plain->GetNormalizeScaleX(), asRead->GetNormalizeScaleX());
  EXPECT_DOUBLE_EQ(plain->GetSizeX(), asRead->GetSizeX());
}

TEST_F(AddingTest, ReplaceWithImportPutsTheModelInTheOldObjectsPlace) {
  // Nothing selected: the command is disabled and does nothing.
  m_frame->UpdateCommandUI();
  EXPECT_FALSE(m_frame->GetRibbonIndex().IsEnabled(ID_BUTTON_REPLACE_W_IMPORT));

  CQor3DObject* cube = Run(ID_ADD_CUBE);
  ASSERT_NE(cube, nullptr);
  CQor3DAnimationInitialSpot* spot = Spot(cube);
  spot->m_x = 12;
  m_doc->GetCurrentAnimation()->AddSequence(m_doc->GetScene()->CreateSequence(1.0));
  m_doc->RegisterObjectsInAnimations();
  m_doc->GetScene()->SelectObject(cube);
  m_frame->UpdateCommandUI();
  EXPECT_TRUE(m_frame->GetRibbonIndex().IsEnabled(ID_BUTTON_REPLACE_W_IMPORT));

  const std::string path = Model("box.obj", BoxObj());
  ChooserAnswer answer(path);
  EXPECT_TRUE(m_frame->RouteCommand(ID_BUTTON_REPLACE_W_IMPORT));
  CQor3DObjectList* objects = m_doc->GetScene()->GetObjectList();
  CQor3DObject* model = nullptr;
  for (double i = 0; i < objects->GetSize(); i += 1) {
    EXPECT_NE(objects->GetAt(i), cube);
    if (objects->GetAt(i)) model = objects->GetAt(i);
  }
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->GetName(), "New Object 2");
  EXPECT_EQ(spot->GetObject(), model);
  EXPECT_DOUBLE_EQ(spot->m_x, 12);
  EXPECT_NE(m_doc->GetCurrentAnimation()->GetSequenceAt(0)->FindStep(model), nullptr);
  EXPECT_EQ(m_doc->GetObjectCounter(), 2);
}

// Within an edit open around it, the replace passes what the edit kept of
// the old object to the new one: dropped, the edit puts back the values it
// kept, on the new object (never the deleted one); closed, it stores what it
// wrote. Saved and opened again, the file holds the same.
TEST_F(AddingTest, ReplaceWithImportInsideAnOpenEditPassesWhatTheEditKeptToTheNewObjectOrIsDroppedWhole) {
  const std::string path = Model("box.obj", BoxObj());
  for (const bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "the edit dropped" : "the edit closed");
    ASSERT_NO_FATAL_FAILURE(OpenNewDocument());
    CQor3DObject* cube = Run(ID_ADD_CUBE);
    ASSERT_NE(cube, nullptr);
    m_doc->GetCurrentAnimation()->AddSequence(m_doc->GetScene()->CreateSequence(1.0));
    m_doc->RegisterObjectsInAnimations();
    CQor3DAnimationInitialSpot* spot = Spot(cube);
    CQor3DAnimationSimulStep* step = m_doc->GetCurrentAnimation()->GetSequenceAt(0)->FindStep(cube);
    spot->m_x = 12;
    step->SetX(4);
    m_doc->SetModifiedFlag(false);
    m_doc->GetScene()->SelectObject(cube);
    {
      CDocumentEdit edit = m_doc->OpenEdit();
      edit.KeepName(cube);
      cube->SetName("Renamed");
      edit.Spot(cube)->m_x = 20;
      edit.Step(0, cube)->SetX(9);
      ChooserAnswer answer(path);
      EXPECT_TRUE(m_frame->RouteCommand(ID_BUTTON_REPLACE_W_IMPORT));
      if (cancel) edit.Cancel();
    }
    CQor3DObjectList* objects = m_doc->GetScene()->GetObjectList();
    ASSERT_EQ(objects->GetSize(), 1.0);
    CQor3DObject* model = objects->GetAt(0.0);
    // Dropped, the cube comes back as it was, with its records; closed, the
    // model takes its place and what the edit wrote.
    EXPECT_EQ(model == cube, cancel);
    EXPECT_EQ(spot->GetObject(), model);
    EXPECT_EQ(step->GetObject(), model);
    EXPECT_EQ(model->GetName(), cancel ? "New Object 2" : "Renamed");
    EXPECT_EQ(spot->m_x, cancel ? 12 : 20);
    EXPECT_EQ(step->GetX(), cancel ? 4 : 9);
    EXPECT_EQ(m_doc->IsModified(), !cancel);

    const std::string document = File("replaced.3DQorAnimation");
    ASSERT_TRUE(m_frame->GetDocShell()->SaveTo(document));
    ASSERT_TRUE(m_frame->GetDocShell()->OpenDocumentFile(document));
    objects = m_doc->GetScene()->GetObjectList();
    ASSERT_EQ(objects->GetSize(), 1.0);
    EXPECT_EQ(objects->GetAt(0.0)->GetName(), cancel ? "New Object 2" : "Renamed");
    ASSERT_NE(Spot(objects->GetAt(0.0)), nullptr);
    EXPECT_EQ(Spot(objects->GetAt(0.0))->m_x, cancel ? 12 : 20);
  }
}

// A model that cannot be read (any SketchUp file, a broken model) replaces
// nothing: the selected object keeps its place in every animation, and the
// user learns why.
TEST_F(AddingTest, ReplaceWithImportOfAFileThatCannotBeReadChangesNothingAndSaysWhy) {
  CQor3DObject* cube = Run(ID_ADD_CUBE);
  ASSERT_NE(cube, nullptr);
  cube->SetSizeX(3);
  Spot(cube)->m_x = 12;
  Spot(cube)->m_sizeX = 3;
  m_doc->GetCurrentAnimation()->AddSequence(m_doc->GetScene()->CreateSequence(1.0));
  m_doc->RegisterObjectsInAnimations();
  m_doc->GetScene()->SelectObject(cube);

  for (const std::string& path :
       {Model("broken.obj", "this is not a model\n"), Model("house.skp", "not a model"),
        Model("broken.3DQorAnimation", "not a document")}) {
    SCOPED_TRACE(path);
    ChooserAnswer answer(path);
    MessageBoxRecorder boxes;
    EXPECT_TRUE(m_frame->RouteCommand(ID_BUTTON_REPLACE_W_IMPORT));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_NE(boxes.Shown()[0].text.Find(std::filesystem::path(path).filename().c_str()), -1);
    CQor3DObjectList* objects = m_doc->GetScene()->GetObjectList();
    ASSERT_EQ(objects->GetSize(), 1.0);
    ASSERT_EQ(objects->GetAt(0.0), cube);
    EXPECT_EQ(m_doc->GetScene()->GetSelectedObject(), cube);
    EXPECT_EQ(Spot(cube)->GetObject(), cube);
    EXPECT_NE(m_doc->GetCurrentAnimation()->GetSequenceAt(0)->FindStep(cube), nullptr);
  }

  // Saved and opened again, the document holds the object as it was.
  const std::string document = File("kept.3DQorAnimation");
  ASSERT_TRUE(m_frame->GetDocShell()->SaveTo(document));
  ASSERT_TRUE(m_frame->GetDocShell()->OpenDocumentFile(document));
  CQor3DObjectList* objects = m_doc->GetScene()->GetObjectList();
  ASSERT_EQ(objects->GetSize(), 1.0);
  EXPECT_EQ(objects->GetAt(0.0)->GetName(), "New Object 2");
  CQor3DAnimationInitialSpot* spot = Spot(objects->GetAt(0.0));
  ASSERT_NE(spot, nullptr);
  EXPECT_DOUBLE_EQ(spot->m_x, 12);
  EXPECT_DOUBLE_EQ(spot->m_sizeX, 3);
}
// The new object takes the old one's row: in the object list, in the
// Animation Controller's table, and the same once the saved file is opened
// again (the file is written in the order of the animation's spots).
TEST_F(AddingTest, ReplaceWithImportKeepsTheOldObjectsRowThroughSaveAndOpen) {
  CQor3DObject* first = Run(ID_ADD_CUBE);
  ASSERT_NE(first, nullptr);
  Run(ID_ADD_CUBE);
  Run(ID_ADD_CUBE);
  m_doc->GetScene()->SelectObject(first);
  ChooserAnswer answer(Model("box.obj", BoxObj()));
  EXPECT_TRUE(m_frame->RouteCommand(ID_BUTTON_REPLACE_W_IMPORT));
  auto* grid = m_frame->GetAnimationControllerDlg()->GetGrid();
  auto rows = [&] {
    std::vector<std::string> names;
    m_doc->GetScene()->GetObjectList()->ForEach(
        [&](CQor3DObject* object) { names.push_back(std::string(object->GetName())); });
    for (ROWCOL row = 1; row <= grid->GetRowCount(); ++row)
      names.push_back("row " + std::string(grid->GetValueRowCol(row, 1)));
    return names;
  };
  const std::vector<std::string> expected = {"New Object 2",     "New Object 3",     "New Object 4",
                                             "row New Object 2", "row New Object 3", "row New Object 4"};
  EXPECT_EQ(rows(), expected);
  EXPECT_EQ(m_doc->GetScene()->GetObjectList()->GetAt(0.0)->GetTypeCode() == CQor3DTypeCode::kCube, false);

  const std::string document = File("replaced.3DQorAnimation");
  ASSERT_TRUE(m_frame->GetDocShell()->SaveTo(document));
  ASSERT_TRUE(m_frame->GetDocShell()->OpenDocumentFile(document));
  grid = m_frame->GetAnimationControllerDlg()->GetGrid();
  EXPECT_EQ(rows(), expected);
}

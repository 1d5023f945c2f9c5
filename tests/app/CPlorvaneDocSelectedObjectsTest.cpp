/*
 * Exercises the commands that act on the selected objects, each one routed through the main frame.
 * Covered are the update pass that enables ribbon buttons and menu rules, colour, texture,
 * alignment, normal flipping, grouping, check boxes, interaction modes, panes and export. Objects
 * are added with Register, which places them in the scene and then registers them in every
 * animation, so spot and step lookups find them. Select rebuilds the selection under multi-select.
 * RibbonEnabled runs the full update pass and reads the ribbon, while Rule asks the router about
 * one command only. TearDown resets both static chooser handlers so that no test's lambdas leak
 * into the next.
 */
#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/checkbox.h>
#include <wx/image.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CColorChooser.h"
#include "CDockableDialogWrapper.h"
#include "CFileChooser.h"
#include "CQor3DEmbeddedFile.h"
#include "CPlorvaneDoc.h"
#include "CPlorvaneView.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "CommandIds.h"
#include "CubeWithNormals.h"
#include "DocumentFixture.h"
#include "MessageBoxRecorder.h"
#include "ScratchFolder.h"

namespace {

// Pixels whose green clearly outweighs red and blue.
int GreenPixels(const wxImage& image) {
  // The image is read as packed RGB, three bytes per pixel with green in the middle. A pixel
  // counts when green exceeds 60 and is more than twice both red and blue: (20, 200, 30) counts,
  // (120, 200, 30) does not, since 200 < 240.
  int count = 0;
  const unsigned char* p = image.GetData();
  for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i, p += 3)
    if (p[1] > 60 && p[1] > 2 * p[0] && p[1] > 2 * p[2]) ++count;
  return count;
}

class SelectedObjectsTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    m_scene = m_doc->GetScene();
  }
  void TearDown() override {
    CFileChooser::SetHandler({});
    CColorChooser::SetHandler({});
    DocumentTest::TearDown();
  }

  CQor3DObject* Register(CQor3DObject* object, float x, float y, float z) {
    m_scene->AddObject(object, x, y, z, 0);
    // Registration must follow AddObject. Without it, FindSpot and FindStep in the tests would
    // find nothing for the new object.
    m_doc->RegisterObjectsInAnimations();
    return object;
  }
  CQor3DObject* AddCubeAt(float x, float y, float z) {
    m_view->MakeCurrent();
    return Register(m_scene->CreateObject(CQor3DTypeCode::kCube), x, y, z);
  }
  CQor3DObject* AddModel(float x) {
    const std::string path = m_folder / "cube.obj";
    ScratchFolder::Write(path, kCubeWithNormalsObj);
    m_view->MakeCurrent();
    // The model is imported from an OBJ written into the scratch folder and placed at (x, 1, 30).
    return Register(m_scene->ImportFile(path.c_str(), 0), x, 1, 30);
  }
  void Select(std::initializer_list<CQor3DObject*> objects) {
    m_scene->DeselectAll();
    // Multi-select is on while selecting, so each SelectObject adds to the selection instead of
    // replacing it. It is switched off again afterwards.
    m_scene->SetMultiSelect(TRUE);
    for (CQor3DObject* object : objects) m_scene->SelectObject(object);
    m_scene->SetMultiSelect(FALSE);
  }
  std::vector<CQor3DObject*> Listed() {
    std::vector<CQor3DObject*> out;
    // Unlike the other fixture's Listed, null entries are kept here.
    m_scene->GetObjectList()->ForEach([&out](CQor3DObject* object) { out.push_back(object); });
    return out;
  }
  // The update pass over the ribbon, and the rule of a command that sits in
  // a drop-down menu.
  bool RibbonEnabled(int id) {
    m_frame->UpdateCommandUI();
    return m_frame->GetRibbonIndex().IsEnabled(id);
  }
  CCmdUI Rule(int id) {
    CCmdUI ui(id);
    // A lone CCmdUI goes through the router's update, and its enabled and checked state are read
    // back afterwards.
    m_frame->GetRouter().Update(ui);
    return ui;
  }
  void ChooseFile(const std::string& path) {
    CFileChooser::SetHandler([path](bool, const wxString&) { return wxString(path); });
  }

  CScene* m_scene = nullptr;
  ScratchFolder m_folder;
};

TEST_F(SelectedObjectsTest, UpdatePassFollowsTheSelection) {
  const int ribbonOff[] = {ID_BUTTON_CHANGE_COLOR,     ID_BUTTON_ALIGN,        ID_GROUP_SELECTION_BUTTON,
                           ID_BUTTON_REPLACE_W_IMPORT, ID_GRID_SNAP_BUTTON,    ID_BUTTON_SET_TEXTURE,
                           ID_BUTTON_REMOVE_TEXTURE,   ID_BUTTON_FLIP_NORMALS, ID_UNGROUP_BUTTON,
                           ID_BUTTON_EXPORT_SELECTION};
  // With nothing selected, all ten selection buttons are off.
  for (int id : ribbonOff) EXPECT_FALSE(RibbonEnabled(id)) << id << " with nothing selected";
  // The snap rules are off with no selection, while the align and flip drop-down rules stay on.
  for (int id : {ID_SNAP_X, ID_SNAP_Y, ID_SNAP_Z, ID_SNAP_XY, ID_SNAP_XYZ})
    EXPECT_FALSE(*Rule(id).GetEnabled()) << id;
  for (int id : {ID_ALIGN_TOP, ID_ALIGN_BOTTOM, ID_ALIGN_LEFT, ID_ALIGN_RIGHT, ID_ALIGN_FRONT, ID_ALIGN_BACK,
                 ID_FLIP_NORMALS_ALL, ID_FLIP_NORMALS_SOME})
    EXPECT_TRUE(*Rule(id).GetEnabled()) << id;
  for (int id : {ID_VIEW_RESET_FRONT, ID_BUTTON_OBJECTS, ID_BUTTON_ANIMATIONS})
    EXPECT_TRUE(RibbonEnabled(id));

  struct Case {
    const char* name;
    bool texture, flip, ungroup, exportable;
  };
  CQor3DObject* cube = AddCubeAt(20, 1, 30);
  CQor3DObject* model = AddModel(40);
  ASSERT_EQ(model->GetTypeCode(), 16);
  CQor3DObject* other = AddCubeAt(30, 1, 20);
  Select({other});
  // Grouping a single object appends a group as the last listed object.
  m_frame->RouteCommand(ID_GROUP_SELECTION_BUTTON);
  CQor3DObject* group = Listed().back();
  ASSERT_TRUE(group->IsGroup());
  // Expected state per kind of object: a cube takes textures and exports, a model flips normals
  // and exports, and a group ungroups but refuses export.
  const std::pair<CQor3DObject*, Case> cases[] = {{cube, {"cube", true, false, false, true}},
                                                  {model, {"model", false, true, false, true}},
                                                  {group, {"group", false, false, true, false}}};
  for (const auto& [object, c] : cases) {
    SCOPED_TRACE(c.name);
    Select({object});
    for (int id : {ID_BUTTON_CHANGE_COLOR, ID_BUTTON_ALIGN, ID_GROUP_SELECTION_BUTTON})
      EXPECT_TRUE(RibbonEnabled(id)) << id;
    EXPECT_EQ(RibbonEnabled(ID_BUTTON_SET_TEXTURE), c.texture);
    EXPECT_EQ(RibbonEnabled(ID_BUTTON_REMOVE_TEXTURE), c.texture);
    EXPECT_EQ(RibbonEnabled(ID_BUTTON_FLIP_NORMALS), c.flip);
    EXPECT_EQ(RibbonEnabled(ID_UNGROUP_BUTTON), c.ungroup);
    EXPECT_EQ(RibbonEnabled(ID_BUTTON_EXPORT_SELECTION), c.exportable);
  }
  Select({cube, group});
  EXPECT_FALSE(RibbonEnabled(ID_BUTTON_EXPORT_SELECTION)) << "one selected group refuses the export";

  // A rule enables only what some target runs.
  m_doc->AddCommand(ID_SNAP_XYZ, [] {});
  EXPECT_TRUE(*Rule(ID_SNAP_XYZ).GetEnabled());
  m_scene->DeselectAll();
  EXPECT_FALSE(*Rule(ID_SNAP_XYZ).GetEnabled());
  EXPECT_FALSE(*Rule(5304).GetEnabled()) << "always enabled, but nothing runs it";
}

TEST_F(SelectedObjectsTest, ChangeColorColoursOnlyTheObjectOfTheSelectedId) {
  CQor3DObject* first = AddCubeAt(27, 1, 30);
  CQor3DObject* second = AddCubeAt(33, 1, 30);
  first->SetColor(1, 0, 0);
  second->SetColor(1, 0, 0);
  // The front view puts both cubes in the picture so that their colour shows in the green count.
  m_doc->OnViewFront();
  Select({first, second});
  // The green count is taken with both cubes still red, as a baseline.
  const int greenBefore = GreenPixels(m_view->ReadPicture());
  wxColour initial;
  int asked = 0;
  CColorChooser::SetHandler([&](const wxColour& start, wxColour& chosen) {
    ++asked;
    initial = start;
    chosen = wxColour(0, 255, 0);
    return true;
  });
  m_frame->RouteCommand(ID_BUTTON_CHANGE_COLOR);
  EXPECT_EQ(asked, 1);
  // The chooser starts from black, not from the objects' red.
  EXPECT_EQ(initial, *wxBLACK);
  EXPECT_DOUBLE_EQ(second->GetColorG(), 1.0);
  // Both cubes are selected, yet only second, the one selected last, turns green.
  EXPECT_DOUBLE_EQ(first->GetColorR(), 1.0) << "flagged, but not the selected id";
  EXPECT_DOUBLE_EQ(first->GetColorG(), 0.0);
  // The repaint must show at least 200 more green pixels than before.
  EXPECT_GT(GreenPixels(m_view->ReadPicture()), greenBefore + 200);

  // A chooser returning false is Cancel.
  CColorChooser::SetHandler([](const wxColour&, wxColour&) { return false; });
  m_frame->RouteCommand(ID_BUTTON_CHANGE_COLOR);
  EXPECT_DOUBLE_EQ(second->GetColorG(), 1.0) << "Cancel changes nothing";
}

TEST_F(SelectedObjectsTest, SetTextureSkipsModelsAndRefusesAnUnreadableFile) {
  CQor3DObject* cube = AddCubeAt(20, 1, 30);
  CQor3DObject* model = AddModel(40);
  const int modelTexture = model->GetTextureId();
  Select({cube, model});
  const std::string image = m_folder / "wood.bmp";
  // A real 4x4 BMP is written so that the texture load can succeed.
  wxImage(4, 4).SaveFile(image, wxBITMAP_TYPE_BMP);
  bool askedToSave = false;
  CFileChooser::SetHandler([&](bool save, const wxString&) {
    askedToSave = save;
    return wxString(image);
  });
  MessageBoxRecorder boxes;
  m_frame->RouteCommand(ID_BUTTON_SET_TEXTURE);
  EXPECT_TRUE(askedToSave) << "the dialog's save form";
  const int texture = cube->GetTextureId();
  // One texture id, zero or above, goes on the cube's top, bottom and sides alike.
  EXPECT_GE(texture, 0);
  EXPECT_EQ(cube->GetTopTextureId(), texture);
  EXPECT_EQ(cube->GetBottomTextureId(), texture);
  EXPECT_EQ(cube->GetSideTextureId(), texture);
  EXPECT_EQ(model->GetTextureId(), modelTexture) << "a model keeps its own";
  EXPECT_TRUE(boxes.Shown().empty());

  // A file that cannot be read leaves the cube's earlier texture in place and raises one message
  // that names the file.
  ChooseFile(m_folder / "missing.jpg");
  m_frame->RouteCommand(ID_BUTTON_SET_TEXTURE);
  EXPECT_EQ(cube->GetTextureId(), texture) << "a failure code is no texture";
  EXPECT_EQ(cube->GetSideTextureId(), texture);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_NE(boxes.Shown()[0].text.Find("missing.jpg"), -1);

  m_frame->RouteCommand(ID_BUTTON_REMOVE_TEXTURE);
  // Removing the texture sets -1 on the cube and leaves the model's texture untouched.
  EXPECT_EQ(cube->GetTextureId(), -1);
  EXPECT_EQ(cube->GetTopTextureId(), -1);
  EXPECT_EQ(model->GetTextureId(), modelTexture);
}

// A scene that holds as many pictures as a document can carry refuses the
// next one with a message, and the selection keeps its texture. When empty
// picture records of an opened document fill the table, the message says
// so rather than count them as pictures.
TEST_F(SelectedObjectsTest, SetTextureOnAFullTableSaysWhy) {
  CQor3DObject* cube = AddCubeAt(20, 1, 30);
  Select({cube});
  const std::string image = m_folder / "wood.bmp";
  wxImage(4, 4).SaveFile(image, wxBITMAP_TYPE_BMP);
  m_view->MakeCurrent();
  const struct {
    int emptySlots;
    std::string says;
  } rows[] = {
      {0, "The scene holds 10000 pictures, as many as a document can carry"},
      {9997,
       "The scene's table of pictures is full: it holds 3 pictures and 9997 empty picture records kept from "
       "the "
       "documents opened, 10000 in all, as many as a document can carry"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.emptySlots);
    // Textures are cleared between rows, so each row fills the table from scratch.
    m_scene->DeleteTextures();
    // Empty records and loaded pictures together reach the maximum. With 9997 empty records, 3
    // loads fill the table, which gives the counts in the second message.
    for (int i = 0; i < row.emptySlots; ++i) m_scene->Textures().ReserveSlot("bmp");
    for (int i = row.emptySlots; i < CQor3DEmbeddedFile::kMaxFilesPerDocument; ++i)
      ASSERT_GE(m_scene->LoadTextureFile(image.c_str(), image.c_str()), 0);
    // Id 3 is set beforehand, so a refused load must leave that value in place.
    cube->SetTextureId(3);
    ChooseFile(image);
    MessageBoxRecorder boxes;
    m_frame->RouteCommand(ID_BUTTON_SET_TEXTURE);
    EXPECT_EQ(cube->GetTextureId(), 3);
    // The table stays at the maximum: no entry is added for the refused picture.
    EXPECT_EQ(m_scene->GetTextureIds()->GetSize(), CQor3DEmbeddedFile::kMaxFilesPerDocument);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text,
              CString((row.says + "; the texture \"" + image + "\" was not added.").c_str()));
  }
}

TEST_F(SelectedObjectsTest, AlignRepeatsTheLastDirectionFrontAtFirst) {
  CQor3DObject* a = AddCubeAt(20, 1, 25);
  CQor3DObject* b = AddCubeAt(30, 3, 35);
  Select({a, b});
  // With no direction chosen yet, the button aligns to front: a moves to b's z of 35 while keeping
  // y 1.
  m_frame->RouteCommand(ID_BUTTON_ALIGN);
  EXPECT_DOUBLE_EQ(a->GetPositionZ(), 35.0);
  EXPECT_DOUBLE_EQ(a->GetPositionY(), 1.0);

  // Top is recorded as last direction 1, and it lifts a to b's y of 3.
  m_frame->RouteCommand(ID_ALIGN_TOP);
  EXPECT_EQ(m_doc->GetLastAlign(), 1);
  EXPECT_DOUBLE_EQ(a->GetPositionY(), 3.0);
  a->SetPositionY(6);
  // The button now repeats top. With a raised to 6, b follows it to 6.
  m_frame->RouteCommand(ID_BUTTON_ALIGN);
  EXPECT_DOUBLE_EQ(b->GetPositionY(), 6.0);

  m_doc->SetLastAlign(9);  // outside 1..6: front
  a->SetPositionZ(40);
  m_frame->RouteCommand(ID_BUTTON_ALIGN);
  EXPECT_DOUBLE_EQ(b->GetPositionZ(), 40.0);
  EXPECT_DOUBLE_EQ(m_doc->GetCurrentAnimation()->FindSpot(b)->m_z, 40.0) << "alignment records as a drag";
}

TEST_F(SelectedObjectsTest, FlipNormalsRepeatsAllAtFirstAndSomeAfterSome) {
  CQor3DObject* model = AddModel(30);
  CQor3DObject* cube = AddCubeAt(20, 1, 30);
  model->SetName("Model");
  // The normals are captured before any flip, so each one can be compared with its negated value.
  const std::vector<double> normals = Normals(model);
  Select({model});
  // The first press of the button uses All: the model keeps its place in the list and every normal
  // is negated.
  m_frame->RouteCommand(ID_BUTTON_FLIP_NORMALS);
  ASSERT_EQ(Listed(), (std::vector<CQor3DObject*>{model, cube})) << "All flips in place";
  std::vector<double> flipped = Normals(model);
  for (size_t i = 0; i < flipped.size(); ++i) EXPECT_EQ(flipped[i], -normals[i]);

  Select({model, cube});
  MessageBoxRecorder boxes;
  // With a model and a cube selected, Some replaces the model with a new object of the same name
  // at the end of the list. The cube stays where it was, and one message is shown.
  m_frame->RouteCommand(ID_FLIP_NORMALS_SOME);
  EXPECT_FALSE(m_doc->GetLastFlipAll());
  std::vector<CQor3DObject*> listed = Listed();
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0], cube) << "the cube stays; nothing can be read again for it";
  CQor3DObject* replacement = listed[1];
  EXPECT_EQ(replacement->GetName(), "Model");
  EXPECT_EQ(replacement->GetModelKind(), 777);
  EXPECT_TRUE(replacement->IsMatrixMode());
  EXPECT_NE(m_doc->GetCurrentAnimation()->FindSpot(replacement), nullptr);
  ASSERT_EQ(boxes.Shown().size(), 1u);

  Select({replacement});
  // The button now repeats Some, so the replacement is itself replaced, this time by an object of
  // kind 776.
  m_frame->RouteCommand(ID_BUTTON_FLIP_NORMALS);
  ASSERT_EQ(Listed().size(), 2u);
  EXPECT_NE(Listed()[1], replacement) << "Flip Normals repeats Some";
  EXPECT_EQ(Listed()[1]->GetModelKind(), 776);
}

TEST_F(SelectedObjectsTest, UngroupOfAGroupAndACubeKeepsTheCubesSteps) {
  for (const char* name : {"Second", "Third"}) {
    CQor3DAnimation* animation = m_scene->CreateAnimation();
    animation->SetName(name);
    m_doc->AddAnimation(animation);
  }
  // Each of the three animations gets one sequence, so every object has a step in sequence 0 of
  // each.
  for (int a = 0; a < 3; ++a) m_doc->GetAnimationAt(a)->AddSequence(m_scene->CreateSequence(1.0));
  CQor3DObject* left = AddCubeAt(20, 1, 30);
  CQor3DObject* right = AddCubeAt(24, 1, 30);
  CQor3DObject* cube = AddCubeAt(40, 1, 30);
  std::vector<CQor3DAnimationSimulStep*> cubeSteps;
  for (int a = 0; a < 3; ++a) {
    CQor3DAnimationSimulStep* step = m_doc->GetAnimationAt(a)->GetSequenceAt(0)->FindStep(cube);
    ASSERT_NE(step, nullptr);
    // The cube's step in each animation is set to x 12. After ungrouping, the very same step
    // object must still hold it.
    step->Set(cube, true, 0, 12, 2, 8, 0, 0, 0);
    cubeSteps.push_back(step);
  }
  const int counter = m_doc->GetObjectCounter();
  Select({left, right});
  m_frame->RouteCommand(ID_GROUP_SELECTION_BUTTON);
  // Grouping raises the object counter by one, and the group is named "New Object 2".
  EXPECT_EQ(m_doc->GetObjectCounter(), counter + 1);
  CQor3DObject* group = Listed().back();
  ASSERT_TRUE(group->IsGroup());
  EXPECT_EQ(group->GetName(), "New Object 2");
  for (int a = 0; a < 3; ++a) {
    // The grouped cubes lose their own spots in every animation, and the group takes a spot there
    // instead.
    EXPECT_EQ(m_doc->GetAnimationAt(a)->FindSpot(left), nullptr);
    EXPECT_NE(m_doc->GetAnimationAt(a)->FindSpot(group), nullptr);
  }

  Select({group, cube});
  // Ungrouping a group together with a plain cube brings back left and right after the cube and
  // raises the counter once more. It also clears the selection.
  m_frame->RouteCommand(ID_UNGROUP_BUTTON);
  EXPECT_EQ(Listed(), (std::vector<CQor3DObject*>{cube, left, right}));
  EXPECT_EQ(m_doc->GetObjectCounter(), counter + 2);
  for (int a = 0; a < 3; ++a) {
    SCOPED_TRACE(a);
    CQor3DAnimation* animation = m_doc->GetAnimationAt(a);
    // Each animation ends with three spots: the cube, left and right.
    EXPECT_EQ(animation->GetSpotCount(), 3) << "the group left, its children came back";
    EXPECT_NE(animation->FindSpot(left), nullptr);
    EXPECT_NE(animation->FindSpot(right), nullptr);
    CQor3DAnimationSimulStep* step = animation->GetSequenceAt(0)->FindStep(cube);
    EXPECT_EQ(step, cubeSteps[a]) << "the cube keeps its steps";
    EXPECT_DOUBLE_EQ(step->GetX(), 12.0);
  }
  // Left returns to its x of 20, within 1e-4.
  EXPECT_NEAR(left->GetPositionX(), 20.0, 1e-4);
  EXPECT_EQ(m_scene->GetSelectedObject(), nullptr);
}

TEST_F(SelectedObjectsTest, CheckBoxesFollowTheirFlags) {
  auto* propagate = static_cast<wxCheckBox*>(m_frame->FindRibbonControl(ID_PROPOGATE_POSITIONS_CHECK));
  for (bool expected : {true, false}) {
    // Each route toggles the flag, first on, then off. View, document and ribbon check box must
    // agree each time.
    m_frame->RouteCommand(ID_PROPOGATE_POSITIONS_CHECK);
    EXPECT_EQ(m_view->GetPropagatePositions(), expected);
    EXPECT_EQ(m_doc->GetPropagatePositionsOn(), expected);
    EXPECT_EQ(propagate->GetValue(), expected);
  }
  m_frame->RouteCommand(ID_PRESERVE_ROTATION);
  EXPECT_TRUE(m_view->GetPropagateRotations());
  EXPECT_TRUE(m_doc->GetPropagateRotationsOn());

  auto* labels = static_cast<wxCheckBox*>(m_frame->FindRibbonControl(ID_LABELS));
  const bool shown = m_scene->GetShowLabels();
  // Labels start from whatever state the scene has; the check must simply invert it.
  m_frame->RouteCommand(ID_LABELS);
  EXPECT_EQ(m_scene->GetShowLabels(), !shown);
  EXPECT_EQ(labels->GetValue(), !shown);

  m_frame->RouteCommand(ID_TOGGLE_FIT_TO_SIZE);
  EXPECT_TRUE(m_scene->GetFitModelToSize());
  EXPECT_TRUE(*Rule(ID_TOGGLE_FIT_TO_SIZE).GetChecked());
}

TEST_F(SelectedObjectsTest, InteractionModesSetTheMouseModeAndMoveTheCheckMark) {
  const int ids[] = {ID_INTERACTION_MODE_1, ID_INTERACTION_MODE_2, ID_INTERACTION_MODE_3,
                     ID_INTERACTION_MODE_4, ID_INTERACTION_MODE_5, ID_INTERACTION_MODE_6};
  // Mode n selects mouse mode mouseModes[n - 1]: mode 1 gives 9, mode 4 gives 0. Walking from 6
  // down to 1 checks that only the current mode carries the check mark.
  const int mouseModes[] = {9, 1, 3, 0, 6, 7};
  for (int mode = 6; mode >= 1; --mode) {
    SCOPED_TRACE(mode);
    m_frame->RouteCommand(ids[mode - 1]);
    EXPECT_EQ(m_doc->GetInteractionMode(), mode);
    EXPECT_EQ(m_scene->GetMouseMode(), mouseModes[mode - 1]);
    for (int other = 1; other <= 6; ++other) EXPECT_EQ(*Rule(ids[other - 1]).GetChecked(), other == mode);
  }
  // Going back to mode 4 after mode 1 moves the check mark away from mode 1.
  m_frame->RouteCommand(ID_INTERACTION_MODE_4);
  EXPECT_EQ(m_scene->GetMouseMode(), 0);
  EXPECT_TRUE(*Rule(ID_INTERACTION_MODE_4).GetChecked());
  EXPECT_FALSE(*Rule(ID_INTERACTION_MODE_1).GetChecked());
}

TEST_F(SelectedObjectsTest, PaneCommandsSelectTheirPage) {
  wxAuiNotebook* notebook = m_frame->GetPaneNotebook();
  // Each pane command brings its own page to the front of the notebook.
  m_frame->RouteCommand(ID_BUTTON_ANIMATIONS);
  EXPECT_EQ(notebook->GetPage(notebook->GetSelection()), m_frame->GetAnimationControllerPane());
  m_frame->RouteCommand(ID_BUTTON_OBJECTS);
  EXPECT_EQ(notebook->GetPage(notebook->GetSelection()), m_frame->GetObjectDefinitionPane());
}

TEST_F(SelectedObjectsTest, ExportSelectionWritesTheFilesOrSaysWhy) {
  CQor3DObject* cube = AddCubeAt(30, 1, 30);
  Select({cube});
  ChooseFile(m_folder / "part.obj");
  MessageBoxRecorder boxes;
  // The export writes the .obj and, beside it, a .mtl of the same base name.
  m_frame->RouteCommand(ID_BUTTON_EXPORT_SELECTION);
  EXPECT_TRUE(std::filesystem::exists(m_folder / "part.obj"));
  EXPECT_TRUE(std::filesystem::exists(m_folder / "part.mtl"));
  EXPECT_TRUE(boxes.Shown().empty());

  ChooseFile(m_folder / "no-such-folder/part.obj");
  // A folder that does not exist produces one message.
  m_frame->RouteCommand(ID_BUTTON_EXPORT_SELECTION);
  EXPECT_EQ(boxes.Shown().size(), 1u);

  // Names the documents' code page cannot spell, or spells otherwise than
  // the file system, still name the file chosen.
  boxes.Clear();
  for (const char* name : {"Modèle.obj", "Модель.obj"}) {
    const std::string chosen = m_folder / name;  // UTF-8, as the file system spells it
    // The handler converts from UTF-8, so the wxString holds the real characters. The file must
    // then exist under that same UTF-8 spelling.
    CFileChooser::SetHandler([chosen](bool, const wxString&) { return wxString::FromUTF8(chosen); });
    m_frame->RouteCommand(ID_BUTTON_EXPORT_SELECTION);
    EXPECT_TRUE(std::filesystem::exists(chosen)) << name;
  }
  EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace

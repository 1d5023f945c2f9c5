#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/grid.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/panel.h>

#include <cmath>
#include <filesystem>

#include "CColorChooser.h"
#include "CDocShell.h"
#include "CDocumentChange.h"
#include "CDocumentEdit.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CDockableDialogWrapper.h"
#include "CommandIds.h"
#include "CubeWithNormals.h"
#include "InputFixture.h"
#include "MessageBoxRecorder.h"
#include "ScratchFolder.h"
#include "ScreenPixels.h"

// The buttons, menus and check boxes of the Home category, used with the
// pointer on the shown ribbon.
class RibbonHomeTest : public InputTest {
 protected:
  void TearDown() override {
    CFileChooser::SetHandler({});
    CColorChooser::SetHandler({});
    InputTest::TearDown();
  }
  // The cube's file in the test's folder.
  std::string CubeFile() {
    const std::string path = m_folder / "cube.obj";
    ScratchFolder::Write(path, kCubeWithNormalsObj);
    return path;
  }
  // Two cubes side by side on the floor (where the view, seen from the
  // front, shows them both), both clicked (the second with Ctrl); the
  // second then raised.
  std::pair<CQor3DObject*, CQor3DObject*> TwoClickedCubes() {
    CQor3DObject* a = AddWithRibbon(ID_ADD_CUBE);
    CQor3DObject* b = AddWithRibbon(ID_ADD_CUBE);
    if (!a || !b) return {a, b};
    PlaceAt(a, 29.4, 30);
    PlaceAt(b, 30.6, 29.8);
    ClickObject(a);
    ClickObject(b, wxMOD_CONTROL);
    b->SetPositionY(2);
    return {a, b};
  }

  // Saves the document as a file of the name in the test's folder with the
  // File menu, and opens it again.
  void SaveAndOpen(const std::string& name) {
    const std::string path = m_folder / name;
    {
      ChooserAnswer answer(path);
      ASSERT_TRUE(m_menus->Choose("File", ID_FILE_SAVE_AS));
    }
    {
      ChooserAnswer answer(path);
      ASSERT_TRUE(m_menus->Choose("File", ID_FILE_OPEN));
    }
  }

  ScratchFolder m_folder;
};
INPUT_TEST_SIZES(RibbonHomeTest);

TEST_P(RibbonHomeTest, EachPrimitiveButtonAddsItsObjectStandingOnTheFloor) {
  const struct {
    int button, type;
  } cases[] = {{ID_ADD_PYRAMID, 1},  {ID_ADD_SPHERE, 2},           {ID_ADD_CUBE, 4},
               {ID_ADD_CYLINDER, 3}, {ID_ADD_FILLED_CYLINDER, 11}, {ID_ADD_CONE, 25}};
  int number = 2;
  for (const auto& c : cases) {
    CQor3DObject* object = AddWithRibbon(c.button);
    ASSERT_NE(object, nullptr) << c.button;
    EXPECT_EQ(object->GetTypeCode(), c.type) << c.button;
    EXPECT_EQ(object->GetName(), CString(wxString::Format("New Object %d", number++).ToStdString().c_str()));
    EXPECT_DOUBLE_EQ(object->GetPositionX(), 30) << c.button;
  }
}

TEST_P(RibbonHomeTest, ImportAndProportionalImportAddTheChosenModel) {
  ChooserAnswer answer(CubeFile());
  MessageBoxRecorder boxes;
  for (int button : {ID_ADD_IMPORT, ID_ADD_IMPORT_PROP}) {
    CQor3DObject* model = AddWithRibbon(button);
    ASSERT_NE(model, nullptr) << button;
    EXPECT_NE(model->GetTypeCode(), 4) << "the model was read, not replaced by a cube";
    EXPECT_EQ(Normals(model).size(), 36u) << "a normal for each corner of its twelve triangles";
    EXPECT_EQ(m_doc->GetScene()->IsProportionalImport() != FALSE, button == ID_ADD_IMPORT_PROP);
  }
  EXPECT_TRUE(boxes.Shown().empty());
}

// Import, Proportional Import and Replace with Import ask for a file to
// open, showing the models (a folder of models seen through the documents'
// entry would look empty). The person moves from the button to the chooser
// and closes it: a button of a panel shown whole is not left drawn
// highlighted (Import's panel opens as a menu-like popup at these sizes).
TEST_P(RibbonHomeTest, ImportChoosersAreForOpeningAndLeaveTheirButtonUnhighlighted) {
  ClickObject(AddWithRibbon(ID_ADD_CUBE));  // Replace with Import needs one
  const auto barOf = [&](int button) -> wxRibbonButtonBar* {
    for (wxWindow* child : m_ribbon->PanelOf(button)->GetChildren())
      if (auto* bar = dynamic_cast<wxRibbonButtonBar*>(child))
        if (bar->GetItemById(button)) return bar;
    return nullptr;
  };
  for (int button : {ID_ADD_IMPORT, ID_ADD_IMPORT_PROP, ID_BUTTON_REPLACE_W_IMPORT}) {
    wxString title, shownEntry;
    long style = 0;
    bool closed = false;
    const bool opened = m_input->WhileDialogOpen(
        [&] { EXPECT_TRUE(m_ribbon->Click(button)); },
        [&](wxDialog* chooser) {
          // A file dialog's message is its title.
          if (auto* file = dynamic_cast<wxFileDialog*>(chooser)) {
            title = file->GetMessage();
            // The wildcard alternates entries' names and their patterns.
            const wxArrayString parts = wxSplit(file->GetWildcard(), '|', '\0');
            const size_t entry = 2 * static_cast<size_t>(file->GetFilterIndex());
            if (entry < parts.size()) shownEntry = parts[entry];
          }
          style = chooser->GetWindowStyleFlag();
          m_input->MoveTo(m_view->GetScreenRect().GetBottomRight() - wxSize(20, 20));
          m_input->Key(WXK_ESCAPE);
          closed = m_input->WaitFor([&] { return !chooser->IsShown(); }, "the chooser to close");
          if (!closed) chooser->EndModal(wxID_CANCEL);
        });
    ASSERT_TRUE(opened) << button;
    EXPECT_TRUE(closed) << "Escape closes the chooser";
    EXPECT_EQ(title, "Open") << button;
    EXPECT_TRUE(shownEntry.StartsWith("Models (*.obj;")) << button << ": " << shownEntry;
    EXPECT_TRUE(style & wxFD_OPEN) << button;
    EXPECT_FALSE(style & wxFD_SAVE) << button;
    if (button == ID_ADD_IMPORT) continue;
    wxRibbonButtonBar* bar = barOf(button);
    ASSERT_NE(bar, nullptr) << button;
    EXPECT_TRUE(m_input->WaitFor(
        [&] { return bar->GetHoveredItem() == nullptr && !m_ribbon->PanelOf(button)->IsHovered(); },
        "the button and its panel to be drawn unhighlighted"))
        << button;
  }
  EXPECT_EQ(Objects().size(), 1u) << "nothing was chosen";
}

TEST_P(RibbonHomeTest, ColourTextureAndReplaceActOnTheClickedObject) {
  CQor3DObject* cube = AddWithRibbon(ID_ADD_CUBE);
  ASSERT_NE(cube, nullptr);
  ClickObject(cube);
  ASSERT_TRUE(cube->IsSelected());

  CColorChooser::SetHandler([](const wxColour&, wxColour& chosen) {
    chosen = wxColour(255, 0, 0);
    return true;
  });
  ASSERT_TRUE(m_ribbon->Click(ID_BUTTON_CHANGE_COLOR));
  EXPECT_DOUBLE_EQ(cube->GetColorR(), 1.0);
  EXPECT_DOUBLE_EQ(cube->GetColorG(), 0.0);

  const std::string picture = m_folder / "wood.bmp";
  wxImage(8, 8).SaveFile(picture, wxBITMAP_TYPE_BMP);
  {
    ChooserAnswer answer(picture);
    ASSERT_TRUE(m_ribbon->Click(ID_BUTTON_SET_TEXTURE));
  }
  EXPECT_GE(cube->GetTextureId(), 0);
  ASSERT_TRUE(m_ribbon->Click(ID_BUTTON_REMOVE_TEXTURE));
  EXPECT_EQ(cube->GetTextureId(), -1);

  ChooserAnswer answer(CubeFile());
  ASSERT_TRUE(m_ribbon->Click(ID_BUTTON_REPLACE_W_IMPORT));
  ASSERT_EQ(Objects().size(), 1u);
  EXPECT_NE(Objects()[0], cube);
  EXPECT_EQ(Normals(Objects()[0]).size(), 36u);
}

// Align lines the selection up with its outermost object in a direction:
// the button itself in the last direction chosen (the front at first), the
// menu's entries in theirs.
TEST_P(RibbonHomeTest, AlignAndItsMenuLineTheSelectionUp) {
  auto [a, b] = TwoClickedCubes();
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(Selected().size(), 2u);
  const struct {
    int entry;  // 0: the button itself
    int axis;
    double at;
  } cases[] = {{0, 2, 30},
               {ID_ALIGN_TOP, 1, 2},
               {ID_ALIGN_BOTTOM, 1, 0.5},
               {ID_ALIGN_RIGHT, 0, 30.6},
               {ID_ALIGN_LEFT, 0, 29.4},
               {ID_ALIGN_BACK, 2, 29.8},
               {ID_ALIGN_FRONT, 2, 30},
               {0, 2, 30}};
  auto coordinate = [](CQor3DObject* object, int axis) {
    return axis == 0 ? object->GetPositionX() : axis == 1 ? object->GetPositionY() : object->GetPositionZ();
  };
  for (const auto& c : cases) {
    PlaceAt(a, 29.4, 30);
    PlaceAt(b, 30.6, 29.8);
    a->SetPositionY(0.5);
    b->SetPositionY(2);
    ASSERT_TRUE(c.entry ? m_ribbon->Choose(ID_BUTTON_ALIGN, c.entry) : m_ribbon->Click(ID_BUTTON_ALIGN))
        << c.entry;
    EXPECT_NEAR(coordinate(a, c.axis), c.at, 1e-5) << c.entry;
    EXPECT_NEAR(coordinate(b, c.axis), c.at, 1e-5) << c.entry;
  }
}

TEST_P(RibbonHomeTest, GridSnapAndItsMenuSnapTheClickedObject) {
  CQor3DObject* cube = AddWithRibbon(ID_ADD_CUBE);
  ASSERT_NE(cube, nullptr);
  ClickObject(cube);
  ASSERT_TRUE(cube->IsSelected());
  const struct {
    int entry;  // 0: the button itself
    double x, y, z;
  } cases[] = {{ID_SNAP_X, 30, 1.6, 29.7},         {ID_SNAP_Y, 30.4, 2, 29.7}, {ID_SNAP_Z, 30.4, 1.6, 30},
               {ID_SNAP_XY, 30, 1.6, 30},          {ID_SNAP_XYZ, 30, 2, 30},   {0, 30, 2, 30},
               {ID_SNAP_TO_FLOOR, 30.4, 0.5, 29.7}};
  for (const auto& c : cases) {
    cube->SetPositionX(30.4);
    cube->SetPositionY(1.6);
    cube->SetPositionZ(29.7);
    ASSERT_TRUE(c.entry ? m_ribbon->Choose(ID_GRID_SNAP_BUTTON, c.entry)
                        : m_ribbon->Click(ID_GRID_SNAP_BUTTON))
        << c.entry;
    // Positions are kept as floats.
    EXPECT_NEAR(cube->GetPositionX(), c.x, 1e-5) << c.entry;
    EXPECT_NEAR(cube->GetPositionY(), c.y, 1e-5) << c.entry;
    EXPECT_NEAR(cube->GetPositionZ(), c.z, 1e-5) << c.entry;
  }
}

// All and Some can be chosen whatever is selected; the button itself works
// on a selected model.
TEST_P(RibbonHomeTest, FlipNormalsMenuOpensWithNothingSelectedAndFlipsAModel) {
  ASSERT_TRUE(Selected().empty());
  MessageBoxRecorder boxes;
  EXPECT_TRUE(m_ribbon->Choose(ID_BUTTON_FLIP_NORMALS, ID_FLIP_NORMALS_ALL));
  EXPECT_TRUE(m_ribbon->Choose(ID_BUTTON_FLIP_NORMALS, ID_FLIP_NORMALS_SOME));
  // Its main part does nothing while nothing is selected.
  EXPECT_TRUE(m_ribbon->Click(ID_BUTTON_FLIP_NORMALS));
  EXPECT_TRUE(Objects().empty());

  ChooserAnswer answer(CubeFile());
  CQor3DObject* model = AddWithRibbon(ID_ADD_IMPORT);
  ASSERT_NE(model, nullptr);
  const std::vector<double> normals = Normals(model);
  ClickObject(model);
  ASSERT_TRUE(model->IsSelected());
  ASSERT_TRUE(m_ribbon->Choose(ID_BUTTON_FLIP_NORMALS, ID_FLIP_NORMALS_ALL));
  const std::vector<double> flipped = Normals(model);
  ASSERT_EQ(flipped.size(), normals.size());
  for (size_t i = 0; i < normals.size(); ++i) EXPECT_EQ(flipped[i], -normals[i]);
  ASSERT_TRUE(m_ribbon->Click(ID_BUTTON_FLIP_NORMALS));
  EXPECT_EQ(Normals(model), normals) << "the button repeats All";

  // Some reads the selected model again with its normals turned: another
  // object of the same name takes its place.
  const CString name = model->GetName();
  ASSERT_TRUE(m_ribbon->Choose(ID_BUTTON_FLIP_NORMALS, ID_FLIP_NORMALS_SOME));
  ASSERT_EQ(Objects().size(), 1u);
  CQor3DObject* some = Objects()[0];
  EXPECT_NE(some, model);
  EXPECT_EQ(some->GetName(), name);
  EXPECT_EQ(some->GetModelKind(), 777);
  EXPECT_NE(m_doc->GetCurrentAnimation()->FindSpot(some), nullptr);
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_P(RibbonHomeTest, PropagationCheckBoxesSwitchTheViewsFlags) {
  auto* positions = dynamic_cast<wxCheckBox*>(m_frame->FindRibbonControl(ID_PROPOGATE_POSITIONS_CHECK));
  auto* rotations = dynamic_cast<wxCheckBox*>(m_frame->FindRibbonControl(ID_PRESERVE_ROTATION));
  ASSERT_NE(positions, nullptr);
  ASSERT_NE(rotations, nullptr);
  ASSERT_TRUE(m_ribbon->Toggle(ID_PROPOGATE_POSITIONS_CHECK));
  EXPECT_TRUE(m_view->GetPropagatePositions());
  EXPECT_TRUE(positions->GetValue());
  EXPECT_FALSE(m_view->GetPropagateRotations());
  ASSERT_TRUE(m_ribbon->Toggle(ID_PRESERVE_ROTATION));
  EXPECT_TRUE(m_view->GetPropagateRotations());
  EXPECT_TRUE(rotations->GetValue());
  ASSERT_TRUE(m_ribbon->Toggle(ID_PROPOGATE_POSITIONS_CHECK));
  EXPECT_FALSE(m_view->GetPropagatePositions());
  EXPECT_FALSE(positions->GetValue());
}

// Each preset puts the camera where the scene's preset does: taking the
// preset again moves nothing, and no two presets agree.
TEST_P(RibbonHomeTest, ViewResetButtonsMoveTheCameraToTheirPresets) {
  // The presets frame the objects: one is there.
  ASSERT_NE(AddWithRibbon(ID_ADD_CUBE), nullptr);
  CScene* scene = m_doc->GetScene();
  const struct {
    int button;
    void (CScene::*preset)(float);
  } cases[] = {{ID_VIEW_RESET_LEFT, &CScene::ViewLeft},
               {ID_VIEW_RESET_BACK, &CScene::ViewBack},
               {ID_VIEW_RESET_RIGHT, &CScene::ViewRight},
               {ID_VIEW_RESET_TOP, &CScene::ViewTop},
               {ID_VIEW_RESET_FRONT, &CScene::ViewFront}};
  std::vector<std::vector<double>> seen;
  for (const auto& c : cases) {
    ASSERT_TRUE(m_ribbon->Click(c.button)) << c.button;
    const std::vector<double> camera = {scene->GetCameraPositionX(), scene->GetCameraPositionY(),
                                        scene->GetCameraPositionZ()};
    (scene->*c.preset)(0);
    EXPECT_EQ(camera, (std::vector<double>{scene->GetCameraPositionX(), scene->GetCameraPositionY(),
                                           scene->GetCameraPositionZ()}))
        << c.button;
    for (const std::vector<double>& other : seen) EXPECT_NE(camera, other) << c.button;
    seen.push_back(camera);
  }
}

TEST_P(RibbonHomeTest, ViewsButtonsShowTheirPanes) {
  wxAuiNotebook* group = m_frame->GetPaneNotebook();
  ASSERT_TRUE(m_ribbon->Click(ID_BUTTON_ANIMATIONS));
  EXPECT_EQ(group->GetCurrentPage(), m_frame->GetAnimationControllerPane());
  EXPECT_TRUE(m_frame->GetAnimationControllerPane()->IsShownOnScreen());
  ASSERT_TRUE(m_ribbon->Click(ID_BUTTON_OBJECTS));
  EXPECT_EQ(group->GetCurrentPage(), m_frame->GetObjectDefinitionPane());
  EXPECT_TRUE(m_frame->GetObjectDefinitionPane()->IsShownOnScreen());
}

TEST_P(RibbonHomeTest, GroupUngroupExportAndLabels) {
  auto [a, b] = TwoClickedCubes();
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(m_ribbon->Click(ID_GROUP_SELECTION_BUTTON));
  ASSERT_EQ(Objects().size(), 1u);
  // One object stands for the two now.
  CQor3DObject* group = Objects()[0];
  EXPECT_NE(group, a);
  EXPECT_NE(group, b);
  ClickAt(29.4, 0.5, 30);  // where the first cube is
  ASSERT_TRUE(group->IsSelected());
  ASSERT_TRUE(m_ribbon->Click(ID_UNGROUP_BUTTON));
  EXPECT_EQ(Objects().size(), 2u);

  CQor3DObject* last = LastObject();
  last->SetPositionY(0.5);
  ClickObject(last);
  const std::string path = m_folder / "part.obj";
  {
    ChooserAnswer answer(path);
    ASSERT_TRUE(m_ribbon->Click(ID_BUTTON_EXPORT_SELECTION));
  }
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_TRUE(std::filesystem::exists(m_folder / "part.mtl"));

  const bool labels = m_doc->GetScene()->GetShowLabels();
  ASSERT_TRUE(m_ribbon->Toggle(ID_LABELS));
  EXPECT_EQ(m_doc->GetScene()->GetShowLabels(), !labels);
  ASSERT_TRUE(m_ribbon->Toggle(ID_LABELS));
  EXPECT_EQ(m_doc->GetScene()->GetShowLabels(), labels);
}

// A snap from just below zero stores 0: the Animation Controller shows
// "0.00", not "-0.00", and the saved file holds a zero without a sign.
TEST_P(RibbonHomeTest, ASnapFromJustBelowZeroShowsAndSavesZero) {
  CQor3DObject* cube = AddWithRibbon(ID_ADD_CUBE);
  ASSERT_NE(cube, nullptr);
  ClickObject(cube);
  ASSERT_TRUE(cube->IsSelected());
  cube->SetPositionY(-0.5);
  ASSERT_TRUE(m_ribbon->Choose(ID_GRID_SNAP_BUTTON, ID_SNAP_Y));
  ShowAnimationController();
  const wxString text = m_frame->GetAnimationControllerDlg()->GetGrid()->GetTable()->GetCellValue(1, 2);
  EXPECT_TRUE(text.Contains("Y Pos: 0.00")) << text;
  EXPECT_FALSE(text.Contains("-0.00")) << text;

  ASSERT_NO_FATAL_FAILURE(SaveAndOpen("snapped.3DQorAnimation"));
  ASSERT_EQ(Objects().size(), 1u);
  const CQor3DAnimationInitialSpot* spot = m_doc->GetCurrentAnimation()->FindSpot(Objects()[0]);
  ASSERT_NE(spot, nullptr);
  EXPECT_EQ(spot->m_y, 0.0);
  EXPECT_FALSE(std::signbit(spot->m_y));
}

// Replace with Import of the object clicked where the selected column puts
// it (its initial spot, or its step): the screen shows the new model there
// at once, and the saved file, opened again, holds it there.
TEST_P(RibbonHomeTest, ReplaceWithImportShowsTheModelWhereTheOldObjectStood) {
  CQor3DObject* cube = AddWithRibbon(ID_ADD_CUBE);
  ASSERT_NE(cube, nullptr);
  ShowAnimationController();
  ASSERT_TRUE(m_ribbon->Click(ID_INSERT_SEQUENCE_BUTTON));
  // The set-up, not what is tested: the cube starts left of the middle and
  // the sequence takes it right of it.
  const double start = 28.8, end = 31.2;
  {
    CDocumentEdit edit = m_doc->OpenEdit();
    edit.Spot(cube);
    PlaceAt(cube, start, 30);
    edit.Step(0, cube)->SetX(end).SetY(0.5).SetZ(30);
    edit.Add(CDocumentChange::Records({cube}, -1));
  }
  const int initial = CNewAnimationDefinitionDlg::kInitialColumn;
  const int first = CNewAnimationDefinitionDlg::kFirstSequenceColumn;
  // Where the view shows each place, and what it shows there while the
  // object stands at the other one.
  auto around = [&](double x) {
    const wxPoint at = m_view->ClientToScreen(ProjectedInView(m_view, x, 0.5, 30));
    return wxRect(at - wxPoint(4, 4), wxSize(9, 9));
  };
  const wxRect places[2] = {around(start), around(end)};
  std::vector<unsigned long> empty[2];
  ASSERT_TRUE(m_grid->Click(0, first));
  empty[0] = ShownPixels(places[0]);
  ASSERT_TRUE(m_grid->Click(0, initial));
  empty[1] = ShownPixels(places[1]);
  ASSERT_FALSE(empty[0].empty());

  const struct {
    int column, place;
    double x;
  } cases[] = {{initial, 0, start}, {first, 1, end}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    ASSERT_TRUE(m_grid->Click(0, c.column));
    CQor3DObject* old = Objects()[0];
    ASSERT_NEAR(old->GetPositionX(), c.x, 1e-5);
    ClickObject(old);
    ASSERT_TRUE(old->IsSelected());
    {
      ChooserAnswer answer(CubeFile());
      ASSERT_TRUE(m_ribbon->Click(ID_BUTTON_REPLACE_W_IMPORT));
    }
    ASSERT_EQ(Objects().size(), 1u);
    CQor3DObject* model = Objects()[0];
    ASSERT_NE(model, old);
    EXPECT_EQ(Normals(model).size(), 36u) << "the model replaced the cube";
    EXPECT_NEAR(model->GetPositionX(), c.x, 1e-5);
    m_input->WaitFor([&] { return ShownPixels(places[c.place]) != empty[c.place]; },
                     "the screen to show the model where the cube stood");
  }

  ASSERT_NO_FATAL_FAILURE(SaveAndOpen("replaced.3DQorAnimation"));
  ASSERT_EQ(Objects().size(), 1u);
  CQor3DObject* model = Objects()[0];
  EXPECT_EQ(Normals(model).size(), 36u);
  // Opened, the initial positions show.
  EXPECT_NEAR(model->GetPositionX(), start, 1e-5);
  ASSERT_EQ(m_doc->GetCurrentAnimation()->GetSequenceCount(), 1);
  EXPECT_NEAR(m_doc->GetCurrentAnimation()->GetSequenceAt(0)->FindStep(model)->GetX(), end, 1e-5);
}

// A primitive makes its normals anew when it is read: flipping them, all
// or some, stores nothing, and the document stays unmarked with the saved
// bytes as they were.
TEST_P(RibbonHomeTest, FlipNormalsOnPrimitivesLeavesTheDocumentUnmarked) {
  auto [a, b] = TwoClickedCubes();
  ASSERT_TRUE(a && b && a->IsSelected() && b->IsSelected());
  const std::string path = m_folder / "primitives.3DQorAnimation";
  ASSERT_TRUE(m_frame->GetDocShell()->SaveTo(path));
  const std::vector<char> saved = ReadBytes(path);
  ASSERT_FALSE(m_doc->IsModified());
  MessageBoxRecorder boxes;
  for (const int entry : {ID_FLIP_NORMALS_ALL, ID_FLIP_NORMALS_SOME}) {
    SCOPED_TRACE(entry);
    ASSERT_TRUE(m_ribbon->Choose(ID_BUTTON_FLIP_NORMALS, entry));
    EXPECT_FALSE(m_doc->IsModified()) << "nothing stored, marked";
    ASSERT_TRUE(m_frame->GetDocShell()->SaveTo(path));
    EXPECT_TRUE(ReadBytes(path) == saved) << "the saved bytes changed";
  }
}

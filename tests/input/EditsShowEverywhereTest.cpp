// Every edit, whatever started it, shows at once in the Animation
// Controller's cells, in the picture on the screen, in what the player plays
// and in the title's modified mark; an edit that changed nothing marks
// nothing.

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/gauge.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CCommandTable.h"
#include "CDocShell.h"
#include "CMainFrame.h"
#include "CObjectAnimationDetailDlg.h"
#include "CPlorvaneDoc.h"
#include "CPlorvaneView.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "CommandIds.h"
#include "InputFixture.h"
#include "MenuBarDriver.h"
#include "MessageBoxRecorder.h"
#include "ScreenPixels.h"

class EditsShowEverywhereTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    m_controller = m_frame->GetAnimationControllerDlg();
  }
  void TearDown() override {
    m_view->SetPlaying(false);
    InputTest::TearDown();
  }
  // A cube added with the ribbon, the Animation Controller shown, the cube
  // clicked in the view; the document then counts as saved.
  CQor3DObject* ClickedCube() {
    CQor3DObject* cube = AddWithRibbon(ID_ADD_CUBE);
    if (!cube) return nullptr;
    ShowAnimationController();
    ClickObject(cube);
    EXPECT_TRUE(cube->IsSelected());
    MarkSaved();
    return cube;
  }
  void MarkSaved() {
    m_doc->SetModifiedFlag(false);
    m_input->Settle();
    EXPECT_FALSE(TitleMarked());
  }
  bool TitleMarked() const { return m_frame->GetTitle().Contains("*"); }
  std::string Cell(int row, int col) const { return m_controller->GetGrid()->GetValueRowCol(row, col).str(); }
  // The cell's text as a table made anew from the stored records shows it.
  std::string CellFromRecords(int row, int col) {
    m_controller->ResetGrid();
    return Cell(row, col);
  }
  // The view's picture as the screen shows it, and as it shows once the
  // view has been drawn anew from the document.
  std::vector<unsigned long> Shown() { return ShownPixels(m_view); }
  std::vector<unsigned long> Redrawn() {
    m_view->Refresh(false);
    m_view->Update();
    m_input->Settle();
    return Shown();
  }
  void AddSequence() {
    CScene* scene = m_doc->GetScene();
    m_doc->GetCurrentAnimation()->AddSequence(scene->CreateSequence(1.0));
    m_doc->RegisterObjectsInAnimations();
  }

  CNewAnimationDefinitionDlg* m_controller = nullptr;
};
INPUT_TEST_SIZES(EditsShowEverywhereTest);

// The wheel, Cut and Undo write the selected object's initial spot: its
// row in the Animation Controller shows the new values at once, and the
// title the mark.
TEST_P(EditsShowEverywhereTest, TheControllerShowsWhatTheWheelCutAndUndoWrote) {
  CQor3DObject* cube = ClickedCube();
  ASSERT_NE(cube, nullptr);
  const struct {
    const char* name;
    std::function<void()> act;
  } cases[] = {
      {"wheel", [&] { m_input->Wheel(ScreenPointOf(cube), -1); }},
      {"Cut", [&] { m_input->Key(WXK_DELETE, wxMOD_SHIFT); }},
      {"Undo", [&] { m_input->Key(WXK_BACK, wxMOD_ALT); }},
  };
  const int col = CNewAnimationDefinitionDlg::kInitialColumn;
  for (const auto& c : cases) {
    MarkSaved();
    const std::string before = Cell(1, col);
    c.act();
    const std::string shown = Cell(1, col);
    EXPECT_NE(shown, before) << c.name;
    EXPECT_EQ(shown, CellFromRecords(1, col)) << c.name;
    EXPECT_TRUE(TitleMarked()) << c.name;
  }
}

// Snap X chosen from Grid Snap's menu: the screen shows the object where the
// snap put it. Here the closing menu uncovers the view, which draws itself
// again for that alone; on a desktop that keeps covered windows' pictures
// it would not, so the command the entry sends is also sent by itself.
TEST_P(EditsShowEverywhereTest, SnapXFromTheMenuShowsTheSnappedObject) {
  CQor3DObject* cube = ClickedCube();
  ASSERT_NE(cube, nullptr);
  const struct {
    const char* name;
    std::function<bool()> snap;
  } cases[] = {
      {"menu", [&] { return m_ribbon->Choose(ID_GRID_SNAP_BUTTON, ID_SNAP_X); }},
      {"the entry's command", [&] { return m_frame->RouteCommand(ID_SNAP_X); }},
  };
  for (const auto& c : cases) {
    MarkSaved();
    PlaceAt(cube, 30.45, 30);
    m_input->Settle();
    const std::vector<unsigned long> before = Shown();
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(c.snap()) << c.name << ": " << m_ribbon->LastWhy();
    m_input->Settle();
    ASSERT_NEAR(cube->GetPositionX(), 30.0, 1e-5) << c.name;
    const std::vector<unsigned long> shown = Shown();
    EXPECT_NE(shown, before) << c.name;
    EXPECT_TRUE(shown == Redrawn()) << c.name << ": the screen shows the picture before the snap";
    EXPECT_TRUE(TitleMarked()) << c.name;
  }
}

// While the animation plays a snap changes nothing and says so once: the
// records, the mark and what the player plays stay as they were.
TEST_P(EditsShowEverywhereTest, WhilePlayingASnapChangesNothingAndSaysSo) {
  CQor3DObject* cube = ClickedCube();
  ASSERT_NE(cube, nullptr);
  AddSequence();
  PlaceAt(cube, 30.45, 30);
  CQor3DAnimationSimulStep* step = m_doc->GetCurrentAnimation()->GetSequenceAt(0)->FindStep(cube);
  ASSERT_NE(step, nullptr);
  step->SetX(37.6).SetY(cube->GetPositionY()).SetZ(30);
  // Ten frames a pass: the sequence plays within half a second.
  ASSERT_TRUE(m_ribbon->Enter(ID_SET_FRAMES_EDIT, "10")) << m_ribbon->LastWhy();
  MarkSaved();
  ASSERT_TRUE(m_ribbon->Click(ID_PLAY_ANIMATION_BUTTON));
  ASSERT_TRUE(m_view->IsPlaying());
  ASSERT_TRUE(
      m_input->WaitFor([&] { return m_controller->GetTimelinePosition() > 0; }, "the animation to play"));
  MessageBoxRecorder boxes;
  ASSERT_TRUE(m_ribbon->Click(ID_GRID_SNAP_BUTTON));
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, CPlorvaneDoc::kPlayingRefusal);
  EXPECT_DOUBLE_EQ(m_doc->GetCurrentAnimation()->FindSpot(cube)->m_x, 30.45);
  EXPECT_DOUBLE_EQ(step->GetX(), 37.6);
  EXPECT_FALSE(TitleMarked());
  // Played on to the end of the sequence, the cube stands where its step
  // takes it.
  ASSERT_TRUE(
      m_input->WaitFor([&] { return cube->GetPositionX() > 37.0; }, "the cube to play on to its step"))
      << "played X " << cube->GetPositionX();
  EXPECT_NEAR(cube->GetPositionX(), 37.6, 0.6);
}

// While the animation plays the wheel, the arrow keys, Cut, Undo and the
// right-button turn on the selected object change nothing and say so once,
// as the snap does: the records and the mark stay as they were.
TEST_P(EditsShowEverywhereTest, WhilePlayingTheViewsEditsChangeNothingAndSaySo) {
  CQor3DObject* cube = ClickedCube();
  ASSERT_NE(cube, nullptr);
  AddSequence();
  CQor3DAnimationInitialSpot* spot = m_doc->GetCurrentAnimation()->FindSpot(cube);
  CQor3DAnimationSimulStep* step = m_doc->GetCurrentAnimation()->GetSequenceAt(0)->FindStep(cube);
  ASSERT_NE(spot, nullptr);
  ASSERT_NE(step, nullptr);
  // The play moves the cube by less than its size: the right button still
  // comes down on it wherever the play has it.
  step->SetX(spot->m_x + 0.25).SetY(spot->m_y).SetZ(spot->m_z);
  ASSERT_TRUE(m_ribbon->Enter(ID_SET_FRAMES_EDIT, "10")) << m_ribbon->LastWhy();
  const struct {
    const char* name;
    std::function<void()> act;
  } cases[] = {
      {"wheel", [&] { m_input->Wheel(m_view->GetScreenRect().GetPosition() + m_view->GetSize() / 2, -1); }},
      {"Right arrow", [&] { m_input->Key(WXK_RIGHT); }},
      {"Cut", [&] { m_input->Key(WXK_DELETE, wxMOD_SHIFT); }},
      {"Undo", [&] { m_input->Key(WXK_BACK, wxMOD_ALT); }},
      {"right-button turn",
       [&] {
         // What a drag about the Y handle leaves: the handle active and the
         // cube turned; then the button comes up.
         m_doc->GetScene()->ActivateAxisHandleY();
         cube->SetRotationY(25);
         m_input->Click(ScreenPointOf(cube), wxMOUSE_BTN_RIGHT);
       }},
  };
  for (const auto& c : cases) {
    m_view->SetPlaying(false);
    ASSERT_TRUE(cube->IsSelected()) << c.name;
    MarkSaved();
    const double records[] = {spot->m_x,        spot->m_y,    spot->m_z,    spot->m_rotY,
                              step->GetX(),     step->GetY(), step->GetZ(), step->GetRotationY(),
                              spot->m_matrix[0]};
    ASSERT_TRUE(m_ribbon->Click(ID_PLAY_ANIMATION_BUTTON)) << c.name;
    ASSERT_TRUE(m_view->IsPlaying()) << c.name;
    // The keyboard back to the view, as a click there gives it (a click
    // while playing would be an edit of its own).
    m_view->SetFocus();
    ASSERT_TRUE(
        m_input->WaitFor([&] { return wxWindow::FindFocus() == m_view; }, "the keyboard in the view"));
    ASSERT_TRUE(
        m_input->WaitFor([&] { return m_controller->GetTimelinePosition() > 0; }, "the animation to play"));
    MessageBoxRecorder boxes;
    c.act();
    m_input->Settle();
    ASSERT_EQ(boxes.Shown().size(), 1u) << c.name;
    EXPECT_EQ(boxes.Shown()[0].text, CPlorvaneDoc::kPlayingRefusal) << c.name;
    const double after[] = {spot->m_x,        spot->m_y,    spot->m_z,    spot->m_rotY,
                            step->GetX(),     step->GetY(), step->GetZ(), step->GetRotationY(),
                            spot->m_matrix[0]};
    EXPECT_TRUE(std::equal(std::begin(records), std::end(records), std::begin(after))) << c.name;
    EXPECT_FALSE(m_doc->IsModified()) << c.name;
    EXPECT_FALSE(TitleMarked()) << c.name;
  }
}

// A right click on the selected object that turns no axis writes nothing
// and leaves the document unmodified.
TEST_P(EditsShowEverywhereTest, ARightClickThatTurnsNothingMarksNothing) {
  CQor3DObject* cube = ClickedCube();
  ASSERT_NE(cube, nullptr);
  CQor3DAnimationInitialSpot* spot = m_doc->GetCurrentAnimation()->FindSpot(cube);
  ASSERT_NE(spot, nullptr);
  const std::vector<double> before(spot->m_matrix, spot->m_matrix + 16);
  const double angles[3] = {spot->m_rotX, spot->m_rotY, spot->m_rotZ};
  MessageBoxRecorder boxes;
  m_input->Click(ScreenPointOf(cube), wxMOUSE_BTN_RIGHT);
  m_input->Settle();
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_EQ(std::vector<double>(spot->m_matrix, spot->m_matrix + 16), before);
  EXPECT_EQ(spot->m_rotX, angles[0]);
  EXPECT_EQ(spot->m_rotY, angles[1]);
  EXPECT_EQ(spot->m_rotZ, angles[2]);
  EXPECT_FALSE(m_doc->IsModified());
  EXPECT_FALSE(TitleMarked());
}

// Copy Current Animation adds a stored animation: the document is modified,
// in a document of no objects too, where the copy adds no other record.
TEST_P(EditsShowEverywhereTest, CopyCurrentAnimationMarksTheDocument) {
  const int count = m_doc->GetAnimationCount();
  MarkSaved();
  ASSERT_TRUE(m_ribbon->Click(ID_COPY_CURRENT_ANIMATION)) << m_ribbon->LastWhy();
  m_input->Settle();
  ASSERT_EQ(m_doc->GetAnimationCount(), count + 1);
  EXPECT_TRUE(m_doc->IsModified());
  EXPECT_TRUE(TitleMarked());
}

// An editor opened by a double click (on a cell, or on the object in the
// view) and cancelled leaves the document unmodified.
TEST_P(EditsShowEverywhereTest, ACancelledEditorLeavesTheDocumentUnmodified) {
  CQor3DObject* cube = ClickedCube();
  ASSERT_NE(cube, nullptr);
  const struct {
    const char* name;
    std::function<void()> open;
  } cases[] = {
      {"cell", [&] { m_grid->DoubleClick(1, CNewAnimationDefinitionDlg::kInitialColumn); }},
      {"view", [&] { m_input->DoubleClick(ScreenPointOf(cube)); }},
  };
  for (const auto& c : cases) {
    MarkSaved();
    EXPECT_TRUE(m_input->WhileDialogOpen(c.open, [](wxDialog* dialog) { dialog->EndModal(wxID_CANCEL); }))
        << c.name;
    m_input->Settle();
    EXPECT_FALSE(m_doc->IsModified()) << c.name;
    EXPECT_FALSE(TitleMarked()) << c.name;
  }
}

// Frames per second is the player's rate, which no record keeps: setting it
// with a nested animation in the scene marks nothing.
TEST_P(EditsShowEverywhereTest, FramesPerSecondMarksNothing) {
  m_view->MakeCurrent();
  CScene* scene = m_doc->GetScene();
  scene->AddObject(scene->CreateObject(CQor3DTypeCode::kNestedAnimation), 30, 0.5f, 30, 0);
  m_doc->RegisterObjectsInAnimations();
  MarkSaved();
  ASSERT_TRUE(m_ribbon->Enter(ID_SET_FRAMES_EDIT, "25")) << m_ribbon->LastWhy();
  EXPECT_FALSE(m_doc->IsModified());
  EXPECT_FALSE(TitleMarked());
}

// After New and after Open, whether the play before was stopped or still
// goes on, the Animation Controller shows no progress of it: the new or the
// opened document stands still at its start, and the button offers Play
// again.
TEST_P(EditsShowEverywhereTest, NewAndOpenStopThePlayAndShowNoProgressOfIt) {
  MenuBarDriver menus(m_frame, *m_input);
  ASSERT_NE(AddWithRibbon(ID_ADD_CUBE), nullptr);
  AddSequence();
  const std::string path = File("played.3DQorAnimation");
  ASSERT_TRUE(m_frame->GetDocShell()->SaveTo(path));
  ShowAnimationController();
  const struct {
    const char* name;
    std::function<bool()> act;
  } cases[] = {
      {"New", [&] { return menus.Choose("File", ID_FILE_NEW); }},
      {"Open",
       [&] {
         ChooserAnswer answer(path);
         return menus.Choose("File", ID_FILE_OPEN);
       }},
  };
  for (bool stoppedFirst : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (stoppedFirst ? " after a play" : " while playing"));
      ASSERT_TRUE(m_ribbon->Click(ID_PLAY_ANIMATION_BUTTON));
      ASSERT_TRUE(
          m_input->WaitFor([&] { return m_controller->GetTimelinePosition() > 0; }, "the animation to play"));
      if (stoppedFirst) {
        ASSERT_TRUE(m_ribbon->Click(ID_PLAY_ANIMATION_BUTTON));
      }
      m_doc->SetModifiedFlag(false);
      ASSERT_TRUE(c.act());
      m_input->Settle();
      EXPECT_FALSE(m_view->IsPlaying());
      EXPECT_EQ(m_frame->GetRibbonIndex().GetButtonText(ID_PLAY_ANIMATION_BUTTON),
                CCommandTable::LabelOf(ID_PLAY_ANIMATION_BUTTON));
      EXPECT_EQ(m_controller->GetPercentText(), "0%");
      // Nothing moves on: the progress and the sequence stay as before any
      // play, however long the program runs.
      m_input->Settle();
      EXPECT_EQ(m_controller->GetTimelinePosition(), 0);
      EXPECT_EQ(m_controller->GetSequenceText(), "Current Sequence: ");
    }
  }
}

// Cancel on the step dialog of a step that turns about a pivot, or orbits
// one, changes nothing: the step keeps the matrix it had, and the document
// stays unmarked.
TEST_P(EditsShowEverywhereTest, CancelOnATurningStepsDialogChangesNothing) {
  CQor3DObject* cube = ClickedCube();
  ASSERT_NE(cube, nullptr);
  AddSequence();
  CQor3DAnimationSimulStep* step = m_doc->GetCurrentAnimation()->GetSequenceAt(0)->FindStep(cube);
  ASSERT_NE(step, nullptr);
  const int col = CNewAnimationDefinitionDlg::kFirstSequenceColumn;
  for (int kind : {CQor3DAnimationSimulStep::kRotateAbout, CQor3DAnimationSimulStep::kOrbit}) {
    SCOPED_TRACE(kind);
    // A turn of 30 degrees whose matrix the step does not hold yet: the
    // cube shows the turn at the column's end, and a write of its matrix
    // would change the step.
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    step->SetKind(kind);
    step->SetRotationY(30);
    step->SetMatrix(identity);
    MarkSaved();
    ASSERT_TRUE(m_grid->Click(1, col));
    EXPECT_TRUE(m_input->WhileDialogOpen([&] { m_grid->DoubleClick(1, col); },
                                         [&](wxDialog* dialog) {
                                           wxWindow* cancel =
                                               dialog->FindWindow(CObjectAnimationDetailDlg::IDC_CANCEL);
                                           ASSERT_NE(cancel, nullptr);
                                           m_input->ClickMiddleOf(cancel);
                                         }));
    m_input->Settle();
    EXPECT_TRUE(std::equal(identity, identity + 16, step->GetMatrix()));
    EXPECT_EQ(step->GetKind(), kind);
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_FALSE(TitleMarked());
  }
}

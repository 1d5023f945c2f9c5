#include <gtest/gtest.h>

#include <algorithm>

#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>

#include "CAnimationDragDlg.h"
#include "CObjectAnimationDetailDlg.h"
#include "CObjectAnimationInitialPositionDlg.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "CScene.h"
#include "CommandIds.h"
#include "InputFixture.h"
#include "MessageBoxRecorder.h"
#include "ScreenPixels.h"

// The Animation Controller's grid used with the pointer: a column border
// shows it can be dragged, follows the pointer and sets the sequence's
// length on release; a click chooses a sequence, a double click opens its
// step; narrow columns are drawn as narrow as their sequences.
class GridInputTest : public InputTest {
 protected:
  // A cube and two sequences of 10%, laid out at 300 pixels each, with the
  // grid on the screen.
  void SetUpTwoSequences() {
    ASSERT_NE(AddWithRibbon(ID_ADD_CUBE), nullptr);
    ASSERT_TRUE(m_ribbon->Click(ID_INSERT_SEQUENCE_BUTTON));
    ASSERT_TRUE(m_ribbon->Click(ID_INSERT_SEQUENCE_BUTTON));
    ShowAnimationController();
    ASSERT_EQ(Animation()->GetSequenceCount(), 2);
  }
  CQor3DAnimation* Animation() const { return m_doc->GetCurrentAnimation(); }
  double Length(int sequence) const { return Animation()->GetSequenceAt(sequence)->GetLength(); }
  CGXTavrikGridWnd* Grid() const { return m_frame->GetAnimationControllerDlg()->GetGrid(); }
  // The width the table draws the column at.
  int DrawnWidth(int col) const { return Grid()->GetTable()->GetColSize(col); }
  static std::string Text(wxDialog* dialog, int id) {
    return dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id))->GetValue().ToStdString();
  }
  static bool Checked(wxDialog* dialog, int id) {
    return dynamic_cast<wxCheckBox*>(dialog->FindWindow(id))->GetValue();
  }
  // The person types the text (if any) over the field of an object dialog
  // and ends the dialog by the button, or by Escape (0).
  void TypeAndEnd(wxDialog* dialog, int field, const char* typed, int button) {
    if (*typed) {
      m_input->ClickMiddleOf(dialog->FindWindow(field));
      m_input->Key('A', wxMOD_CONTROL);
      m_input->Type(typed);
    }
    if (button)
      m_input->ClickMiddleOf(dialog->FindWindow(button));
    else
      m_input->Key(WXK_ESCAPE);
  }
};
INPUT_TEST_SIZES(GridInputTest);

TEST_P(GridInputTest, ABorderShowsTheResizePointerAndFollowsTheDrag) {
  ASSERT_NO_FATAL_FAILURE(SetUpTwoSequences());
  CGXTavrikGridWnd* grid = Grid();
  const int width = grid->GetColWidth(3);
  ASSERT_EQ(width, 300);
  m_input->MoveTo(m_grid->CellPoint(0, 3));
  EXPECT_FALSE(grid->ShowsResizeCursor()) << "inside a header";
  m_input->MoveTo(m_grid->BorderPoint(3));
  EXPECT_TRUE(grid->ShowsResizeCursor()) << "on the column's right border";

  int midway = 0, engineMidway = 0;
  m_grid->DragBorder(3, 60, [&] {
    midway = DrawnWidth(3);
    engineMidway = grid->GetColWidth(3);
  });
  EXPECT_NEAR(midway, width + 60, 3) << "the column follows the pointer";
  EXPECT_EQ(engineMidway, width) << "its width changes at the release";
  EXPECT_NEAR(grid->GetColWidth(3), width + 60, 3);
  // 10% at 300 pixels widened to 360: 12%, and room is left.
  EXPECT_NEAR(Length(0), 0.1 * grid->GetColWidth(3) / width, 1e-9);
  EXPECT_DOUBLE_EQ(Length(1), 0.1);
  EXPECT_FALSE(grid->ShowsResizeCursor());
}

// A drag that would pass 100% asks how to make room; the person clicks
// "Rescale Neighbor".
TEST_P(GridInputTest, ADragPastAHundredPercentAsksAndRescalesTheNeighbour) {
  ASSERT_NO_FATAL_FAILURE(SetUpTwoSequences());
  ASSERT_TRUE(m_ribbon->Click(ID_RESCALE_ANIMATION_TO_100_PERCENT_BUTTON));
  ASSERT_DOUBLE_EQ(Length(0), 0.5);
  const int width = Grid()->GetColWidth(3);
  bool asked = false;
  ASSERT_TRUE(m_input->WhileDialogOpen([&] { m_grid->DragBorder(3, width / 5); },
                                       [&](wxDialog* dialog) {
                                         asked = dynamic_cast<CAnimationDragDlg*>(dialog) != nullptr;
                                         wxWindow* button =
                                             dialog->FindWindow(CAnimationDragDlg::IDC_RESCALE_NEIGHBOR);
                                         ASSERT_NE(button, nullptr);
                                         m_input->ClickMiddleOf(button);
                                       }));
  EXPECT_TRUE(asked);
  EXPECT_NEAR(Length(0), 0.6, 0.01);
  EXPECT_NEAR(Length(0) + Length(1), 1.0, 1e-9);
}

// A sequence of 1% beside one of 50% gets a column of a few pixels, as the
// lengths say, not the table's least width.
TEST_P(GridInputTest, ANarrowSequenceIsDrawnNarrow) {
  MessageBoxRecorder boxes;
  ASSERT_NO_FATAL_FAILURE(SetUpTwoSequences());
  ASSERT_TRUE(m_ribbon->Click(ID_RESCALE_ANIMATION_TO_100_PERCENT_BUTTON));
  ASSERT_TRUE(m_grid->Click(0, 4));
  ASSERT_TRUE(m_ribbon->Enter(ID_SET_PERCENTAGE_EDIT, "1"));
  ASSERT_TRUE(m_ribbon->Click(ID_SET_PERCENTAGE_BUTTON));
  ASSERT_DOUBLE_EQ(Length(1), 0.01);
  const int wide = DrawnWidth(3), narrow = DrawnWidth(4);
  EXPECT_GE(narrow, 1);
  EXPECT_LT(narrow, 15);
  EXPECT_NEAR(static_cast<double>(narrow) / wide, 0.01 / 0.5, 0.01);
  EXPECT_EQ(Grid()->GetColWidth(4), narrow);
}

// A click on a cell chooses its sequence; a double click opens the step's
// dialog, which the person cancels.
TEST_P(GridInputTest, AClickChoosesTheSequenceAndADoubleClickOpensTheStep) {
  ASSERT_NO_FATAL_FAILURE(SetUpTwoSequences());
  ASSERT_TRUE(m_grid->Click(1, 4));
  EXPECT_EQ(m_doc->GetSequenceIndex(), 1);
  EXPECT_TRUE(Objects()[0]->IsSelected());
  bool detail = false;
  ASSERT_TRUE(m_input->WhileDialogOpen([&] { EXPECT_TRUE(m_grid->DoubleClick(1, 3)); },
                                       [&](wxDialog* dialog) {
                                         detail = dynamic_cast<CObjectAnimationDetailDlg*>(dialog) != nullptr;
                                         wxWindow* cancel =
                                             dialog->FindWindow(CObjectAnimationDetailDlg::IDC_CANCEL);
                                         ASSERT_NE(cancel, nullptr);
                                         m_input->ClickMiddleOf(cancel);
                                       }));
  EXPECT_TRUE(detail);
  EXPECT_EQ(m_doc->GetSequenceIndex(), 0);
}

// A double click whose first click selects the row's object: the dialog
// shows before the picture of the selection is drawn (at tens of thousands
// of objects a frame takes longer than the dialog), and the picture follows
// while the dialog is open.
TEST_P(GridInputTest, ADoubleClickShowsTheDialogFirstAndThePictureFollows) {
  ASSERT_NO_FATAL_FAILURE(SetUpTwoSequences());
  // Left of where the dialog shows, at the initial position the clicked
  // column shows.
  PlaceAt(Objects()[0], 28, 30);
  m_doc->GetScene()->DeselectAll();
  m_view->Refresh(false);
  m_input->Settle();
  const wxRect view = m_view->GetScreenRect();
  const std::vector<unsigned long> unselected = ShownPixels(view);
  // What the screen shows of the view at the first idle pass of the
  // dialog's loop, and where the dialog is.
  struct FirstIdle : wxModalDialogHook {
    explicit FirstIdle(const wxRect& rect) : watched(rect) { Register(); }
    ~FirstIdle() override { Unregister(); }
    // The object dialogs are kept from show to show: the watch leaves them
    // as they end.
    int Enter(wxDialog* dialog) override {
      dialog->Bind(wxEVT_IDLE, &FirstIdle::OnIdle, this);
      return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override { dialog->Unbind(wxEVT_IDLE, &FirstIdle::OnIdle, this); }
    void OnIdle(wxIdleEvent& event) {
      event.Skip();
      if (!picture.empty()) return;
      shownAt = static_cast<wxWindow*>(event.GetEventObject())->GetScreenRect();
      picture = ShownPixels(watched);
    }
    wxRect watched, shownAt;
    std::vector<unsigned long> picture;
  } first(view);
  const size_t size = static_cast<size_t>(view.width) * view.height;
  // The part of the view left of the dialog, which shows the object.
  const auto columns = [&] { return std::max(0, std::min(view.width, first.shownAt.x - view.x)); };
  const auto leftPart = [&](const std::vector<unsigned long>& pixels) {
    std::vector<unsigned long> part;
    for (int y = 0; y < view.height; ++y)
      part.insert(part.end(), pixels.begin() + y * view.width, pixels.begin() + y * view.width + columns());
    return part;
  };
  std::vector<unsigned long> followed;
  ASSERT_TRUE(m_input->WhileDialogOpen(
      [&] { EXPECT_TRUE(m_grid->DoubleClick(1, CNewAnimationDefinitionDlg::kInitialColumn)); },
      [&](wxDialog* dialog) {
        // The picture follows once the dialog has shown.
        m_input->WaitFor(
            [&] {
              followed = ShownPixels(view);
              return followed.size() == size && unselected.size() == size && !first.picture.empty() &&
                     leftPart(followed) != leftPart(unselected);
            },
            "the picture of the selection to follow");
        m_input->ClickMiddleOf(dialog->FindWindow(CObjectAnimationInitialPositionDlg::IDC_CANCEL));
      }));
  ASSERT_EQ(unselected.size(), size);
  ASSERT_EQ(first.picture.size(), size);
  ASSERT_EQ(followed.size(), size);
  ASSERT_GT(columns(), view.width / 4) << "the dialog hides the picture";
  EXPECT_TRUE(leftPart(first.picture) == leftPart(unselected))
      << "the picture was drawn before the dialog showed";
  EXPECT_FALSE(leftPart(followed) == leftPart(unselected)) << "the picture of the selection did not follow";
}

// The step dialog opened again and again by double clicks: each show starts
// from the step it opens on, whatever the person typed and cancelled in the
// show before, and each ends by its button or Escape as the person chose.
TEST_P(GridInputTest, EachDoubleClickShowsItsOwnStepAndCancelKeepsIt) {
  ASSERT_NO_FATAL_FAILURE(SetUpTwoSequences());
  CQor3DObject* cube = m_doc->GetScene()->GetObjectList()->GetAt(0);
  CQor3DAnimationSimulStep* steps[2] = {Animation()->GetSequenceAt(0)->FindStep(cube),
                                        Animation()->GetSequenceAt(1)->FindStep(cube)};
  steps[0]->Set(cube, true, CQor3DAnimationSimulStep::kMove, 1.5, 0.5, 2, 0, 0, 0);
  steps[1]->Set(cube, true, CQor3DAnimationSimulStep::kRotateAbout, 7.25, 0.5, 4, 0, 30, 0);
  using Dlg = CObjectAnimationDetailDlg;
  // Each show: the column double clicked, what it shows, what the person
  // types into Position X, and how the show ends (0: Escape).
  const struct {
    int col;
    const char* title;
    const char* x;
    bool pivot;
    const char* typed;
    int button;
    double second;  // the second step's X after the show
  } shows[] = {{3, "Sequence 1: 10.00%", "1.5", false, "99", Dlg::IDC_CANCEL, 7.25},
               {4, "Sequence 2: 10.00%", "7.25", true, "8", Dlg::IDC_OK, 8},
               {3, "Sequence 1: 10.00%", "1.5", false, "42", 0, 8},
               {4, "Sequence 2: 10.00%", "8", true, "", Dlg::IDC_CANCEL, 8}};
  for (const auto& show : shows) {
    SCOPED_TRACE(show.title);
    wxString title;
    std::string x, group;
    bool pivot = false;
    ASSERT_TRUE(m_input->WhileDialogOpen([&] { EXPECT_TRUE(m_grid->DoubleClick(1, show.col)); },
                                         [&](wxDialog* dialog) {
                                           title = dialog->GetTitle();
                                           x = Text(dialog, Dlg::IDC_POSITION_X);
                                           pivot = Checked(dialog, Dlg::IDC_ROTATE_ABOUT_POSITION);
                                           group = dialog->FindWindow(Dlg::IDC_POSITION_GROUP)->GetLabel();
                                           TypeAndEnd(dialog, Dlg::IDC_POSITION_X, show.typed, show.button);
                                         }));
    EXPECT_EQ(title, show.title);
    EXPECT_EQ(x, show.x);
    EXPECT_EQ(pivot, show.pivot);
    EXPECT_EQ(group, show.pivot ? Dlg::kPivotCaption : Dlg::kPositionCaption);
    EXPECT_EQ(steps[0]->GetX(), 1.5);
    EXPECT_EQ(steps[1]->GetX(), show.second);
  }
}

// The initial position dialog opened again and again by double clicks on
// the Initial Pos column: each show starts from the spot of its row's
// object, whatever the person typed and cancelled in the show before, and
// each ends by its button or Escape as the person chose.
TEST_P(GridInputTest, EachDoubleClickShowsItsOwnSpotAndCancelKeepsIt) {
  ASSERT_NE(AddWithRibbon(ID_ADD_CUBE), nullptr);
  ASSERT_NO_FATAL_FAILURE(SetUpTwoSequences());
  const std::vector<CQor3DObject*> cubes = Objects();
  ASSERT_EQ(cubes.size(), 2u);
  CQor3DAnimationInitialSpot* spots[2] = {Animation()->FindSpot(cubes[0]), Animation()->FindSpot(cubes[1])};
  spots[0]->m_x = 1.5;
  spots[1]->m_x = 7.25;
  spots[1]->m_visible = false;
  using Dlg = CObjectAnimationInitialPositionDlg;
  // Each show: the row double clicked, what it shows, what the person
  // types into Position X, how the show ends (0: Escape), and the second
  // spot's X after it.
  const struct {
    int row;
    const char* x;
    bool hidden;
    const char* typed;
    int button;
    double second;
  } shows[] = {{1, "1.5", false, "99", Dlg::IDC_CANCEL, 7.25},
               {2, "7.25", true, "8", Dlg::IDC_OK, 8},
               {1, "1.5", false, "42", 0, 8},
               {2, "8", true, "", Dlg::IDC_CANCEL, 8}};
  for (const auto& show : shows) {
    SCOPED_TRACE(testing::Message() << "row " << show.row << ", typed \"" << show.typed << '"');
    std::string name, x;
    bool hidden = false;
    ASSERT_TRUE(m_input->WhileDialogOpen([&] { EXPECT_TRUE(m_grid->DoubleClick(show.row, 2)); },
                                         [&](wxDialog* dialog) {
                                           name = Text(dialog, Dlg::IDC_OBJECT_NAME);
                                           x = Text(dialog, Dlg::IDC_POSITION_X);
                                           hidden = Checked(dialog, Dlg::IDC_HIDE);
                                           TypeAndEnd(dialog, Dlg::IDC_POSITION_X, show.typed, show.button);
                                         }));
    EXPECT_EQ(name, cubes[show.row - 1]->GetName().str());
    EXPECT_EQ(x, show.x);
    EXPECT_EQ(hidden, show.hidden);
    EXPECT_EQ(spots[0]->m_x, 1.5);
    EXPECT_EQ(spots[1]->m_x, show.second);
  }
}

// The other answers to the question of a drag past 100%, on two sequences of
// 50% each: Stop At 100% lets the column grow to what is left, Cancel and
// Escape keep the lengths and put the column back, Rescale All Columns
// shares the rest out among the others.
TEST_P(GridInputTest, EachAnswerToAHundredPercentDragSizesTheSequences) {
  ASSERT_NO_FATAL_FAILURE(SetUpTwoSequences());
  ASSERT_TRUE(m_ribbon->Click(ID_RESCALE_ANIMATION_TO_100_PERCENT_BUTTON));
  const int width = Grid()->GetColWidth(3);
  const struct {
    int button;  // 0: Escape
    double first, second;
  } cases[] = {{CAnimationDragDlg::IDC_STOP_AT_100, 0.5, 0.5},
               {CAnimationDragDlg::IDC_CANCEL, 0.5, 0.5},
               {0, 0.5, 0.5},
               {CAnimationDragDlg::IDC_RESCALE_ALL, 0.6, 0.4}};
  for (const auto& c : cases) {
    bool asked = false;
    ASSERT_TRUE(m_input->WhileDialogOpen([&] { m_grid->DragBorder(3, width / 5); },
                                         [&](wxDialog* dialog) {
                                           asked = dynamic_cast<CAnimationDragDlg*>(dialog) != nullptr;
                                           if (!c.button) {
                                             m_input->Key(WXK_ESCAPE);
                                             return;
                                           }
                                           wxWindow* button = dialog->FindWindow(c.button);
                                           ASSERT_NE(button, nullptr) << c.button;
                                           m_input->Click(button->GetScreenRect().GetPosition() +
                                                          button->GetSize() / 2);
                                         }))
        << c.button;
    EXPECT_TRUE(asked) << c.button;
    ASSERT_EQ(Animation()->GetSequenceCount(), 2) << c.button;
    EXPECT_NEAR(Length(0), c.first, 0.01) << c.button;
    EXPECT_NEAR(Length(0) + Length(1), 1.0, 1e-9) << c.button;
    if (c.first == 0.5) {
      EXPECT_NEAR(Grid()->GetColWidth(3), width, 2) << c.button << ": the column goes back";
    }
  }
}

// A border moved by a few pixels changes nothing; a column dragged shut
// deletes its sequence.
TEST_P(GridInputTest, ASmallDragChangesNothingAndAColumnDraggedShutGoes) {
  MessageBoxRecorder boxes;
  ASSERT_NO_FATAL_FAILURE(SetUpTwoSequences());
  const int width = Grid()->GetColWidth(4);
  m_grid->DragBorder(4, 3);
  EXPECT_DOUBLE_EQ(Length(0), 0.1);
  EXPECT_DOUBLE_EQ(Length(1), 0.1);
  m_grid->DragBorder(4, -width - 20);
  m_input->WaitFor([&] { return Animation()->GetSequenceCount() == 1; }, "the column dragged shut to go");
  ASSERT_EQ(Animation()->GetSequenceCount(), 1);
  EXPECT_DOUBLE_EQ(Length(0), 0.1);
  EXPECT_TRUE(boxes.Shown().empty());
}

// Where a click goes: a second click on the same cell lets its object go;
// the Initial Pos column and the names column choose the initial
// positions; a header chooses its column and no object.
TEST_P(GridInputTest, ClicksChooseTheColumnAndToggleTheRowsObject) {
  ASSERT_NO_FATAL_FAILURE(SetUpTwoSequences());
  CQor3DObject* cube = Objects()[0];
  const struct {
    int row, col;
    int sequence;
    bool selected;
  } cases[] = {{1, 4, 1, true},  {1, 4, 1, false}, {1, 2, -1, true},
               {0, 3, 0, false}, {1, 1, -1, true}, {1, 3, 0, true}};
  for (const auto& c : cases) {
    ASSERT_TRUE(m_grid->Click(c.row, c.col)) << c.row << "," << c.col;
    EXPECT_EQ(m_doc->GetSequenceIndex(), c.sequence) << c.row << "," << c.col;
    EXPECT_EQ(cube->IsSelected(), c.selected) << c.row << "," << c.col;
  }
}

// A double click on the Initial Pos column opens the object's initial
// position, which the person cancels; one on a header opens nothing.
TEST_P(GridInputTest, ADoubleClickOnInitialPosOpensThePositionAndOnAHeaderNothing) {
  ASSERT_NO_FATAL_FAILURE(SetUpTwoSequences());
  bool position = false;
  ASSERT_TRUE(m_input->WhileDialogOpen(
      [&] { EXPECT_TRUE(m_grid->DoubleClick(1, 2)); },
      [&](wxDialog* dialog) {
        position = dynamic_cast<CObjectAnimationInitialPositionDlg*>(dialog) != nullptr;
        wxWindow* cancel = dialog->FindWindow(CObjectAnimationInitialPositionDlg::IDC_CANCEL);
        ASSERT_NE(cancel, nullptr);
        m_input->ClickMiddleOf(cancel);
      }));
  EXPECT_TRUE(position);
  EXPECT_EQ(m_doc->GetSequenceIndex(), -1);
  EXPECT_FALSE(m_input->WhileDialogOpen([&] { EXPECT_TRUE(m_grid->DoubleClick(0, 3)); },
                                        [&](wxDialog* dialog) { dialog->EndModal(wxID_CANCEL); }));
}

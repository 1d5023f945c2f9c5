/*
 * Checks the animation-definition pane through the AnimationControllerTest fixture. The pane's
 * grid lists one row per scene object, against a name column, an initial-position column and one
 * column per sequence. Each test builds a scene with AddCube and AddSequence and calls Relayout
 * before reading the grid, since column widths are only worked out there. It then drives the pane
 * with Click, DoubleClick or direct calls and reads back cell text, widths, colours and the
 * document's selection and sequence index. SetStepEditor and SetInitialPositionEditor swap the
 * editors for lambdas, so a double click runs code the test controls and no dialog opens.
 */
#include <gtest/gtest.h>

#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "AnimationControllerFixture.h"
#include "CDocumentChange.h"
#include "CDocumentEdit.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CSceneSelectionCounts.h"
#include "CommandIds.h"
#include "MessageBoxRecorder.h"

namespace {
// Interior colours the grid composes for each cell role; Interior(row, col) returns them for
// comparison, and a selected header, name or cell takes its kSelected colour in place of the plain
// one.
const COLORREF kHeaderRow = RGB(230, 230, 230);
const COLORREF kNameColumn = RGB(200, 200, 200);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kSelectedHeader = RGB(250, 0, 250);
const COLORREF kSelectedName = RGB(0, 250, 250);
const COLORREF kSelectedCell = RGB(250, 250, 0);
}  // namespace

TEST_F(AnimationControllerTest, TheTableShowsObjectsAgainstInitialPositionsAndSequences) {
  CQor3DObject* a = AddCube("A");
  AddCube("B");
  CQor3DAnimationSequence* first = AddSequence(0.25);
  AddSequence(0.75);
  // Cubes start at X 30, so X 33 in sequence 1 shows as DelX 3.00 in column 3, while sequence 2
  // keeps X 30 and so shows DelX -3.00 against sequence 1 in column 4.
  first->FindStep(a)->SetX(33).SetRotationY(90);
  Relayout();

  // Row 0 is the header and column 0 is kept at width zero, so the counts are two object rows and
  // four shown columns: name, initial position and the two sequences.
  EXPECT_EQ(m_grid->GetRowCount(), 2u);
  EXPECT_EQ(m_grid->GetColCount(), 4u);
  EXPECT_EQ(m_grid->GetColWidth(0), 0);
  EXPECT_EQ(m_grid->GetColWidth(1), 280);
  EXPECT_EQ(m_grid->GetRowHeight(1), 35);
  EXPECT_EQ(m_grid->GetFrozenCols(), 1u);
  EXPECT_STREQ(m_grid->GetValueRowCol(0, 1), "Object Name");
  EXPECT_STREQ(m_grid->GetValueRowCol(0, 2), "Initial Pos");
  EXPECT_STREQ(m_grid->GetValueRowCol(0, 3), "Sequence 1: 25.00%");
  EXPECT_STREQ(m_grid->GetValueRowCol(0, 4), "Sequence 2: 75.00%");
  EXPECT_STREQ(m_grid->GetValueRowCol(2, 1), "B");
  EXPECT_STREQ(m_grid->GetValueRowCol(1, 2),
               "X Pos: 30.00, Y Pos: 0.50, Z Pos: 30.00 \n X Rot: 0.00, Y Rot: 0.00, Z Rot: 0.00");
  // Sequence 1 against the initial spot, sequence 2 against sequence 1.
  EXPECT_STREQ(m_grid->GetValueRowCol(1, 3),
               "DelX: 3.00, DelY: 0.00, DelZ: 0.00 \n DelXR: 0.00, DelYR: 90.00, DelZR: 0.00");
  EXPECT_STREQ(m_grid->GetValueRowCol(1, 4),
               "DelX: -3.00, DelY: 0.00, DelZ: 0.00 \n DelXR: 0.00, DelYR: 0.00, DelZR: 0.00");
  // The composed style is what the cell is drawn with: read-only, bold, wrapped, a raised frame
  // and centred both ways.
  const CGXStyle cell = m_grid->ComposeStyleRowCol(1, 3);
  EXPECT_TRUE(cell.GetReadOnly());
  EXPECT_TRUE(cell.GetFont().GetBold());
  EXPECT_TRUE(cell.GetWrapText());
  EXPECT_EQ(cell.GetDraw3dFrame(), gxFrameRaised);
  EXPECT_EQ(cell.GetHorizontalAlignment() | cell.GetVerticalAlignment(), DT_CENTER | DT_VCENTER);
}

TEST_F(AnimationControllerTest, RelayoutSharesThreeHundredPixelsPerSequenceByLength) {
  AddCube("A");
  // Each case gives two sequence lengths and the widths expected for columns 3 and 4: two
  // sequences share 600 pixels by length, so 0.25 and 0.75 give 600 * 0.25 / 1.0 = 150 and 450,
  // and 0.25 and 0.25 give 600 * 0.25 / 0.5 = 300 each.
  struct Case {
    double first, second;
    int width3, width4;
  };
  // Lengths that do not add up to 1 are spread as if they did.
  for (const Case& c : {Case{0.25, 0.75, 150, 450}, Case{0.25, 0.25, 300, 300}}) {
    // A new document drops the cubes and sequences of the case before, so each case starts from
    // one cube A and its own two sequences.
    ASSERT_TRUE(m_frame->GetDocShell()->NewDocument());
    AddCube("A");
    AddSequence(c.first);
    AddSequence(c.second);
    Relayout();
    EXPECT_EQ(m_pane->GetColumnWidths(), (std::vector<int>{c.width3, c.width4}))
        << c.first << "/" << c.second;
    EXPECT_EQ(m_grid->GetColWidth(3), c.width3);
    EXPECT_EQ(m_grid->GetColWidth(4), c.width4);
    // After Relayout no further relayout stays requested.
    EXPECT_FALSE(m_pane->IsRelayoutRequested());
  }
  // Without a relayout the widths kept are used, whatever the lengths are now.
  m_doc->GetCurrentAnimation()->GetSequenceAt(0)->SetLength(0.5);
  m_pane->RefreshGrid();
  EXPECT_EQ(m_grid->GetColWidth(3), 300);
  EXPECT_STREQ(m_grid->GetValueRowCol(0, 3), "Sequence 1: 50.00%");
}

TEST_F(AnimationControllerTest, TimelineRoundsHalfUpAndShowsThePercentAndSequence) {
  struct Case {
    double position;
    int shown;
    const char* percent;
  };
  // The timeline rounds half up, 0.4 to 0 and 0.5 to 1, and the percent text is the position
  // divided by ten to two decimals, so 499.2 shows 500 and 49.92%.
  for (const Case& c : {Case{0.4, 0, "0.04%"}, Case{0.5, 1, "0.05%"}, Case{499.2, 500, "49.92%"}}) {
    m_pane->UpdateTimeline(c.position, 0);
    EXPECT_EQ(m_pane->GetTimelinePosition(), c.shown) << c.position;
    EXPECT_EQ(m_pane->GetPercentText(), c.percent);
  }
  // Sequence index 0 passed to UpdateTimeline is shown counted from one.
  EXPECT_EQ(m_pane->GetSequenceText(), "Current Sequence: 1");
}

TEST_F(AnimationControllerTest, LayoutFollowsThePaneSize) {
  m_pane->SetSize(800, 300);
  // WaitFor polls until the pane has its new size and the grid is laid out to it: 5 pixels in from
  // each side, 45 from the top and 15 left below it.
  EXPECT_TRUE(WaitFor(
      [&] {
        const wxSize size = m_pane->GetClientSize();
        return m_pane->GetSize() == wxSize(800, 300) &&
               m_grid->GetRect() == wxRect(5, 45, size.x - 10, size.y - 60);
      },
      "the table laid out in the pane at its new size"));
  const wxSize client = m_pane->GetClientSize();
  EXPECT_EQ(m_grid->GetRect(), wxRect(5, 45, client.x - 10, client.y - 60));
  // The two texts sit at the right end of the row, each as wide as its
  // longest form on one line; the timeline takes the rest of the row.
  wxWindow* sequence = m_pane->FindWindow(CNewAnimationDefinitionDlg::IDC_CURRENT_SEQUENCE);
  wxWindow* percent = m_pane->FindWindow(CNewAnimationDefinitionDlg::IDC_PERCENT);
  // The 8 pixels are added to the extent of the widest form of each text, a four-digit sequence
  // number or 100.00%.
  const int sequenceWidth = sequence->GetTextExtent("Current Sequence: 0000").x + 8;
  const int percentWidth = percent->GetTextExtent("100.00%").x + 8;
  EXPECT_EQ(sequence->GetRect(), wxRect(client.x - 10 - sequenceWidth, 10, sequenceWidth, 20));
  // The percent text ends 6 pixels left of the sequence text, and the progress bar runs from x 5
  // to 5 pixels short of the percent text, hence its width of percent x minus 10.
  EXPECT_EQ(percent->GetRect(), wxRect(sequence->GetPosition().x - 6 - percentWidth, 10, percentWidth, 20));
  EXPECT_EQ(m_pane->FindWindow(CNewAnimationDefinitionDlg::IDC_PROGRESS)->GetRect(),
            wxRect(5, 10, percent->GetPosition().x - 10, 20));
}

TEST_F(AnimationControllerTest, AClickTogglesTheRowsObjectAndSelectsTheColumnsSequence) {
  CQor3DObject* a = AddCube("A");
  CQor3DObject* b = AddCube("B");
  AddSequence(0.5);
  AddSequence(0.5);
  Relayout();

  // A is selected beforehand so that the click in another column can be seen to clear it.
  a->SetSelected(true);
  Click(2, 4);
  // Another column: the selection starts again with the row's object.
  EXPECT_FALSE(a->IsSelected());
  EXPECT_TRUE(b->IsSelected());
  // Column 4 is the second sequence, so the document's sequence index is 4 minus 3, that is 1.
  EXPECT_EQ(m_pane->GetSelectedColumn(), 4);
  EXPECT_EQ(m_pane->GetSelectedRow(), 2);
  EXPECT_EQ(m_doc->GetSequenceIndex(), 1);
  // A click on another row of the same column adds its object to the selection instead of
  // replacing it.
  Click(1, 4);
  EXPECT_TRUE(a->IsSelected());
  EXPECT_TRUE(b->IsSelected());
  EXPECT_TRUE(m_doc->GetScene()->IsMultiSelect());
  // A second click on a selected row of the same column takes its object off again.
  Click(2, 4);
  EXPECT_FALSE(b->IsSelected());

  // The name column stands for the initial positions.
  Click(1, 1);
  // A click in column 1 is moved to column 2, with sequence index -1 standing for the initial
  // positions, and the cell there is painted as selected.
  EXPECT_EQ(m_pane->GetSelectedColumn(), 2);
  EXPECT_EQ(m_doc->GetSequenceIndex(), -1);
  EXPECT_TRUE(a->IsSelected());
  EXPECT_EQ(Interior(1, 2), kSelectedCell);

  // A header of another column selects the column and no object.
  Click(0, 3);
  EXPECT_EQ(m_pane->GetSelectedColumn(), 3);
  EXPECT_EQ(m_doc->GetSequenceIndex(), 0);
  EXPECT_FALSE(a->IsSelected());
  EXPECT_FALSE(b->IsSelected());
}

TEST_F(AnimationControllerTest, ColoursMarkTheSelectedColumnObjectAndCell) {
  AddCube("A");
  AddCube("B");
  AddCube("C");
  AddSequence(0.5);
  AddSequence(0.5);
  Relayout();
  // Row 2 is B and column 3 the first sequence, so column 3's header, B's name cell and cell (2,3)
  // take the selected colours and every other cell keeps its plain one.
  Click(2, 3);

  struct Case {
    int row, col;
    COLORREF colour;
  };
  const Case cases[] = {
      {0, 1, kHeaderRow},    {0, 2, kHeaderRow}, {0, 3, kSelectedHeader}, {0, 4, kHeaderRow},
      {1, 1, kNameColumn},   {1, 2, kWhite},     {1, 3, kWhite},          {1, 4, kWhite},
      {2, 1, kSelectedName}, {2, 2, kWhite},     {2, 3, kSelectedCell},   {2, 4, kWhite},
      {3, 1, kNameColumn},   {3, 3, kWhite},
  };
  for (const Case& c : cases) EXPECT_EQ(Interior(c.row, c.col), c.colour) << c.row << "," << c.col;
}

TEST_F(AnimationControllerTest, AClickReachesThePaneAsPressReleaseClickAndReleaseAgain) {
  AddCube("A");
  AddCube("B");
  AddSequence(1.0);
  Relayout();
  {
    GridMessageLog log(m_pane);
    Click(2, 3);
    // A click gives five pane messages: the press, 10009, 10003, the release and 10009 again; the
    // third entry's lParam packs the cell's row and column, which CellColumn and CellRow unpack.
    EXPECT_EQ(log.Ids(), (std::vector<WPARAM>{WM_LBUTTONDOWN, 10009, 10003, WM_LBUTTONUP, 10009}));
    ASSERT_EQ(log.Entries().size(), 5u);
    EXPECT_EQ(CGXTavrikGridWnd::CellColumn(log.Entries()[2].lParam), 3u);
    EXPECT_EQ(CGXTavrikGridWnd::CellRow(log.Entries()[2].lParam), 2u);
    // The release point, x high and y low, in the grid's client area.
    const LPARAM release = log.Entries()[1].lParam;
    const wxRect cell = m_grid->GetTable()->CellToRect(2, 3);
    // Only a positive x is required, while y in the low word must fall inside the cell's vertical
    // span.
    EXPECT_GT(HIWORD(release), 0);
    EXPECT_LT(LOWORD(release), cell.GetBottom() + 1);
    EXPECT_GT(LOWORD(release), cell.GetTop());
  }
  {
    GridMessageLog log(m_pane);
    Click(0, 3);
    ASSERT_EQ(log.Entries().size(), 5u);
    EXPECT_EQ(log.Entries()[2].lParam, CGXTavrikGridWnd::PackCell(0, 3));  // a header reports row 0
  }
  {
    // With m_bNotifyCellClick off, the cell message 10003 is not sent and four messages remain,
    // yet the grid still handles the press itself.
    m_grid->m_bNotifyCellClick = false;
    GridMessageLog log(m_pane);
    Click(1, 3);
    EXPECT_EQ(log.Ids(), (std::vector<WPARAM>{WM_LBUTTONDOWN, 10009, WM_LBUTTONUP, 10009}));
    // The grid's own handling made the cell current.
    ROWCOL row = 0, col = 0;
    EXPECT_TRUE(m_grid->GetCurrentCell(row, col));
    EXPECT_EQ(row, 1u);
    EXPECT_EQ(col, 3u);
  }
}

TEST_F(AnimationControllerTest, OnlyTheSecondReleaseNotificationSeesADraggedWidth) {
  AddCube("A");
  // Room to widen the first column without passing 100%.
  AddSequence(0.25);
  AddSequence(0.25);
  Relayout();
  ASSERT_EQ(m_grid->GetColWidth(3), 300);
  // Press on column 3's right border in the header row, release 60 pixels
  // further right.
  Spot press = CellSpot(0, 3, 299);
  Spot release = press;
  release.local.x += 60;
  GridMessageLog log(m_pane);
  SendMouse(press, wxEVT_LEFT_DOWN, true);
  SendMouse(release, wxEVT_LEFT_UP, false);
  EXPECT_EQ(log.Ids(), (std::vector<WPARAM>{WM_LBUTTONDOWN, 10009, WM_LBUTTONUP, 10009}));
  ASSERT_EQ(log.Entries().size(), 4u);
  // The first 10009 follows the press and still sees width 300; only the one after the release
  // sees 300 + 60 = 360.
  EXPECT_EQ(log.Entries()[1].width3, 300);
  EXPECT_EQ(log.Entries()[3].width3, 360);
  EXPECT_EQ(m_grid->GetColWidth(3), 360);
}

TEST_F(AnimationControllerTest, ADoubleClickEditsTheClickedStepAndPropagatesWhenAccepted) {
  CQor3DObject* a = AddCube("A");
  AddCube("B");
  CQor3DAnimationSequence* first = AddSequence(0.75);
  CQor3DAnimationSequence* second = AddSequence(0.25);
  Relayout();

  CString caption;
  CQor3DAnimationSimulStep* edited = nullptr;
  int editedSequence = -1;
  bool accept = false;
  // The stub stands in for the step dialog: it records the step, sequence index and caption it
  // gets, and returns accept, writing X 40 first when accepting.
  m_pane->SetStepEditor([&](CQor3DAnimationSimulStep* step, CNewAnimationDefinitionDlg::ObjectArray& selected,
                            int sequence, CQor3DAnimation* animation, const double*, const CString& title,
                            CDocumentEdit&) {
    edited = step;
    editedSequence = sequence;
    caption = title;
    EXPECT_EQ(animation, m_doc->GetCurrentAnimation());
    EXPECT_EQ(selected.GetSize(), 1);
    // An accepting editor writes the step, as the dialog does.
    if (accept) step->SetX(40);
    return accept;
  });
  // With propagation on, an accepted edit carries the new position on to later sequences.
  m_doc->SetPropagatePositionsOn(true);

  // Cancelled: no later sequence changes.
  DoubleClick(1, 3);  // the first sequence; later ones are the second
  EXPECT_EQ(caption, CString("Sequence 1: 75.00%"));
  EXPECT_EQ(edited, first->FindStep(a));
  EXPECT_EQ(editedSequence, 0);
  EXPECT_DOUBLE_EQ(second->FindStep(a)->GetX(), 30.0);
  // A double click leaves the row's object deselected, whether the editor accepted or not.
  EXPECT_FALSE(a->IsSelected());

  accept = true;
  DoubleClick(1, 4);
  EXPECT_EQ(caption, CString("Sequence 2: 25.00%"));
  EXPECT_EQ(edited, second->FindStep(a));
  EXPECT_EQ(editedSequence, 1);
  // Sequence 2's X goes back to 30, so the check below can only pass if the edit of sequence 1
  // reached it.
  second->FindStep(a)->SetX(30);

  DoubleClick(1, 3);
  // Accepted on the first sequence: the position reaches the second.
  EXPECT_DOUBLE_EQ(second->FindStep(a)->GetX(), 40.0);
  EXPECT_FALSE(a->IsSelected());
}

TEST_F(AnimationControllerTest, ADoubleClickWithoutAnEarlierClickOrAnimationOpensNothing) {
  AddCube("A");
  AddSequence(1.0);
  Relayout();
  int opened = 0;
  m_pane->SetInitialPositionEditor([&](auto&&...) { return ++opened, true; });
  m_pane->SetStepEditor([&](auto&&...) { return ++opened, true; });
  DoubleClick(0, 3);  // a header row names no object
  EXPECT_EQ(opened, 0);

  // With no current animation, the command 10008 shows one message box and calls neither editor,
  // so opened stays zero.
  m_doc->SetCurrentAnimation(nullptr);
  MessageBoxRecorder boxes;
  m_pane->OnCommand(10008, 0);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text,
            "Please select an animation sequence first before editing the object detail");
  EXPECT_EQ(opened, 0);
}

TEST_F(AnimationControllerTest, RemovingEmptySequencesKeepsTheSelectionOnOnesThatExist) {
  CQor3DObject* a = AddCube("A");
  AddSequence(0.5);
  AddSequence(0.3);
  AddSequence(0.2);
  Relayout();
  // Row 1, column 5 is the third sequence, index 2.
  Click(1, 5);
  ASSERT_EQ(m_doc->GetSequenceIndex(), 2);
  m_doc->GetCurrentAnimation()->GetSequenceAt(2)->SetLength(0);
  m_doc->GetCurrentAnimation()->GetSequenceAt(1)->SetLength(0);
  // RebuildGrid drops the zero-length sequences 2 and 1, leaving one; the selection moves from
  // column 5 to column 3, the last sequence left, and is painted there.
  m_pane->RebuildGrid();
  EXPECT_EQ(m_doc->GetCurrentAnimation()->GetSequenceCount(), 1);
  EXPECT_EQ(m_pane->GetColumnWidths().size(), 1u);
  EXPECT_EQ(m_pane->GetSelectedColumn(), 3);
  EXPECT_EQ(m_doc->GetSequenceIndex(), 0);
  EXPECT_EQ(m_grid->GetColCount(), 3u);
  EXPECT_EQ(Interior(0, 3), kSelectedHeader);

  m_doc->GetCurrentAnimation()->GetSequenceAt(0)->SetLength(0);
  // With no sequence left, the selection falls back to column 2, the initial positions, and index
  // -1.
  m_pane->RemoveEmptySequences();
  EXPECT_EQ(m_pane->GetSelectedColumn(), 2);
  EXPECT_EQ(m_doc->GetSequenceIndex(), -1);

  // A selection left past the last sequence names no target: recording
  // and editing skip it instead of reaching for a sequence that is not there.
  m_doc->SetSequenceIndex(4);
  m_pane->SetSelectedColumn(7);
  m_pane->SetSelectedRow(1);
  int opened = 0;
  m_pane->SetStepEditor([&](auto&&...) { return ++opened, true; });
  // The object is selected so that recording and the command have something to act on; afterwards
  // it is deselected.
  m_doc->GetScene()->SelectObject(a);
  EXPECT_NO_THROW(m_doc->RecordSelectionPositions());
  EXPECT_NO_THROW(m_pane->OnCommand(10008, 0));
  EXPECT_EQ(opened, 0);
  EXPECT_FALSE(a->IsSelected());
}

TEST_F(AnimationControllerTest, ANullDocumentLeavesTheTableAsItIs) {
  AddCube("A");
  Relayout();
  // SetDocument(nullptr) does not clear the grid, and RefreshGrid without a document leaves the
  // rows as they were.
  m_pane->SetDocument(nullptr);
  EXPECT_EQ(m_grid->GetRowCount(), 1u);
  EXPECT_STREQ(m_grid->GetValueRowCol(1, 1), "A");
  m_pane->RefreshGrid();
  EXPECT_STREQ(m_grid->GetValueRowCol(1, 1), "A");
}

TEST_F(AnimationControllerTest, ShowingAColumnPutsObjectsAtTheEndOfItsSequence) {
  CQor3DObject* a = AddCube("A");
  AddSequence(0.25)->FindStep(a)->SetX(34);
  AddSequence(0.75)->FindStep(a)->SetX(38);
  Relayout();
  struct Case {
    int column;
    double x;
  };
  // Column 2 plays to the initial X 30, column 3 to the end of sequence 1 at X 34 and column 4 to
  // the end of sequence 2 at X 38.
  for (const Case& c : {Case{2, 30}, Case{3, 34}, Case{4, 38}}) {
    m_pane->SetSelectedColumn(c.column);
    m_pane->ShowSelectedColumn();
    EXPECT_NEAR(a->GetPositionX(), c.x, 1e-4) << c.column;
  }
}

// A clicked column is played to from the states kept by earlier clicks:
// after every kind of edit it must show what a fresh evaluation shows.
TEST_F(AnimationControllerTest, ClickedColumnsShowAFreshEvaluationAfterEveryKindOfEdit) {
  std::vector<CQor3DObject*> cubes = {AddCube("A"), AddCube("B"), AddCube("C")};
  // Twenty sequences of 0.05 add up to 1.0; each cube's X cycles through 30 to 40 by (7s + 3i) mod
  // 11 and its Z through 22 to 30 by (5s + i) mod 9, so neighbouring sequences differ.
  for (int s = 0; s < 20; ++s) {
    CQor3DAnimationSequence* sequence = AddSequence(0.05);
    for (size_t i = 0; i < cubes.size(); ++i) {
      CQor3DAnimationSimulStep* step = sequence->FindStep(cubes[i]);
      step->SetX(30 + (s * 7 + static_cast<int>(i) * 3) % 11);
      step->SetZ(30 - (s * 5 + static_cast<int>(i)) % 9);
    }
  }
  Relayout();
  CQor3DAnimation* animation = m_doc->GetCurrentAnimation();
  // Saves what the clicks left in each cube, then evaluates the animation at the end of the
  // column's sequence, the sum of lengths up to and including it (column first + 1 gives t =
  // 0.10), and compares the three position floats.
  auto expectFresh = [&](int column) {
    std::vector<CQor3DObject::EvaluatedState> shown(cubes.size()), fresh(cubes.size());
    for (size_t i = 0; i < cubes.size(); ++i) cubes[i]->SaveEvaluatedState(shown[i]);
    double t = 0;
    for (int s = 0; s < column - CNewAnimationDefinitionDlg::kFirstSequenceColumn + 1; ++s)
      t += animation->GetSequenceAt(s)->GetLength();
    animation->Evaluate(t);
    for (size_t i = 0; i < cubes.size(); ++i) {
      cubes[i]->SaveEvaluatedState(fresh[i]);
      EXPECT_EQ(std::vector<float>(shown[i].position, shown[i].position + 3),
                std::vector<float>(fresh[i].position, fresh[i].position + 3))
          << "column " << column << ", cube " << i;
    }
  };
  const int first = CNewAnimationDefinitionDlg::kFirstSequenceColumn;
  bool accept = true;
  // An accepting stub writes X 45, so the double-click edit changes a step as the dialog would.
  m_pane->SetStepEditor([&](CQor3DAnimationSimulStep* step, CNewAnimationDefinitionDlg::ObjectArray&, int,
                            CQor3DAnimation*, const double*, const CString&, CDocumentEdit&) {
    if (accept) step->SetX(45);
    return accept;
  });
  const std::vector<std::pair<const char*, std::function<void()>>> edits = {
      {"nothing", [] {}},
      {"an announced edit of an early sequence",
       [&] {
         CDocumentEdit edit = m_doc->OpenEdit();
         edit.Step(2, cubes[1])->SetX(12);
         edit.Close();
       }},
      {"a step written by the step dialog", [&] { DoubleClick(1, first + 1); }},
      {"a sequence inserted",
       [&] {
         m_pane->SetSelectedColumn(first + 3);
         m_doc->InsertSequence(false);
       }},
  };
  for (const auto& [what, edit] : edits) {
    SCOPED_TRACE(what);
    edit();
    // Every column on the screen, to be clicked.
    m_grid->SetColWidth(first, first + 25, 40);
    Settle();
    for (int column :
         {first + 5, first + 6, first + 7, first + 15, first + 4, first + 19, first, first + 9}) {
      Click(2, column);
      ASSERT_EQ(m_pane->GetSelectedColumn(), column);
      expectFresh(column);
    }
  }
}

TEST_F(AnimationControllerTest, EveryKeyAimedAtThePaneOrItsGridIsConsumed) {
  AddCube("A");
  Relayout();
  wxWindow* table = m_grid->GetTable()->GetGridWindow();
  int seen = 0;
  auto count = [&](wxKeyEvent& event) {
    ++seen;
    // Skip lets the event go on, so seen counts every key that reaches these handlers; it stays
    // zero only if the pane consumes all nine events before them.
    event.Skip();
  };
  table->Bind(wxEVT_KEY_DOWN, count);
  table->Bind(wxEVT_KEY_UP, count);
  for (wxEventType type : {wxEVT_CHAR_HOOK, wxEVT_KEY_DOWN, wxEVT_KEY_UP}) {
    for (int key : {int(WXK_TAB), int('X'), int(WXK_LEFT)}) {
      wxKeyEvent event(type);
      event.m_keyCode = key;
      event.SetEventObject(table);
      EXPECT_TRUE(table->GetEventHandler()->ProcessEvent(event)) << key;
    }
  }
  EXPECT_EQ(seen, 0);

  // Tab while the pane has the focus does not move it.
  m_pane->SetFocus();
  Settle();
  wxWindow* focus = wxWindow::FindFocus();
  wxKeyEvent tab(wxEVT_CHAR_HOOK);
  tab.m_keyCode = WXK_TAB;
  tab.SetEventObject(focus ? focus : m_pane);
  // The tab goes to whichever window has the focus, or the pane if none does, and must be handled
  // there without the focus changing.
  EXPECT_TRUE((focus ? focus : m_pane)->GetEventHandler()->ProcessEvent(tab));
  Settle();
  EXPECT_EQ(wxWindow::FindFocus(), focus);

  // Keys elsewhere are left alone.
  wxKeyEvent other(wxEVT_KEY_DOWN);
  other.m_keyCode = 'X';
  other.SetEventObject(m_view);
  m_view->GetEventHandler()->ProcessEvent(other);
  // A key sent to the view leaves the pane's Ctrl state clear.
  EXPECT_FALSE(m_pane->IsCtrlDown());
}

// Run by hand with DROMLET_PANE_SCREENSHOT=<file.png> and
// --gtest_also_run_disabled_tests: the pane with three objects and two
// sequences, the second object selected in the second sequence, captured
// from the display with ImageMagick's import.
TEST_F(AnimationControllerTest, DISABLED_Screenshot) {
  // Without the variable the test stops, as there is nowhere to write the image.
  const char* path = std::getenv("DROMLET_PANE_SCREENSHOT");
  ASSERT_NE(path, nullptr);
  m_frame->SetSize(1280, 800);
  CQor3DObject* a = AddCube("Conveyor");
  CQor3DObject* b = AddCube("Robot Base");
  CQor3DObject* c = AddCube("Pallet");
  CQor3DAnimationSequence* first = AddSequence(0.4);
  CQor3DAnimationSequence* second = AddSequence(0.6);
  first->FindStep(a)->SetX(36);
  first->FindStep(b)->SetRotationY(45);
  second->FindStep(c)->SetZ(24).SetY(2);
  // Position 499.2 on sequence index 1 shows 49.92% and Current Sequence: 2 in the capture.
  m_pane->UpdateTimeline(499.2, 1);
  Relayout();
  Click(2, 4);
  m_frame->Raise();
  m_frame->Move(0, 0);
  ASSERT_TRUE(
      WaitFor([&] { return m_frame->GetScreenPosition() == wxPoint(0, 0); }, "the frame at the top left"));
  Settle();
  // wxExecute with wxEXEC_SYNC waits for the capture command and returns its exit code, 0 on
  // success.
  EXPECT_EQ(wxExecute(wxString::Format("import -window root %s", path), wxEXEC_SYNC), 0);
}

// The table the grid draws holds what the grid kit composed, also after a
// refresh that wrote cells many times and dropped rows while locked.
TEST_F(AnimationControllerTest, TheDrawnTableMatchesTheCellsAfterARefreshThatDropsRows) {
  AddCube("A");
  CQor3DObject* b = AddCube("B");
  AddCube("C");
  AddSequence(0.5);
  AddSequence(0.5);
  Relayout();
  // Deleting B and laying out again leaves two object rows; the drawn table also holds header row
  // 0, hence three rows in it.
  m_doc->GetScene()->DeleteObject(b);
  Relayout();
  wxGrid* table = m_grid->GetTable();
  ASSERT_EQ(m_grid->GetRowCount(), 2u);
  ASSERT_EQ(table->GetNumberRows(), 3);
  // Each shown cell's drawn text and background are compared with the composed style; RGB turns
  // the wxColour back into the COLORREF the style uses.
  for (int row = 0; row <= 2; ++row)
    for (int col = 1; col <= 4; ++col) {
      const CGXStyle style = m_grid->ComposeStyleRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col));
      EXPECT_EQ(table->GetCellValue(row, col), wxString(style.GetValue().GetString())) << row << " " << col;
      const wxColour colour = table->GetCellBackgroundColour(row, col);
      EXPECT_EQ(RGB(colour.Red(), colour.Green(), colour.Blue()), style.GetInterior()) << row << " " << col;
    }
  // Row 2 now holds C, moved up from row 3.
  EXPECT_EQ(table->GetCellValue(2, 1), "C");
}

// The selection the table paints and the scene keeps follows the objects'
// own flags through clicks, a deletion, Undo, Save and Open, and a paste
// over selected rows: each step compares the name column's colours and the
// scene's selected objects with what each object says of itself.
TEST_F(AnimationControllerTest, TheTableAndTheSceneShowTheObjectsOwnSelectionAfterEveryEdit) {
  for (const char* name : {"A", "B", "C", "D", "E"}) AddCube(name);
  AddSequence(0.25);
  AddSequence(0.25);
  Relayout();
  // Open makes the scene anew.
  auto scene = [&] { return m_doc->GetScene(); };
  // Grid row r shows the object at list index r - 1, since row 0 is the header.
  auto object = [&](int row) { return scene()->GetObjectList()->GetAt(row - 1); };
  const std::string path = File("selection.3DQorAnimation");
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"two rows clicked",
       [&] {
         Click(1, 3);
         Click(3, 3);
       }},
      {"the first clicked again", [&] { Click(1, 3); }},
      {"three rows clicked",
       [&] {
         Click(2, 3);
         Click(4, 3);
       }},
      {"a selected object deleted", [&] { m_doc->DeleteObjects({object(2)}); }},
      {"a click after the deletion", [&] { Click(4, 3); }},
      {"Undo", [&] { m_frame->RouteCommand(ID_EDIT_UNDO); }},
      {"saved and opened",
       [&] {
         ASSERT_TRUE(m_frame->GetDocShell()->SaveTo(path));
         ASSERT_TRUE(m_frame->GetDocShell()->OpenDocumentFile(path));
         Relayout();
       }},
      {"rows clicked in the opened document",
       [&] {
         Click(1, 3);
         Click(2, 3);
       }},
      {"a paste over the selected rows",
       [&] {
         // Rows 1 and 2 of the first sequence are copied, then the same rows are selected in
         // column 4 before the paste.
         m_grid->SelectRange(CGXRange(1, 3, 2, 3));
         m_doc->CopySequence();
         Click(1, 4);
         Click(2, 4);
         m_frame->RouteCommand(ID_PASTE_SEQUENCE_BUTTON);
       }},
      {"a row of the pasted column clicked off", [&] { Click(1, 4); }},
  };
  for (const auto& [what, step] : steps) {
    SCOPED_TRACE(what);
    ASSERT_NO_FATAL_FAILURE(step());
    Settle();
    CQor3DObjectList* list = scene()->GetObjectList();
    std::vector<CQor3DObject*> flagged;
    // The grid's rows must match the object list for the row-to-object mapping below to hold.
    ASSERT_EQ(m_grid->GetRowCount(), static_cast<ROWCOL>(list->GetSize()));
    for (int row = 1; row <= static_cast<int>(list->GetSize()); ++row) {
      const bool selected = object(row)->IsSelected();
      if (selected) flagged.push_back(object(row));
      EXPECT_EQ(Interior(row, 1), selected ? kSelectedName : kNameColumn) << "row " << row;
    }
    CNewAnimationDefinitionDlg::ObjectArray kept;
    scene()->GetSelectedObjects(kept);
    // The scene's selected objects are compared in list order with those whose own flag is set, so
    // both the set and its order must match, and the scene's count must agree too.
    EXPECT_EQ(std::vector<CQor3DObject*>(kept.begin(), kept.end()), flagged);
    EXPECT_EQ(scene()->GetSelectionCounts().GetSelectedCount(), static_cast<int>(flagged.size()));
  }
}

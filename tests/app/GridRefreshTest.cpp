// The Animation Controller's table after each edit shows what a full refresh
// of it would show: the edits update the cells they touch, and a release
// that changed nothing leaves the table alone.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSimulStep.h"
#include "CommandIds.h"
#include "GridTable.h"
#include "SequenceEditingFixture.h"

class GridRefreshTest : public SequenceEditingTest {
 protected:
  // Four objects, three sequences, steps that differ.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SequenceEditingTest::SetUp());
    Build({0.25, 0.25, 0.25}, 3);
    for (int s = 0; s < 3; ++s)
      for (size_t i = 0; i < m_objects.size(); ++i)
        Sequence(s)->FindStep(m_objects[i])->SetX(10.5 * s + static_cast<double>(i)).SetZ(0.25 * s);
    Relayout();
  }

  // The table as it is, then as a refresh from no cells makes it: the same.
  void ExpectAsFullRefresh(const char* edit) {
    SCOPED_TRACE(edit);
    Settle();
    const Table now = Read(m_grid->GetTable());
    m_pane->ResetGrid();
    const Table full = Read(m_grid->GetTable());
    EXPECT_TRUE(SameTable(now, full));
  }
};

TEST_F(GridRefreshTest, ClicksPaintAsAFullRefresh) {
  Click(1, 3);
  ExpectAsFullRefresh("click on a sequence cell");
  Click(2, 3);
  ExpectAsFullRefresh("click on a second row");
  Click(2, 3);
  ExpectAsFullRefresh("click toggling the row off");
  Click(3, 4);
  ExpectAsFullRefresh("click on another column");
  Click(1, 2);
  ExpectAsFullRefresh("click on the initial column");
  // A selection made elsewhere (the view) shows with the next click.
  m_objects[2]->SetSelected(true);
  Click(1, 2);
  ExpectAsFullRefresh("click after a selection in the view");
  Click(0, 4);
  ExpectAsFullRefresh("click on a header");
}

// Each edit, applied in turn to what the edits before it left, shows as a
// refresh from no cells shows the document.
TEST_F(GridRefreshTest, EditsShowAsAFullRefresh) {
  m_pane->SetStepEditor([](CQor3DAnimationSimulStep* step, auto&&...) {
    step->SetX(step->GetX() + 7);
    return true;
  });
  auto pressDelete = [&] {
    MessageBoxRecorder boxes;
    boxes.Answer(IDYES);
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_DELETE;
    key.SetEventObject(m_view);
    m_view->GetEventHandler()->ProcessEvent(key);
  };
  const struct {
    const char* name;
    std::function<void()> edit;
  } edits[] = {
      {"release without a drag", [&] { m_pane->OnSequenceColumnResized(); }},
      {"column drag within 100%", [&] { DragBorder(3, 40); }},
      {"column drag past 100%",
       [&] {
         Answer({kNeighbor});
         DragBorder(4, 300);
       }},
      {"Snap X",
       [&] {
         Click(2, 4);
         m_frame->RouteCommand(ID_SNAP_X);
       }},
      {"Snap X of an initial position",
       [&] {
         Click(1, 2);
         m_frame->RouteCommand(ID_SNAP_X);
       }},
      {"Insert",
       [&] {
         Select(4);
         m_doc->SetPercent(5);
         m_doc->InsertSequence(false);
       }},
      {"Delete", [&] { m_doc->DeleteSequence(); }},
      {"Move right", [&] { m_doc->MoveSequenceRight(); }},
      {"Paste",
       [&] {
         m_grid->SelectRange(CGXRange().SetCols(3, 3));
         m_doc->CopySequence();
         Select(4);
         m_doc->PasteSequence();
       }},
      {"the step dialog's OK",
       [&] {
         Click(1, 4);
         DoubleClick(1, 4);
       }},
      {"Delete of the first sequence",
       [&] {
         Select(3);
         m_doc->DeleteSequence();
       }},
      {"Insert before the first sequence, past 100%",
       [&] {
         Answer({kNeighbor});
         Select(3);
         m_doc->SetPercent(60);
         m_doc->InsertSequence(false);
       }},
      {"Insert at the end, past 100%",
       [&] {
         Answer({kAll});
         m_doc->InsertSequence(true);
       }},
      {"Insert of 100% that stops at 100%",
       [&] {
         Answer({kStop});
         Select(4);
         m_doc->SetPercent(100);
         m_doc->InsertSequence(false);
       }},
      {"Move left",
       [&] {
         Select(5);
         m_doc->MoveSequenceLeft();
       }},
      {"Paste onto the initial column",
       [&] {
         m_grid->SelectRange(CGXRange().SetCols(4, 4));
         m_doc->CopySequence();
         Select(2);
         m_doc->PasteSequence();
       }},
      {"Paste past the last sequence, past 100%",
       [&] {
         Answer({kStop});
         m_grid->SelectRange(CGXRange().SetCols(3, 4));
         m_doc->CopySequence();
         Select(static_cast<int>(m_grid->GetColCount()));
         m_doc->PasteSequence();
       }},
      {"the step dialog's OK carried forward",
       [&] {
         m_doc->SetPropagatePositionsOn(true);
         Click(2, 3);
         DoubleClick(2, 3);
         m_doc->SetPropagatePositionsOn(false);
       }},
      {"a cancelled step dialog",
       [&] {
         m_pane->SetStepEditor([](CQor3DAnimationSimulStep*, auto&&...) { return false; });
         Click(1, 4);
         DoubleClick(1, 4);
       }},
      {"the initial position dialog's OK",
       [&] {
         m_pane->SetInitialPositionEditor([](CQor3DAnimationInitialSpot* spot, auto&&...) {
           spot->m_x += 3;
           return true;
         });
         Click(1, 2);
         DoubleClick(1, 2);
       }},
      {"the Delete key on an object",
       [&] {
         Click(2, 3);
         pressDelete();
       }},
      {"the Delete key on the first and the last object",
       [&] {
         AddCube("D");
         AddCube("E");
         m_pane->RefreshGrid();
         Click(1, 3);
         Click(static_cast<int>(m_grid->GetRowCount()), 3);
         pressDelete();
       }},
  };
  for (const auto& edit : edits) {
    {
      SCOPED_TRACE(edit.name);
      edit.edit();
      EXPECT_TRUE(m_buttons.empty()) << "a scripted answer was not asked for";
    }
    ExpectAsFullRefresh(edit.name);
  }
}

// A refresh after the document changed writes only the cells that differ: a
// renamed object, a turn that became -0, an object that lost its spot and
// steps, and a new object's row all show as a refresh from no cells shows
// them.
TEST_F(GridRefreshTest, RefreshesShowChangesAsAFullRefresh) {
  Click(2, 4);
  m_objects[0]->SetName("Renamed");
  m_pane->RefreshGrid();
  ExpectAsFullRefresh("a renamed object");

  Sequence(1)->FindStep(m_objects[2])->SetRotationX(-0.0);
  m_pane->RefreshGrid();
  ExpectAsFullRefresh("a turn of -0");

  m_doc->GetCurrentAnimation()->RemoveObject(m_objects[1]);
  m_pane->RefreshGrid();
  ExpectAsFullRefresh("an object without a spot or steps");

  AddCube("D");
  m_pane->RefreshGrid();
  ExpectAsFullRefresh("a new object's row");
}

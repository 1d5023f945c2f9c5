// The Animation Controller's table after each edit shows what a full refresh
// of it would show: the edits update the cells they touch, and a release
// that changed nothing leaves the table alone.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "CQor3DAnimationSimulStep.h"
#include "CommandIds.h"
#include "SequenceEditingFixture.h"

namespace {
// What the table shows of a cell, read through the wxGrid as it draws it.
struct Shown {
  wxString text;
  wxColour interior, textColour;
  bool bold;
  int horizontal, vertical;
  bool operator==(const Shown& o) const {
    return std::tie(text, interior, textColour, bold, horizontal, vertical) ==
           std::tie(o.text, o.interior, o.textColour, o.bold, o.horizontal, o.vertical);
  }
};

std::ostream& operator<<(std::ostream& out, const Shown& s) {
  return out << '"' << s.text.utf8_string() << "\" " << s.interior.GetAsString().utf8_string() << ' '
             << s.textColour.GetAsString().utf8_string() << (s.bold ? " bold" : "");
}

struct Table {
  int rows = 0, cols = 0;
  std::vector<int> widths;
  std::vector<Shown> cells;
};

Table Read(wxGrid* grid) {
  Table table;
  table.rows = grid->GetNumberRows();
  table.cols = grid->GetNumberCols();
  for (int c = 0; c < table.cols; ++c) table.widths.push_back(grid->GetColSize(c));
  for (int r = 0; r < table.rows; ++r)
    for (int c = 0; c < table.cols; ++c) {
      Shown shown{grid->GetCellValue(r, c),
                  grid->GetCellBackgroundColour(r, c),
                  grid->GetCellTextColour(r, c),
                  grid->GetCellFont(r, c).GetWeight() >= wxFONTWEIGHT_BOLD,
                  0,
                  0};
      grid->GetCellAlignment(r, c, &shown.horizontal, &shown.vertical);
      table.cells.push_back(shown);
    }
  return table;
}
}  // namespace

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

  // The table as it is, then as a full refresh makes it: the same.
  void ExpectAsFullRefresh(const char* edit) {
    SCOPED_TRACE(edit);
    Pump();
    const Table now = Read(m_grid->GetTable());
    m_pane->RefreshGrid();
    const Table full = Read(m_grid->GetTable());
    ASSERT_EQ(now.rows, full.rows);
    ASSERT_EQ(now.cols, full.cols);
    EXPECT_EQ(now.widths, full.widths);
    for (size_t k = 0; k < now.cells.size(); ++k)
      EXPECT_EQ(now.cells[k], full.cells[k])
          << "row " << k / static_cast<size_t>(now.cols) << " column " << k % static_cast<size_t>(now.cols);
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

TEST_F(GridRefreshTest, EditsShowAsAFullRefresh) {
  m_pane->OnSequenceColumnResized();
  ExpectAsFullRefresh("release without a drag");

  DragBorder(3, 40);
  ExpectAsFullRefresh("column drag within 100%");
  Answer({kNeighbor});
  DragBorder(4, 200);
  ExpectAsFullRefresh("column drag past 100%");

  Click(2, 4);
  m_frame->RouteCommand(ID_SNAP_X);
  ExpectAsFullRefresh("Snap X");

  Select(4);
  m_pane->m_dPercent = 5;
  m_pane->InsertSequence(false);
  ExpectAsFullRefresh("Insert");
  m_pane->DeleteSequence();
  ExpectAsFullRefresh("Delete");
  m_pane->MoveSequenceRight();
  ExpectAsFullRefresh("Move right");

  m_grid->SelectRange(CGXRange().SetCols(3, 3));
  m_pane->CopySequence();
  Select(4);
  m_pane->PasteSequence();
  ExpectAsFullRefresh("Paste");

  m_pane->SetStepEditor([](CQor3DAnimationSimulStep* step, auto&&...) {
    step->SetX(step->GetX() + 7);
    return true;
  });
  Click(1, 4);
  DoubleClick(1, 4);
  ExpectAsFullRefresh("the step dialog's OK");
}

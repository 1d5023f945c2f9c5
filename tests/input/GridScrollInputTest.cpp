#include <gtest/gtest.h>

#include <wx/grid.h>

#include <string>

#include "InputFixture.h"

// The Animation Controller's rows scrolled as in any list, by a person: the
// scroll bar's thumb dragged, the trough clicked, Page Down and Page Up in
// the grid, the wheel three rows a notch; every row of a long document can
// be reached and clicked.
class GridScrollInputTest : public InputTest {
 protected:
  // Set-up: the document built in memory, as an opened one would be, and
  // the Animation Controller shown.
  void BuildObjects(int count) {
    AddNumberedCubes(count);
    m_frame->GetAnimationControllerDlg()->RelayoutAndSelectInitialColumn();
    ShowAnimationController();
    ASSERT_EQ(Grid()->GetRowCount(), static_cast<ROWCOL>(count));
  }
  CGXTavrikGridWnd* Grid() const { return m_frame->GetAnimationControllerDlg()->GetGrid(); }
  wxGrid* Table() const { return Grid()->GetTable(); }
  int FirstShownRow() const { return m_grid->TopRow(); }
  // The first row shown once the rows came to rest: the toolkit glides the
  // thumb to where the trough was clicked.
  int RestingTopRow() {
    int last = -1;
    m_input->WaitFor(
        [&] {
          const int now = FirstShownRow();
          const bool still = now == last;
          last = now;
          return still;
        },
        "the rows to come to rest");
    return last;
  }
  // The rows the scrolling part of the grid shows at once.
  int RowsPerPage() const { return (Table()->GetGridWindow()->GetClientSize().y) / Table()->GetRowSize(1); }
  wxRect VerticalBar() const { return m_grid->VerticalBar(); }
  // A point on the thumb while the grid shows its first rows.
  wxPoint ThumbAtTop() const {
    const wxRect bar = VerticalBar();
    return wxPoint(bar.x + bar.width / 2, bar.y + 6);
  }
};
INPUT_TEST_SIZES(GridScrollInputTest);

// The thumb follows the drag and the rows with it, to the middle and to the
// end, and stays where it was let go; the last row can then be clicked.
TEST_P(GridScrollInputTest, DraggingTheThumbScrollsTheRowsAndKeepsThePlace) {
  for (const int count : {1000, 40000}) {
    SCOPED_TRACE(count);
    if (count > 1000) {
      ASSERT_NO_FATAL_FAILURE(OpenNewDocument());
      ShowAnimationController();
    }
    ASSERT_NO_FATAL_FAILURE(BuildObjects(count));
    ASSERT_EQ(FirstShownRow(), 1);
    const wxRect bar = VerticalBar();
    const wxPoint from = ThumbAtTop();
    m_input->Drag(from, from + wxPoint(0, bar.height / 2), 12);
    const int middle = FirstShownRow();
    // Half the trough, less the thumb's own length: past half of the rows.
    EXPECT_GT(middle, count * 4 / 10) << "half way down the trough";
    EXPECT_LT(middle, count * 9 / 10);
    m_input->Settle();
    EXPECT_EQ(FirstShownRow(), middle) << "the rows stay where the thumb was let go";
    EXPECT_GT(Table()->GetScrollPos(wxVERTICAL), 0) << "the thumb stays where it was let go";

    // From the middle of the trough, where the thumb now is, to past its
    // bottom: the last rows show.
    const wxPoint thumb(bar.x + bar.width / 2, from.y + bar.height / 2);
    m_input->Drag(thumb, wxPoint(thumb.x, bar.GetBottom() + 40), 12);
    m_input->Settle();
    ASSERT_GT(FirstShownRow(), count - RowsPerPage() - 1);
    ASSERT_TRUE(m_grid->Click(count, 2));
    CQor3DObject* last = LastObject();
    EXPECT_TRUE(last->IsSelected());
    EXPECT_EQ(last->GetName(), CString(("Object " + std::to_string(count)).c_str()));
  }
}

// A click in the trough below the thumb moves the rows down towards it, one
// above it back up; the wheel moves three rows a notch.
TEST_P(GridScrollInputTest, TheTroughAndTheWheelScrollTheRows) {
  ASSERT_NO_FATAL_FAILURE(BuildObjects(1000));
  const wxRect bar = VerticalBar();
  m_input->Click(wxPoint(bar.x + bar.width / 2, bar.y + bar.height * 3 / 4));
  const int down = RestingTopRow();
  EXPECT_GT(down, 500) << "towards where the trough was clicked";
  EXPECT_GT(Table()->GetScrollPos(wxVERTICAL), 0) << "the thumb went with the rows";
  m_input->Click(wxPoint(bar.x + bar.width / 2, bar.y + 3));
  EXPECT_LT(RestingTopRow(), down);

  const int before = FirstShownRow();
  const wxPoint over = m_grid->CellPoint(before + 1, 2);
  m_input->Wheel(over, -1);
  EXPECT_EQ(RestingTopRow(), before + 3) << "a notch towards the person";
  m_input->Wheel(over, -2);
  EXPECT_EQ(RestingTopRow(), before + 9);
  m_input->Wheel(over, 1);
  EXPECT_EQ(RestingTopRow(), before + 6) << "a notch away from the person";
}

// Page Down and Page Up in the grid move the rows by what it shows, and the
// thumb with them; the keys do not change the selected sequence or object.
TEST_P(GridScrollInputTest, PageDownAndPageUpMoveAPage) {
  ASSERT_NO_FATAL_FAILURE(BuildObjects(1000));
  ASSERT_TRUE(m_grid->Click(1, 2));
  ASSERT_TRUE(m_grid->Click(1, 2));  // let the object go again
  const int page = RowsPerPage();
  ASSERT_GT(page, 2);
  m_input->Key(WXK_PAGEDOWN);
  const int once = FirstShownRow();
  EXPECT_GE(once, page - 1);
  EXPECT_LE(once, page + 1);
  EXPECT_GT(Table()->GetScrollPos(wxVERTICAL), 0) << "the thumb moves with the rows";
  m_input->Key(WXK_PAGEDOWN);
  EXPECT_NEAR(FirstShownRow(), 2 * (once - 1) + 1, 1);
  m_input->Key(WXK_PAGEUP);
  EXPECT_EQ(FirstShownRow(), once);
  m_input->Key(WXK_PAGEUP);
  EXPECT_EQ(FirstShownRow(), 1);
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(m_doc->GetSequenceIndex(), -1);
}

// The grid kit's parts that need no window: cell ranges, styles and fonts,
// the message vocabulary, and the engine's counts, styles, current cell and
// selection kept without a table. A wxGrid is a GTK widget, which needs a
// display; the table, its sizes and the mouse are tested with the real pane
// (tests/app).

#include <gtest/gtest.h>

#include <string>

#include "CGXCellRenderer.h"
#include "CGXCellSource.h"
#include "CGXFont.h"
#include "CGXGridCore.h"
#include "CGXRange.h"
#include "CGXStyle.h"
#include "CWndMessageEvent.h"
#include "GridWinTypes.h"

namespace {

TEST(GridRangeTest, IsCutToTheTableItsTypeReaches) {
  struct Case {
    const char* name;
    CGXRange range;
    bool any;
    ROWCOL top, left, bottom, right;
  };
  const Case cases[] = {
      {"cells inside", CGXRange(2, 2, 3, 4), true, 2, 2, 3, 4},
      {"cells past the end", CGXRange(4, 3, 9, 9), true, 4, 3, 5, 6},
      {"cells wholly outside", CGXRange(7, 1, 8, 2), false, 0, 0, 0, 0},
      {"header cell", CGXRange(0, 3), true, 0, 3, 0, 3},
      {"columns over every row", CGXRange().SetCols(2, 9), true, 1, 2, 5, 6},
      {"rows over every column", CGXRange().SetRows(3, 3), true, 3, 1, 3, 6},
      {"the table", CGXRange().SetTable(), true, 1, 1, 5, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ROWCOL top = 0, left = 0, bottom = 0, right = 0;
    ASSERT_EQ(c.range.GetCells(5, 6, top, left, bottom, right), c.any);
    if (!c.any) continue;
    EXPECT_EQ(top, c.top);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(bottom, c.bottom);
    EXPECT_EQ(right, c.right);
  }
  ROWCOL t, l, b, r;
  EXPECT_FALSE(CGXRange().SetTable().GetCells(0, 0, t, l, b, r)) << "an empty table has no cells";
}

TEST(GridStyleTest, ChangesTakeWhatTheirModifyTypeSays) {
  const CGXStyle base = CGXStyle().SetValue("old").SetInterior(RGB(1, 2, 3)).SetReadOnly(TRUE);
  const CGXStyle change = CGXStyle().SetValue("new").SetWrapText(TRUE);

  CGXStyle overridden = base;
  overridden.ChangeStyle(change, gxOverride);
  EXPECT_EQ(overridden.GetValue(), CString("new"));
  EXPECT_EQ(overridden.GetInterior(), RGB(1, 2, 3));
  EXPECT_TRUE(overridden.GetWrapText());

  CGXStyle applied = base;
  applied.ChangeStyle(change, gxApplyNew);
  EXPECT_EQ(applied.GetValue(), CString("old"));
  EXPECT_TRUE(applied.GetWrapText());

  CGXStyle copied = base;
  copied.ChangeStyle(change, gxCopy);
  EXPECT_EQ(copied.GetValue(), CString("new"));
  EXPECT_FALSE(copied.GetIncludeInterior());
  EXPECT_FALSE(copied.GetIncludeReadOnly());

  EXPECT_TRUE(CGXStyle().IsEmpty());
  EXPECT_FALSE(change.IsEmpty());
  // Unset properties read as the defaults.
  EXPECT_EQ(CGXStyle().GetInterior(), RGB(255, 255, 255));
  EXPECT_EQ(CGXStyle().GetControl(), GX_IDS_CTRL_EDIT);
}

TEST(GridFontTest, TakesOverOnlyWhatTheOtherSets) {
  CGXFont font = CGXFont().SetSize(8.0);
  font.ChangeFont(CGXFont().SetBold(TRUE));
  EXPECT_TRUE(font.GetBold());
  EXPECT_EQ(font.GetSize(), 8.0);
  EXPECT_EQ(font, CGXFont().SetSize(8.0).SetBold(TRUE));
  EXPECT_FALSE(CGXFont().GetIncludeBold());
}

// Text that fits is placed as its alignment says; taller text begins at the
// top, so that its first lines are the ones shown.
TEST(GridRendererTest, TextTallerThanTheCellBeginsAtItsTop) {
  const struct {
    int textHeight, vertical, top;
  } cases[] = {
      {20, wxALIGN_CENTRE_VERTICAL, 15}, {20, wxALIGN_BOTTOM, 20}, {20, wxALIGN_TOP, 10},
      {45, wxALIGN_CENTRE_VERTICAL, 10}, {45, wxALIGN_BOTTOM, 10},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CGXCellRenderer::TextTop(10, 30, c.textHeight, c.vertical), c.top)
        << c.textHeight << " " << c.vertical;
}

TEST(GridMessageTest, ParametersPackAndUnpackAsTheWindowsWords) {
  const LPARAM cell = MAKELPARAM(7, 300);
  EXPECT_EQ(LOWORD(static_cast<uintptr_t>(cell)), 7);
  EXPECT_EQ(HIWORD(static_cast<uintptr_t>(cell)), 300);
  // Each half is cut to 16 bits; a negative coordinate comes back signed.
  EXPECT_EQ(static_cast<short>(LOWORD(static_cast<uintptr_t>(MAKELPARAM(-2, 0)))), -2);
  EXPECT_EQ(HIWORD(static_cast<uintptr_t>(MAKELPARAM(0, 0x12345))), 0x2345);
  EXPECT_EQ(GetRValue(RGB(10, 20, 30)), 10);
  EXPECT_EQ(GetGValue(RGB(10, 20, 30)), 20);
  EXPECT_EQ(GetBValue(RGB(10, 20, 30)), 30);
  // A message to no window is answered 0.
  EXPECT_EQ(CWndMessageEvent::Send(nullptr, WM_COMMAND, 1, 2), 0);
}

// The engine without a table.
class GridEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_grid.Initialize();
    ASSERT_TRUE(m_grid.SetColCount(4));
    ASSERT_TRUE(m_grid.SetRowCount(3));
  }
  CGXGridCore m_grid;
};

TEST_F(GridEngineTest, ComposesHeaderColumnAndCellStylesInThatOrder) {
  m_grid.SetStyleRange(CGXRange().SetCols(2, 2), CGXStyle().SetInterior(RGB(9, 9, 9)).SetValue("column"));
  m_grid.SetStyleRange(CGXRange(1, 2), CGXStyle().SetValue("cell"));
  m_grid.SetValueRange(CGXRange(0, 2), "header");
  EXPECT_EQ(m_grid.GetValueRowCol(1, 2), CString("cell"));
  EXPECT_EQ(m_grid.ComposeStyleRowCol(1, 2).GetInterior(), RGB(9, 9, 9));
  EXPECT_EQ(m_grid.GetValueRowCol(2, 2), CString("column"));
  // A header takes the header style, not the column's.
  EXPECT_EQ(m_grid.GetValueRowCol(0, 2), CString("header"));
  EXPECT_EQ(m_grid.ComposeStyleRowCol(0, 2).GetInterior(), m_grid.HeaderStyle().GetInterior());
  EXPECT_TRUE(m_grid.ComposeStyleRowCol(0, 2).GetReadOnly());
  EXPECT_FALSE(m_grid.ComposeStyleRowCol(3, 4).GetReadOnly());

  // Fewer rows and columns drop the styles of the cells that went.
  m_grid.SetRowCount(0);
  m_grid.SetColCount(1);
  m_grid.SetRowCount(3);
  m_grid.SetColCount(4);
  EXPECT_EQ(m_grid.GetValueRowCol(1, 2), CString());
  EXPECT_EQ(m_grid.GetValueRowCol(2, 2), CString());
}

// A source that gives each cell its place as text and marks one column's
// interior.
class PlaceSource : public CGXCellSource {
 public:
  void ComposeCell(ROWCOL row, ROWCOL col, CGXStyle& style) const override {
    ++asked;
    style.SetValue(CString((std::to_string(row) + "," + std::to_string(col)).c_str()));
    if (col == 3) style.SetInterior(RGB(1, 2, 3));
  }
  mutable int asked = 0;
};

// The cells below the header row come from the source, over the column's
// style and under a cell's own; headers never ask it. Stored cells still
// move and go with their rows and columns, however few are stored.
TEST_F(GridEngineTest, ASourceGivesTheCellsBetweenTheColumnsStyleAndTheCellsOwn) {
  PlaceSource source;
  m_grid.SetStyleRange(CGXRange().SetCols(3, 3),
                       CGXStyle().SetInterior(RGB(9, 9, 9)).SetTextColor(RGB(7, 7, 7)));
  m_grid.SetStyleRange(CGXRange(2, 4), CGXStyle().SetValue("own"));
  m_grid.SetValueRange(CGXRange(0, 3), "header");
  m_grid.SetCellSource(&source);
  const struct {
    ROWCOL row, col;
    const char* value;
    COLORREF interior;
  } cases[] = {
      {1, 1, "1,1", RGB(255, 255, 255)},  // the standard style's interior
      {3, 3, "3,3", RGB(1, 2, 3)},        // the source's over the column's
      {2, 4, "own", RGB(255, 255, 255)},  // the cell's own over the source's
      {0, 3, "header", RGB(192, 192, 192)},
      {4, 1, "", RGB(255, 255, 255)},  // past the last row: nothing asked
  };
  for (const auto& c : cases) {
    const CGXStyle style = m_grid.ComposeStyleRowCol(c.row, c.col);
    EXPECT_EQ(style.GetValue(), CString(c.value)) << c.row << "," << c.col;
    EXPECT_EQ(style.GetInterior(), c.interior) << c.row << "," << c.col;
  }
  EXPECT_EQ(m_grid.ComposeStyleRowCol(3, 3).GetTextColor(), RGB(7, 7, 7)) << "what the source leaves unset";
  source.asked = 0;
  m_grid.ComposeStyleRowCol(0, 2);
  m_grid.ComposeStyleRowCol(3, 0);
  EXPECT_EQ(source.asked, 0) << "headers are the grid's own";

  // A column before the stored cell goes: the cell moves left with its
  // column; a row before it goes: it moves up; its own row goes: it goes.
  m_grid.RemoveCols(1, 1);
  EXPECT_EQ(m_grid.GetValueRowCol(2, 3), CString("own"));
  EXPECT_EQ(m_grid.ComposeStyleRowCol(1, 2).GetInterior(), RGB(9, 9, 9)) << "the column's style moved too";
  m_grid.RemoveRows(1, 1);
  EXPECT_EQ(m_grid.GetValueRowCol(1, 3), CString("own"));
  m_grid.RemoveRows(1, 1);
  m_grid.SetRowCount(2);
  EXPECT_EQ(m_grid.GetValueRowCol(1, 3), CString("1,3"));
  EXPECT_EQ(m_grid.GetValueRowCol(0, 2), CString("header"));

  m_grid.SetCellSource(nullptr);
  EXPECT_EQ(m_grid.GetValueRowCol(1, 1), CString());
}

TEST_F(GridEngineTest, SelectionReportsItsRangesOrTheCurrentCell) {
  CRowColArray first, last;
  EXPECT_FALSE(m_grid.GetSelectedCols(first, last)) << "nothing selected, no current cell";
  EXPECT_FALSE(m_grid.SetCurrentCell(4, 1)) << "past the last row";
  ASSERT_TRUE(m_grid.SetCurrentCell(2, 3));
  ASSERT_TRUE(m_grid.GetSelectedCols(first, last));
  EXPECT_EQ(first[0], 3u);
  EXPECT_FALSE(m_grid.GetSelectedCols(first, last, FALSE, FALSE)) << "the current cell not allowed";

  m_grid.SelectRange(CGXRange(1, 1, 2, 2));
  m_grid.SelectRange(CGXRange().SetCols(4, 9));
  ASSERT_TRUE(m_grid.GetSelectedCols(first, last));
  ASSERT_EQ(first.GetSize(), 2);
  EXPECT_EQ(first[1], 4u);
  EXPECT_EQ(last[1], 4u);  // cut to the columns there are
  ASSERT_TRUE(m_grid.GetSelectedRows(first, last));
  EXPECT_EQ(first[1], 1u);  // whole columns reach over every row
  EXPECT_EQ(last[1], 3u);
  ASSERT_TRUE(m_grid.GetSelectedCols(first, last, TRUE));
  EXPECT_EQ(first.GetSize(), 1) << "whole columns only";

  m_grid.SelectRange(CGXRange(), FALSE);
  ASSERT_TRUE(m_grid.GetSelectedRows(first, last));
  EXPECT_EQ(first[0], 2u) << "back to the current cell";

  // Fewer rows forget a current cell beyond them.
  m_grid.SetRowCount(1);
  ROWCOL row = 9, col = 9;
  EXPECT_FALSE(m_grid.GetCurrentCell(row, col));
}

TEST_F(GridEngineTest, ClicksSelectAColumnOrMakeACellCurrent) {
  const CPoint anywhere(0, 0);
  EXPECT_TRUE(m_grid.OnLButtonClickedRowCol(0, 2, 0, anywhere));
  EXPECT_TRUE(m_grid.OnLButtonClickedRowCol(0, 3, MK_CONTROL, anywhere));
  CRowColArray first, last;
  ASSERT_TRUE(m_grid.GetSelectedCols(first, last, TRUE));
  ASSERT_EQ(first.GetSize(), 2) << "Ctrl adds a column";
  EXPECT_EQ(first[0], 2u);
  EXPECT_EQ(first[1], 3u);

  EXPECT_TRUE(m_grid.OnLButtonClickedRowCol(3, 1, 0, anywhere));
  EXPECT_FALSE(m_grid.GetSelectedCols(first, last, TRUE, FALSE)) << "a plain click clears the selection";
  ROWCOL row = 0, col = 0;
  ASSERT_TRUE(m_grid.GetCurrentCell(row, col));
  EXPECT_EQ(row, 3u);
  EXPECT_EQ(col, 1u);
  EXPECT_FALSE(m_grid.OnLButtonClickedRowCol(0, 0, 0, anywhere)) << "the corner is no cell";

  EXPECT_FALSE(m_grid.IsModified());
  m_grid.OnModifyCell(3, 1);
  EXPECT_TRUE(m_grid.IsModified());
  EXPECT_FALSE(m_grid.DoLButtonUp(0, anywhere)) << "no press is tracked";
}

}  // namespace

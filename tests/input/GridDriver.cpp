/*
 * Turns grid cells into screen points that the grid's own hit test confirms, and drives RealInput
 * with them. Clicks and double clicks go to a cell's point, border drags start just inside a
 * header cell's right edge, and ScrollToRow first clicks the scroll bar's trough, then drags the
 * thumb up to three times, then turns the wheel until the row shows.
 */
#include "GridDriver.h"

#include <wx/grid.h>

#include <algorithm>
#include <cstdlib>

#include "CGXTavrikGridWnd.h"
#include "GridCellSpot.h"
#include "RealInput.h"

// Returns (-1, -1) unless the grid's hit test lands on this same cell, so callers only need to
// check x < 0.
wxPoint GridDriver::CellPoint(int row, int col, int dx) const {
  const GridCellSpot spot = SpotOfCell(m_grid, row, col, dx);
  const wxPoint screen = spot.window->ClientToScreen(spot.local);
  // The grid itself agrees that the point is on the cell.
  ROWCOL hitRow = 0, hitCol = 0;
  const wxPoint inGrid = m_grid->ScreenToClient(screen);
  if (!m_grid->HitTestCell(CPoint(inGrid.x, inGrid.y), hitRow, hitCol) || static_cast<int>(hitRow) != row ||
      static_cast<int>(hitCol) != col)
    return wxPoint(-1, -1);
  return screen;
}

wxPoint GridDriver::BorderPoint(int col) const {
  const int width = m_grid->GetColWidth(static_cast<ROWCOL>(col));
  // With a 300-pixel column this is 298 pixels from the cell's left edge, two pixels inside its
  // right border.
  return CellPoint(0, col, width - 2);
}

bool GridDriver::Click(int row, int col, int modifiers) {
  const wxPoint at = CellPoint(row, col);
  if (at.x < 0) return false;
  m_input.Click(at, wxMOUSE_BTN_LEFT, modifiers);
  return true;
}

bool GridDriver::DoubleClick(int row, int col) {
  const wxPoint at = CellPoint(row, col);
  if (at.x < 0) return false;
  m_input.DoubleClick(at);
  return true;
}

void GridDriver::DragBorder(int col, int dx, const std::function<void()>& midway) {
  const wxPoint from = BorderPoint(col);
  m_input.Drag(from, from + wxPoint(dx, 0), 12, midway);
}

wxRect GridDriver::VerticalBar() const {
  wxGrid* table = m_grid->GetTable();
  const wxRect whole = table->GetScreenRect();
  // GetRight() is x + width - 1, so this 8-pixel strip ends exactly at the table's right edge.
  return wxRect(whole.GetRight() - 7, whole.y, 8, table->GetClientSize().y);
}

int GridDriver::TopRow() const { return static_cast<int>(m_grid->GetTopRow()); }

bool GridDriver::ScrollToRow(int row) {
  const int rows = static_cast<int>(m_grid->GetRowCount());
  if (row < 1 || row > rows) return false;
  auto shown = [&] { return TopRow() <= row && CellPoint(row, 2).x >= 0; };
  // Done once two reads of TopRow in a row agree; the toolkit may still be gliding the rows.
  auto resting = [&] {
    int last = -1;
    m_input.WaitFor(
        [&] {
          const bool still = TopRow() == last;
          last = TopRow();
          return still;
        },
        "the rows to come to rest");
    return last;
  };
  const wxRect bar = VerticalBar();
  const int x = bar.x + bar.width / 2;
  if (!shown()) {
    // A click in the trough where the row lies: the thumb's middle jumps
    // under the pointer. Then the thumb dragged by what the rows moved for
    // a few pixels.
    int y = std::clamp(bar.y + static_cast<int>(bar.height * static_cast<double>(row - 1) / rows), bar.y + 1,
                       bar.GetBottom() - 1);
    m_input.Click(wxPoint(x, y));
    int top = resting();
    double rowsPerPixel = 0;
    for (int drag = 0; drag < 3 && !shown() && std::abs(top - row) > 30; ++drag) {
      // The first drag is 8 pixels toward the row. Later drags use the measured rate: 40 rows over
      // 8 pixels gives 5, so 300 rows away needs 60 pixels.
      int dy = rowsPerPixel > 0 ? static_cast<int>((row - top) / rowsPerPixel) : (row > top ? 8 : -8);
      dy = std::clamp(dy, -60, 60);
      if (dy == 0) break;
      m_input.Drag(wxPoint(x, y), wxPoint(x, y + dy), 4);
      const int moved = resting();
      if (moved != top) rowsPerPixel = static_cast<double>(moved - top) / dy;
      y += dy;
      top = moved;
      // A drag that moved nothing, or moved the wrong way, ends the thumb phase.
      if (rowsPerPixel <= 0) break;
    }
  }
  // The wheel takes the rest, up to twenty notches at a time.
  for (int turns = 0; turns < 500 && !shown(); ++turns) {
    const int top = TopRow();
    // With top 40 and row 100 this gives -20, the cap. Within two rows the quotient is 0, so one
    // notch is turned toward the row.
    const int notches = std::clamp((top - row) / 3, -20, 20);
    const wxPoint over = CellPoint(top, 2);
    if (over.x < 0) return false;
    m_input.Wheel(over, notches != 0 ? notches : (row < top ? 1 : -1));
  }
  return shown();
}

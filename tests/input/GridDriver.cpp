#include "GridDriver.h"

#include "CGXTavrikGridWnd.h"
#include "GridCellSpot.h"
#include "RealInput.h"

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

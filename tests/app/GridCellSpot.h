#pragma once
// Where the grid shows a cell: the part of the table (frozen or scrolling)
// that draws it and a point in that part's client area, dx pixels from the
// cell's left edge (its middle when -1), half way down the cell.

#include <wx/grid.h>

#include "CGXTavrikGridWnd.h"

struct GridCellSpot {
  wxWindow* window;
  wxPoint local;
};

inline GridCellSpot SpotOfCell(const CGXTavrikGridWnd* grid, int row, int col, int dx = -1) {
  wxGrid* table = grid->GetTable();
  wxGridWindow* window = table->CellToGridWindow(row, col);
  const wxRect rect = table->CellToRect(row, col);
  const wxPoint logical(dx < 0 ? rect.x + rect.width / 2 : rect.x + dx, rect.y + rect.height / 2);
  const wxPoint local =
      table->CalcGridWindowScrolledPosition(logical, window) - table->GetGridWindowOffset(window);
  // The toolkit's part windows are windows; their class is private to it.
  return GridCellSpot{reinterpret_cast<wxWindow*>(window), local};
}

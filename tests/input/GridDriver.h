#pragma once
// Uses the Animation Controller's grid with real input: clicks and double
// clicks on cells, drags of a column's right border in the header row, and
// scrolling with the scroll bar and the wheel.

#include <wx/gdicmn.h>

#include <functional>

class CGXTavrikGridWnd;
class RealInput;

class GridDriver {
 public:
  GridDriver(CGXTavrikGridWnd* grid, RealInput& input) : m_grid(grid), m_input(input) {}

  // The cell's middle (or dx pixels from its left edge) on the screen;
  // (-1, -1) when the grid does not show it there.
  wxPoint CellPoint(int row, int col, int dx = -1) const;
  // Just left of the column's right border in the header row.
  wxPoint BorderPoint(int col) const;

  // False when the grid does not show the cell.
  bool Click(int row, int col, int modifiers = 0);
  bool DoubleClick(int row, int col);
  // Drags the column's right border by dx pixels; midway runs before the
  // release.
  void DragBorder(int col, int dx, const std::function<void()>& midway = {});

  // The vertical scroll bar on the screen: a strip along the table's right
  // edge, over its rows or right of them.
  wxRect VerticalBar() const;
  // The first object row the grid shows whole.
  int TopRow() const;
  // Scrolls as a person does until the row shows whole: a click in the
  // trough where the row lies (the thumb jumps there), then the wheel, a
  // notch at a time, to the row. False when it does not show.
  bool ScrollToRow(int row);

 private:
  CGXTavrikGridWnd* m_grid;
  RealInput& m_input;
};

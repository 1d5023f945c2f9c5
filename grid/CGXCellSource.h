#pragma once
// What a grid shows in its cells below the header row, given when the grid
// shows them: the grid asks for the cells it draws (and those a caller
// reads), so that a table over a large store costs what is on the screen,
// not what is stored. The source tells the grid when what it gives changed
// (CGXGridCore::RedrawRange); it keeps no copy of its cells in the grid.

#include "CGXStyle.h"

class CGXCellSource {
 public:
  virtual ~CGXCellSource() = default;
  // Puts what the cell at row and col (each from 1) shows onto the style,
  // which holds the grid's standard style and the column's by then; what
  // the source leaves unset stays theirs.
  virtual void ComposeCell(ROWCOL row, ROWCOL col, CGXStyle& style) const = 0;
};

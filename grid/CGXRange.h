#pragma once
// A block of grid cells: single cells, whole columns, whole rows or the whole
// table. Whole columns reach over every row there is, now or later.

#include "GridWinTypes.h"

class CGXRange {
 public:
  enum Type { kCells, kCols, kRows, kTable };

  CGXRange() = default;
  CGXRange(ROWCOL row, ROWCOL col) { SetCells(row, col, row, col); }
  CGXRange(ROWCOL firstRow, ROWCOL firstCol, ROWCOL lastRow, ROWCOL lastCol) {
    SetCells(firstRow, firstCol, lastRow, lastCol);
  }

  CGXRange& SetCells(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right);
  CGXRange& SetCols(ROWCOL left, ROWCOL right);
  CGXRange& SetRows(ROWCOL top, ROWCOL bottom);
  CGXRange& SetTable();

  Type GetType() const { return m_type; }
  bool IsCells() const { return m_type == kCells; }
  bool IsCols() const { return m_type == kCols; }
  bool IsRows() const { return m_type == kRows; }
  bool IsTable() const { return m_type == kTable; }
  // The range cut to a grid of the given size (rows 1..rowCount,
  // columns 1..colCount for whole rows or columns); false when nothing
  // is left.
  bool GetCells(ROWCOL rowCount, ROWCOL colCount, ROWCOL& top, ROWCOL& left, ROWCOL& bottom,
                ROWCOL& right) const;

  ROWCOL top = 0;
  ROWCOL left = 0;
  ROWCOL bottom = 0;
  ROWCOL right = 0;

 private:
  Type m_type = kCells;
};

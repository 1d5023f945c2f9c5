/*
 * Each setter stores the block's kind and orders each corner pair so that top <= bottom and left
 * <= right; GetCells then widens whole rows, columns or the table to the grid's size and cuts
 * every kind to it.
 */
#include "CGXRange.h"

#include <algorithm>

CGXRange& CGXRange::SetCells(ROWCOL t, ROWCOL l, ROWCOL b, ROWCOL r) {
  m_type = kCells;
  top = std::min(t, b);
  bottom = std::max(t, b);
  left = std::min(l, r);
  right = std::max(l, r);
  return *this;
}

CGXRange& CGXRange::SetCols(ROWCOL l, ROWCOL r) {
  m_type = kCols;
  left = std::min(l, r);
  right = std::max(l, r);
  top = 1;
  bottom = 0;
  return *this;
}

CGXRange& CGXRange::SetRows(ROWCOL t, ROWCOL b) {
  m_type = kRows;
  top = std::min(t, b);
  bottom = std::max(t, b);
  left = 1;
  right = 0;
  return *this;
}

CGXRange& CGXRange::SetTable() {
  m_type = kTable;
  top = left = 1;
  bottom = right = 0;
  return *this;
}

bool CGXRange::GetCells(ROWCOL rowCount, ROWCOL colCount, ROWCOL& t, ROWCOL& l, ROWCOL& b, ROWCOL& r) const {
  t = top;
  l = left;
  b = bottom;
  r = right;
  if (m_type == kCols || m_type == kTable) {
    t = 1;
    b = rowCount;
  }
  if (m_type == kRows || m_type == kTable) {
    l = 1;
    r = colCount;
  }
  // Example: rows 7..9 on a grid of 5 rows give b = 5 < t = 7, so false.
  b = std::min(b, rowCount);
  r = std::min(r, colCount);
  return t <= b && l <= r;
}

#pragma once
// The Animation Controller's table as the grid draws it, cell by cell: what
// a refresh is compared with.

#include <gtest/gtest.h>
#include <wx/grid.h>

#include <ostream>
#include <tuple>
#include <vector>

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

inline std::ostream& operator<<(std::ostream& out, const Shown& s) {
  return out << '"' << s.text.utf8_string() << "\" " << s.interior.GetAsString().utf8_string() << ' '
             << s.textColour.GetAsString().utf8_string() << (s.bold ? " bold" : "");
}

struct Table {
  int rows = 0, cols = 0;
  std::vector<int> widths;
  std::vector<Shown> cells;
};

inline Table Read(wxGrid* grid) {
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

// The same table: its size, its column widths and every cell, or the first
// that differs.
inline ::testing::AssertionResult SameTable(const Table& now, const Table& expected) {
  if (now.rows != expected.rows || now.cols != expected.cols)
    return ::testing::AssertionFailure()
           << now.rows << " x " << now.cols << " against " << expected.rows << " x " << expected.cols;
  if (now.widths != expected.widths) return ::testing::AssertionFailure() << "the column widths differ";
  for (size_t k = 0; k < now.cells.size(); ++k)
    if (!(now.cells[k] == expected.cells[k]))
      return ::testing::AssertionFailure()
             << "row " << k / static_cast<size_t>(now.cols) << " column " << k % static_cast<size_t>(now.cols)
             << ": " << now.cells[k] << " against " << expected.cells[k];
  return ::testing::AssertionSuccess();
}

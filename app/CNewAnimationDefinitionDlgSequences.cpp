// The Animation Controller's side of the document's sequence edits: the
// grid's selected cells, the widths kept per sequence column, and the
// columns moved with the sequences that came, went or swapped.

#include <utility>

#include "CGXTavrikGridWnd.h"
#include "CNewAnimationDefinitionDlg.h"
#include "CQor3DAnimation.h"

// The last selected range counts in each direction: with columns 2–3 and then 5–6 selected, left
// is 5 and right is 6. Without a grid or a selection, a side keeps the value Cells starts with.
CSequenceColumns::Cells CNewAnimationDefinitionDlg::SelectedCells() const {
  Cells cells;
  if (!m_pGrid) return cells;
  // Of the selected ranges the last one counts.
  CRowColArray first, last;
  if (m_pGrid->GetSelectedCols(first, last) && first.GetSize() > 0) {
    cells.left = static_cast<int>(first[first.GetUpperBound()]);
    cells.right = static_cast<int>(last[last.GetUpperBound()]);
  }
  // Emptied so that the row ranges are not read in after the column ranges in the same arrays.
  first.RemoveAll();
  last.RemoveAll();
  if (m_pGrid->GetSelectedRows(first, last) && first.GetSize() > 0) {
    cells.top = static_cast<int>(first[first.GetUpperBound()]);
    cells.bottom = static_cast<int>(last[last.GetUpperBound()]);
  }
  return cells;
}

// For each sequence, the kept reference width, or the grid's width when none is kept; shownTotal
// sums the grid widths of all of them. Kept widths {120, 80} with three columns showing 100, 90
// and 60 give {120, 80, 60} and a total of 250.
std::vector<double> CNewAnimationDefinitionDlg::SequenceWidths(double* shownTotal) const {
  std::vector<double> widths;
  double shown = 0.0;
  for (int j = 0; j < SequenceCount(); ++j) {
    const int grid = m_pGrid ? m_pGrid->GetColWidth(static_cast<ROWCOL>(kFirstSequenceColumn + j)) : 0;
    widths.push_back(static_cast<size_t>(j) < m_columnWidths.size() ? m_columnWidths[static_cast<size_t>(j)]
                                                                    : grid);
    shown += grid;
  }
  if (shownTotal) *shownTotal = shown;
  return widths;
}

std::vector<double> CNewAnimationDefinitionDlg::KeptWidths() const {
  return std::vector<double>(m_columnWidths.begin(), m_columnWidths.end());
}

// A zero width is kept at the sequence's index, or at the end when the index is past it, so the
// later kept widths stay with their sequences.
void CNewAnimationDefinitionDlg::SequenceInserted(int sequence) {
  m_columnWidths.insert(
      m_columnWidths.begin() + std::min<size_t>(static_cast<size_t>(sequence), m_columnWidths.size()), 0);
  InsertSequenceColumn(sequence);
}

void CNewAnimationDefinitionDlg::SequenceRemoved(int sequence) {
  if (sequence >= 0 && static_cast<size_t>(sequence) < m_columnWidths.size())
    m_columnWidths.erase(m_columnWidths.begin() + sequence);
  RemoveSequenceColumn(sequence);
}

void CNewAnimationDefinitionDlg::SequencesSwapped(int first, int second) {
  if (first >= 0 && second >= 0 && static_cast<size_t>(std::max(first, second)) < m_columnWidths.size())
    std::swap(m_columnWidths[static_cast<size_t>(first)], m_columnWidths[static_cast<size_t>(second)]);
}

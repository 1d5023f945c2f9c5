// The Animation Controller's table: its shape, headers, widths and colours
// kept up to date from the current animation, its cells given on demand
// (CAnimationGridCells), and the removal of empty sequences.

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "CAnimationGridCells.h"
#include "CGXTavrikGridWnd.h"
#include "CNewAnimationDefinitionDlg.h"
#include "CObjectDialogFactory.h"
#include "CPlorvaneDoc.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DObject.h"
#include "CScene.h"
#include "CSceneSelectionCounts.h"

namespace {
// Pixels per sequence when the columns are laid out from the lengths.
const int kSequenceWidth = 300;

// Widths are whole pixels; what is not a number of pixels is no width.
int Pixels(double width) {
  return std::isfinite(width) && width > 0 ? static_cast<int>(std::ceil(width)) : 0;
}
}  // namespace

void CNewAnimationDefinitionDlg::SetUpCells() {
  m_cells = std::make_unique<CAnimationGridCells>();
  // Every object row has the same height, which the scroll bar steps by.
  m_pGrid->SetDefaultRowHeight(kRowHeight);
  m_pGrid->SetCellSource(m_cells.get());
}

void CNewAnimationDefinitionDlg::ShowCellsOf(CPlorvaneDoc* doc) {
  if (!m_cells || !m_pGrid) return;
  if (doc) {
    m_cells->SetDocument(doc);
    return;
  }
  // The document's records may go before another is shown: the cells on
  // the screen, and a page below and above, stay as they are.
  ROWCOL top = 0, bottom = 0;
  m_pGrid->GetShownRows(top, bottom);
  const ROWCOL page = bottom >= top ? bottom - top + 1 : 0;
  m_cells->Keep(top > page ? top - page : 1, bottom + page, m_pGrid->GetColCount());
}

void CNewAnimationDefinitionDlg::WriteHeadersAndWidths() {
  CQor3DAnimation* animation = m_pDocument->GetCurrentAnimation();
  const int count = animation->GetSequenceCount();
  auto length = [&](int i) {
    CQor3DAnimationSequence* sequence = animation->GetSequenceAt(i);
    return sequence ? sequence->GetLength() : 0.0;
  };
  // Widths kept for fewer or more sequences than there are cannot be
  // matched to them: the columns are laid out from the lengths instead.
  if (m_columnWidths.size() != static_cast<size_t>(count)) m_bRelayoutColumns = true;
  if (m_bRelayoutColumns) {
    double total = kSequenceWidth * count;
    double sum = 0.0;
    for (int i = 0; i < count; ++i) sum += length(i);
    if (!CQor3DAnimation::IsWhole(sum) && sum != 0.0) total = Pixels(total * (1.0 / sum));
    m_columnWidths.clear();
    for (int i = 0; i < count; ++i) {
      const ROWCOL col = static_cast<ROWCOL>(kFirstSequenceColumn + i);
      m_pGrid->SetValueRange(CGXRange(0, col), CObjectDialogFactory::SequenceCaption(i, length(i)));
      m_pGrid->SetColWidth(col, col, Pixels(length(i) * total));
      m_columnWidths.push_back(m_pGrid->GetColWidth(col));
    }
    m_bRelayoutColumns = false;
    return;
  }
  for (int i = 0; i < count; ++i) {
    const ROWCOL col = static_cast<ROWCOL>(kFirstSequenceColumn + i);
    m_pGrid->SetValueRange(CGXRange(0, col), CObjectDialogFactory::SequenceCaption(i, length(i)));
    m_pGrid->SetColWidth(col, col, m_columnWidths[static_cast<size_t>(i)]);
  }
}

void CNewAnimationDefinitionDlg::RefreshGrid() { RefreshSequences(-1, std::numeric_limits<int>::max()); }

void CNewAnimationDefinitionDlg::RefreshObjectRows() { RefreshSequences(0, -1); }

void CNewAnimationDefinitionDlg::RefreshObjects(const std::vector<CQor3DObject*>& objects, int fromSequence) {
  RefreshSequences(fromSequence, std::numeric_limits<int>::max(), &objects);
}

void CNewAnimationDefinitionDlg::RefreshSequences(int /*first*/, int /*last*/,
                                                  const std::vector<CQor3DObject*>* /*edited*/) {
  if (!m_pDocument || !m_pDocument->GetCurrentAnimation() || !m_pGrid) return;
  CQor3DAnimation* animation = m_pDocument->GetCurrentAnimation();
  const BOOL locked = m_pGrid->LockUpdate(TRUE);
  m_cells->SetDocument(m_pDocument);
  // The cells are read from the records when they are drawn: whatever the
  // edit changed shows once the table is drawn again, which costs the rows
  // on the screen.
  m_cells->SetRows();
  m_cells->ForgetGoneSequences();
  const ROWCOL rows = m_cells->RowCount();
  const ROWCOL cols = static_cast<ROWCOL>(animation->GetSequenceCount() + 2);
  m_pGrid->SetColCount(cols);
  m_pGrid->SetRowCount(rows);
  m_pGrid->SetFrozenCols(1, 1);
  // New rows take the grid's default height, kRowHeight; the paint draws
  // the rows on the screen again.
  WriteHeadersAndWidths();
  PaintGrid();
  m_pGrid->LockUpdate(locked);
}

void CNewAnimationDefinitionDlg::InsertSequenceColumn(int sequence) {
  if (!m_pGrid) return;
  const ROWCOL col = static_cast<ROWCOL>(kFirstSequenceColumn + sequence);
  if (col < static_cast<ROWCOL>(kFirstSequenceColumn) || col > m_pGrid->GetColCount() + 1) return;
  m_pGrid->InsertCols(col, 1);
  // The columns right of it moved with their header colours; the new
  // header has the colour of one not selected.
  m_cells->ColumnInserted(col);
  m_pGrid->SetStyleRange(CGXRange(0, col), CGXStyle().SetInterior(CAnimationGridCells::kHeaderRow));
}

void CNewAnimationDefinitionDlg::RemoveSequenceColumn(int sequence) {
  if (!m_pGrid) return;
  const ROWCOL col = static_cast<ROWCOL>(kFirstSequenceColumn + sequence);
  if (col < static_cast<ROWCOL>(kFirstSequenceColumn) || col > m_pGrid->GetColCount()) return;
  m_pGrid->RemoveCols(col, col);
  // A selected column or header that went leaves nothing to paint back.
  m_cells->ColumnRemoved(col);
}

void CNewAnimationDefinitionDlg::ResetGrid() {
  // The table starts from no rows and no colours.
  if (m_pGrid) m_pGrid->SetRowCount(0);
  m_cells->ForgetPainted();
  RefreshGrid();
}

void CNewAnimationDefinitionDlg::RebuildGrid() {
  if (!m_pDocument || !m_pDocument->GetCurrentAnimation() || !m_pGrid) return;
  // The texts are compared with what the table shows and only the ones that
  // changed are written, the colours and headers as a refresh does them.
  RefreshGrid();
  RemoveEmptySequences();
}

bool CNewAnimationDefinitionDlg::PaintedSelectionHolds() const {
  const CAnimationGridCells::Paint& painted = m_cells->Painted();
  const CQor3DObjectList* objects =
      m_pDocument && m_pDocument->GetScene() ? m_pDocument->GetScene()->GetObjectList() : nullptr;
  return objects && painted.valid && painted.list == objects &&
         painted.listChanges == objects->GetChangeCount() &&
         painted.selectionChanges == CQor3DObject::GetSelectionChanges();
}

void CNewAnimationDefinitionDlg::PaintGrid() {
  if (!m_pGrid) return;
  const ROWCOL rows = m_pGrid->GetRowCount();
  const ROWCOL cols = m_pGrid->GetColCount();
  const CAnimationGridCells::Paint& painted = m_cells->Painted();
  std::vector<bool> selected;
  const CQor3DObjectList* objects =
      m_pDocument && m_pDocument->GetScene() ? m_pDocument->GetScene()->GetObjectList() : nullptr;
  const unsigned selectionChanges = CQor3DObject::GetSelectionChanges();
  if (PaintedSelectionHolds()) {
    // Neither the rows nor any object's selection changed since the last
    // paint: its reading holds, without a walk over every object.
    selected = painted.selected;
  } else if (objects) {
    // The scene keeps which rows are selected: the rows of the others are
    // not looked at.
    CSceneSelectionCounts& counts = m_pDocument->GetScene()->GetSelectionCounts();
    selected.assign(counts.RowCount(), false);
    for (const size_t row : counts.GetSelectedRows()) selected[row] = true;
  }
  // With objects the selection falls on the initial column at least.
  if (!selected.empty() && m_nSelectedColumn < kInitialColumn) m_nSelectedColumn = kInitialColumn;
  const ROWCOL column = static_cast<ROWCOL>(std::max(m_nSelectedColumn, 0));
  const ROWCOL header = static_cast<ROWCOL>(std::max(m_nSelectedColumn, kInitialColumn));
  const BOOL locked = m_pGrid->LockUpdate(TRUE);
  // The header row's colours are the grid's own cells; the object rows'
  // colours are given with their cells, from what is painted here.
  auto paintHeader = [&](ROWCOL col, COLORREF colour) {
    if (col != CAnimationGridCells::kNoColumn && col <= cols)
      m_pGrid->SetStyleRange(CGXRange(0, col), CGXStyle().SetInterior(colour));
  };
  if (!painted.valid || painted.cols != cols) {
    if (cols >= 1)
      m_pGrid->SetStyleRange(CGXRange(0, 1, 0, cols),
                             CGXStyle().SetInterior(CAnimationGridCells::kHeaderRow));
  } else if (painted.header != header) {
    paintHeader(painted.header, CAnimationGridCells::kHeaderRow);
  }
  paintHeader(header, CAnimationGridCells::kSelectedHeader);
  CAnimationGridCells::Paint now;
  now.valid = true;
  now.column = column;
  now.header = header;
  now.cols = cols;
  now.selected = std::move(selected);
  now.list = objects;
  now.listChanges = objects ? objects->GetChangeCount() : 0;
  now.selectionChanges = selectionChanges;
  m_cells->SetPainted(std::move(now));
  // The object rows take their colours from the paint when drawn; the end
  // of the lock draws what the screen shows of them again.
  if (rows >= 1) m_pGrid->RedrawRange(CGXRange().SetTable());
  m_pGrid->LockUpdate(locked);
}

void CNewAnimationDefinitionDlg::ClampSelection() {
  const int count = SequenceCount();
  if (m_nSelectedColumn > count + kInitialColumn) m_nSelectedColumn = count + kInitialColumn;
}

int CNewAnimationDefinitionDlg::RemoveEmptySequences(int keep) {
  // The document deletes them as one edit; the columns go as it tells.
  return m_pDocument && m_pGrid ? m_pDocument->RemoveEmptySequences(keep) : keep;
}

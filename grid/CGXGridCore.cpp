#include "CGXGridCore.h"

#include <wx/cursor.h>
#include <wx/grid.h>

#include <algorithm>
#include <limits>

#include "CGXCellRenderer.h"
#include "CGXCellSource.h"
#include "CGXGridTable.h"
#include "CWindows1252.h"

namespace {
// Pixels either side of a column border that take a press as the start of a
// border drag.
const int kBorderSlack = 4;
// The dialog font's size, which the cells share.
const double kStandardPoints = 8.0;

wxColour ToWx(COLORREF colour) { return wxColour(GetRValue(colour), GetGValue(colour), GetBValue(colour)); }

int WxHorizontal(DWORD alignment) {
  if (alignment & DT_CENTER) return wxALIGN_CENTRE;
  if (alignment & DT_RIGHT) return wxALIGN_RIGHT;
  return wxALIGN_LEFT;
}

int WxVertical(DWORD alignment) {
  if (alignment & DT_VCENTER) return wxALIGN_CENTRE;
  if (alignment & DT_BOTTOM) return wxALIGN_BOTTOM;
  return wxALIGN_TOP;
}
}  // namespace

CGXGridCore::CGXGridCore() {
  m_standardStyle.SetControl(GX_IDS_CTRL_EDIT)
      .SetReadOnly(FALSE)
      .SetInterior(RGB(255, 255, 255))
      .SetTextColor(RGB(0, 0, 0))
      .SetHorizontalAlignment(DT_LEFT)
      .SetVerticalAlignment(DT_TOP)
      .SetWrapText(FALSE)
      .SetDraw3dFrame(gxFrameNormal)
      .SetFont(CGXFont().SetBold(FALSE).SetSize(kStandardPoints));
  m_headerStyle = m_standardStyle;
  m_headerStyle.SetControl(GX_IDS_CTRL_STATIC)
      .SetReadOnly(TRUE)
      .SetInterior(RGB(192, 192, 192))
      .SetHorizontalAlignment(DT_CENTER)
      .SetVerticalAlignment(DT_VCENTER)
      .SetWrapText(TRUE)
      .SetDraw3dFrame(gxFrameRaised);
}

CGXGridCore::~CGXGridCore() {
  for (auto& look : m_attrs) look.second->DecRef();
  for (auto& byWrap : m_renderers)
    for (CGXCellRenderer*& renderer : byWrap)
      if (renderer) renderer->DecRef();
}

wxString CGXGridCore::WxText(const CString& text) {
  wxString out;
  for (const char* p = text.GetString(); *p; ++p)
    out << wxUniChar(static_cast<wxUint32>(CWindows1252::ToUnicode(static_cast<unsigned char>(*p))));
  return out;
}

void CGXGridCore::AttachTable(wxGrid* table) {
  m_pGrid = table;
  // The wxGrid owns the table that answers it from this engine.
  if (m_pGrid) m_pGrid->SetTable(new CGXGridTable(*this), true, wxGrid::wxGridSelectCells);
}

void CGXGridCore::Initialize() {
  if (m_pGrid) {
    SetColCount(0);
    SetRowCount(0);
    m_pGrid->SetRowLabelSize(0);
    m_pGrid->SetColLabelSize(0);
    m_pGrid->DisableDragColSize();
    m_pGrid->DisableDragRowSize();
    m_pGrid->DisableDragGridSize();
    // Any width the engine is given is drawn, however narrow: the table
    // would otherwise keep the old width of a column set narrower than 15
    // pixels.
    m_pGrid->SetColMinimalAcceptableWidth(1);
    m_pGrid->SetRowMinimalAcceptableHeight(1);
    m_pGrid->SetDefaultCellOverflow(false);
    m_pGrid->SetCellHighlightPenWidth(2);
    m_pGrid->SetColSize(0, 0);
  }
  m_nRows = m_nCols = 0;
  m_rowSlots.assign(1, 0);
  m_colSlots.assign(1, 0);
  m_colStyles.clear();
  m_cellStyles.clear();
  m_selection.clear();
  m_nCurrentRow = m_nCurrentCol = 0;
  PushRange(0, 0, 0, 0);
}

BOOL CGXGridCore::SetRowCount(ROWCOL rows) {
  if (rows == m_nRows) return TRUE;
  const ROWCOL old = m_nRows;
  if (rows < old) return RemoveRows(rows + 1, old);
  if (m_pGrid) m_pGrid->BeginBatch();
  for (ROWCOL r = old; r < rows; ++r) m_rowSlots.push_back(m_nNextRowSlot++);
  m_nRows = rows;
  NotifyCount(wxGRIDTABLE_NOTIFY_ROWS_APPENDED, static_cast<int>(rows - old), 0);
  PushRange(old + 1, 0, rows, m_nCols);
  if (m_pGrid) m_pGrid->EndBatch();
  ApplyFreeze();
  return TRUE;
}

BOOL CGXGridCore::SetColCount(ROWCOL cols) {
  if (cols == m_nCols) return TRUE;
  const ROWCOL old = m_nCols;
  if (cols < old) return RemoveCols(cols + 1, old);
  return InsertCols(old + 1, cols - old);
}

BOOL CGXGridCore::InsertCols(ROWCOL at, ROWCOL count) {
  if (at < 1 || at > m_nCols + 1) return FALSE;
  if (count == 0) return TRUE;
  if (m_pGrid) m_pGrid->BeginBatch();
  std::vector<ROWCOL> slots(count);
  for (ROWCOL& slot : slots) slot = m_nNextColSlot++;
  m_colSlots.insert(m_colSlots.begin() + at, slots.begin(), slots.end());
  m_nCols += count;
  if (at == m_nCols - count + 1)
    NotifyCount(wxGRIDTABLE_NOTIFY_COLS_APPENDED, static_cast<int>(count), 0);
  else
    NotifyCount(wxGRIDTABLE_NOTIFY_COLS_INSERTED, static_cast<int>(at), static_cast<int>(count));
  PushRange(0, at, m_nRows, m_nCols);
  if (m_pGrid) m_pGrid->EndBatch();
  ApplyFreeze();
  return TRUE;
}

BOOL CGXGridCore::RemoveCols(ROWCOL from, ROWCOL to) { return RemoveLines(false, from, to); }

BOOL CGXGridCore::RemoveRows(ROWCOL from, ROWCOL to) { return RemoveLines(true, from, to); }

BOOL CGXGridCore::RemoveLines(bool rows, ROWCOL from, ROWCOL to) {
  ROWCOL& count = rows ? m_nRows : m_nCols;
  if (from < 1 || to < from || to > count) return FALSE;
  const ROWCOL gone = to - from + 1;
  if (m_pGrid) {
    const int frozen = rows ? m_pGrid->GetNumberFrozenRows() : m_pGrid->GetNumberFrozenCols();
    if (static_cast<int>(count - gone) + 1 <= frozen) m_pGrid->FreezeTo(0, 0);
    m_pGrid->BeginBatch();
    // The toolkit trims a selected block that loses its last lines to one
    // line too many, past the new end; the selection is given again, cut to
    // the lines that stay, once they are gone.
    m_pGrid->ClearSelection();
  }
  DropCells(rows, from, to);
  std::vector<ROWCOL>& slots = rows ? m_rowSlots : m_colSlots;
  slots.erase(slots.begin() + from, slots.begin() + to + 1);
  count -= gone;
  NotifyCount(rows ? wxGRIDTABLE_NOTIFY_ROWS_DELETED : wxGRIDTABLE_NOTIFY_COLS_DELETED,
              static_cast<int>(from), static_cast<int>(gone));
  if (m_nCurrentRow > m_nRows || m_nCurrentCol > m_nCols) m_nCurrentRow = m_nCurrentCol = 0;
  if (rows)
    PushRange(from, 0, m_nRows, m_nCols);
  else
    PushRange(0, from, m_nRows, m_nCols);
  PushSelection();
  if (m_pGrid) m_pGrid->EndBatch();
  ApplyFreeze();
  return TRUE;
}

void CGXGridCore::DropCells(bool rows, ROWCOL first, ROWCOL last) {
  // The cells stored are looked for by their keys or, when fewer are stored
  // than the lines going have cells (a table whose cells come from a
  // source), found among the stored ones.
  const ROWCOL across = rows ? m_nCols + 1 : m_nRows + 1;
  const unsigned long long going = static_cast<unsigned long long>(last - first + 1) * across;
  if (m_cellStyles.size() < going) {
    std::vector<ROWCOL> slots;
    const std::vector<ROWCOL>& all = rows ? m_rowSlots : m_colSlots;
    slots.assign(all.begin() + first, all.begin() + last + 1);
    std::sort(slots.begin(), slots.end());
    for (auto it = m_cellStyles.begin(); it != m_cellStyles.end();) {
      const ROWCOL slot = static_cast<ROWCOL>(rows ? it->first >> 32 : it->first & 0xFFFFFFFFu);
      if (std::binary_search(slots.begin(), slots.end(), slot))
        it = m_cellStyles.erase(it);
      else
        ++it;
    }
  } else {
    for (ROWCOL line = first; line <= last; ++line)
      for (ROWCOL other = 0; other < across; ++other)
        m_cellStyles.erase(rows ? Key(line, other) : Key(other, line));
  }
  if (!rows)
    for (ROWCOL c = first; c <= last; ++c) m_colStyles.erase(m_colSlots[c]);
}

BOOL CGXGridCore::SetStyleRange(const CGXRange& range, const CGXStyle& style, GXModifyType type) {
  m_bComposed = false;
  if (range.IsCols()) {
    for (ROWCOL c = range.left; c <= std::min(range.right, m_nCols); ++c)
      m_colStyles[m_colSlots[c]].ChangeStyle(style, type);
  }
  ROWCOL top, left, bottom, right;
  if (!range.GetCells(m_nRows, m_nCols, top, left, bottom, right)) return !range.IsCells();
  if (!range.IsCols()) {
    for (ROWCOL r = top; r <= bottom; ++r)
      for (ROWCOL c = left; c <= right; ++c) m_cellStyles[Key(r, c)].ChangeStyle(style, type);
  }
  PushRange(top, left, bottom, right);
  return TRUE;
}

BOOL CGXGridCore::SetValueRange(const CGXRange& range, const CString& value) {
  return SetStyleRange(range, CGXStyle().SetValue(value));
}

void CGXGridCore::SetCellSource(const CGXCellSource* source) {
  m_pSource = source;
  PushRange(1, 1, m_nRows, m_nCols);
}

void CGXGridCore::RedrawRange(const CGXRange& range) {
  ROWCOL top, left, bottom, right;
  if (range.GetCells(m_nRows, m_nCols, top, left, bottom, right)) PushRange(top, left, bottom, right);
}

CGXStyle CGXGridCore::ComposeStyleRowCol(ROWCOL row, ROWCOL col) const {
  const bool header = row == 0 || col == 0;
  CGXStyle style = header ? m_headerStyle : m_standardStyle;
  if (row > m_nRows || col > m_nCols) return style;
  if (!header) {
    auto column = m_colStyles.find(m_colSlots[col]);
    if (column != m_colStyles.end()) style.ChangeStyle(column->second, gxOverride);
    if (m_pSource) m_pSource->ComposeCell(row, col, style);
  }
  if (m_cellStyles.empty()) return style;
  auto cell = m_cellStyles.find(Key(row, col));
  if (cell != m_cellStyles.end()) style.ChangeStyle(cell->second, gxOverride);
  return style;
}

CGXCellRenderer* CGXGridCore::Renderer(bool wrap, GXDraw3dFrameType frame) {
  CGXCellRenderer*& renderer = m_renderers[wrap ? 1 : 0][frame];
  if (!renderer) renderer = new CGXCellRenderer(wrap, frame);
  return renderer;
}

void CGXGridCore::NotifyCount(int message, int first, int second) {
  if (!m_pGrid) return;
  // The counts are the engine's already; the wxGrid sizes its rows and
  // columns from the message. The cell it keeps may be another one now.
  ForgetAttrs(0, 0, std::numeric_limits<ROWCOL>::max(), std::numeric_limits<ROWCOL>::max());
  wxGridTableMessage note(m_pGrid->GetTable(), message, first, second);
  m_pGrid->ProcessTableMessage(note);
}

wxGridCellAttr* CGXGridCore::CellAttr(ROWCOL row, ROWCOL col) {
  m_bAttrAsked = true;
  m_attrRow = row;
  m_attrCol = col;
  m_composed = ComposeStyleRowCol(row, col);
  m_bComposed = true;
  m_composedRow = row;
  m_composedCol = col;
  wxGridCellAttr* attr = SharedAttr(m_composed);
  attr->IncRef();
  return attr;
}

CString CGXGridCore::TableValue(ROWCOL row, ROWCOL col) {
  if (!m_bComposed || row != m_composedRow || col != m_composedCol) return GetValueRowCol(row, col);
  m_bComposed = false;
  return m_composed.GetValue();
}

wxGridCellAttr* CGXGridCore::SharedAttr(const CGXStyle& style) {
  const wxFont base = m_pGrid ? m_pGrid->GetDefaultCellFont() : *wxNORMAL_FONT;
  if (!(base == m_attrFont)) {
    for (auto& look : m_attrs) look.second->DecRef();
    m_attrs.clear();
    m_attrFont = base;
  }
  const CGXFont font = style.GetFont();
  const bool readOnly = style.GetReadOnly() || style.GetControl() == GX_IDS_CTRL_STATIC;
  const LookKey key(style.GetInterior(), style.GetTextColor(), font.GetIncludeBold() ? font.GetBold() : -1,
                    font.GetIncludeSize() ? std::lround(font.GetSize() * 100) : -1L,
                    style.GetHorizontalAlignment(), style.GetVerticalAlignment(), readOnly,
                    style.GetWrapText() != FALSE, style.GetDraw3dFrame());
  wxGridCellAttr*& attr = m_attrs[key];
  if (attr) return attr;
  attr = new wxGridCellAttr;
  attr->SetBackgroundColour(ToWx(style.GetInterior()));
  attr->SetTextColour(ToWx(style.GetTextColor()));
  attr->SetFont(font.GetIncludeBold() || font.GetIncludeSize() ? font.Apply(base) : base);
  attr->SetAlignment(WxHorizontal(style.GetHorizontalAlignment()), WxVertical(style.GetVerticalAlignment()));
  attr->SetReadOnly(readOnly);
  CGXCellRenderer* renderer = Renderer(style.GetWrapText() != FALSE, style.GetDraw3dFrame());
  renderer->IncRef();
  attr->SetRenderer(renderer);
  return attr;
}

void CGXGridCore::ForgetAttrs(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right) {
  // The wxGrid keeps the looks of the last cell it asked for, and only
  // those: forgetting them when that cell is in the range is enough.
  if (!m_bAttrAsked || m_attrRow < top || m_attrRow > bottom || m_attrCol < left || m_attrCol > right) return;
  m_pGrid->RefreshAttr(static_cast<int>(m_attrRow), static_cast<int>(m_attrCol));
  m_bAttrAsked = false;
}

void CGXGridCore::PushRange(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right) {
  // Cells change: a style composed before is no guide to a value now.
  m_bComposed = false;
  if (!m_pGrid || top > bottom || left > right) return;
  if (m_nLock > 0) {
    if (!m_bPending) {
      m_bPending = true;
      m_pendingTop = top, m_pendingLeft = left, m_pendingBottom = bottom, m_pendingRight = right;
    } else {
      m_pendingTop = std::min(m_pendingTop, top), m_pendingLeft = std::min(m_pendingLeft, left);
      m_pendingBottom = std::max(m_pendingBottom, bottom), m_pendingRight = std::max(m_pendingRight, right);
    }
    return;
  }
  bottom = std::min(bottom, m_nRows);
  right = std::min(right, m_nCols);
  if (top > bottom || left > right) return;
  ForgetAttrs(top, left, bottom, right);
  m_pGrid->RefreshBlock(static_cast<int>(top), static_cast<int>(left), static_cast<int>(bottom),
                        static_cast<int>(right));
}

BOOL CGXGridCore::SetColWidth(ROWCOL fromCol, ROWCOL toCol, int width) {
  if (!m_pGrid) return FALSE;
  for (ROWCOL c = fromCol; c <= std::min(toCol, m_nCols); ++c)
    m_pGrid->SetColSize(static_cast<int>(c), std::max(0, width));
  ApplyFreeze();
  return TRUE;
}

int CGXGridCore::GetColWidth(ROWCOL col) const {
  if (!m_pGrid || col > m_nCols) return 0;
  // A border being dragged moves the column on the screen only; its width
  // is the one it had until the release applies the new one.
  if (m_track == Track::kColWidth && col == m_nTrackCol) return m_nTrackStartWidth;
  return m_pGrid->GetColSize(static_cast<int>(col));
}

BOOL CGXGridCore::SetRowHeight(ROWCOL fromRow, ROWCOL toRow, int height) {
  if (!m_pGrid) return FALSE;
  height = std::max(0, height);
  // A row that has the height already is left alone: the table moves every
  // row below one it resizes.
  for (ROWCOL r = fromRow; r <= std::min(toRow, m_nRows); ++r)
    if (m_pGrid->GetRowSize(static_cast<int>(r)) != height) m_pGrid->SetRowSize(static_cast<int>(r), height);
  return TRUE;
}

void CGXGridCore::SetDefaultRowHeight(int height) {
  m_nDefaultRowHeight = std::max(0, height);
  if (!m_pGrid || m_nDefaultRowHeight == 0) return;
  // The rows there are, the header row among them, keep their heights.
  for (ROWCOL r = 0; r <= m_nRows; ++r)
    m_pGrid->SetRowSize(static_cast<int>(r), m_pGrid->GetRowSize(static_cast<int>(r)));
  m_pGrid->SetDefaultRowSize(m_nDefaultRowHeight, false);
  // The scroll bar steps a row at a time, so that the wheel's three lines a
  // notch are three rows and rows scroll into place whole.
  m_pGrid->SetScrollLineY(m_nDefaultRowHeight);
  m_pGrid->ForceRefresh();
}

ROWCOL CGXGridCore::GetTopRow() const {
  if (!m_pGrid || m_nRows == 0) return 0;
  // The scrolling part's top, in the table's logical rows; a row cut there
  // is not shown whole, and the next one is the first.
  // The toolkit's part windows are windows; their class is private to it.
  auto* window = reinterpret_cast<wxGridWindow*>(m_pGrid->GetGridWindow());
  const wxPoint top =
      m_pGrid->CalcGridWindowUnscrolledPosition(wxPoint(0, 0), window) + m_pGrid->GetGridWindowOffset(window);
  int row = m_pGrid->YToRow(top.y, true);
  if (row < 1) return 1;
  if (m_pGrid->CellToRect(row, 0).y < top.y && row < static_cast<int>(m_nRows)) ++row;
  return static_cast<ROWCOL>(row);
}

void CGXGridCore::GetShownRows(ROWCOL& top, ROWCOL& bottom) const {
  top = 1, bottom = 0;
  if (!m_pGrid || m_nRows == 0) return;
  auto* window = reinterpret_cast<wxGridWindow*>(m_pGrid->GetGridWindow());
  const wxPoint origin =
      m_pGrid->CalcGridWindowUnscrolledPosition(wxPoint(0, 0), window) + m_pGrid->GetGridWindowOffset(window);
  const int height = m_pGrid->GetGridWindow()->GetClientSize().y;
  const int first = m_pGrid->YToRow(origin.y, true);
  const int last = m_pGrid->YToRow(origin.y + std::max(0, height - 1), true);
  top = static_cast<ROWCOL>(std::max(first, 1));
  bottom = static_cast<ROWCOL>(std::max(last, 0));
}

BOOL CGXGridCore::ScrollRowsBy(int count) {
  if (!m_pGrid || m_nRows == 0 || count == 0) return FALSE;
  const int line = std::max(1, m_pGrid->GetScrollLineY());
  int x = 0, y = 0;
  m_pGrid->GetViewStart(&x, &y);
  // The logical top of the scrolling rows, from which the scroll position
  // counts.
  const int origin = m_pGrid->CellToRect(1, 0).y;
  const long top = static_cast<long>(y) * line + origin;
  int first = m_pGrid->YToRow(static_cast<int>(top), true);
  if (first < 1) first = 1;
  // A row partly scrolled away counts as the first: the next one is shown
  // whole one step down.
  const long target = std::clamp(static_cast<long>(first) + count, 1L, static_cast<long>(m_nRows));
  const int units = (m_pGrid->CellToRect(static_cast<int>(target), 0).y - origin) / line;
  if (units == y) return FALSE;
  m_pGrid->Scroll(x, units);
  return TRUE;
}

BOOL CGXGridCore::ScrollRowPages(int count) {
  if (!m_pGrid || m_nRows == 0) return FALSE;
  wxWindow* window = m_pGrid->GetGridWindow();
  const int rowHeight = std::max(1, m_pGrid->GetRowSize(static_cast<int>(std::max<ROWCOL>(GetTopRow(), 1))));
  const int page = std::max(1, (window ? window->GetClientSize().y : 0) / rowHeight);
  return ScrollRowsBy(count * page);
}

int CGXGridCore::GetRowHeight(ROWCOL row) const {
  if (!m_pGrid || row > m_nRows) return 0;
  return m_pGrid->GetRowSize(static_cast<int>(row));
}

BOOL CGXGridCore::SetFrozenCols(ROWCOL frozenCols, ROWCOL /*headerCols*/) {
  m_nFrozenCols = frozenCols;
  ApplyFreeze();
  return TRUE;
}

void CGXGridCore::ApplyFreeze() {
  if (!m_pGrid) return;
  // The header row, and column 0 with the frozen columns, stay in place;
  // the table can freeze only what it holds besides one more row or column.
  const int rows = m_pGrid->GetNumberRows() > 1 ? 1 : 0;
  const int cols = m_nFrozenCols > 0 && static_cast<int>(m_nFrozenCols) + 1 < m_pGrid->GetNumberCols()
                       ? static_cast<int>(m_nFrozenCols) + 1
                       : 0;
  if (rows == m_pGrid->GetNumberFrozenRows() && cols == m_pGrid->GetNumberFrozenCols()) return;
  // The frozen parts are windows of their own, made and dropped here: a
  // press tracked on one of them ends.
  CancelTracking();
  m_pCursorWindow = nullptr;
  m_bResizeCursor = false;
  // A window too small for the frozen part keeps the table unfrozen until
  // the next change.
  if (!m_pGrid->FreezeTo(rows, cols) && !m_pGrid->FreezeTo(rows, 0)) m_pGrid->FreezeTo(0, 0);
  OnTableWindowsChanged();
}

void CGXGridCore::SetScrollBarMode(int /*bar*/, int /*mode*/) {
  if (m_pGrid) m_pGrid->ShowScrollbars(wxSHOW_SB_DEFAULT, wxSHOW_SB_DEFAULT);
}

BOOL CGXGridCore::SetCurrentCell(ROWCOL row, ROWCOL col) {
  if (row < 1 || col < 1 || row > m_nRows || col > m_nCols) return FALSE;
  m_nCurrentRow = row;
  m_nCurrentCol = col;
  if (m_pGrid) m_pGrid->SetGridCursor(static_cast<int>(row), static_cast<int>(col));
  PushSelection();
  return TRUE;
}

BOOL CGXGridCore::GetCurrentCell(ROWCOL& row, ROWCOL& col) const {
  row = m_nCurrentRow;
  col = m_nCurrentCol;
  return m_nCurrentRow >= 1 && m_nCurrentCol >= 1;
}

void CGXGridCore::SelectRange(const CGXRange& range, BOOL select) {
  if (select)
    m_selection.push_back(range);
  else
    m_selection.clear();
  PushSelection();
}

void CGXGridCore::PushSelection() {
  if (!m_pGrid) return;
  m_pGrid->ClearSelection();
  for (const CGXRange& range : m_selection) {
    ROWCOL top, left, bottom, right;
    if (range.GetCells(m_nRows, m_nCols, top, left, bottom, right))
      m_pGrid->SelectBlock(static_cast<int>(top), static_cast<int>(left), static_cast<int>(bottom),
                           static_cast<int>(right), true);
  }
}

BOOL CGXGridCore::GetSelectedCols(CRowColArray& left, CRowColArray& right, BOOL rangeColsOnly,
                                  BOOL canUseCurrentCell) const {
  left.RemoveAll();
  right.RemoveAll();
  for (const CGXRange& range : m_selection) {
    if (rangeColsOnly && !range.IsCols() && !range.IsTable()) continue;
    ROWCOL t, l, b, r;
    if (!range.GetCells(m_nRows, m_nCols, t, l, b, r) && !range.IsCols()) continue;
    left.Add(range.IsRows() || range.IsTable() ? 1 : range.left);
    right.Add(range.IsRows() || range.IsTable() ? m_nCols : std::min(range.right, m_nCols));
  }
  if (left.GetSize() == 0 && canUseCurrentCell && m_nCurrentCol >= 1) {
    left.Add(m_nCurrentCol);
    right.Add(m_nCurrentCol);
  }
  return left.GetSize() > 0;
}

BOOL CGXGridCore::GetSelectedRows(CRowColArray& top, CRowColArray& bottom, BOOL rangeRowsOnly,
                                  BOOL canUseCurrentCell) const {
  top.RemoveAll();
  bottom.RemoveAll();
  for (const CGXRange& range : m_selection) {
    if (rangeRowsOnly && !range.IsRows() && !range.IsTable()) continue;
    ROWCOL t, l, b, r;
    if (!range.GetCells(m_nRows, m_nCols, t, l, b, r)) continue;
    top.Add(t);
    bottom.Add(b);
  }
  if (top.GetSize() == 0 && canUseCurrentCell && m_nCurrentRow >= 1) {
    top.Add(m_nCurrentRow);
    bottom.Add(m_nCurrentRow);
  }
  return top.GetSize() > 0;
}

BOOL CGXGridCore::LockUpdate(BOOL lock) {
  const BOOL was = m_nLock > 0;
  if (!m_pGrid) return was;
  if (lock && !was) {
    m_pGrid->BeginBatch();
    m_nLock = 1;
  } else if (!lock && was) {
    m_nLock = 0;
    // The end of the batch draws the whole table again.
    if (m_bPending) {
      m_bPending = false;
      ForgetAttrs(m_pendingTop, m_pendingLeft, std::min(m_pendingBottom, m_nRows),
                  std::min(m_pendingRight, m_nCols));
    }
    m_pGrid->EndBatch();
  }
  return was;
}

void CGXGridCore::Redraw() {
  if (m_pGrid) m_pGrid->ForceRefresh();
}

BOOL CGXGridCore::OnEndEditing(ROWCOL /*row*/, ROWCOL /*col*/) { return TRUE; }

void CGXGridCore::OnClickedButtonRowCol(ROWCOL /*row*/, ROWCOL /*col*/) {}

void CGXGridCore::OnModifyCell(ROWCOL /*row*/, ROWCOL /*col*/) { SetModified(TRUE); }

BOOL CGXGridCore::OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint /*point*/) {
  if (row == 0 && col >= 1) {
    // A column header selects its column.
    if (!(flags & MK_CONTROL)) m_selection.clear();
    SelectRange(CGXRange().SetCols(col, col));
    return TRUE;
  }
  if (row >= 1 && col >= 1) {
    if (flags & MK_SHIFT) return TRUE;  // the press extended the selection
    if (!(flags & MK_CONTROL)) m_selection.clear();
    SetCurrentCell(row, col);
    return TRUE;
  }
  return FALSE;
}

BOOL CGXGridCore::OnLButtonDblClkRowCol(ROWCOL /*row*/, ROWCOL /*col*/, UINT /*flags*/, CPoint /*point*/) {
  return FALSE;
}

BOOL CGXGridCore::HitTestCell(CPoint point, ROWCOL& row, ROWCOL& col, ROWCOL* border) const {
  row = col = 0;
  if (border) *border = 0;
  if (!m_pGrid) return FALSE;
  const wxPoint device(point.x, point.y);
  wxGridWindow* window = m_pGrid->DevicePosToGridWindow(device);
  if (!window) return FALSE;
  // A part's unscrolled positions leave out where the part sits in the
  // table.
  const wxPoint local = device - reinterpret_cast<wxWindow*>(window)->GetPosition();
  const wxPoint logical =
      m_pGrid->CalcGridWindowUnscrolledPosition(local, window) + m_pGrid->GetGridWindowOffset(window);
  const wxGridCellCoords cell = m_pGrid->XYToCell(logical, window);
  const int lastCol = m_pGrid->GetNumberCols() - 1;
  int hitCol = cell.GetCol();
  int hitRow = cell.GetRow();
  if (hitRow < 0 && logical.y >= 0 && logical.y < m_pGrid->GetRowSize(0)) hitRow = 0;
  if (border && hitRow == 0) {
    // The right border of the column under the point, or of the column
    // before it when the point is just right of that border.
    auto rightEdge = [&](int c) { return m_pGrid->CellToRect(0, c).GetRight() + 1; };
    const int probe = hitCol >= 0 ? hitCol : lastCol;
    for (int c = probe; c >= std::max(1, probe - 1); --c) {
      if (m_pGrid->GetColSize(c) <= 0) continue;
      if (std::abs(logical.x - rightEdge(c)) <= kBorderSlack) {
        *border = static_cast<ROWCOL>(c);
        break;
      }
    }
  }
  if (hitRow < 0 || hitCol < 0) return FALSE;
  row = static_cast<ROWCOL>(hitRow);
  col = static_cast<ROWCOL>(hitCol);
  return TRUE;
}

BOOL CGXGridCore::DoLButtonDown(UINT flags, CPoint point) {
  CancelTracking();
  ROWCOL row, col, border = 0;
  const BOOL inCell = HitTestCell(point, row, col, &border);
  if (border && m_wTrackColWidth != GX_TRACK_NOTHING) {
    m_track = Track::kColWidth;
    m_nTrackCol = border;
    m_nTrackStartX = point.x;
    m_nTrackStartWidth = m_pGrid->GetColSize(static_cast<int>(border));
  } else if (inCell) {
    m_track = Track::kCells;
    m_nTrackRow = row;
    m_nTrackCol = col;
    m_bDragSelect = false;
    if ((flags & MK_SHIFT) && row >= 1 && m_nCurrentRow >= 1) {
      m_selection.clear();
      SelectRange(CGXRange(m_nCurrentRow, m_nCurrentCol, row, col));
    }
  } else {
    return FALSE;
  }
  if (m_pMouseWindow && !m_pMouseWindow->HasCapture()) {
    m_pMouseWindow->CaptureMouse();
    m_pCaptureWindow = m_pMouseWindow;
  }
  return TRUE;
}

BOOL CGXGridCore::DoMouseMove(UINT /*flags*/, CPoint point) {
  if (m_track == Track::kColWidth) {
    // The column follows the pointer while the border is dragged.
    if (m_pGrid) m_pGrid->SetColSize(static_cast<int>(m_nTrackCol), DraggedWidth(point));
    return TRUE;
  }
  if (m_track == Track::kNone) {
    // Over a column border that can be dragged, the pointer says so.
    ROWCOL row, col, border = 0;
    HitTestCell(point, row, col, &border);
    const bool onBorder = border != 0 && m_wTrackColWidth != GX_TRACK_NOTHING;
    ShowResizeCursor(onBorder);
    return onBorder;
  }
  ROWCOL row, col;
  if (!HitTestCell(point, row, col) || row < 1 || col < 1 || m_nTrackRow < 1) return TRUE;
  if (!m_bDragSelect && row == m_nTrackRow && col == m_nTrackCol) return TRUE;
  m_bDragSelect = true;
  m_selection.clear();
  SelectRange(CGXRange(m_nTrackRow, m_nTrackCol, row, col));
  return TRUE;
}

BOOL CGXGridCore::DoLButtonUp(UINT flags, CPoint point) {
  if (m_track == Track::kNone) return FALSE;
  const Track track = m_track;
  m_track = Track::kNone;
  ReleaseMouse();
  if (track == Track::kColWidth) {
    SetColWidth(m_nTrackCol, m_nTrackCol, DraggedWidth(point));
    ShowResizeCursor(false);
    return TRUE;
  }
  ROWCOL row, col;
  if (!m_bDragSelect && HitTestCell(point, row, col) && row == m_nTrackRow && col == m_nTrackCol)
    OnLButtonClickedRowCol(row, col, flags, point);
  return TRUE;
}

BOOL CGXGridCore::DoLButtonDblClk(UINT flags, CPoint point) {
  CancelTracking();
  ROWCOL row, col;
  if (!HitTestCell(point, row, col)) return FALSE;
  return OnLButtonDblClkRowCol(row, col, flags, point);
}

int CGXGridCore::DraggedWidth(CPoint point) const {
  return std::max(0, m_nTrackStartWidth + point.x - m_nTrackStartX);
}

void CGXGridCore::ShowResizeCursor(bool show) {
  wxWindow* window = m_pMouseWindow;
  if (show == m_bResizeCursor && window == m_pCursorWindow) return;
  if (m_pCursorWindow && m_pCursorWindow != window) m_pCursorWindow->SetCursor(wxNullCursor);
  if (window) window->SetCursor(show ? wxCursor(wxCURSOR_SIZEWE) : wxNullCursor);
  m_pCursorWindow = window;
  m_bResizeCursor = show;
}

void CGXGridCore::CancelTracking() {
  // A column dragged and not released keeps the width it had.
  if (m_track == Track::kColWidth && m_pGrid && m_nTrackCol <= m_nCols)
    m_pGrid->SetColSize(static_cast<int>(m_nTrackCol), m_nTrackStartWidth);
  m_track = Track::kNone;
  ReleaseMouse();
}

void CGXGridCore::ReleaseMouse() {
  wxWindow* window = m_pCaptureWindow;
  m_pCaptureWindow = nullptr;
  if (window && window->HasCapture()) window->ReleaseMouse();
}

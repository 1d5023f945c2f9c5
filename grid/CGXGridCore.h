#pragma once
// The grid engine: row and column counts, the styles of cells, columns and
// headers, column widths and row heights, the frozen columns, the current
// cell and the selected ranges, and the processing of the left mouse button
// with its cell-event hooks. Rows and columns count from 1; row 0 is the
// column-header row and column 0 the row-header column, as in the table the
// engine draws into (a wxGrid whose cell (r, c) is the engine's (r, c); the
// wxGrid's own labels are not used). The wxGrid keeps no copy of the cells:
// it asks the engine, through a CGXGridTable, for the cells it shows, so a
// change costs what it changes, whatever the size of the table.
//
// The hooks are virtual: a grid window that derives from the engine can
// report an event before (or instead of) the engine's own handling, which is
// what the base implementation does.
//
// The cells below the header row can come from a cell source instead of
// the engine's store: the table then asks the source for the cells it
// shows when it shows them, and the source names what changed.
//
// Without a table (before one is attached) the engine keeps its counts,
// styles, current cell and selection all the same and draws nothing; sizes,
// hit tests and the mouse need the table.

#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <wx/font.h>

#include "CArray.h"
#include "CGXRange.h"
#include "CGXStyle.h"

class CGXCellRenderer;
class CGXCellSource;
class wxGrid;
class wxGridCellAttr;
class wxString;
class wxWindow;

typedef CArray<ROWCOL, ROWCOL> CRowColArray;

// Column-width tracking.
constexpr WORD GX_TRACK_NOTHING = 0x0000;
// While a column border is dragged the column follows the mouse on the
// screen; the engine's width of the column changes when the button is
// released.
constexpr WORD GX_TRACK_DEFAULT = 0x0001;

// Scroll bars.
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_BOTH = 3;
constexpr int gxnAutomatic = 0x0001;
constexpr int gxnEnabled = 0x0002;
constexpr int gxnEnhanced = 0x0010;

class CGXGridCore {
 public:
  CGXGridCore();
  virtual ~CGXGridCore();
  CGXGridCore(const CGXGridCore&) = delete;
  CGXGridCore& operator=(const CGXGridCore&) = delete;

  // Sets the table up with no rows and no columns besides the headers.
  void Initialize();

  // ==== Counts =============================================================
  BOOL SetRowCount(ROWCOL rows);
  ROWCOL GetRowCount() const { return m_nRows; }
  BOOL SetColCount(ROWCOL cols);
  ROWCOL GetColCount() const { return m_nCols; }
  // Columns put in before column at (1 to the count plus one), without
  // cells and with the table's default width; the columns from at on move
  // right with their cells, styles and widths.
  BOOL InsertCols(ROWCOL at, ROWCOL count);
  // Columns from to to go with their cells; the ones after them move left
  // with theirs. Rows the same.
  BOOL RemoveCols(ROWCOL from, ROWCOL to);
  BOOL RemoveRows(ROWCOL from, ROWCOL to);

  // ==== Styles and values ==================================================
  // Header cells (row 0 or column 0) start from the header style, others
  // from the standard style; a whole-column style applies to the column's
  // cells below the header, and a cell's own style comes last.
  BOOL SetStyleRange(const CGXRange& range, const CGXStyle& style, GXModifyType type = gxOverride);
  BOOL SetValueRange(const CGXRange& range, const CString& value);
  // What the cells below the header row show comes from the source (null:
  // from the store alone); a cell's own stored style still comes after it.
  // The source outlives the engine or is taken away first.
  void SetCellSource(const CGXCellSource* source);
  const CGXCellSource* GetCellSource() const { return m_pSource; }
  // The source gives something else for the cells of the range: they are
  // drawn again (now, or when unlocked while locked). Only the part on the
  // screen costs anything.
  void RedrawRange(const CGXRange& range);
  // The style the cell is drawn with: the header or standard style, the
  // column's, the source's, then the cell's own.
  CGXStyle ComposeStyleRowCol(ROWCOL row, ROWCOL col) const;
  CString GetValueRowCol(ROWCOL row, ROWCOL col) const { return ComposeStyleRowCol(row, col).GetValue(); }
  // The looks of the cell for the table: an attribute the caller owns one
  // reference of, shared by the cells that look alike.
  wxGridCellAttr* CellAttr(ROWCOL row, ROWCOL col);
  // The value for the table, which asks for a cell's looks and then for its
  // value as it draws the cell: the style composed for the looks gives it,
  // so that each drawn cell is composed once.
  CString TableValue(ROWCOL row, ROWCOL col);
  // A Windows-1252 text as the toolkit shows it.
  static wxString WxText(const CString& text);
  CGXStyle& StandardStyle() { return m_standardStyle; }
  CGXStyle& HeaderStyle() { return m_headerStyle; }

  // ==== Sizes ==============================================================
  BOOL SetColWidth(ROWCOL fromCol, ROWCOL toCol, int width);
  // The width the column has now, in pixels; 0 for a hidden column. While
  // its border is dragged, the width it had before.
  int GetColWidth(ROWCOL col) const;
  BOOL SetRowHeight(ROWCOL fromRow, ROWCOL toRow, int height);
  int GetRowHeight(ROWCOL row) const;
  // The height rows get when they are added (0: the table's own default);
  // the rows there are keep theirs. A line of the vertical scroll bar (the
  // wheel's and the arrows' step) is one such row.
  void SetDefaultRowHeight(int height);
  // The rows move by count rows (down when positive) as far as there are
  // rows to show; the thumb follows. By pages, a page being the rows shown
  // whole. False when nothing moved.
  BOOL ScrollRowsBy(int count);
  BOOL ScrollRowPages(int count);
  // The first object row shown whole below the header row; 0 without one.
  ROWCOL GetTopRow() const;
  // The rows the scrolling part shows, whole or in part; top above bottom
  // when none.
  void GetShownRows(ROWCOL& top, ROWCOL& bottom) const;
  // Columns 1 to frozenCols stay in place when the grid scrolls sideways;
  // the header row always stays when it scrolls down. Of the header
  // columns only column 0 exists here.
  BOOL SetFrozenCols(ROWCOL frozenCols, ROWCOL headerCols);
  ROWCOL GetFrozenCols() const { return m_nFrozenCols; }
  // The scroll bars come and go as the table needs them, whatever the mode.
  void SetScrollBarMode(int bar, int mode);
  void EnableTrackColWidth(WORD flags) { m_wTrackColWidth = flags; }
  WORD GetTrackColWidth() const { return m_wTrackColWidth; }

  // ==== Current cell and selection =========================================
  BOOL SetCurrentCell(ROWCOL row, ROWCOL col);
  // False when no cell is current.
  BOOL GetCurrentCell(ROWCOL& row, ROWCOL& col) const;
  // Adds the range to the selection or, with select false, clears it.
  void SelectRange(const CGXRange& range, BOOL select = TRUE);
  // Left and right columns of every selected range, in the order they were
  // selected; with rangeColsOnly only whole-column ranges count. Without a
  // selection, and when allowed, the current cell's column. False when
  // nothing was reported.
  BOOL GetSelectedCols(CRowColArray& left, CRowColArray& right, BOOL rangeColsOnly = FALSE,
                       BOOL canUseCurrentCell = TRUE) const;
  // The same for rows; whole columns reach over every row.
  BOOL GetSelectedRows(CRowColArray& top, CRowColArray& bottom, BOOL rangeRowsOnly = FALSE,
                       BOOL canUseCurrentCell = TRUE) const;

  // While locked the table is not redrawn; it draws what changed once, when
  // it is unlocked, however often it changed.
  // Returns the previous state.
  BOOL LockUpdate(BOOL lock = TRUE);
  void Redraw();
  BOOL IsModified() const { return m_bModified; }
  void SetModified(BOOL modified = TRUE) { m_bModified = modified != FALSE; }

  // ==== Cell-event hooks; the base versions are the engine's own handling ===
  // Editing of a cell is about to end: true lets it end.
  virtual BOOL OnEndEditing(ROWCOL row, ROWCOL col);
  // A push button inside a cell was clicked.
  virtual void OnClickedButtonRowCol(ROWCOL row, ROWCOL col);
  // The user changed the current cell's text: the grid is marked modified.
  virtual void OnModifyCell(ROWCOL row, ROWCOL col);
  // A click on a cell (press and release on it): the cell becomes current;
  // on a column header the column is selected. True when handled.
  virtual BOOL OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint point);
  // A double click on a cell: nothing further here. True when handled.
  virtual BOOL OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint point);
  // The button-up processing: ends what the press began. A dragged column
  // border gets its new width here; a release on the pressed cell raises
  // the click hook. False, doing nothing, when no press is being tracked.
  virtual BOOL DoLButtonUp(UINT flags, CPoint point);

  // ==== Mouse processing, points in the grid window's client area =========
  BOOL DoLButtonDown(UINT flags, CPoint point);
  BOOL DoMouseMove(UINT flags, CPoint point);
  // Ends any tracking begun by the press before it, then raises the
  // double-click hook for the cell under the point.
  BOOL DoLButtonDblClk(UINT flags, CPoint point);
  // True while a press is being tracked (the grid holds the mouse).
  BOOL IsTracking() const { return m_track != Track::kNone; }
  // Forgets the press being tracked without acting on it.
  void CancelTracking();
  // Whether the pointer shows that the border under it can be dragged.
  bool ShowsResizeCursor() const { return m_bResizeCursor; }
  // The cell under the point, header cells included; false outside every
  // cell. border is set to the column whose right border is under the
  // point in the header row, else 0.
  BOOL HitTestCell(CPoint point, ROWCOL& row, ROWCOL& col, ROWCOL* border = nullptr) const;

  // The table the engine draws into.
  wxGrid* GetTable() const { return m_pGrid; }

 protected:
  // The window that carries the engine hands over its table; the engine
  // draws into it from then on.
  void AttachTable(wxGrid* table);
  // The table made or dropped windows of its own (frozen parts).
  virtual void OnTableWindowsChanged() {}
  // The window that received the mouse event being processed; it holds the
  // mouse while a press is tracked.
  void SetMouseWindow(wxWindow* window) { m_pMouseWindow = window; }

 private:
  enum class Track { kNone, kColWidth, kCells };
  typedef unsigned long long CellKey;
  // Cells and column styles are stored under the slots of their row and
  // column: a slot stays with its row or column when others come or go
  // before it, so an insertion or removal moves no cell.
  CellKey Key(ROWCOL row, ROWCOL col) const {
    return (static_cast<CellKey>(m_rowSlots[row]) << 32) | m_colSlots[col];
  }
  // RemoveRows (rows true) or RemoveCols.
  BOOL RemoveLines(bool rows, ROWCOL from, ROWCOL to);
  // The cells (and column styles) of the rows (rows true) or columns first
  // to last, which are about to go.
  void DropCells(bool rows, ROWCOL first, ROWCOL last);

  // The table asks for the cells it shows; a changed range is drawn again
  // now, or when unlocked while locked.
  void PushRange(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right);
  // Forgets the looks the wxGrid keeps for a cell of the range.
  void ForgetAttrs(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right);
  // Tells the wxGrid that rows or columns came or went: the count appended,
  // or the position and count deleted.
  void NotifyCount(int message, int first, int second);
  void PushSelection();
  void ApplyFreeze();
  CGXCellRenderer* Renderer(bool wrap, GXDraw3dFrameType frame);
  // The table's looks of a cell of the style: one attribute per distinct
  // look, shared by every cell that has it.
  wxGridCellAttr* SharedAttr(const CGXStyle& style);
  void ReleaseMouse();
  int DraggedWidth(CPoint point) const;
  void ShowResizeCursor(bool show);

  wxGrid* m_pGrid = nullptr;
  ROWCOL m_nRows = 0;
  ROWCOL m_nCols = 0;
  ROWCOL m_nFrozenCols = 0;
  CGXStyle m_standardStyle;
  CGXStyle m_headerStyle;
  // Slot of each row and column, header ones included.
  std::vector<ROWCOL> m_rowSlots{0};
  std::vector<ROWCOL> m_colSlots{0};
  ROWCOL m_nNextRowSlot = 1, m_nNextColSlot = 1;
  std::unordered_map<ROWCOL, CGXStyle> m_colStyles;
  std::unordered_map<CellKey, CGXStyle> m_cellStyles;
  const CGXCellSource* m_pSource = nullptr;
  int m_nDefaultRowHeight = 0;
  // Interior, text colour, bold (-1 unset), size in hundredths of a point
  // (-1 unset), alignments, read-only, wrapping and frame.
  typedef std::tuple<COLORREF, COLORREF, int, long, DWORD, DWORD, bool, bool, int> LookKey;
  std::map<LookKey, wxGridCellAttr*> m_attrs;
  // The table's cell font the shared attributes were made from.
  wxFont m_attrFont;
  // The cell whose looks the table last asked for: the one the wxGrid
  // keeps, forgotten when its looks may have changed.
  bool m_bAttrAsked = false;
  ROWCOL m_attrRow = 0, m_attrCol = 0;
  // The style CellAttr composed last, until its value is taken or a change
  // of any cell is drawn.
  bool m_bComposed = false;
  ROWCOL m_composedRow = 0, m_composedCol = 0;
  CGXStyle m_composed;
  CGXCellRenderer* m_renderers[2][3] = {};
  WORD m_wTrackColWidth = GX_TRACK_DEFAULT;
  ROWCOL m_nCurrentRow = 0;
  ROWCOL m_nCurrentCol = 0;
  std::vector<CGXRange> m_selection;
  int m_nLock = 0;
  // The bounds of the cells changed while locked, drawn on unlock.
  bool m_bPending = false;
  ROWCOL m_pendingTop = 0, m_pendingLeft = 0, m_pendingBottom = 0, m_pendingRight = 0;
  bool m_bModified = false;

  wxWindow* m_pMouseWindow = nullptr;
  wxWindow* m_pCaptureWindow = nullptr;
  Track m_track = Track::kNone;
  ROWCOL m_nTrackRow = 0;
  ROWCOL m_nTrackCol = 0;
  int m_nTrackStartX = 0;
  int m_nTrackStartWidth = 0;
  bool m_bDragSelect = false;
  wxWindow* m_pCursorWindow = nullptr;
  bool m_bResizeCursor = false;
};

/*
 * Answers the wxGrid from the engine: counts add one for the header row and column, values and
 * looks come from the engine cell by cell, and a typed text is stored as the cell's own value.
 */
#include "CGXGridTable.h"

#include "CGXGridCore.h"
#include "CWindows1252.h"

int CGXGridTable::GetNumberRows() { return static_cast<int>(m_engine.GetRowCount()) + 1; }

int CGXGridTable::GetNumberCols() { return static_cast<int>(m_engine.GetColCount()) + 1; }

wxString CGXGridTable::GetValue(int row, int col) {
  if (row < 0 || col < 0) return wxString();
  return CGXGridCore::WxText(m_engine.TableValue(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)));
}

void CGXGridTable::SetValue(int row, int col, const wxString& value) {
  if (row < 0 || col < 0) return;
  std::string text;
  for (wxUniChar c : value) text.push_back(CWindows1252::FromUtf16(static_cast<unsigned>(c.GetValue())));
  m_engine.SetStyleRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)),
                         CGXStyle().SetValue(CString(text)));
}

wxGridCellAttr* CGXGridTable::GetAttr(int row, int col, wxGridCellAttr::wxAttrKind /*kind*/) {
  // With 3 engine rows GetNumberRows is 4, so rows 0 to 3 get looks and row 4 gets none.
  if (row < 0 || col < 0 || row > GetNumberRows() - 1 || col > GetNumberCols() - 1) return nullptr;
  return m_engine.CellAttr(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col));
}

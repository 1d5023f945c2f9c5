#pragma once
// The table behind the grid engine's wxGrid: it holds nothing of its own and
// answers every question the wxGrid asks (counts, texts, looks) from the
// engine's cell store, for the cells the wxGrid shows when it shows them.
// A change of a style therefore costs the store's entry, not a copy into
// the wxGrid; the engine tells the wxGrid what to draw again.

#include <wx/grid.h>

class CGXGridCore;

class CGXGridTable : public wxGridTableBase {
 public:
  explicit CGXGridTable(CGXGridCore& engine) : m_engine(engine) {}

  // The header row and column count with the engine's rows and columns.
  int GetNumberRows() override;
  int GetNumberCols() override;
  wxString GetValue(int row, int col) override;
  // A text typed into a cell becomes the cell's value in the engine.
  void SetValue(int row, int col, const wxString& value) override;
  wxGridCellAttr* GetAttr(int row, int col, wxGridCellAttr::wxAttrKind kind) override;
  // The looks come from the engine's styles; the wxGrid stores none.
  bool CanHaveAttributes() override { return false; }

 private:
  CGXGridCore& m_engine;
};

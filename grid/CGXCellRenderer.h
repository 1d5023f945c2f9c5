#pragma once
// Draws one grid cell the kit's way: the interior colour, an optional raised
// or inset three-dimensional frame, and the text aligned as the cell's
// attributes say, broken at "\n" and, when wrapping, between words.

#include <wx/grid.h>

#include "CGXStyle.h"

class CGXCellRenderer : public wxGridCellRenderer {
 public:
  CGXCellRenderer(bool wrap, GXDraw3dFrameType frame) : m_wrap(wrap), m_frame(frame) {}

  void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
            bool isSelected) override;
  wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) override;
  wxGridCellRenderer* Clone() const override { return new CGXCellRenderer(m_wrap, m_frame); }

  bool Wraps() const { return m_wrap; }
  GXDraw3dFrameType Frame() const { return m_frame; }

 private:
  wxArrayString Lines(wxDC& dc, const wxString& text, int width) const;

  bool m_wrap;
  GXDraw3dFrameType m_frame;
};

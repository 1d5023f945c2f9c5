#pragma once
// Draws one grid cell the kit's way: the interior colour, an optional raised
// or inset three-dimensional frame, and the text aligned as the cell's
// attributes say, broken at "\n" and, when wrapping, between words. Text
// taller than the cell shows its first lines; the grid window shows it whole
// in a tooltip. A text is laid out once for its font and width, and kept.

#include <wx/grid.h>

#include "CGXStyle.h"
#include "CGXTextLayouts.h"

class CGXCellRenderer : public wxGridCellRenderer {
 public:
  CGXCellRenderer(bool wrap, GXDraw3dFrameType frame) : m_wrap(wrap), m_frame(frame) {}

  void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
            bool isSelected) override;
  wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) override;
  wxGridCellRenderer* Clone() const override { return new CGXCellRenderer(m_wrap, m_frame); }

  bool Wraps() const { return m_wrap; }
  GXDraw3dFrameType Frame() const { return m_frame; }

  // Whether the cell of the size shows all of the text in the font: every
  // line, as broken here, within its width and height.
  bool ShowsWhole(wxDC& dc, const wxFont& font, const wxString& text, const wxSize& cell);
  // Where the first of lines of the height begins in a cell's inner area
  // (top y and height) by the vertical alignment. Text taller than the area
  // begins at its top, so that what fits is read from the first line on.
  static int TextTop(int innerTop, int innerHeight, int textHeight, int vertical);

 private:
  bool m_wrap;
  GXDraw3dFrameType m_frame;
  CGXTextLayouts m_layouts;
};

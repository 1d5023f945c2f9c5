/*
 * Draws a grid cell in three steps: it fills the interior, adds an optional frame, then draws the
 * text lines that the cached m_layouts give for the font, width and wrap mode. Each line is placed
 * by the cell's alignment and clipped to the area inside kMargin. GetBestSize and ShowsWhole
 * measure through the same layouts and margin, so their sizes agree with what Draw shows. TextTop
 * places the first line vertically, and a block of text too tall for the cell starts at the top.
 */
#include "CGXCellRenderer.h"

#include <wx/dc.h>
#include <wx/graphics.h>

namespace {
// Pixels between the cell's edge and its text on each side. The size checks subtract or add it
// twice.
const int kMargin = 2;
}  // namespace

void CGXCellRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
                           bool isSelected) {
  wxColour interior = attr.GetBackgroundColour();
  if (isSelected) {
    // A selected cell shows its own colour darkened, so that the colours
    // that mark the selection in the table stay readable.
    interior = interior.ChangeLightness(75);
  }
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(interior));
  dc.DrawRectangle(rect);

  // Cells one pixel thick get no frame. The light pen goes top-left for a raised frame and
  // bottom-right for an inset one.
  if (m_frame != gxFrameNormal && rect.width > 1 && rect.height > 1) {
    const wxPen light(wxColour(255, 255, 255));
    const wxPen dark(wxColour(128, 128, 128));
    const bool raised = m_frame == gxFrameRaised;
    dc.SetPen(raised ? light : dark);
    dc.DrawLine(rect.GetLeft(), rect.GetTop(), rect.GetRight(), rect.GetTop());
    dc.DrawLine(rect.GetLeft(), rect.GetTop(), rect.GetLeft(), rect.GetBottom());
    dc.SetPen(raised ? dark : light);
    // DrawLine leaves out its end point, so this line reaches one pixel further to fill the
    // bottom-right corner.
    dc.DrawLine(rect.GetLeft(), rect.GetBottom(), rect.GetRight() + 1, rect.GetBottom());
    dc.DrawLine(rect.GetRight(), rect.GetTop(), rect.GetRight(), rect.GetBottom());
  }

  const wxString text = grid.GetCellValue(row, col);
  if (text.empty()) return;
  dc.SetFont(attr.GetFont());
  dc.SetTextForeground(attr.GetTextColour());
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  wxRect inner = rect;
  inner.Deflate(kMargin);
  int horizontal = wxALIGN_LEFT, vertical = wxALIGN_TOP;
  attr.GetAlignment(&horizontal, &vertical);
  const CGXTextLayouts::Layout& layout = m_layouts.Get(dc, text, inner.width, m_wrap);
  int y = TextTop(inner.y, inner.height, layout.Height(), vertical);
  // The clipper lifts the clip when it goes out of scope, on every return.
  wxDCClipper clip(dc, inner);
  // A context that draws through a graphics context measures every text it
  // draws again, for a bounding box no cell uses: the lines, measured once
  // when laid out, go to the graphics context straight.
  wxGraphicsContext* graphics = dc.GetGraphicsContext();
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const wxString& line = layout.lines[i];
    const int width = layout.widths[i];
    int x = inner.x;
    if (horizontal == wxALIGN_CENTRE_HORIZONTAL || horizontal == wxALIGN_CENTRE)
      x += (inner.width - width) / 2;
    else if (horizontal == wxALIGN_RIGHT)
      x += inner.width - width;
    if (graphics)
      graphics->DrawText(line, x, y);
    else
      dc.DrawText(line, x, y);
    y += layout.lineHeight;
  }
}

wxSize CGXCellRenderer::GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) {
  dc.SetFont(attr.GetFont());
  const CGXTextLayouts::Layout& layout =
      m_layouts.Get(dc, grid.GetCellValue(row, col), grid.GetColSize(col) - 2 * kMargin, m_wrap);
  int width = 0;
  for (const int line : layout.widths) width = std::max(width, line);
  return wxSize(width + 2 * kMargin, layout.Height() + 2 * kMargin);
}

int CGXCellRenderer::TextTop(int innerTop, int innerHeight, int textHeight, int vertical) {
  // With innerTop 10, height 50 and text 20, centring gives 10 + 15 = 25 and bottom alignment
  // gives 40. Text 60 tall starts at 10.
  if (textHeight > innerHeight) return innerTop;
  if (vertical == wxALIGN_CENTRE_VERTICAL || vertical == wxALIGN_CENTRE)
    return innerTop + (innerHeight - textHeight) / 2;
  if (vertical == wxALIGN_BOTTOM) return innerTop + innerHeight - textHeight;
  return innerTop;
}

bool CGXCellRenderer::ShowsWhole(wxDC& dc, const wxFont& font, const wxString& text, const wxSize& cell) {
  if (text.empty()) return true;
  dc.SetFont(font);
  const int width = cell.x - 2 * kMargin;
  const CGXTextLayouts::Layout& layout = m_layouts.Get(dc, text, width, m_wrap);
  // A failure in either height or width means part of the text is cut off.
  if (layout.Height() > cell.y - 2 * kMargin) return false;
  for (const int line : layout.widths)
    if (line > width) return false;
  return true;
}

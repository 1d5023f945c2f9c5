#include "CGXCellRenderer.h"

#include <wx/dc.h>
#include <wx/tokenzr.h>

namespace {
const int kMargin = 2;

// Words that do not fit the width go onto the next line; a word wider than
// the width stands alone on its line.
void WrapLine(wxDC& dc, const wxString& line, int width, wxArrayString& out) {
  wxString current;
  wxStringTokenizer words(line, " ", wxTOKEN_RET_EMPTY_ALL);
  while (words.HasMoreTokens()) {
    const wxString word = words.GetNextToken();
    const wxString candidate = current.empty() ? word : current + " " + word;
    if (!current.empty() && dc.GetTextExtent(candidate).x > width) {
      out.Add(current);
      current = word;
    } else {
      current = candidate;
    }
  }
  out.Add(current);
}
}  // namespace

wxArrayString CGXCellRenderer::Lines(wxDC& dc, const wxString& text, int width) const {
  wxArrayString lines;
  wxStringTokenizer parts(text, "\n", wxTOKEN_RET_EMPTY_ALL);
  while (parts.HasMoreTokens()) {
    const wxString part = parts.GetNextToken();
    if (m_wrap)
      WrapLine(dc, part, width, lines);
    else
      lines.Add(part);
  }
  return lines;
}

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

  if (m_frame != gxFrameNormal && rect.width > 1 && rect.height > 1) {
    const wxPen light(wxColour(255, 255, 255));
    const wxPen dark(wxColour(128, 128, 128));
    const bool raised = m_frame == gxFrameRaised;
    dc.SetPen(raised ? light : dark);
    dc.DrawLine(rect.GetLeft(), rect.GetTop(), rect.GetRight(), rect.GetTop());
    dc.DrawLine(rect.GetLeft(), rect.GetTop(), rect.GetLeft(), rect.GetBottom());
    dc.SetPen(raised ? dark : light);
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
  const wxArrayString lines = Lines(dc, text, inner.width);
  const int lineHeight = dc.GetCharHeight();
  const int height = lineHeight * static_cast<int>(lines.size());
  int y = TextTop(inner.y, inner.height, height, vertical);
  wxDCClipper clip(dc, inner);
  for (const wxString& line : lines) {
    const int width = dc.GetTextExtent(line).x;
    int x = inner.x;
    if (horizontal == wxALIGN_CENTRE_HORIZONTAL || horizontal == wxALIGN_CENTRE)
      x += (inner.width - width) / 2;
    else if (horizontal == wxALIGN_RIGHT)
      x += inner.width - width;
    dc.DrawText(line, x, y);
    y += lineHeight;
  }
}

wxSize CGXCellRenderer::GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) {
  dc.SetFont(attr.GetFont());
  const wxArrayString lines = Lines(dc, grid.GetCellValue(row, col), grid.GetColSize(col) - 2 * kMargin);
  int width = 0;
  for (const wxString& line : lines) width = std::max(width, dc.GetTextExtent(line).x);
  return wxSize(width + 2 * kMargin, dc.GetCharHeight() * static_cast<int>(lines.size()) + 2 * kMargin);
}

int CGXCellRenderer::TextTop(int innerTop, int innerHeight, int textHeight, int vertical) {
  if (textHeight > innerHeight) return innerTop;
  if (vertical == wxALIGN_CENTRE_VERTICAL || vertical == wxALIGN_CENTRE)
    return innerTop + (innerHeight - textHeight) / 2;
  if (vertical == wxALIGN_BOTTOM) return innerTop + innerHeight - textHeight;
  return innerTop;
}

bool CGXCellRenderer::ShowsWhole(wxDC& dc, const wxFont& font, const wxString& text,
                                 const wxSize& cell) const {
  if (text.empty()) return true;
  dc.SetFont(font);
  const int width = cell.x - 2 * kMargin;
  const wxArrayString lines = Lines(dc, text, width);
  if (dc.GetCharHeight() * static_cast<int>(lines.size()) > cell.y - 2 * kMargin) return false;
  for (const wxString& line : lines)
    if (dc.GetTextExtent(line).x > width) return false;
  return true;
}

#include "CGXTextLayouts.h"

#include <wx/font.h>
#include <wx/tokenzr.h>

namespace {
// Words that do not fit the width go onto the next line; a word wider than
// the width stands alone on its line.
void WrapLine(wxDC& dc, const wxString& line, int width, std::vector<wxString>& out) {
  wxString current;
  wxStringTokenizer words(line, " ", wxTOKEN_RET_EMPTY_ALL);
  while (words.HasMoreTokens()) {
    const wxString word = words.GetNextToken();
    const wxString candidate = current.empty() ? word : current + " " + word;
    if (!current.empty() && dc.GetTextExtent(candidate).x > width) {
      out.push_back(current);
      current = word;
    } else {
      current = candidate;
    }
  }
  out.push_back(current);
}
}  // namespace

CGXTextLayouts::Layout CGXTextLayouts::Make(wxDC& dc, const wxString& text, int width, bool wrap) {
  Layout layout;
  wxStringTokenizer parts(text, "\n", wxTOKEN_RET_EMPTY_ALL);
  while (parts.HasMoreTokens()) {
    const wxString part = parts.GetNextToken();
    if (wrap)
      WrapLine(dc, part, width, layout.lines);
    else
      layout.lines.push_back(part);
  }
  for (const wxString& line : layout.lines) layout.widths.push_back(dc.GetTextExtent(line).x);
  layout.lineHeight = dc.GetCharHeight();
  return layout;
}

const std::wstring& CGXTextLayouts::FontKey(const wxFont& font) {
  // A copy of the same font shares its data: only another one is described.
  if (!m_describedFont.IsOk() || !font.IsSameAs(m_describedFont)) {
    m_fontKey = font.GetNativeFontInfoDesc().ToStdWstring();
    m_describedFont = font;
  }
  return m_fontKey;
}

const CGXTextLayouts::Layout& CGXTextLayouts::Get(wxDC& dc, const wxString& text, int width, bool wrap) {
  // The key: font, wrapping and width, then the text, apart by characters
  // no font description or number holds.
  std::wstring key = FontKey(dc.GetFont());
  key += L'\x1';
  key += wrap ? L'w' : L'n';
  key += std::to_wstring(wrap ? width : 0);
  key += L'\x1';
  key += text.ToStdWstring();
  auto found = m_layouts.find(key);
  if (found != m_layouts.end()) return found->second;
  if (m_layouts.size() >= kCapacity) m_layouts.clear();
  return m_layouts.emplace(std::move(key), Make(dc, text, width, wrap)).first->second;
}

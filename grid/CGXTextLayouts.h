#pragma once
// The lines a cell's text is laid out in, kept by text, font, width and
// wrapping: measuring a text word by word is what a cell's drawing costs
// most, and the same texts are drawn again at every paint of the same rows.
// The measures come from the device context the first layout was made on;
// every context the grid draws with measures alike on one screen.

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/string.h>

#include <string>
#include <unordered_map>
#include <vector>

class CGXTextLayouts {
 public:
  struct Layout {
    // The text broken at "\n" and, when wrapping, between words; each line
    // with its width.
    std::vector<wxString> lines;
    std::vector<int> widths;
    int lineHeight = 0;
    int Height() const { return lineHeight * static_cast<int>(lines.size()); }
  };

  // The layout of the text in the dc's font within the width; the dc's font
  // is the one set.
  const Layout& Get(wxDC& dc, const wxString& text, int width, bool wrap);
  // How many layouts are kept.
  size_t Size() const { return m_layouts.size(); }

  // Layouts kept at most; past that the cache starts anew, a screen's worth
  // being far fewer.
  static constexpr size_t kCapacity = 4096;

 private:
  static Layout Make(wxDC& dc, const wxString& text, int width, bool wrap);
  // The description of the font, kept for the font last described: the
  // cells of a paint share a few fonts, and describing one is not free.
  const std::wstring& FontKey(const wxFont& font);

  std::unordered_map<std::wstring, Layout> m_layouts;
  wxFont m_describedFont;
  std::wstring m_fontKey;
};

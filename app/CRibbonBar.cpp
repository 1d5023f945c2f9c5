/*
 * Extends the toolkit's ribbon bar so callers can read where each tab and the help button sit, and
 * places a quick-access toolbar at the left of the tab row. The toolbar is placed again when it is
 * set, after every Realize and on every resize, and the tabs' left margin is widened to clear it.
 */
#include "CRibbonBar.h"

#include <wx/ribbon/page.h>

#include <algorithm>
#include <cctype>

namespace {
// Room between the quick-access toolbar and the first tab.
const int kQuickAccessGap = 12;
}  // namespace

CRibbonBar::CRibbonBar() {
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    // Skipped so the base bar still handles the resize before the toolbar is placed.
    event.Skip();
    PlaceQuickAccessBar();
  });
}

wxRect CRibbonBar::GetTabRect(size_t page) const {
  if (page >= m_pages.GetCount() || !m_pages.Item(page).shown) return wxRect();
  return m_pages.Item(page).rect;
}

void CRibbonBar::SetQuickAccessBar(wxWindow* bar) {
  m_quickAccess = bar;
  PlaceQuickAccessBar();
}

int CRibbonBar::FindPageByKeyTip(int letter) const {
  for (size_t i = 0; i < m_pages.GetCount(); ++i) {
    const wxString label = m_pages.Item(i).page->GetLabel();
    // Compares the first letters without regard to case; when two labels share a letter, the lower
    // page index wins.
    if (!label.empty() && std::toupper(static_cast<int>(label[0].GetValue())) == std::toupper(letter))
      return static_cast<int>(i);
  }
  return wxNOT_FOUND;
}

bool CRibbonBar::Realize() {
  const bool realized = wxRibbonBar::Realize();
  PlaceQuickAccessBar();
  return realized;
}

void CRibbonBar::PlaceQuickAccessBar() {
  if (!m_quickAccess) return;
  const wxSize size = m_quickAccess->GetBestSize();
  // Before the bar is realized the tab height can still be zero, so the toolbar's own height
  // serves as the row.
  const int rowHeight = m_tab_height > 0 ? m_tab_height : size.y;
  // Centred in the row and never taller than it: a 100x22 toolbar in a 28-pixel row goes to y 3
  // with height 22 and makes the left margin 112; a 30-pixel-high one goes to y 0 with height 28.
  m_quickAccess->SetSize(2, std::max(0, (rowHeight - size.y) / 2), size.x, std::min(size.y, rowHeight));
  const int left = size.x + kQuickAccessGap;
  if (m_tab_margin_left != left) SetTabCtrlMargins(left, m_tab_margin_right);
  // Raised above the bar's other children so that it stays visible on top of the tab row.
  m_quickAccess->Raise();
}

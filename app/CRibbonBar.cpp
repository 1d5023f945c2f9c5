#include "CRibbonBar.h"

wxRect CRibbonBar::GetTabRect(size_t page) const {
  if (page >= m_pages.GetCount() || !m_pages.Item(page).shown) return wxRect();
  return m_pages.Item(page).rect;
}

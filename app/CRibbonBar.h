#pragma once
// The ribbon bar, with what the toolkit's bar keeps to itself: where each
// category's tab is drawn. The quick-access toolbar and the key tips are
// placed by it.

#include <wx/ribbon/bar.h>

class CRibbonBar : public wxRibbonBar {
 public:
  // Made by the ribbon resource (LoadObject into this instance).
  CRibbonBar() = default;

  // The tab of a category in the bar's client coordinates; empty when the
  // page does not exist or its tab is not shown.
  wxRect GetTabRect(size_t page) const;
  // The help button at the right end of the tab row (About), in client
  // coordinates; empty when it is not shown.
  wxRect GetHelpButtonRect() const { return m_help_button_rect; }
};

#pragma once
// The ribbon bar, with what the toolkit's bar keeps to itself: where each
// category's tab and the help button are drawn. It also carries the
// quick-access toolbar at the left of its tab row, and knows the key tip of
// each category: the first letter of its label.

#include <wx/ribbon/bar.h>

class CRibbonBar : public wxRibbonBar {
 public:
  // Made by the ribbon resource (LoadObject into this instance).
  CRibbonBar();

  // The tab of a category in the bar's client coordinates; empty when the
  // page does not exist or its tab is not shown.
  wxRect GetTabRect(size_t page) const;
  // The help button at the right end of the tab row (About), in client
  // coordinates; empty when it is not shown.
  wxRect GetHelpButtonRect() const { return m_help_button_rect; }

  // The toolbar shown at the left of the tab row; the tabs start right of
  // it.
  void SetQuickAccessBar(wxWindow* bar);
  wxWindow* GetQuickAccessBar() const { return m_quickAccess; }

  // The category whose key tip is the letter; wxNOT_FOUND for none.
  int FindPageByKeyTip(int letter) const;

  bool Realize() override;

 private:
  void PlaceQuickAccessBar();

  wxWindow* m_quickAccess = nullptr;
};

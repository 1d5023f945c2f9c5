/*
 * Finds the menus' titles on the frame's menu bar by clicking along it and seeing which menu
 * opens, then hands RealInput the title's click and an anchor below it to open the menu and choose
 * an entry. Titles found on the way are kept in m_titles, so a title is clicked for only once per
 * driver.
 */
#include "MenuBarDriver.h"

#include <wx/menu.h>

#include "CCommandTable.h"
#include "CMainFrame.h"
#include "RealInput.h"

namespace {
const int kBarScanStep = 12;
const int kBarScanEnd = 500;
const int kIndent = 16;
}  // namespace

// The bar lies between the frame's outer top and its client area's top, so its middle is their
// mean: an outer top at 100 and a client top at 140 give 120.
int MenuBarDriver::BarMiddle() const {
  const int top = m_frame->GetScreenPosition().y;
  const int client = m_frame->ClientToScreen(wxPoint(0, 0)).y;
  return (top + client) / 2;
}

wxMenu* MenuBarDriver::MenuOpenedBy(const std::function<void()>& action) {
  return m_input.MenuOpenedBy(m_frame, action);
}

wxPoint MenuBarDriver::TitlePoint(const wxString& title) {
  auto known = m_titles.find(title);
  if (known != m_titles.end()) return known->second;
  const int left = m_frame->GetScreenPosition().x;
  // The scan steps 12 pixels at a time from 4 past the frame's left edge to 500 past it. Every
  // title it opens on the way is kept at the first point that opened it, so later lookups of those
  // titles click nothing.
  for (int x = left + 4; x < left + kBarScanEnd; x += kBarScanStep) {
    const wxPoint at(x, BarMiddle());
    wxMenu* opened = MenuOpenedBy([&] { m_input.Click(at); });
    if (!opened) continue;
    // The bar's own label of the menu that opened.
    wxString name;
    wxMenuBar* bar = m_frame->GetMenuBar();
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
      if (bar->GetMenu(i) == opened) name = bar->GetMenuLabelText(i);
    if (!name.empty() && !m_titles.count(name)) m_titles[name] = at;
    if (name == title) return at;
  }
  return wxPoint(-1, -1);
}

bool MenuBarDriver::Choose(const wxString& title, int entryCommand) {
  const wxPoint at = TitlePoint(title);
  if (at.x < 0) return false;
  // Half an indent left of the title's point, at the client area's top, just under the bar.
  const wxPoint anchor(at.x - kIndent / 2, m_frame->ClientToScreen(wxPoint(0, 0)).y);
  return m_input.ChooseFromMenu(
      m_frame, [&] { m_input.Click(at); }, anchor, CCommandTable::ResourceId(entryCommand));
}

bool MenuBarDriver::ChooseInSubmenu(const wxString& title, int submenuId, int entryWindowId) {
  const wxPoint at = TitlePoint(title);
  if (at.x < 0) return false;
  const wxPoint anchor(at.x - kIndent / 2, m_frame->ClientToScreen(wxPoint(0, 0)).y);
  return m_input.ChooseFromSubmenu(
      m_frame, [&] { m_input.Click(at); }, anchor, submenuId, entryWindowId);
}

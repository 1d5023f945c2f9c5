/*
 * Finds a ribbon element by its id and acts on it with real input, as a person would. Show is the
 * common first step of every action except ClickHelp: it lets pending work finish, clicks the
 * element's category tab, clicks its minimised panel open, settles again and then asks Measure
 * whether the whole rectangle can be seen. A failure reason goes both into the returned Place and
 * into m_lastWhy. Buttons live in a button bar and are measured by their item rectangle; other
 * controls are measured as windows. The actions then click a point derived from that rectangle, or
 * turn the wheel over it.
 */
#include "RibbonDriver.h"

#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>

#include <algorithm>
#include <string>

#include "CCommandTable.h"
#include "CMainFrame.h"
#include "CRibbonBar.h"
#include "RealInput.h"

// For a 32x60 large button: min(10,8) and min(10,15), so the top-left plus (8,10); for an 80x22
// small one: (10,5).
wxPoint RibbonDriver::MainPart(const wxRect& rect) {
  // The icon's corner: the top of a large button, the left of a small one.
  return rect.GetTopLeft() + wxPoint(std::min(10, rect.width / 4), std::min(10, rect.height / 4));
}

// Four pixels in from the bottom-right corner.
wxPoint RibbonDriver::ArrowPart(const wxRect& rect) {
  // The arrow: the bottom of a large button, the right of a small one.
  return rect.GetBottomRight() - wxPoint(4, 4);
}

// Null when the id is no button of any bar.
wxRibbonButtonBar* RibbonDriver::BarOf(int id) const { return m_frame->GetRibbonIndex().FindButtonBar(id); }

// A button is an item of its bar, not a window, so its bar stands for it; every other id is looked
// up as a control.
wxWindow* RibbonDriver::WindowOf(int id) const {
  if (wxRibbonButtonBar* bar = BarOf(id)) return bar;
  return m_frame->FindRibbonControl(id);
}

// Walks up the parents to the nearest ribbon panel; null when there is none.
wxRibbonPanel* RibbonDriver::PanelOf(int id) const {
  for (wxWindow* w = WindowOf(id); w; w = w->GetParent()) {
    if (auto* panel = dynamic_cast<wxRibbonPanel*>(w)) {
      // While a minimised panel is open, its elements live in a copy of it.
      if (wxRibbonPanel* original = panel->GetExpandedDummy()) return original;
      return panel;
    }
  }
  return nullptr;
}

// size_t(-1) when there is no panel, the panel's parent is no page, or the bar does not know the
// page.
size_t RibbonDriver::CategoryOf(int id) const {
  wxRibbonPanel* panel = PanelOf(id);
  auto* page = panel ? dynamic_cast<wxRibbonPage*>(panel->GetParent()) : nullptr;
  const int number = page ? m_frame->GetRibbonBar()->GetPageNumber(page) : wxNOT_FOUND;
  return number == wxNOT_FOUND ? static_cast<size_t>(-1) : static_cast<size_t>(number);
}

// An already active page is not clicked again. An empty tab rectangle means the tab cannot be
// clicked.
bool RibbonDriver::OpenCategory(size_t page) {
  CRibbonBar* bar = m_frame->GetRibbonBar();
  if (bar->GetActivePage() == static_cast<int>(page)) return true;
  const wxRect tab = bar->GetTabRect(page);
  if (tab.IsEmpty()) return false;
  m_input.Click(bar->ClientToScreen(tab.GetPosition() + tab.GetSize() / 2));
  return m_input.WaitFor([&] { return bar->GetActivePage() == static_cast<int>(page); },
                         "the category " + std::to_string(page) + " to open");
}

RibbonDriver::Place RibbonDriver::Show(int id) {
  Place place;
  // What the last action still has queued (a panel closing after a
  // choice) happens first.
  m_input.Settle();
  // Each failure below appends its reason to this prefix and copies the result into place.why.
  m_lastWhy = wxString::Format("%d: ", id);
  if (!WindowOf(id)) {
    place.why = m_lastWhy += "not in the ribbon";
    return place;
  }
  if (!OpenCategory(CategoryOf(id))) {
    place.why = m_lastWhy += "its category's tab cannot be clicked";
    return place;
  }
  wxRibbonPanel* panel = PanelOf(id);
  // Only a closed minimised panel is clicked; one already open is used as it is, so it gets no
  // second click.
  if (panel && panel->IsMinimised()) {
    place.minimisedPanel = true;
    if (!panel->GetExpandedPanel()) {
      m_input.ClickMiddleOf(panel);
      if (!m_input.WaitFor([&] { return panel->GetExpandedPanel() != nullptr; },
                           std::to_string(id) + ": its minimised panel to open")) {
        place.why = m_lastWhy += "its minimised panel does not open when clicked";
        return place;
      }
    }
  }
  // Lets the opened category or panel lay out before its elements are measured.
  m_input.Settle();
  const Place measured = Measure(id);
  place.rect = measured.rect;
  place.shown = measured.shown;
  place.why = measured.why;
  // Rebuilt here so m_lastWhy holds just the id prefix when the element is shown.
  m_lastWhy = wxString::Format("%d: ", id) + place.why;
  return place;
}

// Checks in turn: a size, visibility, clipping by each enclosing window up to its top-level one,
// then the screen; the first that fails gives the reason.
RibbonDriver::Place RibbonDriver::Measure(int id) const {
  Place place;
  wxWindow* window = WindowOf(id);
  if (wxRibbonButtonBar* bar = BarOf(id)) {
    // The item rectangle is in the bar's client coordinates, keyed by the id
    // CCommandTable::ResourceId maps the command to.
    const wxRect item = bar->GetItemRect(CCommandTable::ResourceId(id));
    place.rect = wxRect(bar->ClientToScreen(item.GetPosition()), item.GetSize());
  } else {
    place.rect = window->GetScreenRect();
  }
  if (place.rect.IsEmpty()) {
    place.why = "it has no size";
    return place;
  }
  if (!window->IsShownOnScreen()) {
    place.why = "it is hidden";
    return place;
  }
  // Every window it lies in clips it, and so does the screen.
  for (wxWindow* w = window; w; w = w->IsTopLevel() ? nullptr : w->GetParent()) {
    const wxRect area(w->ClientToScreen(wxPoint(0, 0)), w->GetClientSize());
    if (!area.Contains(place.rect)) {
      place.why =
          wxString::Format("it is cut off by its %s \"%s\" (%d,%d %dx%d)", w->GetClassInfo()->GetClassName(),
                           w->GetLabel(), area.x, area.y, area.width, area.height);
      return place;
    }
  }
  // The screen is the display the window is on.
  const wxRect screen = wxDisplay(window).GetGeometry();
  if (!screen.Contains(place.rect)) {
    place.why = "it is off the screen";
    return place;
  }
  place.shown = true;
  return place;
}

bool RibbonDriver::Click(int id) {
  const Place place = Show(id);
  if (!place.shown) return false;
  // Bar buttons get their main part, so a split button's arrow is not hit; other controls are
  // clicked in the middle.
  m_input.Click(BarOf(id) ? MainPart(place.rect) : place.rect.GetPosition() + place.rect.GetSize() / 2);
  return true;
}

bool RibbonDriver::Choose(int buttonId, int entryCommand) {
  const Place place = Show(buttonId);
  if (!place.shown) return false;
  // The menu is expected to open at the button's bottom-left; the bar owns the menu and gets its
  // events.
  return m_input.ChooseFromMenu(
      BarOf(buttonId), [&] { m_input.Click(ArrowPart(place.rect)); }, place.rect.GetBottomLeft(),
      CCommandTable::ResourceId(entryCommand));
}

bool RibbonDriver::DropDownOpens(int buttonId) {
  const Place place = Show(buttonId);
  if (!place.shown) return false;
  return m_input.MenuOpenedBy(BarOf(buttonId), [&] { m_input.Click(ArrowPart(place.rect)); }) != nullptr;
}

bool RibbonDriver::Toggle(int id) {
  const Place place = Show(id);
  if (!place.shown) return false;
  // The box itself, at the left.
  m_input.Click(wxPoint(place.rect.x + 8, place.rect.y + place.rect.height / 2));
  return true;
}

bool RibbonDriver::Type(int id, const char* text) {
  const Place place = Show(id);
  if (!place.shown) return false;
  m_input.Click(wxPoint(place.rect.x + place.rect.width / 3, place.rect.y + place.rect.height / 2));
  // Ctrl+A selects the existing text so that typing replaces it.
  m_input.Key('A', wxMOD_CONTROL);
  m_input.Type(text);
  return true;
}

bool RibbonDriver::Enter(int id, const char* text) {
  if (!Type(id, text)) return false;
  // Return commits what Type left in the box.
  m_input.Key(WXK_RETURN);
  return true;
}

bool RibbonDriver::Pick(int id, int index) {
  auto* combo = dynamic_cast<wxComboBox*>(m_frame->FindRibbonControl(id));
  const Place place = Show(id);
  // An id that is no combo box fails even when its window is shown.
  if (!combo || !place.shown) return false;
  // The wheel over a combo box steps through its list: up to the top, then
  // down to the item.
  const wxPoint over(place.rect.GetRight() - 8, place.rect.y + place.rect.height / 2);
  // Turning up as many clicks as there are items reaches item 0 from any selection; then index
  // clicks down. For index 2 of 5 items: up 5 to 0, down 2 to 2.
  m_input.Wheel(over, static_cast<int>(combo->GetCount()));
  m_input.Wheel(over, -index);
  return m_input.WaitFor([&] { return combo->GetSelection() == index; },
                         std::to_string(id) + ": the item " + std::to_string(index) + " to be chosen");
}

// Takes no route through Show: no category is opened and no settling comes first. An empty
// rectangle means there is no help button to click.
bool RibbonDriver::ClickHelp() {
  CRibbonBar* bar = m_frame->GetRibbonBar();
  const wxRect help = bar->GetHelpButtonRect();
  if (help.IsEmpty()) return false;
  m_input.Click(bar->ClientToScreen(help.GetPosition() + help.GetSize() / 2));
  return true;
}

/*
 * Finds a pane's tab, the close button on it and its button on the strip of auto-hidden panes, in
 * screen coordinates, through the frame's pane layout. It clicks them through RealInput and then
 * waits until the layout reports the state the action leads to. When nothing shows the pane, the
 * finders give an empty rect or (-1, -1), and the click methods then return false without
 * clicking.
 */
#include "PaneDriver.h"

#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>

#include "CCommandTable.h"
#include "CMainFrame.h"
#include "CPaneLayout.h"
#include "CommandIds.h"
#include "RealInput.h"

namespace {
// The tab control that holds the pane's tab, and the tab's index in it.
wxAuiTabCtrl* TabCtrlOf(wxAuiNotebook* book, const wxWindow* pane, size_t& index) {
  // A pane in no notebook has no tab control.
  if (!book) return nullptr;
  for (wxWindow* child : book->GetChildren()) {
    auto* tabs = dynamic_cast<wxAuiTabCtrl*>(child);
    // Hidden tab controls are skipped, and index is set only when a shown one holds the pane.
    if (!tabs || !tabs->IsShown()) continue;
    wxAuiNotebookPageArray& pages = tabs->GetPages();
    for (size_t i = 0; i < pages.GetCount(); ++i)
      if (pages.Item(i).window == pane) {
        index = i;
        return tabs;
      }
  }
  return nullptr;
}

// Where each entry of a tab's menu puts the pane.
CPaneLayout::State StateAfter(int entryCommand) {
  // Any other command, ID_PANE_DOCKING among them, is expected to leave the pane docked.
  switch (entryCommand) {
    case ID_PANE_FLOATING:
      return CPaneLayout::State::kFloating;
    case ID_PANE_AUTO_HIDE:
      return CPaneLayout::State::kAutoHidden;
    case ID_PANE_HIDE:
      return CPaneLayout::State::kHidden;
    default:
      return CPaneLayout::State::kDocked;
  }
}
}  // namespace

// True once the layout's state for the pane equals state within WaitFor's limit; the message names
// the pane if it never does.
bool PaneDriver::WaitForState(const wxWindow* pane, CPaneLayout::State state) {
  CPaneLayout& layout = m_frame->GetPaneLayout();
  return m_input.WaitFor([&] { return layout.GetState(pane) == state; },
                         "the pane " + pane->GetName().ToStdString() + " to change its place");
}

wxRect PaneDriver::TabOf(const wxWindow* pane) const {
  size_t index = 0;
  wxAuiTabCtrl* tabs = TabCtrlOf(m_frame->GetPaneLayout().NotebookOf(pane), pane, index);
  if (!tabs) return wxRect();
  // A page's rect is in its tab control's client coordinates, so only the position is moved to the
  // screen.
  const wxRect rect = tabs->GetPages().Item(index).rect;
  return wxRect(tabs->ClientToScreen(rect.GetPosition()), rect.GetSize());
}

wxPoint PaneDriver::CloseButtonOf(const wxWindow* pane) const {
  size_t index = 0;
  wxAuiTabCtrl* tabs = TabCtrlOf(m_frame->GetPaneLayout().NotebookOf(pane), pane, index);
  if (!tabs) return wxPoint(-1, -1);
  // The button lies at the tab's right end: the point there that the tab
  // control takes for its close button.
  const wxRect rect = tabs->GetPages().Item(index).rect;
  // Walks leftward from the tab's right edge to its middle at mid-height and stops at the first
  // point the tab control takes for its close button. The point 3 pixels left of it is returned,
  // inside the button rather than on its edge. For a tab at x 100 and 80 wide, x runs from 179
  // down to 141.
  for (int x = rect.GetRight(); x > rect.x + rect.width / 2; --x) {
    wxAuiTabContainerButton* button = nullptr;
    const int y = rect.y + rect.height / 2;
    if (tabs->ButtonHitTest(x, y, &button) && button && button->id == wxAUI_BUTTON_CLOSE)
      return tabs->ClientToScreen(wxPoint(x - 3, y));
  }
  return wxPoint(-1, -1);
}

wxRect PaneDriver::StripButtonOf(const wxWindow* pane) const {
  CPaneLayout& layout = m_frame->GetPaneLayout();
  wxAuiToolBar* strip = layout.GetAutoHideBar();
  const int button = layout.AutoHideButtonOf(pane);
  // No strip button for the pane, or a strip not on the screen, gives an empty rect.
  if (button == wxID_NONE || !strip->IsShownOnScreen()) return wxRect();
  const wxRect rect = strip->GetToolRect(button);
  return wxRect(strip->ClientToScreen(rect.GetPosition()), rect.GetSize());
}

bool PaneDriver::ClickTab(const wxWindow* pane) {
  const wxRect tab = TabOf(pane);
  if (tab.IsEmpty()) return false;
  // A third of the way across, away from the close button at the tab's right end.
  m_input.Click(wxPoint(tab.x + tab.width / 3, tab.y + tab.height / 2));
  return true;
}

bool PaneDriver::ChooseFromTabMenu(const wxWindow* pane, int entryCommand) {
  const wxRect tab = TabOf(pane);
  wxAuiNotebook* book = m_frame->GetPaneLayout().NotebookOf(pane);
  if (tab.IsEmpty() || !book) return false;
  const wxPoint at(tab.x + tab.width / 3, tab.y + tab.height / 2);
  // The menu opens where the pointer is.
  return m_input.ChooseFromMenu(
             book, [&] { m_input.Click(at, wxMOUSE_BTN_RIGHT); }, at,
             CCommandTable::ResourceId(entryCommand)) &&
         WaitForState(pane, StateAfter(entryCommand));
}

bool PaneDriver::ClickClose(const wxWindow* pane) {
  const wxPoint at = CloseButtonOf(pane);
  if (at.x < 0) return false;
  m_input.Click(at);
  // Success only when the pane becomes hidden.
  return WaitForState(pane, CPaneLayout::State::kHidden);
}

bool PaneDriver::ClickStripButton(const wxWindow* pane) {
  const wxRect button = StripButtonOf(pane);
  if (button.IsEmpty()) return false;
  CPaneLayout& layout = m_frame->GetPaneLayout();
  // The slide state is read before the click, so the wait succeeds whichever way the pane slides.
  const bool slidOut = layout.IsSlidOut(pane);
  m_input.Click(button.GetPosition() + button.GetSize() / 2);
  return m_input.WaitFor([&] { return layout.IsSlidOut(pane) != slidOut; },
                         "the pane " + pane->GetName().ToStdString() + " to slide");
}

#pragma once
// Finds the panes' tabs, the buttons on them and the strip of auto-hidden
// panes where a person sees them, and uses them with real input.

#include <wx/gdicmn.h>

#include "CPaneLayout.h"

class CMainFrame;
class RealInput;
class wxAuiNotebook;
class wxWindow;

class PaneDriver {
 public:
  PaneDriver(CMainFrame* frame, RealInput& input) : m_frame(frame), m_input(input) {}

  // The pane's tab on the screen, in whichever notebook shows it; empty
  // when no tab shows it.
  wxRect TabOf(const wxWindow* pane) const;
  // The close button on the pane's tab; (-1, -1) when there is none.
  wxPoint CloseButtonOf(const wxWindow* pane) const;
  // The pane's button on the strip of auto-hidden panes; empty when none.
  wxRect StripButtonOf(const wxWindow* pane) const;

  // Clicks the pane's tab; false when no tab shows it.
  bool ClickTab(const wxWindow* pane);
  // Chooses an entry (ID_PANE_FLOATING, ID_PANE_DOCKING, ID_PANE_AUTO_HIDE,
  // ID_PANE_HIDE) of the menu that a right click on the pane's tab opens.
  // False too when the pane did not come to the entry's place.
  bool ChooseFromTabMenu(const wxWindow* pane, int entryCommand);
  // Clicks the close button of the pane's tab; false when there is none or
  // the pane stayed.
  bool ClickClose(const wxWindow* pane);
  // Clicks the pane's button on the strip: it slides out, or back.
  bool ClickStripButton(const wxWindow* pane);

 private:
  bool WaitForState(const wxWindow* pane, CPaneLayout::State state);

  CMainFrame* m_frame;
  RealInput& m_input;
};

/*
 * Finds ribbon button bars whose hover highlight can go stale and sends each one a synthetic leave
 * event. Note takes a snapshot of the bar before its command runs: the modal count, whether it is
 * shown, and its place. CheckIfMoved compares that snapshot after the command and calls Check only
 * when something changed. Enter raises the modal count for every modal dialog shown.
 */
#include "CRibbonHoverCheck.h"

#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/panel.h>
#include <wx/utils.h>

CRibbonHoverCheck::Before CRibbonHoverCheck::Note(wxObject* element) const {
  Before before;
  auto* bar = dynamic_cast<wxRibbonButtonBar*>(element);
  if (!bar) return before;
  before.bar = bar;
  // Any modal dialog shown between Note and CheckIfMoved makes this count differ from m_modals.
  before.modals = m_modals;
  before.shown = bar->IsShownOnScreen();
  auto* panel = dynamic_cast<wxRibbonPanel*>(bar->GetParent());
  before.inOpenedPanel = panel && panel->GetExpandedDummy();
  before.place = PlaceOf(*bar);
  return before;
}

void CRibbonHoverCheck::CheckIfMoved(const Before& before) const {
  wxRibbonButtonBar* bar = before.bar.get();
  if (!bar) return;
  const bool stayed =
      before.modals == m_modals && before.shown == bar->IsShownOnScreen() && before.place == PlaceOf(*bar);
  // A bar from an opened panel is always checked, even if it looks unchanged, because it moves
  // back out of sight.
  if (stayed && !before.inOpenedPanel) return;
  Check(bar);
}

void CRibbonHoverCheck::Check(wxObject* element) {
  auto* bar = dynamic_cast<wxRibbonButtonBar*>(element);
  if (!bar) return;
  wxWeakRef<wxRibbonButtonBar> weak(bar);
  // The check is deferred until the current event is done, and the weak reference lets it stop
  // quietly if the bar was destroyed in the meantime.
  bar->CallAfter([weak] {
    if (!weak) return;
    // A bar of a minimised panel goes back into it, unseen, as the panel
    // that showed it closes.
    const wxPoint pointer = wxGetMousePosition();
    // The pointer is still really over the bar, so its highlight is correct.
    if (weak->IsShownOnScreen() && weak->GetScreenRect().Contains(pointer)) return;
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    leave.SetEventObject(weak.get());
    leave.SetPosition(weak->ScreenToClient(pointer));
    // The leave event goes through the bar's own handler, which clears the highlight just as a
    // real leave would.
    weak->GetEventHandler()->ProcessEvent(leave);
  });
}

wxRect CRibbonHoverCheck::PlaceOf(const wxRibbonButtonBar& bar) {
  wxRect place = bar.GetRect();
  for (const wxWindow* parent = bar.GetParent(); parent && !parent->IsTopLevel();
       parent = parent->GetParent())
    place.Offset(parent->GetPosition() + parent->GetClientAreaOrigin());
  return place;
}

/*
 * Hooks into every event the application dispatches for as long as the object lives. Key events
 * whose window lies inside the root, without crossing a top-level window, go to the handler, and
 * its true stops them there.
 */
#include "CPaneKeyFilter.h"

#include <wx/event.h>
#include <wx/window.h>

CPaneKeyFilter::CPaneKeyFilter(wxWindow* root, Handler handler)
    : m_root(root), m_handler(std::move(handler)) {
  wxEvtHandler::AddFilter(this);
}

CPaneKeyFilter::~CPaneKeyFilter() { wxEvtHandler::RemoveFilter(this); }

int CPaneKeyFilter::FilterEvent(wxEvent& event) {
  const wxEventType type = event.GetEventType();
  if (type != wxEVT_CHAR_HOOK && type != wxEVT_KEY_DOWN && type != wxEVT_KEY_UP && type != wxEVT_CHAR)
    return Event_Skip;
  auto* target = dynamic_cast<wxWindow*>(event.GetEventObject());
  for (wxWindow* w = target; w; w = w->GetParent()) {
    if (w == m_root) return m_handler(event) ? Event_Processed : Event_Skip;
    if (w->IsTopLevel()) break;
  }
  return Event_Skip;
}

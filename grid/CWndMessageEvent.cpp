#include "CWndMessageEvent.h"

#include <wx/window.h>

wxDEFINE_EVENT(wxEVT_WND_MESSAGE, CWndMessageEvent);

CWndMessageEvent::CWndMessageEvent(UINT message, WPARAM wParam, LPARAM lParam)
    : wxEvent(0, wxEVT_WND_MESSAGE), m_message(message), m_wParam(wParam), m_lParam(lParam) {}

LRESULT CWndMessageEvent::Send(wxWindow* target, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!target) return 0;
  CWndMessageEvent event(message, wParam, lParam);
  event.SetEventObject(target);
  // Only the target itself answers, as a sent message reaches one window.
  target->GetEventHandler()->ProcessEvent(event);
  return event.GetResult();
}

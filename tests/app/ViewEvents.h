#pragma once
// Wheel turns and plain key presses sent to a window as the toolkit sends
// them, for the tests that edit through the view.

#include <wx/event.h>
#include <wx/window.h>

// One wheel notch: positive away from the user, negative towards.
inline void SendWheel(wxWindow* window, int rotation) {
  wxMouseEvent event(wxEVT_MOUSEWHEEL);
  event.SetEventObject(window);
  event.m_wheelRotation = rotation;
  event.m_wheelDelta = 120;
  event.m_linesPerAction = 3;
  window->GetEventHandler()->ProcessEvent(event);
}

// A key pressed and released without modifiers.
inline void SendKey(wxWindow* window, int code) {
  for (wxEventType type : {wxEVT_KEY_DOWN, wxEVT_KEY_UP}) {
    wxKeyEvent event(type);
    event.m_keyCode = code;
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
  }
}

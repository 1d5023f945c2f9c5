#pragma once
// A window message sent to another window and answered at once: the grid
// reports its cell and mouse events to its parent this way. The receiver
// binds wxEVT_WND_MESSAGE and stores its answer with SetResult; a message
// nobody handles is answered with 0.

#include <wx/event.h>

#include "GridWinTypes.h"

class CWndMessageEvent : public wxEvent {
 public:
  CWndMessageEvent(UINT message = 0, WPARAM wParam = 0, LPARAM lParam = 0);

  UINT GetMessage() const { return m_message; }
  WPARAM GetWParam() const { return m_wParam; }
  LPARAM GetLParam() const { return m_lParam; }
  LRESULT GetResult() const { return m_result; }
  void SetResult(LRESULT result) { m_result = result; }

  wxEvent* Clone() const override { return new CWndMessageEvent(*this); }

  // Delivers the message to the window's handlers before returning and gives
  // back their answer. A null window answers 0.
  static LRESULT Send(wxWindow* target, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  UINT m_message;
  WPARAM m_wParam;
  LPARAM m_lParam;
  LRESULT m_result = 0;
};

wxDECLARE_EVENT(wxEVT_WND_MESSAGE, CWndMessageEvent);

/*
 * Keeps one handler for the whole process in a function-local static. Choose asks it when one is
 * set, and otherwise runs the colour dialog starting from the initial colour.
 */
#include "CColorChooser.h"

#include <wx/colordlg.h>
#include <wx/colourdata.h>

CColorChooser::Handler& CColorChooser::Current() {
  static Handler handler;
  return handler;
}

CColorChooser::Handler CColorChooser::SetHandler(Handler handler) {
  Handler previous = Current();
  Current() = std::move(handler);
  return previous;
}

bool CColorChooser::Choose(wxWindow* parent, const wxColour& initial, wxColour& chosen) {
  // The handler is copied before the call, so a handler that replaces itself keeps running.
  if (const Handler handler = Current()) return handler(initial, chosen);
  wxColourData data;
  data.SetColour(initial);
  wxColourDialog dialog(parent, &data);
  if (dialog.ShowModal() != wxID_OK) return false;
  chosen = dialog.GetColourData().GetColour();
  return true;
}

#pragma once
// Where the program asks for a colour. The application shows the colour
// dialog; tests install a handler that answers from a script.

#include <wx/colour.h>

#include <functional>

class wxWindow;

class CColorChooser {
 public:
  // Given the colour the dialog starts with; true with the chosen colour,
  // false when the user cancelled.
  using Handler = std::function<bool(const wxColour& initial, wxColour& chosen)>;

  // Installs a handler and returns the one it replaces; an empty handler
  // brings back the colour dialog.
  static Handler SetHandler(Handler handler);
  static bool Choose(wxWindow* parent, const wxColour& initial, wxColour& chosen);

 private:
  static Handler& Current();
};

#pragma once
// The application looks 205 to 219 as ribbon art and colour schemes.

class wxRibbonBar;

class CAppLook {
 public:
  static constexpr int kDefault = 210;
  // Gives the ribbon the art and colours of the look; returns whether it is
  // the Windows 7 look. An id outside 205..219 is taken as the default.
  static bool Apply(wxRibbonBar* ribbon, int look);
  static bool IsLook(int id) { return id >= 205 && id <= 219; }
};

#pragma once
// The program's message boxes on screen: the platform's message box calls
// reach a wx message dialog once this handler is installed.

#include "CString.h"
#include "WinTypes.h"

class CWxMessageBox {
 public:
  // Installs the handler; from then on every box is shown to the user.
  static void Install();
  static int Show(const CString& text, const CString& caption, UINT type);
  // Whether a box is on the screen now.
  static bool Showing();
};

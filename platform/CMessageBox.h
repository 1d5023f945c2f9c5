#pragma once
// Where message boxes go. Without a window system (the default) the text is
// written to stderr and the box's default button is the answer: the first
// button of the type, or the second or third with MB_DEFBUTTON2/3 (so MB_OK and
// MB_OKCANCEL answer IDOK, MB_YESNO and MB_YESNOCANCEL IDYES,
// MB_ABORTRETRYIGNORE IDABORT, MB_RETRYCANCEL IDRETRY).

#include <functional>

#include "CString.h"
#include "WinTypes.h"

class CMessageBox {
 public:
  using Handler = std::function<int(const CString& text, const CString& caption, UINT type)>;

  // Installs a handler and returns the one it replaces. An empty handler
  // brings back the default.
  static Handler SetHandler(Handler handler);
  // Shows a box through the current handler and returns the answer.
  static int Show(const CString& text, const CString& caption, UINT type);
  // The answer of the default button of a box type.
  static int DefaultAnswer(UINT type);

  // The caption of AfxMessageBox; "Dromlet" until the application sets it.
  static void SetAppTitle(const CString& title);
  static CString GetAppTitle();

 private:
  static int ShowOnStderr(const CString& text, const CString& caption, UINT type);
  static Handler& CurrentHandler();
  static CString& AppTitle();
};

#include "CMessageBox.h"

#include <cstdio>

#include "MessageBox.h"

CMessageBox::Handler& CMessageBox::CurrentHandler() {
  static Handler handler = &CMessageBox::ShowOnStderr;
  return handler;
}

CString& CMessageBox::AppTitle() {
  static CString title("Dromlet");
  return title;
}

CMessageBox::Handler CMessageBox::SetHandler(Handler handler) {
  Handler previous = CurrentHandler();
  CurrentHandler() = handler ? std::move(handler) : Handler(&CMessageBox::ShowOnStderr);
  return previous;
}

int CMessageBox::Show(const CString& text, const CString& caption, UINT type) {
  // A copy, so a handler may replace itself while it runs.
  const Handler handler = CurrentHandler();
  return handler(text, caption, type);
}

int CMessageBox::DefaultAnswer(UINT type) {
  // Per box type, the answer of the first, second and third button; a
  // default button the box does not have falls back to the first.
  static const int kButtons[6][3] = {
      {IDOK, IDOK, IDOK},      {IDOK, IDCANCEL, IDOK}, {IDABORT, IDRETRY, IDIGNORE},
      {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO, IDYES},   {IDRETRY, IDCANCEL, IDRETRY},
  };
  const UINT kind = type & MB_TYPEMASK;
  if (kind > MB_RETRYCANCEL) return IDOK;
  const UINT button = (type & MB_DEFMASK) >> 8;
  return kButtons[kind][button > 2 ? 0 : button];
}

void CMessageBox::SetAppTitle(const CString& title) { AppTitle() = title; }

CString CMessageBox::GetAppTitle() { return AppTitle(); }

int CMessageBox::ShowOnStderr(const CString& text, const CString& caption, UINT type) {
  std::fprintf(stderr, "%s: %s\n", caption.GetString(), text.GetString());
  return DefaultAnswer(type);
}

/*
 * Turns the platform's message box calls into wx message dialogs: Show maps the buttons and icon
 * of type to dialog styles, relabels the buttons for Retry/Cancel and Abort/Retry/Ignore, and maps
 * the pressed button back to the matching ID code. g_showing counts the open dialogs for Showing.
 */
#include "CWxMessageBox.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include "CMessageBox.h"
#include "CTextCodec.h"
#include "MessageBox.h"

namespace {
int g_showing = 0;
}  // namespace

bool CWxMessageBox::Showing() { return g_showing > 0; }

void CWxMessageBox::Install() { CMessageBox::SetHandler(&CWxMessageBox::Show); }

int CWxMessageBox::Show(const CString& text, const CString& caption, UINT type) {
  long style = 0;
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      style = wxOK | wxCANCEL;
      break;
    case MB_YESNO:
      style = wxYES_NO;
      break;
    case MB_YESNOCANCEL:
      style = wxYES_NO | wxCANCEL;
      break;
    case MB_RETRYCANCEL:
      style = wxOK | wxCANCEL;
      break;  // Retry shows as OK
    case MB_ABORTRETRYIGNORE:
      style = wxYES_NO | wxCANCEL;
      break;
    default:
      style = wxOK;
      break;
  }
  switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
      style |= wxICON_ERROR;
      break;
    case MB_ICONQUESTION:
      style |= wxICON_QUESTION;
      break;
    case MB_ICONWARNING:
      style |= wxICON_WARNING;
      break;
    case MB_ICONINFORMATION:
      style |= wxICON_INFORMATION;
      break;
    default:
      break;
  }
  // wx offers a No default only for Yes/No dialogs, so a second default button is honoured just
  // there.
  if ((type & MB_DEFMASK) == MB_DEFBUTTON2 && (style & wxYES_NO)) style |= wxNO_DEFAULT;
  wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  // Messages name files, whose names are UTF-8 on this system.
  wxMessageDialog dialog(parent, CTextCodec::ToDisplay(text), CTextCodec::ToWx(caption), style);
  const UINT kind = type & MB_TYPEMASK;
  if (kind == MB_RETRYCANCEL) dialog.SetOKCancelLabels("Retry", "Cancel");
  if (kind == MB_ABORTRETRYIGNORE) dialog.SetYesNoCancelLabels("Abort", "Retry", "Ignore");
  // The count is raised around ShowModal, so nested boxes keep Showing true until the last one
  // closes.
  ++g_showing;
  const int answer = dialog.ShowModal();
  --g_showing;
  switch (answer) {
    case wxID_OK:
      return kind == MB_RETRYCANCEL ? IDRETRY : IDOK;
    case wxID_YES:
      return kind == MB_ABORTRETRYIGNORE ? IDABORT : IDYES;
    case wxID_NO:
      // Abort/Retry/Ignore uses Yes, No and Cancel, so No stands for Retry and Cancel for Ignore.
      return kind == MB_ABORTRETRYIGNORE ? IDRETRY : IDNO;
    case wxID_CANCEL:
      return kind == MB_ABORTRETRYIGNORE ? IDIGNORE : IDCANCEL;
    default:
      return IDCANCEL;
  }
}

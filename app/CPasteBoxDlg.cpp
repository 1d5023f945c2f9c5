#include "CPasteBoxDlg.h"

#include <wx/button.h>
#include <wx/xrc/xmlres.h>

#include "CResources.h"

CPasteBoxDlg::CPasteBoxDlg(wxWindow* parent) {
  CResources::Load();
  wxXmlResource::Get()->LoadPanel(this, parent, wxString::Format("%d", IDD));
  Bind(wxEVT_BUTTON, &CPasteBoxDlg::OnOK, this, wxID_OK);
  Bind(wxEVT_BUTTON, &CPasteBoxDlg::OnCancel, this, wxID_CANCEL);
  Bind(wxEVT_CHAR_HOOK, &CPasteBoxDlg::OnCharHook, this);
}

// A dialog ended the usual way would be hidden for good and leave the pane
// empty: OK and Cancel have nothing to confirm or undo here.
void CPasteBoxDlg::OnOK(wxCommandEvent& /*event*/) {}

void CPasteBoxDlg::OnCancel(wxCommandEvent& /*event*/) {}

void CPasteBoxDlg::OnCharHook(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if (key == WXK_ESCAPE || key == WXK_RETURN || key == WXK_NUMPAD_ENTER) return;
  event.Skip();
}

#pragma once
// The Paste Click pane's dialog: a line of text and OK and Cancel. The
// paste commands work without it; its buttons and Enter and Escape leave it
// shown, so the pane never turns empty.

#include <wx/panel.h>

class CPasteBoxDlg : public wxPanel {
 public:
  static constexpr int IDD = 521;
  static constexpr const char* kText = "Please click where to paste object sequences.";

  explicit CPasteBoxDlg(wxWindow* parent);

 private:
  void OnOK(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnCharHook(wxKeyEvent& event);
};

#pragma once
// A modal dialog built from its XRC resource, with a data exchange between
// its controls and its members. It ends through EndDialog, which also works
// while the dialog is shown without a modal loop (as tests drive it): the
// result is then kept as its return code.

#include <wx/dialog.h>

class CDataExchange;

class CExchangeDialog : public wxDialog {
 public:
  // False when the dialog's resource could not be loaded.
  bool IsBuilt() const { return m_bBuilt; }

  // Controls into members (save) or members into controls; false when a
  // value was refused (the user was told, the dialog stays).
  bool UpdateData(bool saveAndValidate = true);
  // Ends the modal loop with the result, or hides the dialog and keeps the
  // result when it runs without one.
  void EndDialog(int result);

 protected:
  // Loads resource "<id>"; the caller binds its handlers afterwards.
  CExchangeDialog(wxWindow* parent, int resourceId);
  virtual void DoDataExchange(CDataExchange& exchange) = 0;
  // Sets a text control's or static box's label by id.
  void SetControlText(int id, const wxString& text);
  // A paste button: the controls are read, the three pasted values replace
  // the three fields when none is negative (a paste buffer holds -1 until
  // something was copied into it), and the controls show the result. When
  // a control holds no number the user is told and nothing changes.
  void PasteTriple(double& x, double& y, double& z, double pastedX, double pastedY, double pastedZ);
  // Binds a button's click to a handler.
  template <typename Handler>
  void OnButton(int id, Handler handler) {
    Bind(
        wxEVT_BUTTON, [handler](wxCommandEvent&) { handler(); }, id);
  }

 private:
  bool m_bBuilt = false;
};

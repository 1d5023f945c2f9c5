#pragma once
// Moves values between a dialog's controls and its members, in one direction
// per pass: into the controls, or out of them with checking. Numbers are
// written and read in the C locale, whatever the user's locale: a dot is the
// decimal sign. Text that is not a number is refused with a message; the
// pass stops there, leaves the remaining members as they were and puts the
// focus on the control.

#include <wx/string.h>

#include "CString.h"

class wxWindow;

class CDataExchange {
 public:
  // The message a refused number shows.
  static constexpr const char* kNotANumber = "Please enter a number.";

  CDataExchange(wxWindow* dialog, bool saveAndValidate)
      : m_pDialog(dialog), m_bSaveAndValidate(saveAndValidate) {}

  // A text control holding a double.
  void Text(int id, double& value);
  // A text control (or the edit field of a combo box) holding text.
  void Text(int id, CString& value);
  // A check box: 1 checked, 0 not.
  void Check(int id, int& value);

  bool IsSaving() const { return m_bSaveAndValidate; }
  // True once a value was refused.
  bool Failed() const { return m_bFailed; }

  // A double as the controls show it: the shortest of 15 significant
  // digits, C locale.
  static wxString FormatDouble(double value);
  // The whole text as a finite double, blanks around it allowed; false for
  // anything else.
  static bool ParseDouble(const wxString& text, double& value);

 private:
  wxWindow* Control(int id) const;
  void Refuse(wxWindow* control);

  wxWindow* m_pDialog;
  bool m_bSaveAndValidate;
  bool m_bFailed = false;
};

/*
 * Moves values between controls and members. Each Text or Check overload finds its control by id,
 * then fills the control from the member or, when saving, reads and checks the control back into
 * the member. Once Refuse sets the failed flag, every later call returns at once and leaves its
 * member untouched.
 */
#include "CDataExchange.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

#include <charconv>
#include <cmath>
#include <string>

#include "CTextCodec.h"
#include "MessageBox.h"

wxWindow* CDataExchange::Control(int id) const { return m_pDialog ? m_pDialog->FindWindow(id) : nullptr; }

wxString CDataExchange::FormatDouble(double value) {
  // A zero shows as 0, whatever sign arithmetic gave it.
  if (value == 0.0) value = 0.0;
  char text[64];
  // The general format picks plain or exponent form and drops trailing zeros: 0.1 gives 0.1, 1e20
  // gives 1e+20.
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
  return wxString(text, result.ptr - text);
}

bool CDataExchange::ParseDouble(const wxString& text, double& value) {
  std::string bytes = text.ToStdString();
  const auto blank = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  };
  // The blank trims narrow the range: " 2.5\t" leaves first and last around 2.5.
  size_t first = 0, last = bytes.size();
  while (first < last && blank(bytes[first])) ++first;
  while (last > first && blank(bytes[last - 1])) --last;
  // A leading plus sign is a number's own; from_chars takes only the minus.
  if (first < last && bytes[first] == '+') {
    ++first;
    // "+-3" is refused, because a minus after the plus would otherwise be accepted by from_chars.
    if (first < last && bytes[first] == '-') return false;
  }
  if (first == last) return false;
  double parsed = 0.0;
  const auto result = std::from_chars(bytes.data() + first, bytes.data() + last, parsed);
  // "2.5abc" stops short of last and is refused, and "1e999" fails with an out-of-range error.
  if (result.ec != std::errc() || result.ptr != bytes.data() + last) return false;
  // Infinities and NaNs would reach positions and matrices unchecked.
  if (!std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

void CDataExchange::Refuse(wxWindow* control) {
  m_bFailed = true;
  AfxMessageBox(kNotANumber, MB_OK | MB_ICONEXCLAMATION);
  if (control) control->SetFocus();
  // A text control's whole text is selected, so typing replaces the refused entry; other controls
  // only get the focus.
  if (auto* text = dynamic_cast<wxTextCtrl*>(control)) text->SelectAll();
}

void CDataExchange::Text(int id, double& value) {
  if (m_bFailed) return;
  auto* text = dynamic_cast<wxTextCtrl*>(Control(id));
  if (!text) return;
  if (!m_bSaveAndValidate) {
    // ChangeValue fills the control without sending a text-changed event.
    text->ChangeValue(FormatDouble(value));
    return;
  }
  double parsed = 0.0;
  // A refused text leaves value at its previous number.
  if (ParseDouble(text->GetValue(), parsed))
    value = parsed;
  else
    Refuse(text);
}

void CDataExchange::Text(int id, CString& value) {
  if (m_bFailed) return;
  wxWindow* control = Control(id);
  // A missing id, or a control that is neither a text control nor a combo box, leaves value as it
  // was.
  if (auto* text = dynamic_cast<wxTextCtrl*>(control)) {
    if (m_bSaveAndValidate)
      value = CTextCodec::FromWx(text->GetValue());
    else
      text->ChangeValue(CTextCodec::ToWx(value));
  } else if (auto* combo = dynamic_cast<wxComboBox*>(control)) {
    if (m_bSaveAndValidate)
      value = CTextCodec::FromWx(combo->GetValue());
    else
      combo->ChangeValue(CTextCodec::ToWx(value));
  }
}

void CDataExchange::Check(int id, int& value) {
  if (m_bFailed) return;
  auto* check = dynamic_cast<wxCheckBox*>(Control(id));
  if (!check) return;
  if (m_bSaveAndValidate)
    value = check->GetValue() ? 1 : 0;
  else
    check->SetValue(value != 0);
}

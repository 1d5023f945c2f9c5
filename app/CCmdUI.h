#pragma once
// What the update handlers of one command say about its ribbon element or
// menu item: enabled, checked, radio mark, label. Only what a handler set is
// applied; the rest of the element stays as it is.

#include <wx/string.h>

#include <optional>

class CCmdUI {
 public:
  explicit CCmdUI(int id) : m_nID(id) {}

  void Enable(bool on = true) { m_enabled = on; }
  // 0 unchecked, 1 checked.
  void SetCheck(int check) { m_checked = check != 0; }
  void SetRadio(bool on = true) { m_checked = on; }
  void SetText(const wxString& text) { m_text = text; }

  int GetID() const { return m_nID; }
  const std::optional<bool>& GetEnabled() const { return m_enabled; }
  const std::optional<bool>& GetChecked() const { return m_checked; }
  const std::optional<wxString>& GetText() const { return m_text; }

 private:
  int m_nID;
  std::optional<bool> m_enabled;
  std::optional<bool> m_checked;
  std::optional<wxString> m_text;
};

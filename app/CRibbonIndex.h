#pragma once
// Finds the ribbon's buttons and controls by command id and shows on them
// what the update handlers said. Buttons and controls carry the ids the
// command table gives their commands' resource names (a window id must stay
// below 32767, so a control of a high command id carries one of its own).

#include <wx/string.h>

#include <map>
#include <vector>

#include "CCmdUI.h"

class wxRibbonBar;
class wxRibbonButtonBar;
class wxWindow;

class CRibbonIndex {
 public:
  // Walks the ribbon once it is built.
  void Build(wxRibbonBar* ribbon);

  // Every command id of the ribbon: buttons first, then controls.
  std::vector<int> GetCommandIds() const;
  bool HasCommand(int id) const { return m_buttons.count(id) || m_controls.count(id); }
  wxRibbonButtonBar* FindButtonBar(int id) const;
  // The check box, combo box or edit that carries the command id, else null.
  wxWindow* FindControl(int id) const;
  // The command id of a control's window id; 0 when no control has it.
  int CommandOfWindow(int windowId) const;

  // The commands of a split button's drop-down menu, in menu order; empty
  // for other buttons.
  const std::vector<int>& GetDropDownEntries(int id) const;

  // Shows an update's result on the element of its id; only what changed is
  // redrawn. A split button stays usable while an entry of its drop-down
  // is enabled (entriesEnabled), whatever its own command's state: its menu
  // must open. Its main part then does nothing while its command is off.
  void Apply(const CCmdUI& ui, bool entriesEnabled = false);
  // The state last shown of the element's command; enabled and unchecked
  // before any update.
  bool IsEnabled(int id) const;
  bool IsChecked(int id) const;
  // A button's label, remembered here since the toolkit cannot tell it;
  // empty until one is set.
  void SetButtonText(int id, const wxString& text);
  wxString GetButtonText(int id) const;

 private:
  struct Button {
    wxRibbonButtonBar* bar;
    int itemId;
  };
  struct State {
    bool enabled = true;
    bool checked = false;
    bool usable = true;
    bool known = false;
  };
  std::map<int, Button> m_buttons;
  std::map<int, wxWindow*> m_controls;
  std::map<int, int> m_commandOfWindow;
  std::vector<int> m_order;
  std::map<int, State> m_states;
  std::map<int, wxString> m_buttonTexts;
  std::map<int, std::vector<int>> m_dropDownEntries;
};

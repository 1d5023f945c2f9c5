/*
 * Builds maps from command id to the ribbon's button bars, its other controls and split-button
 * menus, and then mirrors update results onto them. Build must run once the ribbon is complete and
 * before any other call, because every lookup reads the maps it fills. Apply records the last
 * known enabled, checked and usable state of each command, so a control is only touched when the
 * new state differs from the recorded one.
 */
#include "CRibbonIndex.h"

#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/textctrl.h>

#include <memory>

#include "CCommandTable.h"
#include "CResources.h"

namespace {
// The commands of the menu's entries, those of submenus included.
void CollectEntries(const wxMenu* menu, std::vector<int>& entries) {
  for (const wxMenuItem* item : menu->GetMenuItems()) {
    if (item->IsSeparator()) continue;
    if (item->IsSubMenu())
      CollectEntries(item->GetSubMenu(), entries);
    else
      entries.push_back(CCommandTable::CommandOf(item->GetId()));
  }
}

void CollectButtonBars(wxWindow* window, std::vector<wxRibbonButtonBar*>& bars) {
  if (auto* bar = dynamic_cast<wxRibbonButtonBar*>(window)) bars.push_back(bar);
  for (wxWindow* child : window->GetChildren()) CollectButtonBars(child, bars);
}
}  // namespace

void CRibbonIndex::Build(wxRibbonBar* ribbon) {
  // Every map is cleared first so a rebuild does not keep pointers to bars or controls that no
  // longer exist.
  m_buttons.clear();
  m_controls.clear();
  m_commandOfWindow.clear();
  m_order.clear();
  m_states.clear();
  m_buttonTexts.clear();
  m_dropDownEntries.clear();
  if (!ribbon) return;
  std::vector<wxRibbonButtonBar*> bars;
  CollectButtonBars(ribbon, bars);
  for (wxRibbonButtonBar* bar : bars) {
    for (size_t i = 0; i < bar->GetButtonCount(); ++i) {
      const int itemId = bar->GetItemId(bar->GetItem(i));
      const int id = CCommandTable::CommandOf(itemId);
      // When two buttons share a command, the first one found keeps it, and the id is listed only
      // once.
      if (m_buttons.emplace(id, Button{bar, itemId}).second) m_order.push_back(id);
    }
  }
  for (const auto& [id, button] : m_buttons) {
    // Only split buttons with a menu resource get their menu loaded; the menu is deleted once its
    // entries are collected.
    if (!CResources::HasDropDownMenu(id)) continue;
    std::unique_ptr<wxMenu> menu(CResources::LoadDropDownMenu(id));
    if (menu) CollectEntries(menu.get(), m_dropDownEntries[id]);
  }
  // The check boxes, the combo box and the edits: every command's window
  // that is no part of the ribbon's own.
  for (const CCommandTable::Entry& entry : CCommandTable::Entries()) {
    wxWindow* control = ribbon->FindWindow(CCommandTable::ResourceId(entry.id));
    // Skipped: the ribbon itself and any button bar that carries a command's resource id, because
    // neither is a stand-alone control.
    if (!control || control == ribbon || dynamic_cast<wxRibbonButtonBar*>(control)) continue;
    m_controls[entry.id] = control;
    // The reverse map is keyed by the control's window id, which can differ from the command id
    // when the command's id is high.
    m_commandOfWindow[control->GetId()] = entry.id;
    m_order.push_back(entry.id);
  }
}

std::vector<int> CRibbonIndex::GetCommandIds() const { return m_order; }

wxRibbonButtonBar* CRibbonIndex::FindButtonBar(int id) const {
  auto it = m_buttons.find(id);
  return it == m_buttons.end() ? nullptr : it->second.bar;
}

wxWindow* CRibbonIndex::FindControl(int id) const {
  auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : it->second;
}

int CRibbonIndex::CommandOfWindow(int windowId) const {
  auto it = m_commandOfWindow.find(windowId);
  return it == m_commandOfWindow.end() ? 0 : it->second;
}

const std::vector<int>& CRibbonIndex::GetDropDownEntries(int id) const {
  static const std::vector<int> none;
  auto it = m_dropDownEntries.find(id);
  return it == m_dropDownEntries.end() ? none : it->second;
}

void CRibbonIndex::Apply(const CCmdUI& ui, bool entriesEnabled) {
  const int id = ui.GetID();
  State& state = m_states[id];
  // An update that leaves a field unset keeps the last shown value, so a first update that is
  // silent gives enabled and unchecked.
  const bool enabled = ui.GetEnabled().value_or(state.enabled);
  const bool checked = ui.GetChecked().value_or(state.checked);
  const bool usable = enabled || entriesEnabled;
  // The first Apply for an id always counts as a change. For example, a split button whose command
  // is off but has an entry on gives enabled false and usable true, so the button stays clickable.
  const bool changed =
      !state.known || enabled != state.enabled || checked != state.checked || usable != state.usable;
  state.enabled = enabled;
  state.checked = checked;
  state.usable = usable;
  state.known = true;
  if (auto button = m_buttons.find(id); button != m_buttons.end()) {
    // Buttons follow usable, but controls below follow enabled alone, since controls have no
    // drop-down menu.
    if (changed) button->second.bar->EnableButton(button->second.itemId, usable);
    if (ui.GetText()) SetButtonText(id, *ui.GetText());
    return;
  }
  wxWindow* control = FindControl(id);
  if (!control) return;
  if (changed && control->IsEnabled() != enabled) control->Enable(enabled);
  if (auto* box = dynamic_cast<wxCheckBox*>(control)) {
    // A check box is only set when the update gave a checked value, so a silent update leaves a
    // value the person chose.
    if (ui.GetChecked() && box->GetValue() != checked) box->SetValue(checked);
    if (ui.GetText()) box->SetLabel(*ui.GetText());
  } else if (auto* text = dynamic_cast<wxTextEntry*>(control)) {
    // ChangeValue sets the text without sending a text-change event, and it is skipped when the
    // text is already equal.
    if (ui.GetText() && text->GetValue() != *ui.GetText()) text->ChangeValue(*ui.GetText());
  }
}

void CRibbonIndex::SetButtonText(int id, const wxString& text) {
  auto button = m_buttons.find(id);
  if (button == m_buttons.end()) return;
  button->second.bar->SetButtonText(button->second.itemId, text);
  // The text is remembered because the toolkit gives no way to read a button's label back.
  m_buttonTexts[id] = text;
}

wxString CRibbonIndex::GetButtonText(int id) const {
  auto it = m_buttonTexts.find(id);
  return it == m_buttonTexts.end() ? wxString() : it->second;
}

bool CRibbonIndex::IsEnabled(int id) const {
  auto it = m_states.find(id);
  // An id that has had no update counts as enabled.
  return it == m_states.end() || it->second.enabled;
}

bool CRibbonIndex::IsChecked(int id) const {
  auto it = m_states.find(id);
  return it != m_states.end() && it->second.checked;
}

#include "CRibbonIndex.h"

#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <memory>

#include "CCommandIdMap.h"
#include "CommandIds.h"

const std::map<int, const char*>& CRibbonIndex::ControlNames() {
  static const std::map<int, const char*> names = {
      {ID_PROPOGATE_POSITIONS_CHECK, "ID_PROPOGATE_POSITIONS_CHECK"},
      {ID_PRESERVE_ROTATION, "ID_PRESERVE_ROTATION"},
      {ID_LABELS, "ID_LABELS"},
      {ID_SELECTED_ANIMATION_COMBO, "ID_SELECTED_ANIMATION_COMBO"},
      {ID_RENAME_ANIMATION_EDIT, "ID_RENAME_ANIMATION_EDIT"},
      {ID_SET_FRAMES_EDIT, "ID_SET_FRAMES_EDIT"},
      {ID_SET_PERCENTAGE_EDIT, "ID_SET_PERCENTAGE_EDIT"},
  };
  return names;
}

namespace {
// The commands of the menu's entries, those of submenus included.
void CollectEntries(const wxMenu* menu, std::vector<int>& entries) {
  for (const wxMenuItem* item : menu->GetMenuItems()) {
    if (item->IsSeparator()) continue;
    if (item->IsSubMenu())
      CollectEntries(item->GetSubMenu(), entries);
    else
      entries.push_back(CCommandIdMap::ToCommand(item->GetId()));
  }
}

void CollectButtonBars(wxWindow* window, std::vector<wxRibbonButtonBar*>& bars) {
  if (auto* bar = dynamic_cast<wxRibbonButtonBar*>(window)) bars.push_back(bar);
  for (wxWindow* child : window->GetChildren()) CollectButtonBars(child, bars);
}
}  // namespace

void CRibbonIndex::Build(wxRibbonBar* ribbon) {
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
      const int id = bar->GetItemId(bar->GetItem(i));
      if (m_buttons.emplace(id, bar).second) m_order.push_back(id);
    }
  }
  wxXmlResource* resources = wxXmlResource::Get();
  for (int id : m_order) {
    const wxString name = DropDownMenuName(id);
    if (!resources->GetResourceNode(name)) continue;
    std::unique_ptr<wxMenu> menu(resources->LoadMenu(name));
    if (menu) CollectEntries(menu.get(), m_dropDownEntries[id]);
  }
  for (const auto& [id, name] : ControlNames()) {
    wxWindow* control = ribbon->FindWindow(XRCID(name));
    if (!control) continue;
    m_controls[id] = control;
    m_commandOfWindow[control->GetId()] = id;
    m_order.push_back(id);
  }
}

std::vector<int> CRibbonIndex::GetCommandIds() const { return m_order; }

wxRibbonButtonBar* CRibbonIndex::FindButtonBar(int id) const {
  auto it = m_buttons.find(id);
  return it == m_buttons.end() ? nullptr : it->second;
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

wxString CRibbonIndex::DropDownMenuName(int id) { return wxString::Format("menu_%d", id); }

void CRibbonIndex::Apply(const CCmdUI& ui, bool entriesEnabled) {
  const int id = ui.GetID();
  State& state = m_states[id];
  const bool enabled = ui.GetEnabled().value_or(state.enabled);
  const bool checked = ui.GetChecked().value_or(state.checked);
  const bool usable = enabled || entriesEnabled;
  const bool changed =
      !state.known || enabled != state.enabled || checked != state.checked || usable != state.usable;
  state.enabled = enabled;
  state.checked = checked;
  state.usable = usable;
  state.known = true;
  if (wxRibbonButtonBar* bar = FindButtonBar(id)) {
    if (changed) bar->EnableButton(id, usable);
    if (ui.GetText()) SetButtonText(id, *ui.GetText());
    return;
  }
  wxWindow* control = FindControl(id);
  if (!control) return;
  if (changed && control->IsEnabled() != enabled) control->Enable(enabled);
  if (auto* box = dynamic_cast<wxCheckBox*>(control)) {
    if (ui.GetChecked() && box->GetValue() != checked) box->SetValue(checked);
    if (ui.GetText()) box->SetLabel(*ui.GetText());
  } else if (auto* text = dynamic_cast<wxTextEntry*>(control)) {
    if (ui.GetText() && text->GetValue() != *ui.GetText()) text->ChangeValue(*ui.GetText());
  }
}

void CRibbonIndex::SetButtonText(int id, const wxString& text) {
  wxRibbonButtonBar* bar = FindButtonBar(id);
  if (!bar) return;
  bar->SetButtonText(id, text);
  m_buttonTexts[id] = text;
}

wxString CRibbonIndex::GetButtonText(int id) const {
  auto it = m_buttonTexts.find(id);
  return it == m_buttonTexts.end() ? wxString() : it->second;
}

bool CRibbonIndex::IsEnabled(int id) const {
  auto it = m_states.find(id);
  return it == m_states.end() || it->second.enabled;
}

bool CRibbonIndex::IsChecked(int id) const {
  auto it = m_states.find(id);
  return it != m_states.end() && it->second.checked;
}

#include "CRibbonIndex.h"

#include <wx/checkbox.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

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
  if (!ribbon) return;
  std::vector<wxRibbonButtonBar*> bars;
  CollectButtonBars(ribbon, bars);
  for (wxRibbonButtonBar* bar : bars) {
    for (size_t i = 0; i < bar->GetButtonCount(); ++i) {
      const int id = bar->GetItemId(bar->GetItem(i));
      if (m_buttons.emplace(id, bar).second) m_order.push_back(id);
    }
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

void CRibbonIndex::Apply(const CCmdUI& ui) {
  const int id = ui.GetID();
  State& state = m_states[id];
  const bool enabled = ui.GetEnabled().value_or(state.enabled);
  const bool checked = ui.GetChecked().value_or(state.checked);
  const bool changed = !state.known || enabled != state.enabled || checked != state.checked;
  state.enabled = enabled;
  state.checked = checked;
  state.known = true;
  if (wxRibbonButtonBar* bar = FindButtonBar(id)) {
    if (changed) bar->EnableButton(id, enabled);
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

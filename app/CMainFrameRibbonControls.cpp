// The frame's side of what the document asks of it: the ribbon's animation
// combo box and edits, the Play button's label, the panes shown on demand,
// the combo box following the document's animations, the window's blink and the routing's answer whether a
// command is handled.

#include <wx/combobox.h>
#include <wx/textentry.h>

#include "CDockableDialogWrapper.h"
#include "CMainFrame.h"
#include "CPaneLayout.h"
#include "CDocumentReader.h"
#include "CQor3DAnimation.h"
#include "CTextCodec.h"
#include "CommandIds.h"

int CMainFrame::GetSelectedAnimationItem() const {
  wxComboBox* combo = GetAnimationCombo();
  return combo ? combo->GetSelection() : -1;
}

void CMainFrame::SetAnimationItems(const std::vector<wxString>& names, int selected) {
  wxComboBox* combo = GetAnimationCombo();
  if (!combo) return;
  combo->Clear();
  for (const wxString& name : names) combo->Append(name);
  if (selected >= 0 && selected < static_cast<int>(combo->GetCount())) combo->SetSelection(selected);
  ShowAnimationNameEnd();
}

void CMainFrame::ShowAnimations() {
  const CDocumentReader* doc = Reader();
  if (!doc) return;
  std::vector<wxString> names;
  int current = -1;
  names.reserve(static_cast<size_t>(doc->GetAnimationCount()));
  for (int i = 0; i < doc->GetAnimationCount(); ++i) {
    CQor3DAnimation* animation = doc->GetAnimationAt(i);
    if (animation == doc->GetCurrentAnimation()) current = i;
    names.push_back(CTextCodec::ToWx(animation->GetName()));
  }
  // By index: names that differ only in letter case are different items.
  SetAnimationItems(names, current);
}

void CMainFrame::ShowAnimationNameEnd() {
  // A copy's name differs from its source's at the end ("- Copy"): a name
  // longer than the box shows its end rather than its start.
  if (wxComboBox* combo = GetAnimationCombo()) combo->SetInsertionPointEnd();
}

wxString CMainFrame::GetRibbonText(int command) const {
  auto* entry = dynamic_cast<wxTextEntry*>(FindRibbonControl(command));
  return entry ? entry->GetValue() : wxString();
}

void CMainFrame::SetRibbonText(int command, const wxString& text) {
  if (auto* entry = dynamic_cast<wxTextEntry*>(FindRibbonControl(command))) entry->ChangeValue(text);
}

void CMainFrame::SetButtonLabel(int command, const wxString& label) {
  m_ribbonIndex.SetButtonText(command, label);
}

void CMainFrame::BlinkWindow() {
  if (!IsShown()) return;
  Iconize(true);
  Iconize(false);
}

bool CMainFrame::IsCommandHandled(int command) const {
  for (CCommandTarget* target : m_router.GetTargets())
    if (target && target->HasCommand(command)) return true;
  return false;
}

void CMainFrame::ShowPane(wxWindow* pane) {
  if (m_paneLayout && pane) m_paneLayout->Show(pane);
}

void CMainFrame::ShowObjectDefinitionPane() { ShowPane(m_wndObjectDefinitionPane); }

void CMainFrame::ShowAnimationControllerPane() { ShowPane(m_wndAnimationControllerPane); }

#include "CNewAnimationDefinitionDlg.h"

#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include "CResources.h"

CNewAnimationDefinitionDlg::CNewAnimationDefinitionDlg(wxWindow* parent) {
  CResources::Load();
  wxXmlResource::Get()->LoadPanel(this, parent, wxString::Format("%d", IDD));
  m_progress = dynamic_cast<wxGauge*>(FindWindow(IDC_PROGRESS));
  m_percent = dynamic_cast<wxStaticText*>(FindWindow(IDC_PERCENT));
  m_sequence = dynamic_cast<wxStaticText*>(FindWindow(IDC_CURRENT_SEQUENCE));
}

void CNewAnimationDefinitionDlg::SetDocument(CPlorvaneDoc* doc) {
  m_pDoc = doc;
  RefreshGrid();
}

void CNewAnimationDefinitionDlg::RefreshGrid() {}

void CNewAnimationDefinitionDlg::SelectInitialColumn() {
  m_nSelectedColumn = kInitialColumn;
  RefreshGrid();
}

void CNewAnimationDefinitionDlg::UpdateTimeline(int position, int sequence) {
  if (m_progress) m_progress->SetValue(std::max(0, std::min(position, m_progress->GetRange())));
  if (m_percent) m_percent->SetLabel(wxString::Format("%d%%", position / 10));
  if (m_sequence) m_sequence->SetLabel(wxString::Format("Current Sequence: %d", sequence));
}

int CNewAnimationDefinitionDlg::GetTimelinePosition() const { return m_progress ? m_progress->GetValue() : 0; }

wxString CNewAnimationDefinitionDlg::GetPercentText() const { return m_percent ? m_percent->GetLabel() : wxString(); }

wxString CNewAnimationDefinitionDlg::GetSequenceText() const {
  return m_sequence ? m_sequence->GetLabel() : wxString();
}

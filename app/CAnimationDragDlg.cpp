/*
 * Loads the drag dialog from the resources and routes its four buttons. DoModal decides which
 * buttons show, runs the modal loop and maps the return code to IDOK or IDCANCEL. Each choice is
 * written to the owner's drag choice before the dialog ends with OK. Cancel, Escape and closing
 * the window end it with cancel and write nothing.
 */
#include "CAnimationDragDlg.h"

#include <wx/button.h>
#include <wx/xrc/xmlres.h>

#include "CNewAnimationDefinitionDlg.h"
#include "CResources.h"
#include "MessageBox.h"

CAnimationDragDlg::CAnimationDragDlg(CNewAnimationDefinitionDlg* owner, wxWindow* parent) : m_pOwner(owner) {
  CResources::Load();
  wxXmlResource::Get()->LoadDialog(this, parent, wxString::Format("%d", IDD));
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnStopAt100(); }, IDC_STOP_AT_100);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnRescaleNeighbor(); }, IDC_RESCALE_NEIGHBOR);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnRescaleAllColumns(); }, IDC_RESCALE_ALL);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, IDC_CANCEL);
  // Escape presses the Cancel button; closing the window is a cancel too.
  SetEscapeId(IDC_CANCEL);
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
}

int CAnimationDragDlg::DoModal() {
  OnInitDialog();
  ShowModal();
  return Result();
}

bool CAnimationDragDlg::OnInitDialog() {
  // No owner counts as the full set of buttons.
  const bool all = !m_pOwner || m_pOwner->GetDragChoice() != -1;
  for (int id : {IDC_RESCALE_NEIGHBOR, IDC_STOP_AT_100})
    if (wxWindow* button = FindWindow(id)) button->Show(all);
  return true;
}

void CAnimationDragDlg::Choose(int choice) {
  if (m_pOwner) m_pOwner->SetDragChoice(choice);
  EndDialog(wxID_OK);
}

void CAnimationDragDlg::OnStopAt100() { Choose(kStopAt100); }
void CAnimationDragDlg::OnRescaleNeighbor() { Choose(kRescaleNeighbor); }
void CAnimationDragDlg::OnRescaleAllColumns() { Choose(kRescaleAllColumns); }
void CAnimationDragDlg::OnCancel() { EndDialog(wxID_CANCEL); }

void CAnimationDragDlg::EndDialog(int result) {
  // The return code is set first, so Result reads it even when the dialog was only hidden.
  SetReturnCode(result);
  if (IsModal())
    EndModal(result);
  else
    Hide();
}

int CAnimationDragDlg::Result() const { return GetReturnCode() == wxID_OK ? IDOK : IDCANCEL; }

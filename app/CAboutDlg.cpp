/*
 * Loads the about dialog from the resources and closes it kCloseAfterMs after ShowModal starts its
 * timer. A modal run ends with cancel; a dialog shown without a modal loop is closed.
 */
#include "CAboutDlg.h"

#include <wx/xrc/xmlres.h>

#include "CResources.h"
#include "CommandIds.h"

CAboutDlg::CAboutDlg(wxWindow* parent) : m_timer(this, ID_TIMER_ABOUT) {
  CResources::Load();
  wxXmlResource::Get()->LoadDialog(this, parent, wxString::Format("%d", IDD_ABOUTBOX));
  Bind(wxEVT_TIMER, &CAboutDlg::OnTimer, this, ID_TIMER_ABOUT);
}

int CAboutDlg::ShowModal() {
  OnInitDialog();
  return wxDialog::ShowModal();
}

void CAboutDlg::OnInitDialog() {
  SetIcon(wxArtProvider::GetIcon("dromlet", wxART_FRAME_ICON, wxSize(16, 16)));
  m_timer.Start(kCloseAfterMs, wxTIMER_CONTINUOUS);
}

void CAboutDlg::OnTimer(wxTimerEvent& event) {
  if (event.GetId() == ID_TIMER_ABOUT) {
    // Stopped on the first tick, so the continuous timer fires only once.
    m_timer.Stop();
    if (IsModal())
      EndModal(wxID_CANCEL);
    else
      Close();
  }
  event.Skip();
}

/*
 * Hosts one child window in a panel. SetDialog re-parents it and sizes it to the client area,
 * OnSize keeps it filling that area on each resize, and OnPaint frames it.
 */
#include "CDockableDialogWrapper.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

// Ids from 32767 up reach the window as wxID_ANY; m_nDialogID still keeps the full id.
CDockableDialogWrapper::CDockableDialogWrapper(wxWindow* parent, int id, const wxString& caption)
    : wxPanel(parent, id < 32767 ? id : wxID_ANY, wxDefaultPosition, wxSize(200, 200),
              wxTAB_TRAVERSAL | wxCLIP_CHILDREN),
      m_nDialogID(id),
      m_caption(caption) {
  Bind(wxEVT_SIZE, &CDockableDialogWrapper::OnSize, this);
  Bind(wxEVT_PAINT, &CDockableDialogWrapper::OnPaint, this);
}

void CDockableDialogWrapper::SetDialog(wxWindow* dialog) {
  m_pDialog = dialog;
  if (!dialog) return;
  if (dialog->GetParent() != this) dialog->Reparent(this);
  dialog->SetSize(0, 0, GetClientSize().x, GetClientSize().y);
  dialog->Show();
}

void CDockableDialogWrapper::OnSize(wxSizeEvent& event) {
  if (m_pDialog) m_pDialog->SetSize(0, 0, GetClientSize().x, GetClientSize().y);
  event.Skip();
}

void CDockableDialogWrapper::OnPaint(wxPaintEvent& /*event*/) {
  // The paint DC is made before the early return, because a paint handler must create one even
  // when it draws nothing.
  wxPaintDC dc(this);
  if (!m_pDialog) return;
  // A one-pixel frame around the dialog in the button-shadow colour.
  wxRect rect = m_pDialog->GetRect();
  rect.Inflate(1);
  dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(rect);
}

/*
 * OK copies the anchor face list's selection into m_nAnchorFaceIndex and then closes; Cancel
 * closes without touching it.
 */
#include "CTavrikReplaceObjectDlg.h"

#include <wx/combobox.h>

CTavrikReplaceObjectDlg::CTavrikReplaceObjectDlg(wxWindow* parent) : CExchangeDialog(parent, IDD) {
  OnButton(wxID_OK, [this] { OnOK(); });
  OnButton(wxID_CANCEL, [this] { EndDialog(wxID_CANCEL); });
}

void CTavrikReplaceObjectDlg::DoDataExchange(CDataExchange& /*exchange*/) {}

void CTavrikReplaceObjectDlg::OnOK() {
  auto* faces = dynamic_cast<wxComboBox*>(FindWindow(IDC_ANCHOR_FACE));
  m_nAnchorFaceIndex = faces ? faces->GetSelection() : -1;
  // An empty selection ends as -1, just as a missing list does.
  if (m_nAnchorFaceIndex == wxNOT_FOUND) m_nAnchorFaceIndex = -1;
  EndDialog(wxID_OK);
}

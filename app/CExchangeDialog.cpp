#include "CExchangeDialog.h"

#include <wx/xrc/xmlres.h>

#include "CDataExchange.h"
#include "CResources.h"

CExchangeDialog::CExchangeDialog(wxWindow* parent, int resourceId) {
  CResources::Load();
  m_bBuilt = wxXmlResource::Get()->LoadDialog(this, parent, wxString::Format("%d", resourceId));
}

bool CExchangeDialog::UpdateData(bool saveAndValidate) {
  CDataExchange exchange(this, saveAndValidate);
  DoDataExchange(exchange);
  return !exchange.Failed();
}

void CExchangeDialog::EndDialog(int result) {
  SetReturnCode(result);
  if (IsModal())
    EndModal(result);
  else
    Hide();
}

void CExchangeDialog::SetControlText(int id, const wxString& text) {
  // The toolkit measures a label anew at each set, and lays the dialog out
  // again at its next show: a label that stays is left alone.
  wxWindow* control = FindWindow(id);
  if (control && control->GetLabel() != text) control->SetLabel(text);
}

void CExchangeDialog::PasteTriple(double& x, double& y, double& z, double pastedX, double pastedY,
                                  double pastedZ) {
  // A field the user left without a number stops the paste: pushing the
  // members back would overwrite it, and every field read after it, with
  // the values from before the user's typing.
  if (!UpdateData(true)) return;
  if (pastedX >= 0 && pastedY >= 0 && pastedZ >= 0) {
    x = pastedX;
    y = pastedY;
    z = pastedZ;
  }
  UpdateData(false);
}

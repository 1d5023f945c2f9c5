/*
 * Shows one object's placement in a dialog. The constructor makes Close the escape button and Copy
 * the affirmative one, each ending the modal loop with its own code. On the init event the members
 * are filled from the object and then passed to the controls through UpdateData(false) and
 * DoDataExchange.
 */
#include "CObjectPositionInfo.h"

#include "CDataExchange.h"
#include "CDetailValues.h"
#include "CQor3DObject.h"

CObjectPositionInfo::CObjectPositionInfo(wxWindow* parent, CQor3DObject* object)
    : CExchangeDialog(parent, IDD), m_pObject(object) {
  SetEscapeId(IDC_CLOSE);
  SetAffirmativeId(IDC_COPY);
  Bind(wxEVT_INIT_DIALOG, &CObjectPositionInfo::OnInitDialog, this);
  OnButton(IDC_COPY, [this] { EndDialog(wxID_OK); });
  OnButton(IDC_CLOSE, [this] { EndDialog(wxID_CANCEL); });
}

void CObjectPositionInfo::OnInitDialog(wxInitDialogEvent& /*event*/) {
  // With no object the fields keep their zeros and an empty name, and the dialog still opens.
  if (m_pObject) {
    m_dPositionX = CDetailValues::Round2(m_pObject->GetPositionX());
    m_dPositionY = CDetailValues::Round2(m_pObject->GetPositionY());
    m_dPositionZ = CDetailValues::Round2(m_pObject->GetPositionZ());
    m_dSizeX = CDetailValues::Round2(m_pObject->GetSizeX());
    m_dSizeY = CDetailValues::Round2(m_pObject->GetSizeY());
    m_dSizeZ = CDetailValues::Round2(m_pObject->GetSizeZ());
    m_strObjectName = m_pObject->GetName();
  }
  UpdateData(false);
}

void CObjectPositionInfo::DoDataExchange(CDataExchange& exchange) {
  exchange.Text(IDC_POSITION_X, m_dPositionX);
  exchange.Text(IDC_POSITION_Y, m_dPositionY);
  exchange.Text(IDC_POSITION_Z, m_dPositionZ);
  exchange.Text(IDC_SIZE_X, m_dSizeX);
  exchange.Text(IDC_SIZE_Y, m_dSizeY);
  exchange.Text(IDC_SIZE_Z, m_dSizeZ);
  exchange.Text(IDC_OBJECT_NAME, m_strObjectName);
}

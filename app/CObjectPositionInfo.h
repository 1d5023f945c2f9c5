#pragma once
// "Object Position Detail": one object's position, size and name, read only.
// "Copy Object Position Properties" ends it with OK, so that the opener
// copies the object's placement into the paste buffer; "Close" with Cancel.

#include "CExchangeDialog.h"
#include "CString.h"

class CQor3DObject;

class CObjectPositionInfo : public CExchangeDialog {
 public:
  static constexpr int IDD = 1907;
  static constexpr int IDC_COPY = 1;
  static constexpr int IDC_CLOSE = 2;
  static constexpr int IDC_OBJECT_NAME = 5268;
  static constexpr int IDC_POSITION_X = 5280;
  static constexpr int IDC_POSITION_Y = 5282;
  static constexpr int IDC_POSITION_Z = 5284;
  static constexpr int IDC_SIZE_X = 5286;
  static constexpr int IDC_SIZE_Y = 5289;
  static constexpr int IDC_SIZE_Z = 5301;

  CObjectPositionInfo(wxWindow* parent, CQor3DObject* object);

  CQor3DObject* m_pObject;
  double m_dPositionX = 0, m_dPositionY = 0, m_dPositionZ = 0;
  double m_dSizeX = 0, m_dSizeY = 0, m_dSizeZ = 0;
  CString m_strObjectName;

 protected:
  void DoDataExchange(CDataExchange& exchange) override;

 private:
  void OnInitDialog(wxInitDialogEvent& event);
};

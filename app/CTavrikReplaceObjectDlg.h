#pragma once
// Asks for the anchor face of a new placeholder object: the face by which a
// replacement will be aligned to it.

#include "CExchangeDialog.h"

class CTavrikReplaceObjectDlg : public CExchangeDialog {
 public:
  static constexpr int IDD = 522;
  static constexpr int IDC_ANCHOR_FACE = 5109;

  explicit CTavrikReplaceObjectDlg(wxWindow* parent);

  // The list's selected entry when OK was pressed: 0 Top to 5 Right, -1 for
  // none. Only OK sets it.
  int m_nAnchorFaceIndex = -1;

 protected:
  void DoDataExchange(CDataExchange& exchange) override;

 private:
  void OnOK();
};

#pragma once
// "Animation At 100%": asked when a change would take the animation past
// 100%. Each of the three choice buttons writes its answer into the owning
// pane's drag choice and ends the dialog with OK; Cancel (also Escape)
// leaves the answer as it was.

#include <wx/dialog.h>

#include "CSequenceLengthRules.h"

class CNewAnimationDefinitionDlg;

class CAnimationDragDlg : public wxDialog {
 public:
  static constexpr int IDD = 520;
  static constexpr int IDC_RESCALE_NEIGHBOR = 6052;
  static constexpr int IDC_STOP_AT_100 = 6053;
  static constexpr int IDC_RESCALE_ALL = 6070;
  // The Cancel button's own id, not the usual cancel id.
  static constexpr int IDC_CANCEL = 3;

  // The answers the pane reads from its drag choice.
  static constexpr int kStopAt100 = CSequenceLengthRules::kStopAt100;
  static constexpr int kRescaleNeighbor = CSequenceLengthRules::kRescaleNeighbor;
  static constexpr int kRescaleAllColumns = CSequenceLengthRules::kRescaleAllColumns;

  explicit CAnimationDragDlg(CNewAnimationDefinitionDlg* owner, wxWindow* parent = nullptr);

  // Shows the dialog modally: IDOK after a choice, IDCANCEL after Cancel,
  // Escape or closing the window.
  virtual int DoModal();

  // Shows all four buttons, or only "Rescale All Columns" and Cancel while
  // the owner's answer is -1.
  bool OnInitDialog();
  void OnStopAt100();
  void OnRescaleNeighbor();
  void OnRescaleAllColumns();
  void OnCancel();

 protected:
  // Ends a modal run with the result; a dialog shown without a modal loop
  // keeps the result and hides.
  void EndDialog(int result);
  // The result of the last run as IDOK or IDCANCEL.
  int Result() const;

 private:
  void Choose(int choice);

  // The pane whose answer the buttons write; not owned.
  CNewAnimationDefinitionDlg* m_pOwner;
};

#pragma once

#include "CAnimationDragDlg.h"
#include "CNewAnimationDefinitionDlg.h"

namespace app_bench {

// Answers every "Animation At 100%" question with Rescale Neighbor, without
// a modal loop; none is expected.
class AnsweringDragDlg : public CAnimationDragDlg {
 public:
  explicit AnsweringDragDlg(CNewAnimationDefinitionDlg* owner) : CAnimationDragDlg(owner) {}
  int DoModal() override {
    OnInitDialog();
    wxCommandEvent click(wxEVT_BUTTON, IDC_RESCALE_NEIGHBOR);
    FindWindow(IDC_RESCALE_NEIGHBOR)->GetEventHandler()->ProcessEvent(click);
    return Result();
  }
};

}  // namespace app_bench

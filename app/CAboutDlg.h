#pragma once
// The about box, also shown as the start-up splash. It closes itself two
// seconds after it opens, whoever opened it.

#include <wx/dialog.h>
#include <wx/timer.h>

class CAboutDlg : public wxDialog {
 public:
  static constexpr int kCloseAfterMs = 2000;

  explicit CAboutDlg(wxWindow* parent);
  int ShowModal() override;

 private:
  void OnInitDialog();
  void OnTimer(wxTimerEvent& event);

  wxTimer m_timer;
};

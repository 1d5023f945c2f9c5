#pragma once
// Answers every modal dialog with a fixed button, before it shows, and
// keeps the text of each message box.

#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <vector>

class DialogAnswer : public wxModalDialogHook {
 public:
  explicit DialogAnswer(int answer) : m_answer(answer) { Register(); }
  ~DialogAnswer() override { Unregister(); }
  DialogAnswer(const DialogAnswer&) = delete;
  DialogAnswer& operator=(const DialogAnswer&) = delete;
  int Enter(wxDialog* dialog) override {
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) m_messages.push_back(box->GetMessage());
    return m_answer;
  }
  void Exit(wxDialog*) override {}
  std::vector<wxString> m_messages;

 private:
  int m_answer;
};

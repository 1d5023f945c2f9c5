#pragma once

#include <deque>
#include <vector>

#include "CMessageBox.h"
#include "MessageBox.h"

// Records every message box shown while it lives and answers from a script
// (IDOK once the script is used up). The handler in place before it comes
// back when it is destroyed.
//
//   MessageBoxRecorder boxes;
//   boxes.Answer(IDNO);
//   doc.OnFileNew();
//   ASSERT_EQ(boxes.Shown().size(), 1u);
//   EXPECT_EQ(boxes.Shown()[0].type, MB_YESNOCANCEL);
class MessageBoxRecorder {
 public:
  struct Box {
    CString text;
    CString caption;
    UINT type;
  };

  MessageBoxRecorder()
      : m_previous(CMessageBox::SetHandler([this](const CString& text, const CString& caption, UINT type) {
          m_shown.push_back(Box{text, caption, type});
          if (m_answers.empty()) return IDOK;
          const int answer = m_answers.front();
          m_answers.pop_front();
          return answer;
        })) {}
  ~MessageBoxRecorder() { CMessageBox::SetHandler(m_previous); }
  MessageBoxRecorder(const MessageBoxRecorder&) = delete;
  MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

  // Queues the answer to a later box, in order.
  void Answer(int answer) { m_answers.push_back(answer); }
  const std::vector<Box>& Shown() const { return m_shown; }
  void Clear() { m_shown.clear(); }

 private:
  std::vector<Box> m_shown;
  std::deque<int> m_answers;
  CMessageBox::Handler m_previous;
};

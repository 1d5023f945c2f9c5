/*
 * Tests two things. CMessageBox::DefaultAnswer must pick the button named by the default-button
 * flag. A MessageBoxRecorder must log the boxes shown while it is the newest recorder, answer them
 * from its script, and restore the previous handler when it is destroyed.
 */
#include <gtest/gtest.h>

#include "MessageBox.h"
#include "MessageBoxRecorder.h"

namespace {

TEST(MessageBoxTest, DefaultAnswerIsTheDefaultButton) {
  struct Case {
    UINT type;
    int answer;
  } cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL | MB_ICONQUESTION, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_ABORTRETRYIGNORE, IDABORT},
      {MB_RETRYCANCEL | MB_ICONWARNING, IDRETRY},
      {MB_YESNO | MB_DEFBUTTON3, IDYES},  // no third button: the first
  };
  // Streaming the type names the failing case in the test output.
  for (const Case& c : cases) EXPECT_EQ(CMessageBox::DefaultAnswer(c.type), c.answer) << c.type;
}

TEST(MessageBoxTest, RecorderLogsAnswersFromItsScriptAndRestoresTheHandler) {
  MessageBoxRecorder outer;
  {
    MessageBoxRecorder inner;
    inner.Answer(IDNO);
    EXPECT_EQ(AfxMessageBox("Save changes?", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageBox("Done", "Export"), IDOK);  // script used up
    ASSERT_EQ(inner.Shown().size(), 2u);
    EXPECT_EQ(inner.Shown()[0].text, "Save changes?");
    // AfxMessageBox is given no caption, so the caption recorded is the application title.
    EXPECT_EQ(inner.Shown()[0].caption, CMessageBox::GetAppTitle());
    EXPECT_EQ(inner.Shown()[0].type, MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(inner.Shown()[1].caption, "Export");
  }
  // The inner recorder is gone, so this box reaches the outer one. The outer recorder saw none of
  // the inner scope's boxes, so it holds just this one.
  AfxMessageBox("after");
  ASSERT_EQ(outer.Shown().size(), 1u);
  EXPECT_EQ(outer.Shown()[0].text, "after");
}

}  // namespace

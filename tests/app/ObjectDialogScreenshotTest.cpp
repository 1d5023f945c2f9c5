#include <gtest/gtest.h>

#include <wx/utils.h>

#include <cstdlib>

#include "ObjectDialogFixture.h"

namespace {
// Captures the dialog's part of the screen into folder/name.
void Capture(CExchangeDialog& dialog, const wxString& folder, const char* name) {
  dialog.Raise();
  WaitFor([&] { return dialog.IsShownOnScreen(); }, "the dialog on the screen");
  Settle();
  const wxRect r = dialog.GetScreenRect();
  EXPECT_EQ(wxExecute(wxString::Format("import -window root -crop %dx%d+%d+%d %s/%s", r.width, r.height, r.x,
                                       r.y, folder, name),
                      wxEXEC_SYNC),
            0);
}
}  // namespace

// Run by hand under xvfb-run with DROMLET_DIALOG_SCREENSHOTS set to a
// folder: pictures of the movement dialog of a nested animation object and
// of the position dialog of a placeholder.
TEST_F(ObjectDialogTest, DISABLED_Screenshots) {
  const char* folder = std::getenv("DROMLET_DIALOG_SCREENSHOTS");
  ASSERT_NE(folder, nullptr);
  CQor3DObject* nested = Add("Conveyor Cell", 18);
  for (const char* name : {"Load", "Unload"}) {
    CQor3DAnimation* animation = Scene()->CreateAnimation();
    animation->SetName(name);
    nested->AddAnimation(animation);
  }
  AddSequences({0.25, 0.75});
  CQor3DAnimationSimulStep* step = StepOf(nested, 0);
  step->Set(nested, true, 1, 12.345, 0.5, 30, 0, 90.25, 0);
  step->SetNestedAnimation("Unload", 10, 80);
  step->SetOptionValue(0.5);
  step->SetOptionFlag(true);
  CQor3DAnimationInitialSpot* spot = SpotOf(nested);
  spot->m_isPlaceholder = true;
  spot->m_anchorFace = CQor3DAnimationInitialSpot::kLeft;
  SelectInScene({nested});
  ObjectArray selected = Selected();
  ScriptedDialogs dialogs;
  dialogs.Then([folder](CExchangeDialog& dialog) { Capture(dialog, folder, "1905.png"); });
  dialogs.Then([folder](CExchangeDialog& dialog) { Capture(dialog, folder, "1906.png"); });
  CDocumentEdit edit = m_doc->OpenEdit();
  dialogs.EditStep(m_doc, edit, 0, step, &selected);
  dialogs.EditInitialPosition(m_doc, edit, spot, &selected);
}

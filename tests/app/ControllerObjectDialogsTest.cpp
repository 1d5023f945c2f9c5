#include <gtest/gtest.h>

#include "AnimationControllerFixture.h"
#include "CObjectAnimationDetailDlg.h"
#include "CObjectAnimationInitialPositionDlg.h"
#include "ObjectDialogFixture.h"

using ControllerObjectDialogsTest = AnimationControllerTest;

// The controller's double click opens the real object dialogs: the initial
// positions' column the position dialog, a sequence's column the movement
// dialog with the sequence's caption, and what they accept is written.
TEST_F(ControllerObjectDialogsTest, DoubleClickOpensThePositionAndMovementDialogs) {
  CQor3DObject* a = AddCube("A");
  CQor3DAnimationSequence* first = AddSequence(0.25);
  AddSequence(0.75);
  Relayout();
  ScriptedDialogs dialogs;
  dialogs.Then([](CExchangeDialog& dialog) {
    EXPECT_EQ(TextOf(&dialog, CObjectAnimationInitialPositionDlg::IDC_OBJECT_NAME), "A");
    Type(&dialog, CObjectAnimationInitialPositionDlg::IDC_SIZE_X, "6");
    ::Click(&dialog, CObjectAnimationInitialPositionDlg::IDC_OK);
  });
  DoubleClick(1, 2);
  EXPECT_EQ(m_doc->GetCurrentAnimation()->FindSpot(a)->m_sizeX, 6.0);

  dialogs.Then([](CExchangeDialog& dialog) {
    Type(&dialog, CObjectAnimationDetailDlg::IDC_POSITION_Y, "2.5");
    ::Click(&dialog, CObjectAnimationDetailDlg::IDC_OK);
  });
  DoubleClick(1, 3);
  EXPECT_EQ(first->FindStep(a)->GetY(), 2.5);
  EXPECT_EQ(dialogs.m_ids, (std::vector<int>{1906, 1905}));
  ASSERT_EQ(dialogs.m_captions.size(), 2u);
  EXPECT_EQ(dialogs.m_captions[1], "Sequence 1: 25.00%");
}

// Apply moves the object at once; a Cancel after it puts the spot back, and
// the object with it, where the column shows it. A Cancel with nothing
// written leaves the object there too.
TEST_F(ControllerObjectDialogsTest, CancelAfterApplyPutsTheObjectBackWhereTheColumnShowsIt) {
  CQor3DObject* a = AddCube("A");
  AddSequence(0.5)->FindStep(a)->SetX(34);
  Relayout();
  const CQor3DAnimationInitialSpot* spot = m_doc->GetCurrentAnimation()->FindSpot(a);
  const double x = spot->m_x;
  ScriptedDialogs dialogs;
  double applied = 0;
  dialogs.Then([&](CExchangeDialog& dialog) {
    Type(&dialog, CObjectAnimationInitialPositionDlg::IDC_POSITION_X, "12");
    ::Click(&dialog, CObjectAnimationInitialPositionDlg::IDC_APPLY);
    applied = a->GetPositionX();
    ::Click(&dialog, CObjectAnimationInitialPositionDlg::IDC_CANCEL);
  });
  dialogs.Then(
      [](CExchangeDialog& dialog) { ::Click(&dialog, CObjectAnimationInitialPositionDlg::IDC_CANCEL); });
  for (int show = 0; show < 2; ++show) {
    SCOPED_TRACE(show);
    DoubleClick(1, CNewAnimationDefinitionDlg::kInitialColumn);
    EXPECT_EQ(spot->m_x, x);
    EXPECT_NEAR(a->GetPositionX(), x, 1e-4);
  }
  EXPECT_NEAR(applied, 12, 1e-4);
}

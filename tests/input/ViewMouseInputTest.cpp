#include <gtest/gtest.h>

#include "CObjectAnimationInitialPositionDlg.h"
#include "CommandIds.h"
#include "InputFixture.h"

// The view used with the real pointer: a click picks, a drag moves the
// picked object and is recorded, a click on empty space lets go, the wheel
// lifts the selection or the camera, a double click opens the object's
// record.
class ViewMouseInputTest : public InputTest {
 protected:
  // Sky above the floor, where the view shows no object.
  wxPoint EmptySpace() const { return m_view->ClientToScreen(wxPoint(20, 20)); }
};
INPUT_TEST_SIZES(ViewMouseInputTest);

TEST_P(ViewMouseInputTest, ADragMovesTheObjectAndEmptySpaceLetsItGo) {
  CQor3DObject* cube = AddWithRibbon(ID_ADD_CUBE);
  ASSERT_NE(cube, nullptr);
  const double x = cube->GetPositionX();
  const wxPoint from = ScreenPointOf(cube);
  // A click selects the object; a drag moves the selected one.
  m_input->Click(from);
  ASSERT_TRUE(cube->IsSelected());
  m_input->Drag(from, from + wxPoint(120, 0));
  EXPECT_TRUE(cube->IsSelected());
  ASSERT_GT(cube->GetPositionX(), x + 0.05) << "moved to the right";
  const CQor3DAnimationInitialSpot* spot = m_doc->GetCurrentAnimation()->FindSpot(cube);
  ASSERT_NE(spot, nullptr);
  EXPECT_DOUBLE_EQ(spot->m_x, cube->GetPositionX()) << "the move is recorded at the release";
  m_input->Click(EmptySpace());
  EXPECT_TRUE(Selected().empty());
}

TEST_P(ViewMouseInputTest, TheWheelLiftsTheSelectionOrMovesTheCamera) {
  CQor3DObject* cube = AddWithRibbon(ID_ADD_CUBE);
  ASSERT_NE(cube, nullptr);
  CScene* scene = m_doc->GetScene();
  const double camera = scene->GetCameraPositionY();
  m_input->Wheel(EmptySpace(), -1);
  EXPECT_DOUBLE_EQ(scene->GetCameraPositionY(), camera + 0.5) << "nothing selected: the camera rises";
  m_input->Wheel(EmptySpace(), 1);
  EXPECT_DOUBLE_EQ(scene->GetCameraPositionY(), camera);
  ClickObject(cube);
  ASSERT_TRUE(cube->IsSelected());
  const double y = cube->GetPositionY();
  m_input->Wheel(EmptySpace(), -1);
  EXPECT_NEAR(cube->GetPositionY(), y + 0.2, 1e-6);
  EXPECT_DOUBLE_EQ(m_doc->GetCurrentAnimation()->FindSpot(cube)->m_y, cube->GetPositionY());
  m_input->Wheel(EmptySpace(), 1);
  EXPECT_NEAR(cube->GetPositionY(), y, 1e-6);
  EXPECT_DOUBLE_EQ(scene->GetCameraPositionY(), camera);
}

TEST_P(ViewMouseInputTest, ADoubleClickOpensTheObjectsInitialPosition) {
  CQor3DObject* cube = AddWithRibbon(ID_ADD_CUBE);
  ASSERT_NE(cube, nullptr);
  const wxPoint at = ScreenPointOf(cube);
  const double x = cube->GetPositionX();
  bool position = false;
  ASSERT_TRUE(m_input->WhileDialogOpen(
      [&] { m_input->DoubleClick(at); },
      [&](wxDialog* dialog) {
        position = dynamic_cast<CObjectAnimationInitialPositionDlg*>(dialog) != nullptr;
        wxWindow* cancel = dialog->FindWindow(CObjectAnimationInitialPositionDlg::IDC_CANCEL);
        ASSERT_NE(cancel, nullptr);
        m_input->ClickMiddleOf(cancel);
      }));
  EXPECT_TRUE(position);
  EXPECT_DOUBLE_EQ(cube->GetPositionX(), x);
}

#include <gtest/gtest.h>

#include "CommandIds.h"
#include "InputFixture.h"

// The view's keys pressed on the real keyboard, after the object was
// clicked in the view.
class ViewKeysInputTest : public InputTest {
 protected:
  // A cube added with the ribbon and clicked in the view.
  CQor3DObject* AddAndClickCube() {
    CQor3DObject* cube = AddWithRibbon(ID_ADD_CUBE);
    if (cube) ClickObject(cube);
    return cube;
  }
};
INPUT_TEST_SIZES(ViewKeysInputTest);

// Each press of an arrow key moves the object again: the view keeps the
// keyboard focus, whichever arrow was pressed.
TEST_P(ViewKeysInputTest, EveryPressOfAnArrowMovesTheClickedObject) {
  CQor3DObject* cube = AddAndClickCube();
  ASSERT_NE(cube, nullptr);
  ASSERT_TRUE(cube->IsSelected());
  ASSERT_EQ(wxWindow::FindFocus(), m_view);
  struct Case {
    int key;
    double dx, dz;
  };
  const Case cases[] = {{WXK_UP, 0, -0.25}, {WXK_DOWN, 0, 0.25}, {WXK_LEFT, -0.25, 0}, {WXK_RIGHT, 0.25, 0}};
  for (const Case& c : cases) {
    const double x = cube->GetPositionX(), z = cube->GetPositionZ();
    for (int press = 0; press < 3; ++press) m_input->Key(c.key);
    EXPECT_DOUBLE_EQ(cube->GetPositionX(), x + 3 * c.dx) << c.key;
    EXPECT_DOUBLE_EQ(cube->GetPositionZ(), z + 3 * c.dz) << c.key;
    EXPECT_EQ(wxWindow::FindFocus(), m_view) << c.key;
  }
}

// With Ctrl held, Up and Down turn the object about Z at every press.
TEST_P(ViewKeysInputTest, CtrlWithUpOrDownTurnsTheObjectAtEveryPress) {
  CQor3DObject* cube = AddAndClickCube();
  ASSERT_NE(cube, nullptr);
  const double before = cube->GetRotationAngleZ();
  for (int press = 0; press < 3; ++press) m_input->Key(WXK_DOWN, wxMOD_CONTROL);
  EXPECT_DOUBLE_EQ(cube->GetRotationAngleZ(), before + 15);
  for (int press = 0; press < 2; ++press) m_input->Key(WXK_UP, wxMOD_CONTROL);
  EXPECT_DOUBLE_EQ(cube->GetRotationAngleZ(), before + 5);
  EXPECT_EQ(wxWindow::FindFocus(), m_view);
}

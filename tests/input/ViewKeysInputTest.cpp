#include <gtest/gtest.h>

#include <wx/menu.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CCommandTable.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CommandIds.h"
#include "InputFixture.h"
#include "MessageBoxRecorder.h"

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

namespace {
// What a key does to the object: the value it reads and the change.
struct KeyCase {
  int key;
  int modifiers;
  double (*read)(CQor3DObject*);
  double change;
};
double PositionX(CQor3DObject* o) { return o->GetPositionX(); }
double PositionY(CQor3DObject* o) { return o->GetPositionY(); }
double PositionZ(CQor3DObject* o) { return o->GetPositionZ(); }
double SizeX(CQor3DObject* o) { return o->GetSizeX(); }
double SizeY(CQor3DObject* o) { return o->GetSizeY(); }
double SizeZ(CQor3DObject* o) { return o->GetSizeZ(); }
double TurnX(CQor3DObject* o) { return o->GetRotationAngleX(); }
double TurnY(CQor3DObject* o) { return o->GetRotationAngleY(); }
double TurnZ(CQor3DObject* o) { return o->GetRotationAngleZ(); }
}  // namespace

// Every key of the view, with and without Shift and Ctrl, and the edit
// accelerators, pressed twice each on the clicked object.
TEST_P(ViewKeysInputTest, EveryKeyMovesSizesOrTurnsTheClickedObject) {
  CQor3DObject* cube = AddAndClickCube();
  ASSERT_NE(cube, nullptr);
  ASSERT_TRUE(cube->IsSelected());
  cube->SetSizeX(2);
  cube->SetSizeY(2);
  cube->SetSizeZ(2);
  const KeyCase cases[] = {
      {WXK_LEFT, wxMOD_NONE, PositionX, -0.25}, {WXK_RIGHT, wxMOD_NONE, PositionX, 0.25},
      {WXK_UP, wxMOD_NONE, PositionZ, -0.25},   {WXK_DOWN, wxMOD_NONE, PositionZ, 0.25},
      {'X', wxMOD_NONE, PositionY, 0.25},       {'Z', wxMOD_NONE, PositionY, -0.25},
      {WXK_LEFT, wxMOD_SHIFT, SizeX, -0.25},    {WXK_RIGHT, wxMOD_SHIFT, SizeX, 0.25},
      {WXK_UP, wxMOD_SHIFT, SizeZ, -0.25},      {WXK_DOWN, wxMOD_SHIFT, SizeZ, 0.25},
      {'X', wxMOD_SHIFT, SizeY, 0.25},          {'Z', wxMOD_SHIFT, SizeY, -0.25},
      {WXK_LEFT, wxMOD_CONTROL, TurnX, -5},     {WXK_RIGHT, wxMOD_CONTROL, TurnX, 5},
      {WXK_UP, wxMOD_CONTROL, TurnZ, -5},       {WXK_DOWN, wxMOD_CONTROL, TurnZ, 5},
      {'X', wxMOD_CONTROL, TurnY, 5},           {'Z', wxMOD_CONTROL, TurnY, -5},
      {WXK_F9, wxMOD_NONE, PositionX, 0},       {WXK_F11, wxMOD_NONE, PositionX, 0},
  };
  // The keypad's arrows, Num Lock off, are the arrows.
  const KeyCase keypad[] = {
      {WXK_NUMPAD_LEFT, wxMOD_NONE, PositionX, -0.25}, {WXK_NUMPAD_RIGHT, wxMOD_NONE, PositionX, 0.25},
      {WXK_NUMPAD_UP, wxMOD_NONE, PositionZ, -0.25},   {WXK_NUMPAD_DOWN, wxMOD_NONE, PositionZ, 0.25},
      {WXK_NUMPAD_LEFT, wxMOD_CONTROL, TurnX, -5},     {WXK_NUMPAD_UP, wxMOD_CONTROL, TurnZ, -5},
  };
  std::vector<KeyCase> all(std::begin(cases), std::end(cases));
  all.insert(all.end(), std::begin(keypad), std::end(keypad));
  for (const KeyCase& c : all) {
    const double before = c.read(cube);
    m_input->Key(c.key, c.modifiers);
    m_input->Key(c.key, c.modifiers);
    EXPECT_NEAR(c.read(cube), before + 2 * c.change, 1e-5) << c.key << " with " << c.modifiers;
    EXPECT_EQ(wxWindow::FindFocus(), m_view) << c.key << " with " << c.modifiers;
  }
  // Cut and Undo give the object their turn about Y: without Ctrl held the
  // object takes the angle rather than adding it.
  m_input->Key(WXK_DELETE, wxMOD_SHIFT);
  m_input->Key(WXK_DELETE, wxMOD_SHIFT);
  EXPECT_NEAR(cube->GetRotationAngleY(), 5, 1e-5);
  m_input->Key(WXK_BACK, wxMOD_ALT);
  EXPECT_NEAR(cube->GetRotationAngleY(), -5, 1e-5);
  m_input->Key(WXK_NUMPAD_DELETE, wxMOD_SHIFT);
  EXPECT_NEAR(cube->GetRotationAngleY(), 5, 1e-5) << "the keypad's Delete with Shift is Cut too";
  EXPECT_EQ(wxWindow::FindFocus(), m_view);
}

// Delete asks first; No keeps the object, Yes removes it.
TEST_P(ViewKeysInputTest, DeleteAsksAndRemovesTheObjectOnYes) {
  CQor3DObject* cube = AddAndClickCube();
  ASSERT_NE(cube, nullptr);
  MessageBoxRecorder boxes;
  boxes.Answer(IDNO);
  m_input->Key(WXK_DELETE);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].type & MB_YESNO, static_cast<UINT>(MB_YESNO));
  EXPECT_EQ(Objects().size(), 1u);
  boxes.Answer(IDYES);
  m_input->Key(WXK_DELETE);
  EXPECT_TRUE(Objects().empty());
}

// The view's context menu opens from the keyboard (Shift+F10) where the
// pointer is; its Cut turns the object as Shift+Delete does.
TEST_P(ViewKeysInputTest, CutFromTheContextMenuTurnsTheObject) {
  CQor3DObject* cube = AddAndClickCube();
  ASSERT_NE(cube, nullptr);
  const wxPoint at = ScreenPointOf(cube);
  ASSERT_TRUE(m_input->ChooseFromMenu(
      m_view, [&] { m_input->Key(WXK_F10, wxMOD_SHIFT); }, at, CCommandTable::ResourceId(ID_EDIT_CUT)));
  EXPECT_NEAR(cube->GetRotationAngleY(), 5, 1e-5);
}

// Cut and Undo on the initial position: the spot keeps the angle the cube
// was turned to, and through Save and Open the cube shows the turn it
// showed; turned back as often, the document saves the bytes it saved
// before.
TEST_P(ViewKeysInputTest, CutAndUndoTurnedBackSaveTheBytesSavedBefore) {
  CQor3DObject* cube = AddAndClickCube();
  ASSERT_NE(cube, nullptr);
  ASSERT_EQ(m_doc->GetSequenceIndex(), -1) << "the initial position is edited";
  const auto saveAs = [&](const std::string& name) {
    const std::string path = File(name);
    ChooserAnswer answer(path);
    EXPECT_TRUE(m_menus->Choose("File", ID_FILE_SAVE_AS));
    return ReadBytes(path);
  };
  const std::vector<char> before = saveAs("before.3DQorAnimation");
  ASSERT_FALSE(before.empty());
  ClickObject(cube);
  for (int i = 0; i < 7; ++i) m_input->Key(WXK_DELETE, wxMOD_SHIFT);
  m_input->Settle();
  EXPECT_EQ(m_doc->GetCurrentAnimation()->FindSpot(cube)->m_rotY, 35);
  double shown[16];
  std::copy(cube->GetMatrix(), cube->GetMatrix() + 16, shown);
  saveAs("turned.3DQorAnimation");
  {
    ChooserAnswer answer(File("turned.3DQorAnimation"));
    ASSERT_TRUE(m_menus->Choose("File", ID_FILE_OPEN));
  }
  m_input->Settle();
  cube = m_doc->GetScene()->GetObjectList()->GetAt(0);
  ASSERT_NE(cube, nullptr);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(cube->GetMatrix()[i], shown[i], 1e-12) << i;
  ClickObject(cube);
  for (int i = 0; i < 7; ++i) m_input->Key(WXK_BACK, wxMOD_ALT);
  m_input->Settle();
  EXPECT_EQ(m_doc->GetCurrentAnimation()->FindSpot(cube)->m_rotY, 0);
  EXPECT_TRUE(saveAs("back.3DQorAnimation") == before) << "turned back, the document saves other bytes";
}

// The context menu's Copy changes nothing, and Paste, which nothing
// handles, cannot be chosen.
TEST_P(ViewKeysInputTest, ContextMenuCopyChangesNothingAndPasteIsOff) {
  CQor3DObject* cube = AddAndClickCube();
  ASSERT_NE(cube, nullptr);
  const wxPoint at = ScreenPointOf(cube);
  bool pasteOff = false;
  ASSERT_TRUE(m_input->WhileMenuOpen(
      m_view, [&] { m_input->Key(WXK_F10, wxMOD_SHIFT); },
      [&](wxMenu* menu) {
        const wxMenuItem* paste = menu ? menu->FindItem(CCommandTable::ResourceId(ID_EDIT_PASTE)) : nullptr;
        pasteOff = paste && !paste->IsEnabled();
        // Shift let go first: the menu takes no Escape while it is held.
        m_input->Key(WXK_SHIFT);
        m_input->Key(WXK_ESCAPE);
      }));
  EXPECT_TRUE(pasteOff);
  const std::vector<double> before = {cube->GetPositionX(),      cube->GetPositionY(),
                                      cube->GetPositionZ(),      cube->GetRotationAngleX(),
                                      cube->GetRotationAngleY(), cube->GetRotationAngleZ()};
  ASSERT_TRUE(m_input->ChooseFromMenu(
      m_view, [&] { m_input->Key(WXK_F10, wxMOD_SHIFT); }, at, CCommandTable::ResourceId(ID_EDIT_COPY)));
  EXPECT_EQ(before, (std::vector<double>{cube->GetPositionX(), cube->GetPositionY(), cube->GetPositionZ(),
                                         cube->GetRotationAngleX(), cube->GetRotationAngleY(),
                                         cube->GetRotationAngleZ()}));
  EXPECT_EQ(Objects().size(), 1u);
  EXPECT_EQ(wxWindow::FindFocus(), m_view);
}

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "CQor3DObject.h"
#include "CScene.h"
#include "SceneMouseFixture.h"

namespace {

typedef CTypedPtrArray<CPtrArray, CQor3DObject*> ObjectArray;

int SelectedCount(CScene& scene) {
  ObjectArray selected;
  scene.GetSelectedObjects(selected);
  return selected.GetSize();
}

// A cube whose picking box carries a name of the test's choosing: a handle's,
// one that stands for the grid, the floor or nothing, or one that no object of
// the scene has, as a child still drawn under an id its group gave up would.
class NamedCube : public CQor3DCubeObject {
 public:
  explicit NamedCube(GLuint pickName) : name(pickName) {}
  void DrawForPicking() override {
    const double id = GetPickId();
    SetPickId(name);
    CQor3DCubeObject::DrawForPicking();
    SetPickId(id);
  }

  GLuint name;
};

class ScenePickingTest : public SceneMouseTest {
 protected:
  NamedCube* AddNamedCube(GLuint name, float x, float y, float z) {
    NamedCube* cube = new NamedCube(name);
    cube->ResetToDefaults();
    cube->SetSizeX(2);
    cube->SetSizeY(2);
    cube->SetSizeZ(2);
    scene->AddObject(cube, x, y, z, 0);
    return cube;
  }
};

TEST_F(ScenePickingTest, ClickSelectsAndASecondClickEnablesTheDrag) {
  CQor3DObject* a = AddCube(27, 1, 30);
  CQor3DObject* b = AddCube(33, 1, 30);
  const Cursor onA = CursorAt(27, 1, 30);
  const Cursor onB = CursorAt(33, 1, 30);

  Click(onA);
  EXPECT_EQ(scene->GetSelectedObject(), a);
  EXPECT_TRUE(a->IsSelected());
  EXPECT_FALSE(scene->IsDragEnabled());

  Click(onB);
  EXPECT_EQ(scene->GetSelectedObject(), b);
  EXPECT_FALSE(a->IsSelected()) << "a plain click replaces the selection";
  EXPECT_FALSE(scene->IsDragEnabled());

  Press(onB);
  EXPECT_TRUE(scene->IsDragEnabled()) << "the selected object picked again";
  EXPECT_TRUE(scene->IsLeftButtonDown());
  Release(onB);
  EXPECT_FALSE(scene->IsLeftButtonDown());

  Click(onA, /*ctrl=*/true);
  EXPECT_TRUE(a->IsSelected());
  EXPECT_TRUE(b->IsSelected()) << "Ctrl adds to the selection";
  EXPECT_EQ(scene->GetSelectedId(), a->GetPickId());
}

TEST_F(ScenePickingTest, ClickOnEmptyFloorClearsTheSelectionUnlessCtrlIsHeld) {
  for (bool ctrl : {false, true}) {
    SCOPED_TRACE(ctrl ? "with Ctrl" : "without Ctrl");
    CQor3DObject* cube = AddCube(30, 1, 30);
    Click(CursorAt(30, 1, 30));
    ASSERT_EQ(scene->GetSelectedObject(), cube);

    Click(CursorAt(27, 0, 24), ctrl);
    EXPECT_EQ(scene->HasSelection() != FALSE, ctrl);
    EXPECT_EQ(cube->IsSelected(), ctrl);
    EXPECT_EQ(scene->GetSelectedId(), ctrl ? cube->GetPickId() : CScene::kNoSelection);
    scene->DeleteObject(cube);
  }
}

TEST_F(ScenePickingTest, RightPressPicksButIsNoLeftDrag) {
  CQor3DObject* cube = AddCube(30, 1, 30);
  PressRight(CursorAt(30, 1, 30));
  EXPECT_EQ(scene->GetSelectedObject(), cube);
  EXPECT_TRUE(scene->IsRightButtonDown());
  EXPECT_FALSE(scene->IsLeftButtonDown());
}

TEST_F(ScenePickingTest, InMouseModeTenThePickedObjectGetsNoSelectedFlag) {
  CQor3DObject* cube = AddCube(30, 1, 30);
  scene->SetMouseMode10();
  Click(CursorAt(30, 1, 30));
  EXPECT_EQ(scene->GetSelectedId(), cube->GetPickId());
  EXPECT_TRUE(scene->HasSelection());
  EXPECT_FALSE(cube->IsSelected());
}

TEST_F(ScenePickingTest, ArrowsAndCornerActivateTheirHandleOnSceneAndObject) {
  // A cube of size 2 at (30, 1, 30): its arrows start at y 2.2 (half the height
  // plus a fifth of the handle size 1) and their tips begin half a unit out;
  // its corner spheres have radius 0.15.
  CQor3DObject* cube = AddCube(30, 1, 30);
  const Cursor body = CursorAt(30, 1, 30);
  Click(body);

  struct Case {
    const char* what;
    double x, y, z;
    int handle;
    bool (CQor3DObject::*highlight)();
  };
  const Case cases[] = {
      {"x arrow", 30.6, 2.2, 30, CScene::kAxisHandleX, &CQor3DObject::IsAxisHandleActiveX},
      {"y arrow", 30, 2.8, 30, CScene::kAxisHandleY, &CQor3DObject::IsAxisHandleActiveY},
      {"corner", 31.05, 2.05, 31.05, CScene::kCornerHandle, &CQor3DObject::IsCornerHandleActive},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Press(CursorAt(c.x, c.y, c.z));
    EXPECT_EQ(scene->GetActiveHandle(), c.handle);
    EXPECT_TRUE((cube->*c.highlight)());
    EXPECT_EQ(scene->GetSelectedObject(), cube) << "a handle keeps the selection";
    EXPECT_FALSE(scene->IsDragEnabled());
    Release(body);
    EXPECT_EQ(scene->GetActiveHandle(), CScene::kNoHandle);
    EXPECT_FALSE((cube->*c.highlight)());
  }

  // The selected object picked again switches the move handles off and keeps
  // the corner.
  scene->ActivateCornerHandle();
  Press(body);
  EXPECT_TRUE(scene->IsDragEnabled());
  EXPECT_EQ(scene->GetActiveHandle(), CScene::kCornerHandle);
  scene->ActivateHandle();
  Press(body);
  EXPECT_EQ(scene->GetActiveHandle(), CScene::kNoHandle);
  EXPECT_FALSE(cube->IsAxisHandleActiveX());
}

TEST_F(ScenePickingTest, ActivationLeavesOnlyOneHandleOnAndNeedsASelection) {
  CQor3DObject* a = AddCube(27, 1, 30);
  CQor3DObject* b = AddCube(33, 1, 30);
  scene->ActivateHandle();
  EXPECT_EQ(scene->GetActiveHandle(), CScene::kNoHandle) << "nothing selected";

  scene->SelectObject(a);
  scene->SetMultiSelect(TRUE);
  scene->SelectObject(b);
  scene->ActivateCornerHandle();
  scene->ActivateTargetHandleX();
  EXPECT_EQ(scene->GetActiveHandle(), CScene::kTargetHandleX);
  for (CQor3DObject* o : {a, b}) {
    EXPECT_TRUE(o->IsTargetHandleActiveX());
    EXPECT_FALSE(o->IsCornerHandleActive());
  }
}

TEST_F(ScenePickingTest, DenseStackPicksTheNearestWithoutClearing) {
  // 200 overlapping cubes in a row along the line of sight give far more hit
  // records than the first selection buffer holds.
  LookFrom(30, 1, 45, 0);
  CQor3DObject* aside = AddCube(10, 1, 30);
  CQor3DObject* nearest = nullptr;
  double nearestZ = -1;
  for (int i = 0; i < 200; ++i) {
    const float z = 10.0f + static_cast<float>((i * 37) % 200) * 0.1f;
    CQor3DObject* cube = AddCube(30, 1, z, 0.5f);
    if (z > nearestZ) {
      nearestZ = z;
      nearest = cube;
    }
  }
  scene->SelectObject(aside);

  const Cursor centre = CursorAt(30, 1, nearestZ);
  Click(centre);
  EXPECT_EQ(scene->GetSelectedObject(), nearest);
  EXPECT_FALSE(aside->IsSelected());
  EXPECT_EQ(SelectedCount(*scene), 1);

  // Without a selection every object is drawn twice in the name pass.
  scene->DeselectAll();
  Click(centre);
  EXPECT_EQ(scene->GetSelectedObject(), nearest);
}

TEST_F(ScenePickingTest, NameThatNoObjectCarriesIsSkipped) {
  LookFrom(30, 1, 45, 0);
  CQor3DObject* behind = AddCube(30, 1, 28);
  AddNamedCube(900, 30, 1, 32);
  const Cursor c = CursorAt(30, 1, 32);

  Click(c);
  EXPECT_EQ(scene->GetSelectedObject(), behind);

  // With nothing else under the cursor the selection stays as it is.
  scene->DeleteObject(behind);
  CQor3DObject* other = AddCube(10, 1, 30);
  scene->SelectObject(other);
  Click(c);
  EXPECT_EQ(scene->GetSelectedObject(), other);
}

TEST_F(ScenePickingTest, HandleWinsUnlessAnObjectComesLaterAndNearer) {
  // Two boxes on the line of sight, one drawn under the x arrow's name, the
  // other an unselected cube; the one added first gives the first record.
  LookFrom(30, 1, 45, 0);
  CQor3DObject* aside = AddCube(10, 1, 30);
  const struct {
    const char* what;
    bool handleFirst, handleNearer, objectWins;
  } cases[] = {
      {"handle, then a nearer object", true, false, true},
      {"handle, then a farther object", true, true, false},
      {"nearer object, then handle", false, false, false},
      {"farther object, then handle", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const float handleZ = c.handleNearer ? 32 : 28;
    const float objectZ = c.handleNearer ? 28 : 32;
    CQor3DObject* handle = c.handleFirst ? AddNamedCube(CScene::kAxisHandleX, 30, 1, handleZ) : nullptr;
    CQor3DObject* object = AddCube(30, 1, objectZ);
    if (!handle) handle = AddNamedCube(CScene::kAxisHandleX, 30, 1, handleZ);
    scene->SelectObject(aside);

    const Cursor at = CursorAt(30, 1, 32);
    Press(at);
    if (c.objectWins) {
      EXPECT_EQ(scene->GetSelectedObject(), object);
      EXPECT_EQ(scene->GetActiveHandle(), CScene::kNoHandle);
    } else {
      EXPECT_EQ(scene->GetSelectedObject(), aside);
      EXPECT_EQ(scene->GetActiveHandle(), CScene::kAxisHandleX);
    }
    Release(at);
    scene->DeleteObject(handle);
    scene->DeleteObject(object);
  }
}

TEST_F(ScenePickingTest, ReservedNamesAreAMissThatCtrlIgnores) {
  LookFrom(30, 1, 45, 0);
  CQor3DObject* selected = AddCube(10, 1, 30);
  NamedCube* marker = AddNamedCube(0, 30, 1, 30);
  const Cursor at = CursorAt(30, 1, 30);
  const struct {
    const char* what;
    GLuint name;
    bool miss;
  } cases[] = {
      {"unnamed", 0, false},     {"nothing (9)", 9, true}, {"first reserved", 11, true}, {"grid", 25, true},
      {"floor alone", 26, true}, {"reserved", 30, true},   {"last reserved", 50, true},
  };
  for (const auto& c : cases) {
    for (bool ctrl : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.what << (ctrl ? ", with Ctrl" : ""));
      marker->name = c.name;
      scene->SetMultiSelect(FALSE);
      scene->SelectObject(selected);
      Click(at, ctrl);
      const bool cleared = c.miss && !ctrl;
      EXPECT_EQ(scene->HasSelection() != FALSE, !cleared);
      EXPECT_EQ(selected->IsSelected(), !cleared);
      EXPECT_EQ(scene->GetSelectedId(), cleared ? CScene::kNoSelection : selected->GetPickId());
    }
  }

  // Beside another record the floor does not count, even when it is nearer.
  marker->name = 26;
  CQor3DObject* behind = AddCube(30, 1, 26);
  scene->SetMultiSelect(FALSE);
  scene->SelectObject(selected);
  Click(at);
  EXPECT_EQ(scene->GetSelectedObject(), behind);
}

TEST_F(ScenePickingTest, SelectedConnectionLetsItsHandlesAndWhatLiesBehindBePicked) {
  LookFrom(30, 1, 45, 0);
  FakeConnection* connection = AddConnection(5, 2, 30, 0.5f, 32, 34);
  CQor3DObject* behind = AddCube(30, 1, 28);
  ASSERT_EQ(connection->GetPositionY(), 1.0) << "stored half a unit up";

  Click(CursorAt(34, 1, 32.2));
  ASSERT_EQ(scene->GetSelectedObject(), nullptr) << "the end handle is drawn only when selected";
  scene->SelectObject(connection);

  Press(CursorAt(34, 1, 32.2));
  EXPECT_EQ(scene->GetActiveHandle(), CScene::kEndPointHandle);
  EXPECT_TRUE(connection->IsEndPointHandleActive());
  Release(CursorAt(34, 1, 32.2));
  Press(CursorAt(30, 1, 32.2));
  EXPECT_EQ(scene->GetActiveHandle(), CScene::kStartPointHandle);
  Release(CursorAt(30, 1, 32.2));

  // Its body, away from the start sphere: the cube behind it is picked.
  Click(CursorAt(30.6, 0.4, 33));
  EXPECT_EQ(scene->GetSelectedObject(), behind);
}

TEST_F(ScenePickingTest, PickObjectReturnsTheNearestWithoutSelectingIt) {
  CQor3DObject* selected = AddCube(10, 1, 30);
  CQor3DObject* front = AddCube(30, 1, 32);
  AddCube(30, 1, 28);
  scene->SelectObject(selected);
  const Cursor c = CursorAt(30, 1, 32);
  scene->Draw(-1);

  CQor3DObject* picked = scene->PickObject(static_cast<int>(c.x), static_cast<int>(c.y));
  EXPECT_EQ(picked, front);
  EXPECT_FALSE(front->IsSelected());
  EXPECT_FALSE(scene->HasSelection()) << "the earlier selection is cleared";
  EXPECT_EQ(scene->PickObject(0, 0), nullptr) << "the sky";
}

TEST_F(ScenePickingTest, PickObjectActivatesTheStartAndEndHandlesAsAClickDoes) {
  LookFrom(30, 1, 45, 0);
  // A small body, behind the start sphere: the nearest record wins here.
  FakeConnection* connection = AddConnection(5, 0.1f, 30, 0.5f, 32, 34);
  scene->SelectObject(connection);
  const struct {
    double x;
    int handle;
  } cases[] = {{30, CScene::kStartPointHandle}, {34, CScene::kEndPointHandle}};
  for (const auto& c : cases) {
    const Cursor at = CursorAt(c.x, 1, 32.2);
    scene->Draw(-1);
    EXPECT_EQ(scene->PickObject(static_cast<int>(at.x), static_cast<int>(at.y)), nullptr);
    EXPECT_EQ(scene->GetActiveHandle(), c.handle);
  }
}

TEST_F(ScenePickingTest, DepthPickReadsTheFloorPointUnderTheCursor) {
  // Inside a grid cell: a grid line would give the depth of its own middle.
  const Cursor c = CursorAt(27.5, 0, 30.5);
  const FloorPoint floor = FloorUnder(c);
  scene->SetDepthPick(TRUE);
  scene->Draw(-1);
  // Swapping buffers may leave no depth behind; the read must not rely on it.
  glClear(GL_DEPTH_BUFFER_BIT);
  scene->OnClick(c.x, c.y, 0, 2.0f, 1.0f, 5000.0f, FALSE, -1, 0);
  EXPECT_NEAR(scene->GetDepthPickX(), 27.5, 0.1);
  EXPECT_NEAR(scene->GetDepthPickZ(), 30.5, 0.1);
  // At the centre of the pixel whose depth was read.
  EXPECT_NEAR(scene->GetDepthPickX(), floor.x, 1e-3);
  EXPECT_NEAR(scene->GetDepthPickZ(), floor.z, 1e-3);
}

}  // namespace

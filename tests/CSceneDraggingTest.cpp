#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>

#include "CQor3DCubeObject.h"
#include "CQor3DObject.h"
#include "CScene.h"
#include "SceneMouseFixture.h"

namespace {

// About two pixels of the floor as the test camera sees it: the cursor is
// read in whole pixels.
constexpr double kFloorPixel = 0.25;
// What the depth buffer leaves of the floor point under a pixel: far below
// the tenth of a pixel's width that the pixel's corner would be off. The
// targets lie inside grid cells, as a grid line (two pixels wide) gives the
// depth of its middle across its width, not that of the floor.
constexpr double kFloorDepth = 1e-3;

struct Vec {
  double x, y, z;
};

Vec PositionOf(CQor3DObject* o) { return {o->GetPositionX(), o->GetPositionY(), o->GetPositionZ()}; }
Vec SizeOf(CQor3DObject* o) { return {o->GetSizeX(), o->GetSizeY(), o->GetSizeZ()}; }
Vec EndOf(CQor3DObject* o) { return {o->GetEndPointX(), o->GetEndPointY(), o->GetEndPointZ()}; }

void ExpectNear(const Vec& got, const Vec& expected, double tolerance) {
  EXPECT_NEAR(got.x, expected.x, tolerance);
  EXPECT_NEAR(got.y, expected.y, tolerance);
  EXPECT_NEAR(got.z, expected.z, tolerance);
}

void ExpectMoved(const Vec& before, const Vec& after, const Vec& by) {
  ExpectNear(after, {before.x + by.x, before.y + by.y, before.z + by.z}, 1e-5);
}

typedef void (CScene::*Activation)();
typedef Vec (*Measure)(CQor3DObject*);

class SceneDraggingTest : public SceneMouseTest {
 protected:
  // Window position of a world point in the frame as drawn now, with y from
  // the bottom as OpenGL counts it.
  void Project(const Vec& p, double* wx, double* wy) {
    const Frame f = DrawFrame();
    GLdouble wz;
    gluProject(p.x, p.y, p.z, f.modelview, f.projection, f.viewport, wx, wy, &wz);
  }
  // The floor point under the cursor at c, as far as the depth buffer resolves it.
  void ExpectOnFloorUnder(Cursor c, double x, double z) {
    const FloorPoint p = FloorUnder(c);
    EXPECT_NEAR(x, p.x, kFloorDepth);
    EXPECT_NEAR(z, p.z, kFloorDepth);
  }
  // Left button down over the object, which selects it (or leaves a selected
  // connection as it is), then the handle.
  void HoldOn(CQor3DObject* o, Activation handle) {
    Press(CursorAt(o->GetPositionX(), o->GetPositionY(), o->GetPositionZ()));
    if (handle) (scene.get()->*handle)();
  }
  // Holds the left button on o with the handle, moves the cursor by (dx, dy)
  // and checks how far two measures of o changed.
  void ExpectDrag(CQor3DObject* o, Activation handle, float dx, float dy, Measure a, const Vec& byA,
                  Measure b, const Vec& byB) {
    HoldOn(o, handle);
    const Vec beforeA = a(o);
    const Vec beforeB = b(o);
    MoveBy(dx, dy);
    ExpectMoved(beforeA, a(o), byA);
    ExpectMoved(beforeB, b(o), byB);
    Release({0, 0});
  }
};

TEST_F(SceneDraggingTest, ArrowPickedThenDraggedMovesAlongItsAxisOnly) {
  CQor3DObject* cube = AddCube(30, 1, 30);
  Click(CursorAt(30, 1, 30));
  Press(CursorAt(30.6, 2.2, 30));
  ASSERT_EQ(scene->GetActiveHandle(), CScene::kAxisHandleX);
  const Vec before = PositionOf(cube);
  MoveBy(10, -7);
  ExpectMoved(before, PositionOf(cube), {0.15, 0, 0});
  Release({0, 0});
}

TEST_F(SceneDraggingTest, LeftDragMovesOrWithShiftResizesAlongTheActiveHandle) {
  const struct {
    const char* what;
    bool shift;
    Activation handle;
    float dx, dy;
    Vec moved, grown;
  } cases[] = {
      {"move x, right", false, &CScene::ActivateHandle, 10, 0, {0.15, 0, 0}, {}},
      {"move x, left and down", false, &CScene::ActivateHandle, -10, 6, {-0.15, 0, 0}, {}},
      {"move y, up", false, &CScene::ActivateAxisHandleY, 0, -10, {0, 0.05, 0}, {}},
      {"move y, down", false, &CScene::ActivateAxisHandleY, 4, 10, {0, -0.05, 0}, {}},
      {"move z, up", false, &CScene::ActivateAxisHandleZ, 0, -10, {0, 0, -0.05}, {}},
      {"move z, down", false, &CScene::ActivateAxisHandleZ, 0, 10, {0, 0, 0.05}, {}},
      {"size x, down", true, &CScene::ActivateHandle, 0, 10, {}, {0.2, 0, 0}},
      {"size x, left", true, &CScene::ActivateHandle, -10, 0, {}, {-0.2, 0, 0}},
      {"size y grows upward", true, &CScene::ActivateAxisHandleY, 0, -10, {}, {0, 0.2, 0}},
      {"size y, down", true, &CScene::ActivateAxisHandleY, 0, 10, {}, {0, -0.2, 0}},
      {"size z, right", true, &CScene::ActivateAxisHandleZ, 10, 0, {}, {0, 0, 0.2}},
      {"size, no handle", true, nullptr, 10, 10, {}, {}},
  };
  CQor3DObject* cube = AddCube(30, 1, 30);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    scene->SetShiftDown(c.shift);
    ExpectDrag(cube, c.handle, c.dx, c.dy, PositionOf, c.moved, SizeOf, c.grown);
  }
}

TEST_F(SceneDraggingTest, CornerHandleWithShiftResizesInProportion) {
  CQor3DObject* cube = AddCube(30, 1, 30);
  cube->SetSizeY(1);
  cube->SetSizeZ(1.5f);
  cube->SetRememberedSize(2, 1, 1.5);
  Click(CursorAt(30, 1, 30));
  scene->SetShiftDown(TRUE);
  Press(CursorAt(28.95, 1.55, 30.8));
  ASSERT_EQ(scene->GetActiveHandle(), CScene::kCornerHandle);
  MoveBy(0, 10);
  ExpectNear(SizeOf(cube), {2.2, 1.1, 1.65}, 1e-5);
}

TEST_F(SceneDraggingTest, FreeDragPutsTheNearestObjectUnderTheCursorAndKeepsOffsets) {
  CQor3DObject* a = AddCube(27, 1, 30);
  CQor3DObject* b = AddCube(31, 1, 28);
  Click(CursorAt(27, 1, 30));
  Click(CursorAt(31, 1, 28), /*ctrl=*/true);
  Press(CursorAt(31, 1, 28));
  ASSERT_TRUE(scene->IsDragEnabled());
  ASSERT_TRUE(a->IsSelected() && b->IsSelected());

  const Cursor target = CursorAt(29.5, 0, 26.5);
  // After a buffer swap the depth buffer holds nothing to rely on.
  glClear(GL_DEPTH_BUFFER_BIT);
  MoveTo(target);

  // b lies nearer to the floor point and lands on it; a keeps its offset.
  EXPECT_NEAR(b->GetPositionX(), 29.5, kFloorPixel);
  EXPECT_NEAR(b->GetPositionZ(), 26.5, kFloorPixel);
  ExpectOnFloorUnder(target, b->GetPositionX(), b->GetPositionZ());
  EXPECT_NEAR(a->GetPositionX() - b->GetPositionX(), -4, 1e-5);
  EXPECT_NEAR(a->GetPositionZ() - b->GetPositionZ(), 2, 1e-5);
  EXPECT_EQ(a->GetPositionY(), 1);
  EXPECT_EQ(b->GetPositionY(), 1);
  // The floor point under b is where the cursor was.
  double wx, wy;
  Project({b->GetPositionX(), 0, b->GetPositionZ()}, &wx, &wy);
  // The scene reads the pixel at the cursor, truncated to whole pixels.
  EXPECT_NEAR(wx, std::trunc(target.x), 1.0);
  EXPECT_NEAR(GLTestContext::kHeight - wy, std::trunc(target.y), 1.0);

  // Over the background there is nothing to follow.
  const Vec before = PositionOf(b);
  MoveTo({128, 2});
  ExpectMoved(before, PositionOf(b), {0, 0, 0});
}

// A cube that counts the frames it is drawn in.
class CountingCube : public CQor3DCubeObject {
 public:
  void Draw() override {
    ++draws;
    CQor3DCubeObject::Draw();
  }
  int draws = 0;
};

TEST_F(SceneDraggingTest, OnlyDragsThatFollowTheCursorRedrawTheFrame) {
  const struct {
    const char* what;
    Activation handle;
    int redraws;  // per mouse move
  } cases[] = {
      {"x", &CScene::ActivateHandle, 0},
      {"y", &CScene::ActivateAxisHandleY, 0},
      {"z", &CScene::ActivateAxisHandleZ, 0},
      {"end x", &CScene::ActivateTargetHandleX, 0},
      {"end y", &CScene::ActivateTargetHandleY, 0},
      {"end z", &CScene::ActivateTargetHandleZ, 0},
      {"free", nullptr, 1},  // last: it moves the cube under the cursor
  };
  CountingCube* cube = new CountingCube;
  cube->ResetToDefaults();
  cube->SetSizeX(2);
  cube->SetSizeY(2);
  cube->SetSizeZ(2);
  scene->AddObject(cube, 30, 1, 30, 0);
  Click(CursorAt(30, 1, 30));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HoldOn(cube, c.handle);
    ASSERT_TRUE(scene->IsDragEnabled());
    const int before = cube->draws;
    MoveBy(10, -10);
    EXPECT_EQ(cube->draws - before, c.redraws);
    Release({0, 0});
  }
}

// A drag that leaves the window has no point to follow: the object stays
// and no frame is drawn to find that out.
TEST_F(SceneDraggingTest, AFreeDragOutsideTheWindowNeitherMovesNorRedraws) {
  CountingCube* cube = new CountingCube;
  cube->ResetToDefaults();
  scene->AddObject(cube, 30, 1, 30, 0);
  Click(CursorAt(30, 1, 30));
  HoldOn(cube, nullptr);
  ASSERT_TRUE(scene->IsDragEnabled());
  const float w = static_cast<float>(GLTestContext::kWidth);
  const float h = static_cast<float>(GLTestContext::kHeight);
  for (Cursor outside : {Cursor{-3, 20}, Cursor{w + 3, 20}, Cursor{20, -3}, Cursor{20, h + 3}}) {
    SCOPED_TRACE(testing::Message() << outside.x << ", " << outside.y);
    const Vec before = PositionOf(cube);
    const int draws = cube->draws;
    MoveTo(outside);
    EXPECT_EQ(cube->draws, draws);
    ExpectMoved(before, PositionOf(cube), {0, 0, 0});
  }
  Release({0, 0});
}

TEST_F(SceneDraggingTest, ConnectionsMoveByTheStepDespiteTheirRaisedHeight) {
  const struct {
    const char* what;
    int type;
    Activation handle;
    float dx, dy;
    Vec position, end;  // how far each moves
  } cases[] = {
      {"connection, y", 5, &CScene::ActivateAxisHandleY, 0, -10, {0, 0.05, 0}, {0, 0, 0}},
      {"connection, end x", 5, &CScene::ActivateTargetHandleX, 10, 0, {0, 0, 0}, {0.15, 0, 0}},
      {"connection, end y", 5, &CScene::ActivateTargetHandleY, 0, -10, {0, 0, 0}, {0, 0.05, 0}},
      {"connection, end z", 5, &CScene::ActivateTargetHandleZ, 0, -10, {0, 0, 0}, {0, 0, -0.05}},
      {"two-joint robot, y", 10, &CScene::ActivateAxisHandleY, 0, -10, {0, 0.05, 0}, {0, 0, 0}},
      {"two-joint robot, end y", 10, &CScene::ActivateTargetHandleY, 0, 10, {0, 0, 0}, {0, -0.05, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeConnection* connection = AddConnection(c.type, 1, 30, 1, 30, 33);
    scene->SelectObject(connection);
    ExpectDrag(connection, c.handle, c.dx, c.dy, PositionOf, c.position, EndOf, c.end);
    scene->DeleteObject(connection);
  }
}

TEST_F(SceneDraggingTest, StartAndEndHandlesFollowTheFloorPoint) {
  FakeConnection* first = AddConnection(5, 0.5f, 28, 1, 30, 29);
  FakeConnection* second = AddConnection(5, 0.5f, 32, 1, 30, 33);
  scene->SelectObject(first);
  scene->SetMultiSelect(TRUE);
  scene->SelectObject(second);

  // Every selected connection's end goes to the floor point, at its height,
  // and every selected object is then fitted to the one before it.
  HoldOn(second, &CScene::ActivateEndPointHandle);
  const Cursor endTarget = CursorAt(31.5, 0, 26.5);
  MoveTo(endTarget);
  for (FakeConnection* c : {first, second}) {
    EXPECT_NEAR(c->GetEndPointX(), 31.5, kFloorPixel);
    EXPECT_NEAR(c->GetEndPointZ(), 26.5, kFloorPixel);
    ExpectOnFloorUnder(endTarget, c->GetEndPointX(), c->GetEndPointZ());
    EXPECT_EQ(c->GetEndPointY(), 1.5);
    EXPECT_EQ(c->realigned, 1);
  }
  MoveTo({128, 2});
  EXPECT_NEAR(second->GetEndPointZ(), 26.5, kFloorPixel) << "not to the far plane";
  EXPECT_EQ(second->realigned, 1);
  Release({0, 0});

  HoldOn(second, &CScene::ActivateStartPointHandle);
  const Cursor startTarget = CursorAt(29.5, 0, 27.5);
  MoveTo(startTarget);
  for (FakeConnection* c : {first, second}) {
    EXPECT_NEAR(c->GetPositionX(), 29.5, kFloorPixel);
    EXPECT_NEAR(c->GetPositionZ(), 27.5, kFloorPixel);
    ExpectOnFloorUnder(startTarget, c->GetPositionX(), c->GetPositionZ());
    EXPECT_EQ(c->GetPositionY(), 1.5);
  }
  // Over the background the start points stay where they are.
  const Vec firstAt = PositionOf(first);
  const Vec secondAt = PositionOf(second);
  MoveTo({128, 2});
  ExpectMoved(firstAt, PositionOf(first), {0, 0, 0});
  ExpectMoved(secondAt, PositionOf(second), {0, 0, 0});
}

TEST_F(SceneDraggingTest, RightDragTurnsAboutTheActiveAxis) {
  const struct {
    const char* what;
    Activation handle;
    bool matrixMode;
    int axis;         // for the matrix
    Vec angles;       // angle mode: the stored angles after the drag
    double composed;  // matrix mode: the turn about the axis
  } cases[] = {
      {"x", &CScene::ActivateHandle, false, 0, {-1.5, 0, 0}, 0},
      {"y", &CScene::ActivateAxisHandleY, false, 1, {0, 1.5, 0}, 0},
      {"z", &CScene::ActivateAxisHandleZ, false, 2, {0, 0, -1.5}, 0},
      {"none", nullptr, false, 0, {0, 0, 0}, 0},
      {"x, matrix", &CScene::ActivateHandle, true, 0, {}, -1.5},
      {"y, matrix", &CScene::ActivateAxisHandleY, true, 1, {}, 1.5},
      {"z, matrix", &CScene::ActivateAxisHandleZ, true, 2, {}, -1.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CQor3DObject* cube = AddCube(30, 1, 30);
    cube->SetMatrixMode(c.matrixMode);
    scene->SelectObject(cube);
    if (c.handle) (scene.get()->*c.handle)();
    scene->SetRightButtonDown(TRUE);
    // Up 5 pixels turns by +0.5 degree, right 10 by +1.
    MoveBy(10, -5);
    if (c.matrixMode) {
      CQor3DObject reference;
      reference.ComposeRotation(c.axis, c.composed);
      for (int k = 0; k < 16; ++k) EXPECT_NEAR(cube->GetMatrix()[k], reference.GetMatrix()[k], 1e-6);
    } else {
      ExpectNear({cube->GetRotationX(), cube->GetRotationY(), cube->GetRotationZ()}, c.angles, 1e-5);
    }
    scene->SetRightButtonDown(FALSE);
    scene->DeleteObject(cube);
  }
}

TEST_F(SceneDraggingTest, WithoutSelectionTheMouseMovesTheCamera) {
  LookFrom(30, 6, 40, 0);
  Press({128, 2});
  ASSERT_FALSE(scene->HasSelection());
  MoveBy(0, -10);
  EXPECT_NEAR(scene->GetCameraPositionZ(), 39.5, 1e-9);
  EXPECT_NEAR(scene->GetCameraPositionY(), 6, 1e-9);
  MoveBy(10, 0);
  EXPECT_NEAR(scene->GetCameraPositionX(), 31.5, 1e-6);
  Release({0, 0});

  PressRight({128, 2});
  MoveBy(10, 0);
  EXPECT_FLOAT_EQ(scene->GetCameraYaw(), -1);
  MoveBy(0, -10);
  EXPECT_FLOAT_EQ(scene->GetCameraPitch(), 1);
  EXPECT_NEAR(scene->GetCameraPositionX(), 31.5, 1e-6) << "turning does not travel";
}

TEST_F(SceneDraggingTest, FloorPointUnderTheCursor) {
  const struct {
    float pitch;
    Vec point;
  } cases[] = {
      {-45, {30, 0, 30}},  // ten units down, ten ahead
      {-90, {30, 0, 40}},  // straight down
      {30, {0, 0, 0}},     // the ray never meets the floor
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pitch);
    LookFrom(30, 10, 40, c.pitch);
    Vec p;
    scene->FloorPointUnderCursor(GLTestContext::kWidth / 2, GLTestContext::kHeight / 2, &p.x, &p.y, &p.z);
    ExpectNear(p, c.point, 1e-4);
  }
}

}  // namespace

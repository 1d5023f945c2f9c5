/*
 * Tests for CScene's helpers: the static heading and vertex angles, turning an object to face its
 * last move, hooks passed to every object in the list, which axis an active handle stands for, the
 * GL clear colour, and object ownership after RemoveAllObjects. SceneTravelTest makes cubes
 * through its scene and keeps them in m_objects. m_objects is declared after m_scene, so the cubes
 * are deleted before the scene is destroyed. Each test builds its own scene, so no state is shared
 * between tests.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "CountedObject.h"
#include "GLTestContext.h"

namespace {

// The angle is in degrees and is the negated direction of (x2-x1, y2-y1) measured from +x. (0,1)
// gives -90, and (-1,0) gives -180 rather than +180. A zero-length direction is expected to give
// -90.
TEST(SceneAnglesTest, HeadingAngle2DIsTheNegatedDirectionFromX) {
  const struct {
    double x2, y2, expected;
  } cases[] = {{1, 0, 0}, {0, 1, -90}, {0, -1, 90}, {-1, 0, -180}, {1, 1, -45}, {0, 0, -90}};
  for (const auto& c : cases)
    EXPECT_NEAR(CScene::HeadingAngle2D(0, 0, c.x2, c.y2), c.expected, 1e-9) << c.x2 << "," << c.y2;
  // The start point is subtracted first: (3,4) to (3,9) is the direction (0,5), which gives -90.
  EXPECT_NEAR(CScene::HeadingAngle2D(3, 4, 3, 9), -90.0, 1e-9);
}

TEST(SceneAnglesTest, AngleAtVertexBetweenTwoDirections) {
  // The arguments are read as two points and then the vertex. Here (2,1,1) and (1,3,1) around
  // (1,1,1) give the arms (1,0,0) and (0,2,0), which are 90 degrees apart.
  EXPECT_NEAR(CScene::AngleAtVertex(2, 1, 1, 1, 3, 1, 1, 1, 1), 90.0, 1e-9);
  // The arms (1,1,0) and (2,0,0) give 45 degrees.
  EXPECT_NEAR(CScene::AngleAtVertex(2, 2, 1, 3, 1, 1, 1, 1, 1), 45.0, 1e-9);
  // The arms (4,0,0) and (1,0,0) point the same way and give 0, checked only to 1e-6.
  EXPECT_NEAR(CScene::AngleAtVertex(5, 1, 1, 2, 1, 1, 1, 1, 1), 0.0, 1e-6);
  // A zero-length arm is expected to give 90.
  EXPECT_NEAR(CScene::AngleAtVertex(1, 1, 1, 2, 7, 1, 1, 1, 1), 90.0, 1e-9) << "P at the vertex";
}

class SceneTravelTest : public ::testing::Test {
 protected:
  // A cube that moved from `from` to `to`, its rotations preset to 7.
  CQor3DObject* Moved(const float* from, const float* to, bool matrixMode = false) {
    CQor3DObject* object = m_scene.CreateObject(CQor3DTypeCode::kCube);
    // m_objects takes ownership of the cube, so it is deleted when the fixture ends.
    m_objects.emplace_back(object);
    object->SetMatrixMode(matrixMode);
    object->SetRotationX(7.0f);
    object->SetRotationY(7.0f);
    object->SetRotationZ(7.0f);
    object->MoveTo(from[0], from[1], from[2], 0);
    object->MoveTo(to[0], to[1], to[2], 0);
    return object;
  }
  // Copies the 16 values from GetMatrix so a later turn cannot change the snapshot.
  static std::vector<double> Matrix(CQor3DObject* object) {
    return std::vector<double>(object->GetMatrix(), object->GetMatrix() + 16);
  }

  CScene m_scene;
  std::vector<std::unique_ptr<CQor3DObject>> m_objects;
};

TEST_F(SceneTravelTest, TurnsTowardTheLastMove) {
  const struct {
    float from[3], to[3];
    double x, y, z;
  } cases[] = {
      {{0, 0, 0}, {1, 0, 0}, 0, 90, 0},       // along x
      {{0, 0, 0}, {0, 0, 1}, 0, 0, 0},        // along z
      {{0, 0, 0}, {0, 1, 0}, -90, 90, 0},     // straight up
      {{0, 1, 0}, {0, 0, 0}, 90, 90, 0},      // straight down
      {{0, 0, 0}, {1, 1, 0}, -45, 90, 0},     // climbing along x
      {{0, 0, 1}, {0, 0, 0}, 0, -180, 0},     // along -z: heading 270
      {{10, 0, 0}, {10.05f, 0, 0}, 7, 7, 7},  // under a tenth: no move
  };
  // In each row the X rotation is the negated climb angle and Y is the heading. A vertical move
  // still gives Y 90 and X ±90. A move along -z gives -180. A move of 0.05 changes nothing, so all
  // three rotations stay at 7.
  for (const auto& c : cases) {
    CQor3DObject* object = Moved(c.from, c.to);
    m_scene.TurnToTravelDirection(object);
    EXPECT_NEAR(object->GetRotationX(), c.x, 1e-4) << c.to[0] << c.to[1] << c.to[2];
    EXPECT_NEAR(object->GetRotationY(), c.y, 1e-4) << c.to[0] << c.to[1] << c.to[2];
    EXPECT_NEAR(object->GetRotationZ(), c.z, 1e-4) << c.to[0] << c.to[1] << c.to[2];
  }
  const float origin[3] = {0, 0, 0}, east[3] = {1, 0, 0};
  CQor3DObject* fixed = Moved(origin, east);
  // With a fixed orientation the turn is skipped and Y keeps its preset 7.
  fixed->SetFixedOrientation(true);
  m_scene.TurnToTravelDirection(fixed);
  EXPECT_EQ(fixed->GetRotationY(), 7.0);
  // A null object must be accepted without a crash.
  m_scene.TurnToTravelDirection(nullptr);
}

TEST_F(SceneTravelTest, InMatrixModeTheTurnIsAbsolute) {
  const float from[3] = {0, 0, 0}, to[3] = {1, 1, 0};
  // What the three setters give an object turned from no rotation at all.
  CQor3DObject* reference = m_scene.CreateObject(CQor3DTypeCode::kCube);
  m_objects.emplace_back(reference);
  reference->SetMatrixMode(true);
  reference->SetRotationX(-45.0f);
  reference->SetRotationY(90.0f);
  reference->SetRotationZ(0.0f);

  // Matrix-mode objects already turned, once plainly and once while Ctrl is
  // held (the setters then add to the stored angles).
  for (bool multiSelect : {false, true}) {
    CQor3DObject* object = Moved(from, to, true);
    object->SetMultiSelect(multiSelect);
    // The cube starts at 7 on every axis. Matching the reference shows the turn replaces the
    // stored rotation rather than adding to it, even with multi-select on.
    m_scene.TurnToTravelDirection(object);
    const std::vector<double> once = Matrix(object);
    // Turning a second time must leave the matrix unchanged, to 1e-12.
    m_scene.TurnToTravelDirection(object);
    const std::vector<double> twice = Matrix(object);
    for (int i = 0; i < 16; ++i) {
      EXPECT_NEAR(once[i], reference->GetMatrix()[i], 1e-6) << multiSelect << " " << i;
      EXPECT_NEAR(twice[i], once[i], 1e-12) << multiSelect << " " << i;
    }
    EXPECT_TRUE(object->IsMatrixMode());
    EXPECT_NEAR(object->GetRotationX(), -45.0, 1e-4);
    EXPECT_NEAR(object->GetRotationY(), 90.0, 1e-4);
    EXPECT_NEAR(object->GetRotationZ(), 0.0, 1e-4);
  }
}

// An object that records what the connection hooks are asked to do.
class HookObject : public CQor3DObject {
 public:
  // Only the type code is set, so the scene decides which hooks to call from the type code alone.
  explicit HookObject(int type) { SetTypeCode(type); }
  // Records each count in call order instead of applying it.
  void SetSegmentCount(int count) override { segments.push_back(count); }
  void RealignToPrevious() override { ++realigned; }
  std::vector<int> segments;
  int realigned = 0;
};

TEST(SceneHooksTest, SegmentCountsReachEveryObjectAndRealigningOnlyConnections) {
  CScene scene;
  std::vector<HookObject*> objects;
  // The failure messages below name these types: 5 is a connection, 6 a robot, 10 a two-joint
  // robot and 4 a cube.
  for (int type : {5, 6, 10, 4}) {
    objects.push_back(new HookObject(type));
    scene.AddObject(objects.back(), 1.0f, 0.0f, 1.0f, 0);
  }
  // A null entry in the list must be skipped by every hook.
  scene.GetObjectList()->Add(nullptr);  // an emptied entry is passed over
  scene.SetAllSegmentCounts1();
  scene.SetAllSegmentCounts2();
  scene.SetAllSegmentCounts3();
  scene.SetAllSegmentCounts4();
  // The four setters, called in order, must reach each object once with 1, 2, 3 and 4.
  for (HookObject* object : objects) EXPECT_EQ(object->segments, (std::vector<int>{1, 2, 3, 4}));
  // Of the four types, only 5 is realigned.
  scene.RealignAllConnections();
  EXPECT_EQ(objects[0]->realigned, 1) << "connection";
  EXPECT_EQ(objects[1]->realigned, 0) << "robot";
  EXPECT_EQ(objects[2]->realigned, 0) << "two-joint robot";
  EXPECT_EQ(objects[3]->realigned, 0) << "cube";
}

TEST(SceneHooksTest, HandleQueriesAnswerForTheObjectAndTheEndPointHandles) {
  CScene scene;
  CQor3DObject* object = scene.CreateObject(CQor3DTypeCode::kCube);
  scene.AddObject(object, 1.0f, 0.0f, 1.0f, 0);
  scene.SelectObject(object);
  const struct {
    int handle;
    bool x, y, z;
  } cases[] = {
      {CScene::kNoHandle, false, false, false},       {CScene::kAxisHandleX, true, false, false},
      {CScene::kAxisHandleY, false, true, false},     {CScene::kAxisHandleZ, false, false, true},
      {CScene::kTargetHandleX, true, false, false},   {CScene::kTargetHandleY, false, true, false},
      {CScene::kTargetHandleZ, false, false, true},   {CScene::kStartPointHandle, false, false, false},
      {CScene::kEndPointHandle, false, false, false}, {CScene::kCornerHandle, false, false, false},
  };
  for (const auto& c : cases) {
    // The flags are cleared for each row so that an earlier handle cannot leave an axis active.
    scene.ClearHandleFlags();
    // Axis and target handles mark their own axis. Start-point, end-point and corner handles mark
    // none.
    if (c.handle != CScene::kNoHandle) scene.Picker().ActivateHandle(c.handle);
    EXPECT_EQ(scene.IsHandleXActive(), c.x) << c.handle;
    EXPECT_EQ(scene.IsHandleYActive(), c.y) << c.handle;
    EXPECT_EQ(scene.IsHandleZActive(), c.z) << c.handle;
  }
}

class SceneBackgroundTest : public GLTest {};

// SetBackgroundColor is read back through glGetFloatv, so the test needs the GL context that
// GLTest supplies. Alpha must come back as 1.
TEST_F(SceneBackgroundTest, BackgroundColourIsTheOpaqueClearColour) {
  CScene scene;
  scene.SetBackgroundColor(0.25, 0.5, 0.75);
  float clear[4] = {};
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  EXPECT_FLOAT_EQ(clear[0], 0.25f);
  EXPECT_FLOAT_EQ(clear[1], 0.5f);
  EXPECT_FLOAT_EQ(clear[2], 0.75f);
  EXPECT_FLOAT_EQ(clear[3], 1.0f);
}

// CountedObject raises deaths when it is destroyed, so the count shows who deletes the objects.
TEST(SceneRemoveAllTest, ObjectsLeaveTheSceneAliveAndTheCameraIsFreed) {
  int deaths = 0;
  std::vector<CQor3DObject*> removed;
  {
    CScene scene;
    for (int i = 0; i < 2; ++i) {
      removed.push_back(new CountedObject(&deaths));
      scene.AddObject(removed.back(), 1.0f, 0.0f, 1.0f, 0);
    }
    scene.SelectObject(removed[0]);
    scene.SetViewFromObject(removed[1], 1);
    ASSERT_EQ(scene.GetViewFromObject(), removed[1]);

    // Removal empties the list and clears the view-from object, the selection and the object's own
    // selected flag.
    scene.RemoveAllObjects();
    EXPECT_EQ(scene.GetObjectList()->GetSize(), 0.0);
    EXPECT_EQ(scene.GetViewFromObject(), nullptr);
    EXPECT_FALSE(scene.HasSelection());
    EXPECT_FALSE(removed[0]->IsSelected());
  }
  // Neither RemoveAllObjects nor the scene's destructor frees the objects, so the caller keeps
  // ownership.
  EXPECT_EQ(deaths, 0) << "neither the removal nor the scene's end deletes them";
  // DeleteObjectTree is what frees them, one death for each object.
  for (CQor3DObject* object : removed) CScene::DeleteObjectTree(object);
  EXPECT_EQ(deaths, 2);
}

}  // namespace

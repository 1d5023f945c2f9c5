/*
 * Checks CScene's camera and its static geometry helpers without drawing anything. The tests cover
 * the starting pose, the nine view presets on an empty scene and on a one-cube scene, the bounds
 * over the object list, and travel along and turns about the camera axes. The presets are reached
 * through member-function pointers in kPresets, and each is checked against an expected Eye by
 * ExpectCamera. Every scene is built on a folder path alone.
 */
#include "CQor3DTypeCode.h"
#include "CScene.h"

#include <gtest/gtest.h>

#include <cmath>

#include "CQor3DObject.h"

namespace {

struct Eye {
  double x, y, z;
  float pitch, yaw;
};

// Positions are compared within 1e-9, but pitch and yaw are compared exactly, so the presets must
// set exact float angles; roll must come back as 0.
void ExpectCamera(const CScene& scene, const Eye& e) {
  EXPECT_NEAR(scene.GetCameraPositionX(), e.x, 1e-9);
  EXPECT_NEAR(scene.GetCameraPositionY(), e.y, 1e-9);
  EXPECT_NEAR(scene.GetCameraPositionZ(), e.z, 1e-9);
  EXPECT_EQ(scene.GetCameraPitch(), e.pitch);
  EXPECT_EQ(scene.GetCameraYaw(), e.yaw);
  EXPECT_EQ(scene.GetCameraRoll(), 0.0f);
}

// Lets one table drive all nine preset calls; the tests always pass 0.
typedef void (CScene::*PresetCall)(float);

struct PresetCase {
  const char* name;
  PresetCall call;
  Eye emptyScene;
  // Side presets put the eye 1.5 from the cube's centre and at height 2, for example Front at z 30
  // + 1.5 = 31.5; Top is at height 2 directly above the centre. With no objects, every preset puts
  // the eye at the origin.
  Eye oneCube;  // a unit cube at (30, 0.5, 30)
};

// Yaw steps by 45 degrees around the scene: Front 0, Right 90, Back 180, Left -90, and the
// diagonals ±45 and ±135. Side views pitch at -45 degrees and Top at -90.
const PresetCase kPresets[] = {
    {"Top", &CScene::ViewTop, {0, 0, 0, -90, 0}, {30, 2, 30, -90, 0}},
    {"Front", &CScene::ViewFront, {0, 0, 0, -45, 0}, {30, 2, 31.5, -45, 0}},
    {"Right", &CScene::ViewRight, {0, 0, 0, -45, 90}, {31.5, 2, 30, -45, 90}},
    {"Back", &CScene::ViewBack, {0, 0, 0, -45, 180}, {30, 2, 28.5, -45, 180}},
    {"Left", &CScene::ViewLeft, {0, 0, 0, -45, -90}, {28.5, 2, 30, -45, -90}},
    {"FrontRight", &CScene::ViewFrontRight, {0, 0, 0, -45, 45}, {31.5, 2, 31.5, -45, 45}},
    {"FrontLeft", &CScene::ViewFrontLeft, {0, 0, 0, -45, -45}, {28.5, 2, 31.5, -45, -45}},
    {"BackRight", &CScene::ViewBackRight, {0, 0, 0, -45, 135}, {31.5, 2, 28.5, -45, 135}},
    {"BackLeft", &CScene::ViewBackLeft, {0, 0, 0, -45, -135}, {28.5, 2, 28.5, -45, -135}},
};

TEST(SceneCamera, StartsAtZ20LookingAlongMinusZ) {
  CScene scene("/tmp/");
  ExpectCamera(scene, {0, 0, 20, 0, 0});
  EXPECT_NEAR(scene.GetCameraForward().m_z, -1.0, 1e-12);
  EXPECT_NEAR(scene.GetCameraUp().m_y, 1.0, 1e-12);
  EXPECT_EQ(scene.GetZoom(), 1.0);
}

// The same two scenes run through every preset, and roll is set to 12 before each call, so each
// preset must reset the whole pose, roll included.
TEST(SceneCamera, PresetsOfAnEmptySceneAndOfOneCube) {
  CScene empty("/tmp/");
  CScene cube("/tmp/");
  cube.AddObject(cube.CreateObject(CQor3DTypeCode::kCube), 30.0f, 0.5f, 30.0f, 0);
  for (const PresetCase& p : kPresets) {
    SCOPED_TRACE(p.name);
    empty.SetCameraRoll(12.0f);
    (empty.*p.call)(0.0f);
    ExpectCamera(empty, p.emptyScene);
    (cube.*p.call)(0.0f);
    ExpectCamera(cube, p.oneCube);
    // Every side preset looks back towards the scene's centre.
    if (p.call != &CScene::ViewTop) {
      const CVector3D f = cube.GetCameraForward();
      // The offset of the eye from (30, 30) on the floor, dotted with forward, must be negative,
      // so the camera faces the cube. For Front the offset is (0, 1.5), so forward's z must be
      // below 0.
      EXPECT_LT(f.m_x * (cube.GetCameraPositionX() - 30.0) + f.m_z * (cube.GetCameraPositionZ() - 30.0), 0.0);
      EXPECT_LT(f.m_y, 0.0);
    }
  }
}

TEST(SceneCamera, BoundsCoverEveryObjectAndSkipNullEntries) {
  CScene scene("/tmp/");
  CQor3DObject* a = scene.CreateObject(CQor3DTypeCode::kCube);
  scene.AddObject(a, 10.0f, 1.0f, 20.0f, 0);
  a->SetSizeY(2.0f);
  scene.GetObjectList()->Add(nullptr);
  scene.AddObject(scene.CreateObject(CQor3DTypeCode::kCube), 40.0f, 0.5f, 5.0f, 0);
  double maxX, minX, maxY, minY, maxZ, minZ;
  // Cube a spans x 9.5 to 10.5 and y 0 to 2, because its y position is the centre of a height of
  // 2. The second cube reaches x 40.5 and z 4.5, and the null entry adds nothing.
  scene.GetBounds(&maxX, &minX, &maxY, &minY, &maxZ, &minZ);
  EXPECT_NEAR(maxX, 40.5, 1e-6);
  EXPECT_NEAR(minX, 9.5, 1e-6);
  EXPECT_NEAR(maxY, 2.0, 1e-6);
  EXPECT_NEAR(minY, 0.0, 1e-6);
  EXPECT_NEAR(maxZ, 20.5, 1e-6);
  EXPECT_NEAR(minZ, 4.5, 1e-6);
}

TEST(SceneCamera, ForwardTravelStaysOnTheHorizontalPlane) {
  CScene scene("/tmp/");
  scene.SetCameraPitch(-45.0f);
  // At pitch -45 degrees, one unit forward moves z by cos 45 ≈ 0.707 and leaves y at 0, so travel
  // is the horizontal part of the view direction.
  scene.MoveCameraForward(1.0);
  EXPECT_NEAR(scene.GetCameraPositionX(), 0.0, 1e-9);
  EXPECT_NEAR(scene.GetCameraPositionY(), 0.0, 1e-12);
  EXPECT_NEAR(scene.GetCameraPositionZ(), 20.0 - std::sqrt(0.5), 1e-6);
  scene.MoveCameraBackward(1.0);
  EXPECT_NEAR(scene.GetCameraPositionZ(), 20.0, 1e-9);

  // Straight down, travel is computed at 89 degrees: still horizontal and
  // still forward.
  scene.SetCameraPitch(-90.0f);
  // With pitch clamped to 89 degrees, z drops by cos 89 ≈ 0.0175 rather than 0.
  scene.MoveCameraForward(1.0);
  EXPECT_NEAR(scene.GetCameraPositionY(), 0.0, 1e-12);
  EXPECT_NEAR(scene.GetCameraPositionZ(), 20.0 - std::cos(89.0 * M_PI / 180.0), 1e-6);

  // Turned a quarter to the left-hand side, forward runs along -x.
  scene.SetCameraPitch(0.0f);
  scene.SetCameraYaw(90.0f);
  // A positive yaw of 90 turns forward to -x, so two units forward reach x = -2.
  scene.MoveCameraForward(2.0);
  EXPECT_NEAR(scene.GetCameraPositionX(), -2.0, 1e-9);
}

TEST(SceneCamera, SidewaysAndVerticalTravel) {
  CScene scene("/tmp/");
  scene.SetCameraPitch(-45.0f);
  // Moving right ignores pitch: x changes by exactly 1 and y stays at 0.
  scene.MoveCameraRight(1.0);
  EXPECT_EQ(scene.GetCameraPositionX(), 1.0);
  EXPECT_NEAR(scene.GetCameraPositionY(), 0.0, 1e-12);
  scene.MoveCameraLeft(3.0);
  EXPECT_EQ(scene.GetCameraPositionX(), -2.0);

  // Rolled a quarter turn, "right" points along world y.
  scene.SetCameraPitch(0.0f);
  scene.SetCameraRoll(90.0f);
  scene.MoveCameraRight(1.0);
  // Only the size of the move along y is checked, not its sign.
  EXPECT_NEAR(std::fabs(scene.GetCameraPositionY()), 1.0, 1e-9);

  scene.SetCameraPositionY(3.0f);
  scene.MoveCameraUp(0.5);
  scene.MoveCameraDown(2.0);
  // Starting from 3, y goes up 0.5 and down 2, giving 1.5. MoveCameraX and MoveCameraZ then shift
  // x from -2 to -1 and z from 20 to 19.
  EXPECT_EQ(scene.GetCameraPositionY(), 1.5);
  scene.MoveCameraX(1.0f);
  scene.MoveCameraZ(-1.0f);
  EXPECT_NEAR(scene.GetCameraPositionX(), -1.0, 1e-9);
  EXPECT_EQ(scene.GetCameraPositionZ(), 19.0);
}

// YawCamera and YawCameraLeft both add to yaw, giving 10 + 400 = 390. Pitch reaches 100 - 5 = 95
// and roll 3 - 1 = 2, with no clamping and no wrap to 360.
TEST(SceneCamera, TurnsAccumulateWithoutWrapping) {
  CScene scene("/tmp/");
  scene.YawCamera(10.0f);  // the 3D mouse and right drags turn this way
  scene.YawCameraLeft(400.0f);
  scene.PitchCamera(100.0f);
  scene.PitchCameraDown(5.0f);
  scene.RollCamera(3.0f);
  scene.RollCameraBack(1.0f);
  EXPECT_EQ(scene.GetCameraYaw(), 390.0f);
  EXPECT_EQ(scene.GetCameraPitch(), 95.0f);
  EXPECT_EQ(scene.GetCameraRoll(), 2.0f);
}

// The height of the eye plus the vertical part of a unit forward vector is tested against 0. At
// height 1 and pitch -45 that gives 1 - 0.707 = 0.293, which counts as looking up.
TEST(SceneCamera, LookingUpTestsThePointAheadOfTheEye) {
  CScene scene("/tmp/");
  scene.SetCameraPositionY(0.5f);
  scene.SetCameraPitch(-45.0f);
  EXPECT_FALSE(scene.IsCameraLookingUp());  // 0.5 - 0.707 < 0
  scene.SetCameraPositionY(1.0f);
  EXPECT_TRUE(scene.IsCameraLookingUp());
}

// Heading runs clockwise from +b towards +a, in 0 to 360 degrees, so (-1, 0) gives 270 rather than
// -90.
TEST(SceneGeometry, HeadingDegrees) {
  const struct {
    double a, b, degrees;
  } cases[] = {
      {0, 1, 0}, {1, 0, 90}, {0, -1, 180}, {-1, 0, 270}, {1, 1, 45}, {-1, 1, 315}, {-1, -1, 225},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
    EXPECT_NEAR(CScene::HeadingDegrees(c.a, c.b), c.degrees, 1e-9);
  }
}

TEST(SceneGeometry, TransformPoint) {
  // Matrices are column-major, as in OpenGL, so a translation sits in elements 12 to 14.
  const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const double moved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, -2, 3, 1};
  // A quarter turn about z: x goes to y, y to -x.
  const double turned[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // A projection-like matrix whose fourth row makes w = -z.
  const double projecting[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -1, 0, 0, 0, 0};
  const struct {
    const double* m;
    float x, y, z;
    CVector4f out;
  } cases[] = {
      {identity, 1, 2, 3, {1, 2, 3, 1}},
      {moved, 1, 2, 3, {6, 0, 6, 1}},
      {turned, 1, 2, 3, {-2, 1, 3, 1}},
      {projecting, 1, 2, 4, {1, 2, 4, -4}},
  };
  for (const auto& c : cases) {
    // out starts at 9s, so any component left unwritten fails the check; the returned reference
    // must be out itself.
    CVector4f out(9, 9, 9, 9);
    CVector4f& result = CScene::TransformPoint(out, c.m, c.x, c.y, c.z);
    EXPECT_EQ(&result, &out);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(out[i], c.out[i]) << "component " << i;
  }
}

TEST(SceneGeometry, MultiplyMatrixComposesQAfterP) {
  const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  double p[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  const double original[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  // Multiplying by the identity must leave p unchanged, element by element.
  EXPECT_EQ(CScene::MultiplyMatrix(p, identity), 120);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], original[i]);

  // p a translation, q a quarter turn about z: the point is moved first, then
  // turned, as OpenGL's q * p.
  double move[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1};
  const double turn[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  CScene::MultiplyMatrix(move, turn);
  CVector4f out;
  // The origin is first moved to (5, 0) and then turned a quarter, ending at (0, 5).
  CScene::TransformPoint(out, move, 0, 0, 0);
  EXPECT_FLOAT_EQ(out.m_x, 0.0f);
  EXPECT_FLOAT_EQ(out.m_y, 5.0f);
}

TEST(SceneGeometry, VectorHelpers) {
  // The dot product is 4 - 10 + 18 = 12, the distance is a 3-4-5 triangle, and AngleBetween gives
  // degrees for vectors of any length.
  EXPECT_EQ(CScene::DotProduct(1, 2, 3, 4, -5, 6), 12.0);
  EXPECT_EQ(CScene::Distance(1, 1, 1, 4, 5, 1), 5.0);
  EXPECT_NEAR(CScene::AngleBetween(1, 0, 0, 0, 1, 0), 90.0, 1e-12);
  EXPECT_NEAR(CScene::AngleBetween(1, 0, 0, -1, 0, 0), 180.0, 1e-12);
  EXPECT_EQ(CScene::AngleBetween(2, 0, 0, 1, 0, 0), 0.0);  // not a cosine
  EXPECT_NEAR(CScene::RadiansToDegrees(M_PI), 180.0, 1e-12);
}

}  // namespace

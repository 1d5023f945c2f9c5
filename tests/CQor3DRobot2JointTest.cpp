/*
 * Tests the two-joint robot arm and the type-6 robot object through their public setters and
 * getters. The arm fixture supplies `arm` and `scene`, and each test drives the arm by setting a
 * base and an end point. The test then reads back the solved base yaw, shoulder and elbow angles,
 * the link length and the drawn points. Other tests check which setters solve again, which leave
 * the angles alone, and how texture indices, display lists and styles pass to children or reset.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "CQor3DRobot2Joint.h"
#include "CQor3DRobotObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "CVector3D.h"
#include "CountedObject.h"
#include "GLTestContext.h"
#include "RobotTestSupport.h"

namespace {

class CQor3DRobot2JointTest : public RobotArmTest {
 protected:
  // Compares all four solved quantities at once, each within 1e-9, so that a table row can state a
  // whole solution in one call.
  void ExpectAngles(double yaw, double shoulder, double elbow, double length) {
    EXPECT_NEAR(arm->GetBaseYaw(), yaw, 1e-9);
    EXPECT_NEAR(arm->GetShoulderAngle(), shoulder, 1e-9);
    EXPECT_NEAR(arm->GetElbowAngle(), elbow, 1e-9);
    EXPECT_NEAR(arm->GetLinkLength(), length, 1e-9);
  }
};

TEST_F(CQor3DRobot2JointTest, AFactoryArmIsFoldedOnItsBaseInStyleOne) {
  EXPECT_EQ(arm->GetTypeCode(), 10);
  EXPECT_EQ(arm->GetArmStyle(), 1);
  EXPECT_TRUE(arm->IsGripperOpen());
  EXPECT_EQ(arm->GetJointRadius(), 0.0);
  EXPECT_EQ(arm->GetJointColor()[0], 0.7);
  EXPECT_EQ(arm->GetJointColor()[2], 0.7);
  EXPECT_EQ(arm->GetColorB(), 0.9);
  EXPECT_EQ(arm->GetTopTextureId(), -1);
  EXPECT_EQ(arm->GetBottomTextureId(), -1);
  EXPECT_EQ(arm->GetTextureId(), -1);
  EXPECT_EQ(arm->GetHeadDisplayList(), -1);
  EXPECT_EQ(arm->GetBaseDisplayList(), -1);
  EXPECT_EQ(arm->GetSizeX(), 0.1);
  EXPECT_EQ(arm->GetSizeZ(), 1.0);
  // Base and target both at the origin: no direction, taken as level.
  ExpectAngles(-90, 0, 0, 1.5);
  EXPECT_EQ(arm->GetEndPointY(), 0.0);
}

// The solution for a target seen from a base, with L 1.5 unless the links
// have grown for an earlier target.
TEST_F(CQor3DRobot2JointTest, SolvesTheAnglesInClosedForm) {
  // The rows satisfy elbow = acos((2L² − d²) / (2L²)) and shoulder = elevation − elbow / 2, where
  // d is the base-to-target distance. For example, with d 2 and L 1.5, the elbow is acos(1/9) =
  // 83.62 and the shoulder is 90 − 41.81 = 48.19. For a target beyond 2L, the links grow to d / 2
  // (d 4 gives L 2), the elbow is 180 and the shoulder is elevation − 90.
  const struct Case {
    const char* what;
    Vec3 base, target;
    bool grownFirst;  // the links grew to 2 for (4, 0, 0) before
    double yaw, shoulder, elbow, length;
  } cases[] = {
      {"above and aside", {0, 0, 0}, {0, 2, 0}, false, -90, 48.18968510422141, 83.62062979155718, 1.5},
      {"beyond reach", {0, 0, 0}, {4, 0, 0}, false, -90, -90, 180, 2},
      {"exactly at full reach", {0, 0, 0}, {0, 0, 3}, false, -180, -90, 180, 1.5},
      {"below the base", {0, 1, 0}, {2, 0, 0}, false, -90, -74.7547362812994, 96.37937020844281, 1.5},
      {"negative z", {0, 0, 0}, {0, 0, -2}, false, -360, -41.81031489577859, 83.62062979155718, 1.5},
      {"grown links stay grown", {0, 0, 0}, {2, 0, 0}, true, -90, -30, 60, 2},
      {"on the base", {0, 0, 0}, {0, 0, 0}, false, -90, 0, 0, 1.5},
      {"on a raised base", {3, 2, 1}, {3, 2, 1}, false, -90, 0, 0, 1.5},
      {"straight below a raised base",
       {0, 1, 0},
       {0, 0, 0},
       false,
       -90,
       -109.47122063449069,
       38.94244126898138,
       1.5},
      {"straight below", {0, 0, 0}, {0, -2, 0}, false, -90, -131.8103148957786, 83.62062979155718, 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh arm for each row, so link growth from an earlier row never carries into the next
    // one.
    arm.reset(NewArm(*scene));
    // Solving for (4, 0, 0) from the origin first grows L to 2. The row after it then checks that
    // L stays at 2 when d is only 2, giving elbow acos(0.5) = 60 and shoulder −30.
    if (c.grownFirst) arm->SetEndPoint(4, 0, 0);
    arm->SetArmBasePosition(c.base.x, c.base.y, c.base.z);
    arm->SetEndPoint(c.target.x, c.target.y, c.target.z);
    ExpectAngles(c.yaw, c.shoulder, c.elbow, c.length);
    EXPECT_EQ(arm->GetEndPointY(), c.target.y) << "stored as given";
  }
}

// Whatever the base and the target, the angles put the tip on the target:
// straight below, straight above, on the base, within and beyond reach.
TEST_F(CQor3DRobot2JointTest, TheTipReachesEveryTarget) {
  // A fixed seed makes any failing case number reproducible.
  std::mt19937 random(33);
  std::uniform_real_distribution<double> coordinate(-50.0, 50.0);
  std::uniform_real_distribution<double> near(-2.0, 2.0);
  // Kinds 0 to 4 replace the offset with a special shape; kind 5 keeps the plain random offset
  // within ±2.
  std::uniform_int_distribution<int> kind(0, 5);
  for (int i = 0; i < 4000; ++i) {
    const Vec3 wanted = {coordinate(random), coordinate(random), coordinate(random)};
    arm->SetArmBasePosition(wanted.x, wanted.y, wanted.z);
    // The target is built from the base as stored, not as requested, so target − base is exactly
    // the offset whatever the position setters do to the values.
    const Vec3 base = PositionOf(*arm);
    Vec3 offset = {near(random), near(random), near(random)};
    switch (kind(random)) {
      case 0:
        // The extra 1e-3 keeps the target off the base itself, which kind 2 covers on its own.
        offset = {0, -std::abs(offset.y) - 1e-3, 0};
        break;  // straight below
      case 1:
        offset = {0, std::abs(offset.y) + 1e-3, 0};
        break;  // straight above
      case 2:
        offset = {0, 0, 0};
        break;  // on the base
      case 3:
        // Components reach ±40, far past the 3-unit reach of two 1.5 links unless earlier cases
        // have grown them.
        offset = offset * 20.0;
        break;  // mostly beyond reach
      case 4:
        offset = {1e-9, offset.y, 0};
        break;  // nearly vertical
      default:
        break;
    }
    const Vec3 target = base + offset;
    const double before = arm->GetLinkLength();
    arm->SetEndPoint(target.x, target.y, target.z);
    SCOPED_TRACE(testing::Message() << "case " << i << " offset " << offset.x << " " << offset.y << " "
                                    << offset.z);
    ASSERT_FALSE(std::isnan(arm->GetBaseYaw()));
    ASSERT_FALSE(std::isnan(arm->GetShoulderAngle()));
    ASSERT_FALSE(std::isnan(arm->GetElbowAngle()));
    // The length is compared with its value before this solve, since growth accumulates over all
    // 4000 cases on one arm.
    EXPECT_GE(arm->GetLinkLength(), before) << "links never shrink";
    // The tip from PointsOf is compared with the offset, so it is taken relative to the base.
    const Vec3 miss = PointsOf(*arm).tip - offset;
    // The tolerance scales with the target's distance, allowing for rounding in far targets.
    ASSERT_LT(miss.Length(), 1e-9 * (1.0 + offset.Length())) << "tip off the target";
  }
}

TEST_F(CQor3DRobot2JointTest, MovingTheBaseKeepsTheTargetAndLeavesChildrenAndLimitsAlone) {
  int deaths = 0;
  auto* child = new CountedObject(&deaths);
  arm->GetChildren()->Add(child);
  arm->SetEndPoint(1, 1, 1);
  const double shoulder = arm->GetShoulderAngle();
  arm->SetPositionX(-5);
  arm->SetPositionZ(150);
  // The position setters store any value; here −5 and 150 come back unchanged.
  EXPECT_EQ(arm->GetPositionX(), -5.0) << "no clamping";
  EXPECT_EQ(arm->GetPositionZ(), 150.0);
  // The previous Z stays 0 after SetPositionZ, so it is not updated by this setter.
  EXPECT_EQ(arm->GetPreviousPositionZ(), 0.0);
  EXPECT_EQ(arm->GetEndPointX(), 1.0);
  // Moving the base with the position setters solves again for the kept end point, which changes
  // the shoulder angle.
  EXPECT_NE(arm->GetShoulderAngle(), shoulder);
  EXPECT_EQ(child->GetPositionX(), 0.0) << "children stay";
  arm.reset();
  // Exactly one destruction: the arm owns the child it was given and deletes it with itself.
  EXPECT_EQ(deaths, 1) << "the arm deletes its part children";
}

TEST_F(CQor3DRobot2JointTest, SetArmBasePositionAndSetLinkLengthDoNotSolve) {
  arm->SetEndPoint(1, 2, 0);
  const double yaw = arm->GetBaseYaw(), shoulder = arm->GetShoulderAngle(), elbow = arm->GetElbowAngle();
  arm->SetArmBasePosition(1, 0, 0);
  arm->SetLinkLength(2);
  // The angles are still those from the first solve, though both the base and L have changed.
  ExpectAngles(yaw, shoulder, elbow, 2);
  EXPECT_EQ(arm->GetPositionX(), 1.0);
  EXPECT_EQ(arm->GetPreviousPositionX(), 0.0);
  // The next solve starts from the new base.
  arm->SetEndPoint(1, 2, 0);
  // From base (1, 0, 0) the target (1, 2, 0) lies straight above, which yields yaw −90 like a
  // level +x target.
  EXPECT_NEAR(arm->GetBaseYaw(), -90.0, 1e-9);
  EXPECT_LT(PointsOf(*arm).tip.x, 1e-9);
  EXPECT_NEAR(PointsOf(*arm).tip.y, 2.0, 1e-9);
}

TEST_F(CQor3DRobot2JointTest, TextureIndicesGoToTheChildrenAndGripperFollowsItsSetters) {
  int deaths = 0;
  auto* child = new CountedObject(&deaths);
  arm->GetChildren()->Add(child);
  // SetTextureId sets the top, bottom and side indices and passes the index to the children, while
  // the arm's own main index stays −1.
  arm->SetTextureId(3);
  EXPECT_EQ(arm->GetTopTextureId(), 3);
  EXPECT_EQ(arm->GetBottomTextureId(), 3);
  EXPECT_EQ(arm->GetSideTextureIndex(), 3);
  EXPECT_EQ(arm->GetTextureId(), -1) << "the arm's own main index stays";
  EXPECT_EQ(child->GetTextureId(), 3);
  arm->SetTopTextureId(5);
  EXPECT_EQ(child->GetTopTextureId(), 5);

  arm->SetGripper(false);
  EXPECT_FALSE(arm->IsGripperOpen());
  arm->OpenGripper();
  EXPECT_TRUE(arm->IsGripperOpen());
  arm->CloseGripper();
  // The gripper flag follows the last setter called, so CloseGripper followed by SetGripper(true)
  // leaves it open.
  arm->SetGripper(true);
  EXPECT_TRUE(arm->IsGripperOpen());
}

TEST_F(CQor3DRobot2JointTest, FrameStylesForgetTheLinkPartsAndTheResetForgetsThemToo) {
  arm->SetHeadDisplayList(11);
  arm->SetUpperArmDisplayList(12);
  arm->SetLowerArmDisplayList(13);
  arm->SetBaseDisplayList(14);
  // Style 1 keeps the upper and lower arm lists. Style 4 sets them to −1, and neither touches the
  // head or base lists.
  arm->SetArmStyle1();
  EXPECT_EQ(arm->GetUpperArmDisplayList(), 12) << "style 1 keeps them";
  arm->SetArmStyle4();
  EXPECT_EQ(arm->GetArmStyle(), 4);
  EXPECT_EQ(arm->GetUpperArmDisplayList(), -1);
  EXPECT_EQ(arm->GetLowerArmDisplayList(), -1);
  EXPECT_EQ(arm->GetHeadDisplayList(), 11);
  arm->SetStyleLoadedModel();
  EXPECT_EQ(arm->GetArmStyle(), 10);
  EXPECT_EQ(arm->GetBaseDisplayList(), 14);

  arm->SetUpperArmDisplayList(12);
  arm->SetLowerArmDisplayList(13);
  // ResetToDefaults returns to style 1 and clears both link lists again but keeps the head list.
  arm->ResetToDefaults();
  EXPECT_EQ(arm->GetArmStyle(), 1);
  EXPECT_EQ(arm->GetUpperArmDisplayList(), -1);
  EXPECT_EQ(arm->GetLowerArmDisplayList(), -1);
  EXPECT_EQ(arm->GetHeadDisplayList(), 11);
}

TEST_F(CQor3DRobot2JointTest, TheBoxIsAColumnOneLinkHighOverTheBase) {
  arm->SetLinkLength(3);
  CVector3D c[8];
  arm->GetLocalBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
  // The half-width is 0.1333 · L, so with L 3, k = 0.4. The corners span x and z over ±0.8 and y
  // from −0.4 to 3.4.
  const double k = 0.133333333333333 * 3;
  EXPECT_DOUBLE_EQ(c[0].m_x, -2 * k);
  EXPECT_DOUBLE_EQ(c[0].m_y, -k);
  EXPECT_DOUBLE_EQ(c[0].m_z, 2 * k);
  EXPECT_DOUBLE_EQ(c[2].m_z, -2 * k);
  EXPECT_DOUBLE_EQ(c[6].m_x, 2 * k);
  EXPECT_DOUBLE_EQ(c[6].m_y, 3 + k);
}

class CQor3DRobotObjectTest : public GLTest {};

TEST_F(CQor3DRobotObjectTest, SizesAreKeptAsGivenAndTheEndDistanceLandsInSizeZ) {
  CScene scene("/tmp/");
  std::unique_ptr<CQor3DRobotObject> robot(
      static_cast<CQor3DRobotObject*>(scene.CreateObject(CQor3DTypeCode::kRobot)));
  ASSERT_NE(robot, nullptr);
  EXPECT_EQ(robot->GetTypeCode(), 6);
  robot->SetSizeX(-1);
  robot->SetSizeY(0);
  EXPECT_EQ(robot->GetSizeX(), -1.0);
  EXPECT_EQ(robot->GetSizeY(), 0.0);
  // Both y values rise by the same 0.5, so the end offset stays (3, 0, 4) and its length √(9 + 16)
  // = 5 is stored in SizeZ.
  robot->SetEndPoint(3, 0, 4);  // both y stored 0.5 higher
  EXPECT_FLOAT_EQ(robot->GetSizeZ(), 5.0f);
  // Length, width and height stay 1 whatever SetSizeX, SetSizeY and SetEndPoint were given.
  EXPECT_EQ(robot->GetLength(), 1.0);
  EXPECT_EQ(robot->GetWidth(), 1.0);
  EXPECT_EQ(robot->GetHeight(), 1.0);
}

}  // namespace

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CQor3DTypeCode.h"
#include "ConnectionTestSupport.h"
#include "CQor3DRobot2Joint.h"
#include "CQor3DRobotObject.h"
#include "CScene.h"
#include "DocumentTestSupport.h"
#include "GLTestContext.h"
#include "RobotTestSupport.h"

namespace {

class CQor3DRobotDrawingTest : public RobotArmTest {
 protected:
  std::vector<FeedbackVertex> Drawn(CQor3DObject& object) {
    return Feedback([&] { object.Draw(); });
  }
  // Where a point relative to the arm's base is drawn.
  Vec3 Drawn(const Vec3& relative) { return PositionOf(*arm) + relative - Vec3{0, kDrawnDrop, 0}; }
  static bool AnyNear(const std::vector<FeedbackVertex>& vertices, const Vec3& p, double tolerance) {
    for (const FeedbackVertex& v : vertices)
      if ((Vec3{v.x, v.y, v.z} - p).Length() < tolerance) return true;
    return false;
  }
};

// The cone of the second link ends in the tip, half a unit below the target,
// within reach, beyond it, straight below and on the base.
TEST_F(CQor3DRobotDrawingTest, StyleOneEndsItsConeAtTheTargetLowered) {
  arm->SetJointRadius(0.1);
  arm->SetPositionX(2);
  arm->SetPositionY(1);
  arm->SetPositionZ(3);
  const Vec3 targets[] = {{3, 2, 3.5}, {2, -1, 3}, {12, 1, 3}, {2, 1, 3}, {-4, 0, 0}};
  for (const Vec3& t : targets) {
    SCOPED_TRACE(testing::Message() << t.x << " " << t.y << " " << t.z);
    arm->SetEndPoint(t.x, t.y, t.z);
    const std::vector<FeedbackVertex> links = OfColour(Drawn(*arm), 0, 0, 0.9);
    ASSERT_FALSE(links.empty());
    EXPECT_TRUE(AnyNear(links, t - Vec3{0, kDrawnDrop, 0}, 2e-3));
    // The first link's cylinder reaches the elbow.
    EXPECT_TRUE(AnyNear(links, Drawn(PointsOf(*arm).elbow), 0.1 + 2e-3));
  }
}

void SelectStyle(CQor3DObject& arm, int style) {
  switch (style) {
    case 1:
      arm.SetArmStyle1();
      break;
    case 2:
      arm.SetArmStyle2();
      break;
    case 3:
      arm.SetArmStyle3();
      break;
    case 4:
      arm.SetArmStyle4();
      break;
    case 5:
      arm.SetArmStyle5();
      break;
    case 6:
      arm.SetArmStyle6();
      break;
    case 7:
      arm.SetArmStyle7();
      break;
    case 8:
      arm.SetArmStyle8();
      break;
    case 9:
      arm.SetArmStyle9();
      break;
    default:
      arm.SetStyleLoadedModel();
      break;
  }
}

// The joints take the colour as given; an arm of joint radius 0, as every
// arm read from a document, shows no surface.
TEST_F(CQor3DRobotDrawingTest, JointsTakeTheirColourAsGivenAndRadiusZeroShowsNothing) {
  arm->SetEndPoint(1, 1, 0);
  arm->SetJointColor(1.0, 0.5, 0.0);
  for (int style = 1; style <= 9; ++style) {
    SCOPED_TRACE(style);
    SelectStyle(*arm, style);
    arm->SetJointRadius(0.0);
    ClearToFrontView(-3, 3, -3, 3);
    arm->Draw();
    EXPECT_EQ(CountPixelsNot({0, 0, 0, 0}), 0) << "radius 0 draws no pixel";
    arm->SetJointRadius(0.2);
    ClearToFrontView(-3, 3, -3, 3);
    arm->Draw();
    EXPECT_GT(CountPixelsNot({0, 0, 0, 0}), 100);
    const std::vector<FeedbackVertex> all = Drawn(*arm);
    EXPECT_FALSE(OfColour(all, 1.0, 0.5, 0.0).empty());
    EXPECT_TRUE(OfColour(all, 1.0, 0.0, 0.5).empty());
  }
}

// In style 4 (r 0.2, L 1.5) the two finger tips lie 0.0102 from the axis of
// the second link with the gripper flag set and 0.2398 with it clear.
TEST_F(CQor3DRobotDrawingTest, StyleFourFingersLeanByTheGripperFlag) {
  arm->SetJointRadius(0.2);
  arm->SetArmStyle4();
  arm->SetEndPoint(1, 1, 1.2);
  const ArmPoints p = PointsOf(*arm);
  const Vec3 elbow = Drawn(p.elbow);
  const Vec3 axis = (p.tip - p.elbow) * (1.0 / arm->GetLinkLength());
  for (bool open : {true, false}) {
    SCOPED_TRACE(open);
    arm->SetGripper(open);
    const std::vector<FeedbackVertex> pieces = OfColour(Drawn(*arm), 0, 0, 0.9);
    double furthest = -1e300;
    for (const FeedbackVertex& v : pieces)
      furthest = std::max(furthest, (Vec3{v.x, v.y, v.z} - elbow).Dot(axis));
    EXPECT_NEAR(furthest, 1.2 + 0.3 * std::cos(22.5 * M_PI / 180), 2e-3);
    int tips = 0;
    for (const FeedbackVertex& v : pieces) {
      const Vec3 r = Vec3{v.x, v.y, v.z} - elbow;
      const double along = r.Dot(axis);
      if (along < furthest - 1e-3) continue;
      ++tips;
      EXPECT_NEAR((r - axis * along).Length(), open ? 0.0102 : 0.2398, 2e-3);
    }
    EXPECT_GT(tips, 0);
  }
}

// A texture the table holds turns its pieces white; an index outside the
// table or on a free slot draws them in their colours.
TEST_F(CQor3DRobotDrawingTest, OnlyATextureTheTableHoldsTurnsPiecesWhite) {
  const std::string folder = TestFolder("robot-texture");
  WriteFileBytes(folder + "white.bmp", BitmapBytes(4, 255, 255, 255));
  const int white = scene->LoadTextureFile((folder + "white.bmp").c_str(), "white");
  ASSERT_EQ(white, 0);
  scene->GetTextureIds()->Add(nullptr);  // a free slot
  arm->SetTextureTable(scene->GetTextureIds());
  arm->SetJointRadius(0.2);
  arm->SetEndPoint(1, 1, 0);
  const struct {
    int id;
    bool white;
  } cases[] = {{white, true}, {-1, false}, {1, false}, {7, false}};
  for (int style : {1, 3}) {
    if (style == 3) arm->SetArmStyle3();
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "style " << style << " texture " << c.id);
      arm->SetSideTextureId(c.id);
      const std::vector<FeedbackVertex> all = Drawn(*arm);
      glDisable(GL_TEXTURE_2D);
      EXPECT_EQ(OfColour(all, 1, 1, 1).empty(), !c.white);
      EXPECT_EQ(OfColour(all, 0, 0, 0.9).empty(), c.white);
      EXPECT_FALSE(OfColour(all, 0.7, 0.7, 0.7).empty()) << "the joints keep their colour";
    }
  }
}

// Style 10 stands the head at the target, lowered by half the arm thickness
// and a share of the elbow's bend, wherever the target goes.
TEST_F(CQor3DRobotDrawingTest, StyleTenHeadMovesWithTheTarget) {
  const GLuint head = glGenLists(1);
  glNewList(head, GL_COMPILE);
  glColor3d(1, 0, 0);
  glBegin(GL_QUADS);
  glVertex3d(-0.1, -0.1, 0);
  glVertex3d(0.1, -0.1, 0);
  glVertex3d(0.1, 0.1, 0);
  glVertex3d(-0.1, 0.1, 0);
  glEnd();
  glEndList();
  arm->SetHeadDisplayList(static_cast<int>(head));
  arm->SetStyleLoadedModel();
  arm->SetPositionX(1);
  const double a = 0.3333333333;
  for (const Vec3& t : {Vec3{2, 1, 1}, Vec3{-1, 0.5, 2}, Vec3{8, 3, -2}}) {
    SCOPED_TRACE(testing::Message() << t.x << " " << t.y << " " << t.z);
    arm->SetEndPoint(t.x, t.y, t.z);
    const std::vector<FeedbackVertex> red = OfColour(Drawn(*arm), 1, 0, 0);
    ASSERT_FALSE(red.empty());
    Vec3 centre{0, 0, 0};
    for (const FeedbackVertex& v : red) centre = centre + Vec3{v.x, v.y, v.z} * (1.0 / red.size());
    const double s = std::sin(arm->GetElbowAngle() * M_PI / 180) * a;
    const Vec3 expected = t - Vec3{0, kDrawnDrop + a / 2 + s / 2.5, 0};
    EXPECT_LT((centre - expected).Length(), 2e-3);
  }
  glDeleteLists(head, 1);
}

// Outside immediate mode, as every arm of a read document, the arm follows a
// base moved without solving.
TEST_F(CQor3DRobotDrawingTest, AMovedBaseIsDrawnOutsideImmediateMode) {
  arm->SetJointRadius(0.2);
  arm->SetEndPoint(1, 1, 0);
  arm->SetImmediateMode(false);
  const std::vector<FeedbackVertex> before = Drawn(*arm);
  arm->SetArmBasePosition(5, 0, 0);
  const std::vector<FeedbackVertex> after = Drawn(*arm);
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); i += 97) {
    EXPECT_NEAR(after[i].x - before[i].x, 5.0, 2e-3);
    EXPECT_NEAR(after[i].y, before[i].y, 2e-3);
  }
}

// Robots draw their geometry anew on every frame: a base carried about, as an
// animation carries it, compiles no body into the geometry list that no
// draw calls, and the robot still shows at its new place.
TEST_F(CQor3DRobotDrawingTest, AMovedRobotCompilesNoBodyItNeverCalls) {
  std::unique_ptr<CQor3DObject> robot(scene->CreateObject(CQor3DTypeCode::kRobot));
  arm->SetJointRadius(0.2);
  for (CQor3DObject* drawn : {static_cast<CQor3DObject*>(arm.get()), robot.get()}) {
    SCOPED_TRACE(drawn->GetTypeCode());
    drawn->SetEndPoint(1, 1, 0);
    drawn->SetImmediateMode(false);
    const std::vector<FeedbackVertex> before = Drawn(*drawn);
    ASSERT_FALSE(before.empty());
    drawn->SetPositionX(4);
    const std::vector<FeedbackVertex> after = Drawn(*drawn);
    ASSERT_FALSE(after.empty());
    Extent x;
    for (const FeedbackVertex& v : after) x.Take(v.x);
    EXPECT_GT(x.max, 3.0) << "drawn at the moved base";
    const GLuint list = drawn->GetGeometryDisplayList();
    EXPECT_TRUE(Feedback([list] { glCallList(list); }).empty());
  }
}

// A type-6 robot draws the connection's roller body of unit size, whatever
// its own sizes and the distance to its end point.
TEST_F(CQor3DRobotDrawingTest, ARobotsBodyIsUnchangedByItsSizesAndEndDistance) {
  std::unique_ptr<CQor3DObject> robot(scene->CreateObject(CQor3DTypeCode::kRobot));
  robot->SetEndPoint(0, 0, 2);  // along +Z from the start
  for (bool immediate : {true, false}) {
    SCOPED_TRACE(immediate);
    robot->SetImmediateMode(immediate);
    robot->SetSizeX(1);
    robot->SetSizeY(1);
    const std::vector<FeedbackVertex> before = Drawn(*robot);
    ASSERT_FALSE(before.empty());
    Extent z;
    for (const FeedbackVertex& v : before) z.Take(v.z);
    EXPECT_NEAR(z.max - z.min, 1.0, 0.05) << "a body of length 1";
    robot->SetSizeX(5);
    robot->SetSizeY(-3);
    robot->SetEndPoint(0, 0, 9);
    EXPECT_FLOAT_EQ(static_cast<float>(robot->GetSizeZ()), 9.0f);
    const std::vector<FeedbackVertex> after = Drawn(*robot);
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_NEAR(after[i].x, before[i].x, 1e-4);
      EXPECT_NEAR(after[i].z, before[i].z, 1e-4);
    }
    robot->SetEndPoint(0, 0, 2);
  }
}

}  // namespace

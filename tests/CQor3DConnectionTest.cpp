/*
 * Checks how a connection's geometry follows its two end points, and how its rollers, frames and
 * tube come out, by reading vertices back through OpenGL feedback. Each test gets a fresh scene
 * and adds connections to it through the support helpers. It then sets positions, end points,
 * sizes or styles and compares the getters or the feedback vertices with values worked out by
 * hand. Table-driven cases run in a loop under SCOPED_TRACE and delete their connection at the
 * end, so each case starts from a new object. The last test compares a grouped connection's
 * feedback with that of a lone one, vertex by vertex.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <vector>

#include "ConnectionTestSupport.h"
#include "CQor3DConnection.h"
#include "CQor3DContainedConnection.h"
#include "CScene.h"
#include "GLTestContext.h"

namespace {

class CQor3DConnectionTest : public GLTest {
 protected:
  // Each test builds its own scene here, so objects added in one test never reach another.
  void SetUp() override {
    GLTest::SetUp();
    scene = std::make_unique<CScene>("/tmp/");
  }
  void TearDown() override {
    scene.reset();
    GLTest::TearDown();
  }
  std::unique_ptr<CScene> scene;
};

// Centres along z of the rollers or rungs (drawn in the support colour),
// told apart by the gaps between them.
std::vector<double> RollerCentres(const std::vector<FeedbackVertex>& all) {
  // Only vertices in the support colour count; frames and other parts are dropped before grouping.
  std::vector<FeedbackVertex> grey = OfColour(all, 0.7, 0.7, 0.7);
  std::sort(grey.begin(), grey.end(),
            [](const FeedbackVertex& a, const FeedbackVertex& b) { return a.z < b.z; });
  std::vector<double> centres;
  Extent run;
  for (size_t i = 0; i < grey.size(); ++i) {
    // A jump of more than 0.05 along z closes one roller's run. Sorted z of 0.2, 0.3, 1.7, 1.8
    // give the runs [0.2, 0.3] and [1.7, 1.8], and so the centres 0.25 and 1.75.
    if (i > 0 && grey[i].z - grey[i - 1].z > 0.05) {
      centres.push_back((run.min + run.max) / 2.0);
      run = Extent();
    }
    run.Take(grey[i].z);
  }
  // The last run is pushed here; with no grey vertices the result is empty.
  if (!grey.empty()) centres.push_back((run.min + run.max) / 2.0);
  return centres;
}

TEST_F(CQor3DConnectionTest, EndPointGeometryFollowsTheTwoEnds) {
  // NaN in the elevation or heading column marks an angle the case leaves unchecked, tested with
  // std::isnan below.
  const double nan = std::nan("");
  const struct {
    const char* what;
    std::function<void(CQor3DConnection&)> change;
    double position[3], end[3], length;
    int rollers;
    double elevation, heading;  // nan: not checked
  } cases[] = {
      {"fresh from the factory", [](CQor3DConnection&) {}, {0, 0.5, 0}, {0, 0.5, 0.5}, 0.5, 0, 0, 0},
      {"start moved to (30, 0.5, 30)",
       [](CQor3DConnection& c) {
         // A y of 0.5 reads back as 1.0: in the cases the stored y of a start or end is 0.5 above
         // the value given. The length then runs from (30, 1, 30) to the default end (0, 0.5,
         // 0.5): sqrt(30² + 0.5² + 29.5²).
         c.SetPositionX(30);
         c.SetPositionY(0.5);
         c.SetPositionZ(30);
       },
       {30, 1.0, 30},
       {0, 0.5, 0.5},
       std::sqrt(30.0 * 30 + 0.5 * 0.5 + 29.5 * 29.5),
       28,
       nan,
       nan},
      {"the y read back raises the start",
       [](CQor3DConnection& c) { c.SetPositionY(c.GetPositionY()); },
       {0, 1.0, 0},
       {0, 0.5, 0.5},
       std::sqrt(0.5),
       0,
       45.0,
       0},
      {"the end y read back raises the end",
       [](CQor3DConnection& c) { c.SetEndPoint(c.GetEndPointX(), c.GetEndPointY(), c.GetEndPointZ()); },
       {0, 0.5, 0},
       {0, 1.0, 0.5},
       std::sqrt(0.5),
       0,
       -45.0,
       0},
      {"end point along +X",
       [](CQor3DConnection& c) { c.SetEndPoint(2, 0, 0); },
       {0, 0.5, 0},
       {2, 0.5, 0},
       2,
       1,
       0,
       90},
      {"end point straight above a start at (30, 1, 30)",
       [](CQor3DConnection& c) {
         // Straight up gives elevation -90 and straight down +90, so a start above its end has a
         // positive elevation, as the 45 degree case also shows. Both vertical cases expect
         // heading 90.
         c.SetPositionX(30);
         c.SetPositionY(0.5);
         c.SetPositionZ(30);
         c.SetEndPoint(30, 3, 30);
       },
       {30, 1.0, 30},
       {30, 3.5, 30},
       2.5,
       1,
       -90,
       90},
      {"end point straight below",
       [](CQor3DConnection& c) {
         c.SetPositionX(30);
         c.SetPositionY(4.5);
         c.SetPositionZ(30);
         c.SetEndPoint(30, 0, 30);
       },
       {30, 5.0, 30},
       {30, 0.5, 30},
       4.5,
       3,
       90,
       90},
      {"end point on the start keeps the orientation",
       [](CQor3DConnection& c) {
         // Once the end sits on the start the length is 0, and the angles stay 0 and 0, those of
         // the end along +Z.
         c.SetEndPoint(0, 0, 2);
         c.SetEndPoint(0, 0, 0);
       },
       {0, 0.5, 0},
       {0, 0.5, 0},
       0,
       0,
       0,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CQor3DConnection* connection = AddConnection(*scene);
    c.change(*connection);
    EXPECT_NEAR(connection->GetPositionX(), c.position[0], 1e-6);
    EXPECT_NEAR(connection->GetPositionY(), c.position[1], 1e-6);
    EXPECT_NEAR(connection->GetPositionZ(), c.position[2], 1e-6);
    EXPECT_NEAR(connection->GetEndPointX(), c.end[0], 1e-6);
    EXPECT_NEAR(connection->GetEndPointY(), c.end[1], 1e-6);
    EXPECT_NEAR(connection->GetEndPointZ(), c.end[2], 1e-6);
    EXPECT_NEAR(connection->GetLength(), c.length, 1e-5);
    // The count is compared exactly; the default and zero-length cases expect 0.
    EXPECT_EQ(connection->GetRollerCount(), c.rollers);
    if (!std::isnan(c.elevation)) {
      EXPECT_NEAR(connection->GetElevation(), c.elevation, 1e-4);
    }
    if (!std::isnan(c.heading)) {
      EXPECT_NEAR(connection->GetHeading(), c.heading, 1e-4);
    }
    EXPECT_EQ(connection->GetStyle(), CQor3DConnection::kRollers);
    // The base sizes are never touched.
    EXPECT_EQ(connection->GetSizeX(), 1.0);
    EXPECT_EQ(connection->GetSizeY(), 1.0);
    EXPECT_EQ(connection->GetSizeZ(), 1.0);
    scene->DeleteObject(connection);
  }
}

// The tube drawn for a vertical connection: its axis runs from the start up
// (or down) to the end point, whatever the start's coordinates.
TEST_F(CQor3DConnectionTest, AVerticalConnectionPointsAtItsEndPoint) {
  const struct {
    double startY, endY;  // as given
  } cases[] = {{0.5, 3.0}, {4.5, 0.0}, {10.0, 12.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.endY);
    CQor3DConnection* connection = AddConnection(*scene);
    connection->SetStyleTube();
    connection->SetPositionX(30);
    connection->SetPositionY(c.startY);
    connection->SetPositionZ(30);
    connection->SetEndPoint(30, c.endY, 30);
    Extent x, y, z;
    for (const FeedbackVertex& v : Feedback([&] { connection->Draw(); })) {
      x.Take(v.x);
      y.Take(v.y);
      z.Take(v.z);
    }
    // Both ends are 0.5 above the y given, so startY 4.5 and endY 0 give a tube spanning y from
    // 0.5 to 5.0.
    EXPECT_NEAR(y.min, std::min(c.startY, c.endY) + 0.5, 1e-3);
    EXPECT_NEAR(y.max, std::max(c.startY, c.endY) + 0.5, 1e-3);
    EXPECT_NEAR(x.max - x.min, 1.0, 1e-3) << "a tube of radius 0.5 standing up";
    EXPECT_NEAR(z.max - z.min, 1.0, 1e-3);
    scene->DeleteObject(connection);
  }
}

TEST_F(CQor3DConnectionTest, RollerCountHasNoUndefinedQuotient) {
  // Each case makes the roller quotient infinite, NaN or beyond int. Zero, infinite or NaN inputs
  // give 0, an out-of-range quotient is clamped to INT_MAX or INT_MIN, and a negative length
  // passes through as -2.
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* what;
    float height, length;
    int style;
    int expected;
  } cases[] = {
      {"height 0", 0.0f, 3.0f, CQor3DConnection::kRollers, 0},
      {"height 0, length 0", 0.0f, 0.0f, CQor3DConnection::kRails, 0},
      {"infinite length", 1.0f, static_cast<float>(inf), CQor3DConnection::kRollers, 0},
      {"infinite height", static_cast<float>(inf), 3.0f, CQor3DConnection::kLowRollers, 0},
      {"length not a number", 1.0f, std::nanf(""), CQor3DConnection::kRollers, 0},
      {"quotient beyond int", FLT_MIN, 1e30f, CQor3DConnection::kRollers, INT_MAX},
      {"quotient below int", FLT_MIN, -1e30f, CQor3DConnection::kRollers, INT_MIN},
      {"negative length", 1.0f, -3.0f, CQor3DConnection::kRollers, -2},
      {"low rollers: a third of the thickness", 1.0f, 3.0f, CQor3DConnection::kLowRollers, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The connection is not added to a scene; only the count is read and nothing is drawn.
    CQor3DConnection connection;
    if (c.style == CQor3DConnection::kRails) connection.SetStyleRails();
    if (c.style == CQor3DConnection::kLowRollers) connection.SetStyleRollersAlt();
    if (c.style == CQor3DConnection::kRollers) connection.SetStyleRollers();
    connection.SetSizeY(c.height);
    connection.SetSizeZ(c.length);
    EXPECT_EQ(connection.GetRollerCount(), c.expected);
  }
}

// Rollers and rungs read back through feedback, in the body frame of a
// connection along +Z from the origin.
TEST_F(CQor3DConnectionTest, RollersAndRungsStandWhereTheLengthPutsThem) {
  // The first centre is 0.25 from the start and the closing one 0.25 before the end. Length 3
  // gives 0.25, 1.75 and 2.75, the middle one 1.5 after the first.
  const struct {
    const char* what;
    std::function<void(CQor3DConnection&)> change;
    std::vector<double> centres;
  } cases[] = {
      {"length 0.5: the closing roller only", [](CQor3DConnection&) {}, {0.25}},
      {"length 3", [](CQor3DConnection& c) { c.SetEndPoint(0, 0, 3); }, {0.25, 1.75, 2.75}},
      {"start side half as long",
       [](CQor3DConnection& c) {
         // As the side-frame test below shows, a side length is a fraction of the body length. 0.5
         // of 3 leaves 1.5, so the closing roller sits at 1.5 - 0.25 = 1.25.
         c.SetEndPoint(0, 0, 3);
         c.SetStartLength(0.5);
       },
       {0.25, 1.25}},
      {"end side half as long",
       [](CQor3DConnection& c) {
         c.SetEndPoint(0, 0, 3);
         c.SetEndLength(0.5);
       },
       {0.25, 1.25}},
      {"height 0: the closing roller only",
       [](CQor3DConnection& c) {
         // Height 0 makes the count 0, so only the closing roller is drawn, here at the full
         // length 3.0.
         c.SetEndPoint(0, 0, 3);
         c.SetSizeY(0);
         c.HideSupports();
       },
       {3.0}},
      {"low rollers",
       [](CQor3DConnection& c) {
         // Low rollers, like the rail rungs below, stand 1 apart from 1/6, with the closing one at
         // 3 - 1/6.
         c.SetStyleRollersAlt();
         c.SetEndPoint(0, 0, 3);
       },
       {1 / 6.0, 7 / 6.0, 13 / 6.0, 3 - 1 / 6.0}},
      {"rails, legs hidden",
       [](CQor3DConnection& c) {
         c.HideSupports();
         c.SetStyleRails();
         c.SetEndPoint(0, 0, 3);
       },
       {1 / 6.0, 7 / 6.0, 13 / 6.0, 3 - 1 / 6.0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CQor3DConnection* connection = AddConnection(*scene);
    c.change(*connection);
    // The centres come out sorted along z, so they compare index by index with the expected list.
    const std::vector<double> centres = RollerCentres(Feedback([&] { connection->Draw(); }));
    ASSERT_EQ(centres.size(), c.centres.size());
    for (size_t i = 0; i < centres.size(); ++i) EXPECT_NEAR(centres[i], c.centres[i], 1e-3) << i;
    scene->DeleteObject(connection);
  }
}

// The side frames of the roller bodies reach the length of their side.
TEST_F(CQor3DConnectionTest, EachSideFrameEndsAtItsOwnLength) {
  CQor3DConnection* connection = AddConnection(*scene);
  connection->SetEndPoint(0, 0, 4);
  connection->SetStartLength(0.5);
  connection->SetEndLength(0.75);
  // Frame vertices in colour (0, 0, 0.7) are split by the sign of x, the -X frame being left.
  // Start length 0.5 and end length 0.75 of the length 4 make them end at 2.0 and 3.0.
  Extent left, right;
  for (const FeedbackVertex& v : OfColour(Feedback([&] { connection->Draw(); }), 0, 0, 0.7))
    (v.x < 0 ? left : right).Take(v.z);
  EXPECT_NEAR(left.max, 2.0, 1e-3);
  EXPECT_NEAR(right.max, 3.0, 1e-3);
}

// A connection placed in a group stands where the same connection on its own
// stands: a child is placed as the base places children, and its legs undo
// only what was applied.
TEST_F(CQor3DConnectionTest, AConnectionInAGroupIsDrawnWhereItStands) {
  // The group is built holding one child, of type code 5, whose parent is the group itself.
  CQor3DContainedConnection group;
  group.SetScene(scene.get());
  ASSERT_EQ(group.GetChildren()->GetSize(), 1);
  CQor3DObject* child = group.GetChildren()->GetAt(0);
  ASSERT_EQ(child->GetTypeCode(), 5);
  ASSERT_EQ(child->GetParent(), &group);
  CQor3DConnection alone;
  alone.SetScene(scene.get());
  // The cast gives the braced list a single element type, CQor3DObject*, so the range loop can
  // deduce it.
  for (CQor3DObject* c : {child, static_cast<CQor3DObject*>(&alone)}) {
    c->SetStyleRollers();
    c->SetPositionX(20);
    c->SetPositionY(3);
    c->SetPositionZ(10);
    c->SetEndPoint(24, 4, 13);
  }
  // Both are drawn under the same view, so feedback equal vertex by vertex and in the same order
  // shows the child is placed as the lone connection is.
  const std::vector<FeedbackVertex> expected = Feedback([&] { alone.Draw(); });
  const std::vector<FeedbackVertex> got = Feedback([&] { child->Draw(); });
  ASSERT_EQ(got.size(), expected.size());
  ASSERT_FALSE(got.empty());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, expected[i].x, 1e-3);
    EXPECT_NEAR(got[i].y, expected[i].y, 1e-3);
    EXPECT_NEAR(got[i].z, expected[i].z, 1e-3);
  }
  // The group lets go of its child first; the test then deletes the child itself.
  group.ReleaseChildren();
  delete child;
}

}  // namespace

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "ConnectionTestSupport.h"
#include "CQor3DConnection.h"
#include "CScene.h"
#include "CVector3D.h"
#include "DocumentTestSupport.h"
#include "GLTestContext.h"

namespace {

// Counts the rebuilds and the bodies compiled.
class CountingConnection : public CQor3DConnection {
 public:
  void RebuildDisplayLists() override {
    ++rebuilds;
    CQor3DConnection::RebuildDisplayLists();
  }
  void BuildGeometry() override {
    ++bodies;
    CQor3DConnection::BuildGeometry();
  }
  int rebuilds = 0;
  int bodies = 0;
};

class CQor3DConnectionDrawingTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    scene = std::make_unique<CScene>("/tmp/");
  }
  void TearDown() override {
    scene.reset();
    GLTest::TearDown();
  }
  // An orthographic view from above of x and z in [-r, r]: screen x is world
  // x, screen up is world -z. Lighting and depth test off.
  static void ClearToTopView(double r) {
    ClearToFrontView(-r, r, -r, r);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-r, r, -r, r, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotated(90, 1, 0, 0);
  }
  // The legs alone, drawn under the connection's transform.
  static std::vector<FeedbackVertex> Legs(CQor3DConnection& c, void (CQor3DConnection::*legs)()) {
    return Feedback([&] {
      glPushMatrix();
      c.ApplyTransform();
      (c.*legs)();
      glPopMatrix();
    });
  }
  std::unique_ptr<CScene> scene;
};

// Legs grouped by where they stand on the floor plane.
struct Leg {
  double x, z;
  Extent y;
  double spread = 0.0;  // largest distance from the leg's axis
};

std::vector<Leg> LegsOf(const std::vector<FeedbackVertex>& vertices) {
  std::vector<std::vector<FeedbackVertex>> groups;
  for (const FeedbackVertex& v : vertices) {
    bool placed = false;
    for (auto& g : groups) {
      if (std::hypot(g[0].x - v.x, g[0].z - v.z) < 0.3) {
        g.push_back(v);
        placed = true;
        break;
      }
    }
    if (!placed) groups.push_back({v});
  }
  std::vector<Leg> legs;
  for (const auto& g : groups) {
    Extent x, z;
    Leg leg;
    for (const FeedbackVertex& v : g) {
      x.Take(v.x);
      z.Take(v.z);
      leg.y.Take(v.y);
    }
    leg.x = (x.min + x.max) / 2.0;
    leg.z = (z.min + z.max) / 2.0;
    for (const FeedbackVertex& v : g) leg.spread = std::max(leg.spread, std::hypot(v.x - leg.x, v.z - leg.z));
    legs.push_back(leg);
  }
  return legs;
}

TEST_F(CQor3DConnectionDrawingTest, LegsStandVerticalFromTheCornersDownToTheBaseLevel) {
  const struct {
    const char* what;
    double startY, end[3], baseLevel;
    void (CQor3DConnection::*legs)();
    double cornerY, radius;  // of the corners in the box frame and of the legs
    size_t count;
  } cases[] = {
      {"level rollers", 2.5, {0, 2.5, 4}, 0.0, &CQor3DConnection::DrawRollerSupports, -1.0, 0.0675, 4},
      {"rising slab", 2.5, {3, 4.5, 4}, 0.0, &CQor3DConnection::DrawSupports, -1.0, 0.075, 4},
      {"falling rails over a raised base",
       4.5,
       {0, 2.5, 4},
       1.0,
       &CQor3DConnection::DrawRailsSupports,
       -0.25,
       0.075,
       4},
      {"fresh from the factory",
       0.0,
       {0, 0, 0.5},
       0.0,
       &CQor3DConnection::DrawRollerSupports,
       -1.0,
       0.0675,
       0},
      {"the start corners below the base level",
       0.0,
       {0, 3.5, 4},
       0.0,
       &CQor3DConnection::DrawRollerSupports,
       -1.0,
       0.0675,
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CQor3DConnection* connection = AddConnection(*scene);
    connection->SetPositionY(c.startY);
    connection->SetEndPoint(c.end[0], c.end[1], c.end[2]);
    connection->SetSupportBaseLevel(c.baseLevel);
    const std::vector<Leg> legs = LegsOf(Legs(*connection, c.legs));
    ASSERT_EQ(legs.size(), c.count);

    // The corners as the object frame turns and places them.
    const double w = 1.0, r = 0.9, s = 0.15 * r, x = w / 2 - s / 2, l = connection->GetLength();
    const CVector3D local[4] = {
        {x, c.cornerY, l - s / 2}, {x, c.cornerY, s / 2}, {-x, c.cornerY, l - s / 2}, {-x, c.cornerY, s / 2}};
    for (const Leg& leg : legs) {
      EXPECT_NEAR(leg.y.min, c.baseLevel, 1e-3) << "down to the base level";
      EXPECT_NEAR(leg.spread, c.radius, 1e-3) << "vertical, of the leg radius";
      bool matched = false;
      for (CVector3D corner : local) {
        corner.RotateDegrees(0, connection->GetHeading(), connection->GetElevation());
        corner.Add(connection->GetPositionX(), connection->GetPositionY(), connection->GetPositionZ());
        if (std::hypot(corner.m_x - leg.x, corner.m_z - leg.z) < 1e-3) {
          matched = true;
          EXPECT_NEAR(leg.y.max, corner.m_y, 1e-3) << "from the corner";
        }
      }
      EXPECT_TRUE(matched) << leg.x << ", " << leg.z;
    }
    scene->DeleteObject(connection);
  }
}

TEST_F(CQor3DConnectionDrawingTest, HiddenLegsAndLeglessStylesDrawNoneBelowTheBody) {
  const struct {
    const char* what;
    std::function<void(CQor3DConnection&)> style;
  } cases[] = {
      {"hidden", [](CQor3DConnection& c) { c.HideSupports(); }},
      {"toggled off", [](CQor3DConnection& c) { c.ToggleSupports(); }},
      {"arrow", [](CQor3DConnection& c) { c.SetStyleArrow(); }},
      {"tube", [](CQor3DConnection& c) { c.SetStyleTube(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CQor3DConnection* connection = AddConnection(*scene);
    connection->SetPositionY(3);
    connection->SetEndPoint(0, 3, 4);
    c.style(*connection);
    for (const FeedbackVertex& v : Feedback([&] { connection->Draw(); })) ASSERT_GT(v.y, 2.4);
    scene->DeleteObject(connection);
  }
}

TEST_F(CQor3DConnectionDrawingTest, AnUnchangedConnectionCompilesNothingWhenDrawnAgain) {
  for (bool immediate : {true, false}) {
    SCOPED_TRACE(immediate ? "immediate" : "from the transform list");
    CountingConnection connection;
    connection.ResetToDefaults();
    connection.SetScene(scene.get());
    connection.SetImmediateMode(immediate);
    ClearToFrontView(-2, 2, -2, 2);
    connection.Draw();
    EXPECT_EQ(connection.rebuilds, 1);
    EXPECT_EQ(connection.bodies, 1);
    connection.Draw();
    connection.Draw();
    EXPECT_EQ(connection.rebuilds, 1);
    EXPECT_EQ(connection.bodies, 1);
    connection.SetPositionX(0.25);
    connection.Draw();
    EXPECT_EQ(connection.rebuilds, 2);
  }
}

TEST_F(CQor3DConnectionDrawingTest, SelectingTheModelStyleAloneChangesNoPixel) {
  CQor3DConnection* connection = AddConnection(*scene);
  connection->SetEndPoint(0, 0, 1.5);
  ClearToTopView(2);
  connection->Draw();
  const std::vector<Rgba> rollers = ReadPixels();
  ASSERT_GT(CountPixelsNot({0, 0, 0, 0}), 0);

  connection->SetStyleLoadedModel();
  ClearToTopView(2);
  connection->Draw();
  EXPECT_EQ(ReadPixels(), rollers);

  // The next rebuild draws the model style, here without a model.
  connection->HideSupports();
  ClearToTopView(2);
  connection->Draw();
  EXPECT_EQ(CountPixelsNot({0, 0, 0, 0}), 0);
}

// Each style seen from above covers the width of its body; the tube keeps its
// radius of 0.5 whatever the width and height.
TEST_F(CQor3DConnectionDrawingTest, EachStyleFromAboveCoversItsBand) {
  const GLuint unitCube = glGenLists(1);
  glNewList(unitCube, GL_COMPILE);
  glBegin(GL_QUADS);
  glVertex3d(-0.5, 0.5, -0.5);
  glVertex3d(0.5, 0.5, -0.5);
  glVertex3d(0.5, 0.5, 0.5);
  glVertex3d(-0.5, 0.5, 0.5);
  glEnd();
  glEndList();

  const double w = 2.0, p = 1.5 * 1.5 / 7.0;
  const struct {
    const char* what;
    void (CQor3DObject::*select)();
    double halfWidth;
  } cases[] = {
      {"slab", &CQor3DObject::SetStyleSlab, w / 2},
      {"rollers", &CQor3DObject::SetStyleRollers, w / 2},
      {"double slab", &CQor3DObject::SetStyleDoubleSlab, w / 2},
      {"arrow", &CQor3DObject::SetStyleArrow, w / 2},
      {"low rollers", &CQor3DObject::SetStyleRollersAlt, w / 2},
      {"rails", &CQor3DObject::SetStyleRails, w / 2 + p},
      {"loaded model", &CQor3DObject::SetStyleLoadedModel, w / 2},
      {"tube", &CQor3DObject::SetStyleTube, 0.5},
  };
  const double reach = 4.0;
  const double pixel = 2 * reach / GLTestContext::kWidth;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CQor3DConnection* connection = AddConnection(*scene);
    connection->HideSupports();
    connection->SetSizeX(static_cast<float>(w));
    connection->SetSizeY(1.5f);
    connection->SetEndPoint(0, 0, 3);
    (connection->*c.select)();
    connection->SetModelDisplayList(static_cast<int>(unitCube));
    connection->MarkGeometryDirty();
    ClearToTopView(reach);
    connection->Draw();
    int left = GLTestContext::kWidth, right = -1;
    const std::vector<Rgba> pixels = ReadPixels();
    for (int y = 0; y < GLTestContext::kHeight; ++y)
      for (int x = 0; x < GLTestContext::kWidth; ++x)
        if (pixels[y * GLTestContext::kWidth + x] != Rgba{0, 0, 0, 0}) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    EXPECT_NEAR((right + 1) * pixel - reach, c.halfWidth, 1.5 * pixel);
    EXPECT_NEAR(left * pixel - reach, -c.halfWidth, 1.5 * pixel);
    scene->DeleteObject(connection);
  }
  glDeleteLists(unitCube, 1);
}

// The frames of the rollers turn white under a texture the table holds, and
// keep the object colour for an index outside the table or on a free slot.
TEST_F(CQor3DConnectionDrawingTest, ATextureTheTableDoesNotHoldDrawsUntextured) {
  const std::string folder = TestFolder("connection-texture");
  WriteFileBytes(folder + "white.bmp", BitmapBytes(4, 255, 255, 255));
  const int white = scene->LoadTextureFile((folder + "white.bmp").c_str(), "white");
  ASSERT_EQ(white, 0);
  scene->GetTextureIds()->Add(nullptr);  // a free slot
  const struct {
    int id;
    Rgba frame;
  } cases[] = {
      {white, {255, 255, 255, 255}}, {-1, {0, 0, 178, 255}}, {1, {0, 0, 178, 255}}, {7, {0, 0, 178, 255}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    CQor3DConnection* connection = AddConnection(*scene);
    connection->SetEndPoint(0, 0, 3);
    connection->SetSideTextureId(c.id);
    ClearToTopView(2);
    connection->Draw();
    glDisable(GL_TEXTURE_2D);
    // The -X frame at x = -0.475, halfway along.
    EXPECT_EQ(ReadPixel(static_cast<int>((2 - 0.475) * 64), static_cast<int>((2 - 1.5) * 64)), c.frame);
    scene->DeleteObject(connection);
  }
}

TEST_F(CQor3DConnectionDrawingTest, AnActiveHandleDrawsGrey) {
  const Rgba grey{178, 178, 178, 255};
  const struct {
    const char* what;
    std::function<void(CQor3DObject&, bool)> activate;
    std::function<void(CQor3DObject&)> draw;
    double x, z;  // where to look, from above
    Rgba normal;
  } cases[] = {
      {"start ball",
       [](CQor3DObject& o, bool on) { o.SetStartPointHandleActive(on); },
       [](CQor3DObject& o) { o.DrawEditHandles(); },
       0.0,
       0.0,
       {0, 178, 0, 255}},
      {"end ball",
       [](CQor3DObject& o, bool on) { o.SetEndPointHandleActive(on); },
       [](CQor3DObject& o) { o.DrawEditHandles(); },
       0.0,
       3.0,
       {0, 178, 0, 255}},
      {"start X arrow head",
       [](CQor3DObject& o, bool on) { o.SetAxisHandleActiveX(on); },
       [](CQor3DObject& o) { o.DrawSelectionHighlight(); },
       2.1,
       0.0,
       {178, 51, 0, 255}},
      {"end Z arrow head",
       [](CQor3DObject& o, bool on) { o.SetTargetHandleActiveZ(on); },
       [](CQor3DObject& o) { o.DrawSelectionHighlight(); },
       0.0,
       5.1,
       {51, 178, 0, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CQor3DConnection* connection = AddConnection(*scene);
    connection->SetSizeX(2);
    connection->SetEndPoint(0, 0, 3);
    const int px = static_cast<int>((c.x + 6) * 256 / 12.0), py = static_cast<int>((6 - c.z) * 256 / 12.0);
    for (bool on : {false, true}) {
      c.activate(*connection, on);
      ClearToTopView(6);
      c.draw(*connection);
      EXPECT_EQ(ReadPixel(px, py), on ? grey : c.normal) << (on ? "active" : "inactive");
    }
    scene->DeleteObject(connection);
  }
}

// The handles' spheres and cylinders come from the scene's shared lists, and
// the picture is the one the shapes tessellated straight (inside an open list)
// give.
TEST_F(CQor3DConnectionDrawingTest, HandlesAreDrawnFromSharedShapesAsTessellatedStraight) {
  const struct {
    const char* what;
    std::function<void(CQor3DObject&)> draw;
    std::size_t shapes;
  } cases[] = {
      // A ball at each end, of one size.
      {"edit handles", [](CQor3DObject& o) { o.DrawEditHandles(); }, 1},
      // A shaft, a head and a ball at each end.
      {"move handles", [](CQor3DObject& o) { o.DrawSelectionHighlight(); }, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CQor3DConnection* connection = AddConnection(*scene);
    connection->SetSizeX(2);
    connection->SetEndPoint(0, 0, 3);
    const std::size_t before = scene->GetSharedLists()->GetShapeCount();
    ClearToTopView(6);
    c.draw(*connection);
    const std::vector<Rgba> fromLists = ReadPixels();
    EXPECT_EQ(scene->GetSharedLists()->GetShapeCount(), before + c.shapes);

    ClearToTopView(6);
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE_AND_EXECUTE);
    c.draw(*connection);
    glEndList();
    glDeleteLists(list, 1);
    EXPECT_TRUE(ReadPixels() == fromLists);
    EXPECT_GT(CountPixelsNot(Rgba{0, 0, 0, 0}), 0);
    scene->DeleteObject(connection);
  }
}

// Rollers drawn by each roller style: the scene's quadric draws points, and
// every cylinder gives the same number of them. The closing roller is one of
// them.
int RollersDrawn(CQor3DConnection& connection, CScene& scene) {
  GLUquadric* quadric = scene.GetQuadric();
  gluQuadricDrawStyle(quadric, GLU_POINT);
  // A box that holds the whole body, so that no point is clipped.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-100, 100, -100, 100, -100, 100);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  auto points = [](const std::function<void()>& draw) {
    std::vector<GLfloat> buffer(1 << 23);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint size = glRenderMode(GL_RENDER);
    EXPECT_GE(size, 0) << "feedback buffer overflow";
    int count = 0;
    for (GLint i = 0; i < size;) {
      const GLint token = static_cast<GLint>(buffer[i++]);
      if (token == GL_POINT_TOKEN) {
        ++count;
        i += 2;
      } else if (token == GL_POLYGON_TOKEN) {
        i += 2 * static_cast<GLint>(buffer[i]) + 1;
      } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
        i += 4;
      } else if (token == GL_PASS_THROUGH_TOKEN) {
        i += 1;
      } else {
        i += 2;
      }
    }
    return count;
  };
  const int perCylinder = points([quadric] { gluCylinder(quadric, 1, 1, 1, 40, 4); });
  const int total = points([&connection] { connection.BuildGeometry(); });
  gluQuadricDrawStyle(quadric, GLU_FILL);
  EXPECT_GT(perCylinder, 0);
  EXPECT_EQ(total % perCylinder, 0);
  return perCylinder > 0 ? total / perCylinder : -1;
}

// A document's spot can give a connection any thickness and length; the
// roller count then grows as large as an int holds. The body draws no more
// than the cap of regular rollers, and the closing one still, so a frame of
// it ends.
TEST_F(CQor3DConnectionDrawingTest, TheRollersDrawnStopAtTheCap) {
  const int cap = CQor3DConnection::kMostDrawnRollers;
  const struct {
    const char* what;
    float height, length;
    int drawn;
  } cases[] = {
      {"a few", 1.0f, 3.0f, 3},
      {"a thin long body", 0.001f, 60.0f, cap + 1},
      {"a count as large as an int", 1e-30f, 30.0f, cap + 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CQor3DConnection* connection = AddConnection(*scene);
    connection->SetSizeY(c.height);
    connection->SetSizeZ(c.length);
    EXPECT_EQ(RollersDrawn(*connection, *scene), c.drawn);
  }
}

}  // namespace

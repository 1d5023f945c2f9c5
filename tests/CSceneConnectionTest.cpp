#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "ArchiveBytes.h"
#include "CQor3DAnimation.h"
#include "CQor3DConnection.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "DocumentTestSupport.h"
#include "SceneMouseFixture.h"

namespace {

using Bytes = ArchiveBytes::Bytes;

class SceneConnectionTest : public SceneMouseTest {
 protected:
  // A connection from the factory, added as the scene adds objects, running
  // along +X from (x, y, z) to (endX, y, z), both as given to the setters.
  CQor3DConnection* AddRealConnection(float width, float x, float y, float z, float endX) {
    auto* connection = static_cast<CQor3DConnection*>(scene->CreateObject(CQor3DTypeCode::kConnection));
    EXPECT_NE(connection, nullptr);
    connection->SetSizeX(width);
    scene->AddObject(connection, x, y, z, 0);
    connection->SetEndPoint(endX, y, z);
    return connection;
  }

  // Every name the scene's name pass draws into a small region around the
  // cursor, whatever lies in front of it.
  std::set<GLuint> NamesAt(Cursor c) {
    scene->Draw(-1);
    GLint viewport[4];
    GLdouble projection[16];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    std::vector<GLuint> buffer(1 << 16);
    glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPickMatrix(c.x, viewport[3] - c.y, 3, 3, viewport);
    glMultMatrixd(projection);
    glMatrixMode(GL_MODELVIEW);
    scene->DrawNamePass(-1);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    const GLint hits = glRenderMode(GL_RENDER);
    EXPECT_GE(hits, 0) << "selection buffer overflow";
    std::set<GLuint> names;
    size_t i = 0;
    for (GLint h = 0; h < hits; ++h) {
      const GLuint count = buffer[i];
      if (count > 0) names.insert(buffer[i + 2 + count]);
      i += 3 + count;
    }
    return names;
  }
};

TEST_F(SceneConnectionTest, AnUnselectedConnectionAnswersWithItsEightHandleNames) {
  // Width 2: handles of size 2 at (28, 1.5, 30) and (32, 1.5, 30).
  CQor3DConnection* connection = AddRealConnection(2, 28, 1, 30, 32);
  ASSERT_FALSE(connection->IsSelected());
  const struct {
    GLuint name;
    double x, y, z;
  } cases[] = {
      {1, 30.3, 1.5, 30},  // start: X head
      {2, 28, 3.7, 30},    // Y head
      {3, 28, 1.5, 27.7},  // Z head, along -Z
      {4, 34.3, 1.5, 30},  // end: X head
      {5, 32, 3.7, 30},    // Y head
      {6, 32, 1.5, 32.3},  // Z head, along +Z
      {7, 28, 1.5, 30},    // start ball
      {8, 32, 1.5, 30},    // end ball
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::set<GLuint> names = NamesAt(CursorAt(c.x, c.y, c.z));
    EXPECT_TRUE(names.count(c.name));
  }
  // Below the handles only the box answers.
  EXPECT_EQ(NamesAt(CursorAt(30, 0.8, 30)), std::set<GLuint>({static_cast<GLuint>(connection->GetPickId())}));
}

TEST_F(SceneConnectionTest, AConnectionOfWidthZeroIsStillPickedByItsBox) {
  CQor3DConnection* connection = AddRealConnection(0, 28, 1, 30, 32);
  Click(CursorAt(30, 1.0, 30));
  EXPECT_EQ(scene->GetSelectedObject(), connection);
}

TEST_F(SceneConnectionTest, DraggingTheEndBallMovesTheEndPointOverTheFloorAtItsHeight) {
  CQor3DConnection* connection = AddRealConnection(1, 28, 1, 30, 32);
  scene->SelectObject(connection);
  Press(CursorAt(32, 1.5, 30));
  ASSERT_TRUE(connection->IsEndPointHandleActive());
  const Cursor target = CursorAt(34.5, 0, 26.5);
  MoveTo(target);
  const FloorPoint floor = FloorUnder(target);
  EXPECT_NEAR(connection->GetEndPointX(), floor.x, 1e-3);
  EXPECT_NEAR(connection->GetEndPointZ(), floor.z, 1e-3);
  EXPECT_EQ(connection->GetEndPointY(), 1.5);
  EXPECT_NEAR(connection->GetLength(), std::hypot(floor.x - 28, floor.z - 30), 1e-4);
  Release(target);
}

// The animation box a save computes for connections placed by these spots
// (x, y, z and size): each takes its spot's size as width, height and
// length, so its box is x from -size/2 to size/2, y from -size to 0 and z
// from 0 to size, moved by the spot.
std::vector<double> AnimationBox(const std::vector<std::array<double, 4>>& spots) {
  double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
  for (const auto& s : spots) {
    const double corner[2][3] = {{-s[3] / 2, -s[3], 0.0}, {s[3] / 2, 0.0, s[3]}};
    for (int axis = 0; axis < 3; ++axis) {
      lo[axis] = std::min(lo[axis], corner[0][axis] + s[axis]);
      hi[axis] = std::max(hi[axis], corner[1][axis] + s[axis]);
    }
  }
  const double e[3] = {hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};
  const double largest = std::max({e[0], e[1], e[2]});
  std::vector<double> box(12);
  for (int axis = 0; axis < 3; ++axis) {
    box[axis] = e[axis];
    box[3 + axis] = e[axis] / 2.0 + lo[axis];
    box[6 + axis] = largest;
    box[9 + axis] = largest / 2.0 + lo[axis];
  }
  return box;
}

TEST_F(SceneConnectionTest, ADocumentOfTexturedConnectionsOpensAndSavesBackByteForByte) {
  const std::vector<std::array<double, 4>> spots = {{10, 2, 10, 2}, {20, 0.5, 30, 1}, {5, 1, 40, 3}};
  ArchiveBytes b;
  b.Int(13);
  b.Int(2)
      .Raw(EmbeddedTextureRecord("bmp", BitmapBytes(4, 0, 0, 255)))
      .Raw(EmbeddedTextureRecord("bmp", BitmapBytes(4, 0, 255, 0)));
  b.Int(3)
      .Raw(BaseRecord13(5, "belt", 0.2, 1, 0))
      .Raw(BaseRecord13(5, "chute", 0.4, 3, 1))
      .Raw(BaseRecord13(5, "bare", 0.6, 1, -1));
  b.Int(1).String("Initial Animation");
  for (double value : AnimationBox(spots)) b.Double(value);
  b.Int(3);
  for (int i = 0; i < 3; ++i) b.Raw(SpotRecord13(i, spots[i][0], spots[i][1], spots[i][2], spots[i][3]));
  b.Int(1)
      .Double(1.0)
      .Int(3)
      .Raw(StepRecord13(0, 12, 2, 10))
      .Raw(StepRecord13(1, 20, 3, 30))
      .Raw(StepRecord13(2, 6, 1, 41));
  const Bytes body = b.Get();

  const std::string path = TestFolder("connection-document") + "belts.3DQorAnimation";
  WriteFileBytes(path, body);
  CScene read;
  AnimationList animations;
  read.ReadContent(path.c_str(), &animations.list);
  ASSERT_EQ(read.GetObjectList()->GetSize(), 3);
  const int textures[3] = {0, 1, -1};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    CQor3DObject* object = read.GetObjectList()->GetAt(i);
    ASSERT_EQ(object->GetTypeCode(), 5);
    EXPECT_EQ(object->GetTextureId(), textures[i]);
    EXPECT_FALSE(object->IsImmediateMode());
  }
  // Placed by its spot; the rest of a connection is not stored and comes
  // back at its reset values.
  auto* belt = static_cast<CQor3DConnection*>(read.GetObjectList()->GetAt(0));
  EXPECT_EQ(belt->GetName(), "belt");
  EXPECT_EQ(belt->GetPositionX(), 10.0);
  EXPECT_EQ(belt->GetStyle(), CQor3DConnection::kRollers);
  EXPECT_EQ(belt->GetEndPointY(), 0.5);
  EXPECT_EQ(belt->GetLength(), 2.0);

  read.Draw(-1);
  EXPECT_EQ(BodyOf(read, &animations.list), body);
}

}  // namespace

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "CPickRegionCuller.h"
#include "CQor3DObject.h"
#include "CScene.h"
#include "SceneMouseFixture.h"

namespace {

// Selection passes with and without leaving out the boxes outside the
// picking region must record the very same hits: names, depths and order.
class PickCullingTest : public SceneMouseTest {
 protected:
  // The raw records of the name pass at the window point (y from the top),
  // under the same picking region the scene's picker uses.
  std::vector<GLuint> Records(float x, float y, bool cull) {
    scene->Draw(-1);
    CSceneRenderer& renderer = scene->Renderer();
    renderer.SetPickCulling(cull);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    std::vector<GLuint> buffer(1 << 18, 0u);
    glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    const GLdouble region = 0.1f;
    gluPickMatrix(x - region, viewport[3] - y - region, region, region, viewport);
    glMultMatrixf(projection);
    glMatrixMode(GL_MODELVIEW);
    renderer.DrawNamePass(-1);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    const GLint count = glRenderMode(GL_RENDER);
    renderer.SetPickCulling(true);
    EXPECT_GE(count, 0) << "the buffer holds every record";
    size_t at = 0;
    for (GLint r = 0; r < count; ++r) at += 3 + buffer[at];
    buffer.resize(at);
    return buffer;
  }

  // Every cursor of a coarse grid over the window and the centre of every
  // object: the same records with and without culling, and the same object
  // picked.
  void ExpectSamePicks(const std::vector<CQor3DObject*>& objects, int* hitCount) {
    std::vector<GLuint> culled, full;
    std::vector<std::pair<float, float>> cursors;
    for (int i = 0; i <= 8; ++i)
      for (int j = 0; j <= 8; ++j)
        cursors.push_back({GLTestContext::kWidth * i / 8.0f, GLTestContext::kHeight * j / 8.0f});
    for (CQor3DObject* object : objects) {
      const Cursor c = CursorAt(object->GetPositionX(), object->GetPositionY(), object->GetPositionZ());
      cursors.push_back({c.x, c.y});
      cursors.push_back({std::floor(c.x) + 0.5f, c.y + 3.0f});
    }
    for (const auto& [x, y] : cursors) {
      SCOPED_TRACE(::testing::Message() << "cursor " << x << ", " << y);
      full = Records(x, y, false);
      culled = Records(x, y, true);
      EXPECT_EQ(culled, full);
      if (!full.empty()) ++*hitCount;
      CSceneRenderer& renderer = scene->Renderer();
      renderer.SetPickCulling(false);
      scene->Draw(-1);
      CQor3DObject* expected = scene->PickObject(static_cast<int>(x), static_cast<int>(y));
      renderer.SetPickCulling(true);
      scene->Draw(-1);
      EXPECT_EQ(scene->PickObject(static_cast<int>(x), static_cast<int>(y)), expected);
    }
  }

  CQor3DObject* Add(int type, float x, float y, float z, float sx, float sy, float sz) {
    CQor3DObject* object = scene->CreateObject(type);
    if (!object) return nullptr;
    object->SetSizeX(sx);
    object->SetSizeY(sy);
    object->SetSizeZ(sz);
    scene->AddObject(object, x, y, z, 0);
    return object;
  }
};

}  // namespace

TEST_F(PickCullingTest, TheRecordsAreTheSameWithAndWithoutCulling) {
  struct Case {
    const char* name;
    float cameraX, cameraY, cameraZ, pitch;
    bool turned;     // angle rotations
    bool matrices;   // matrix mode with a stretching, moving matrix
    bool selectOne;  // one object selected: the pass draws it with its handles
  };
  const Case cases[] = {
      {"plain boxes from the front", 30, 6, 40, -20, false, false, false},
      {"turned boxes", 30, 6, 40, -20, true, false, false},
      {"matrices that move and stretch", 30, 6, 40, -20, false, true, false},
      {"a selection among turned boxes", 30, 6, 40, -20, true, false, true},
      {"from inside the crowd, boxes behind the eye", 30, 2, 30, 0, true, true, false},
      {"from high above", 30, 60, 30, -89, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene = std::make_unique<CScene>("/tmp/");
    scene->InitGL();
    scene->Resize(GLTestContext::kWidth, GLTestContext::kHeight);
    scene->SetMouseMode1();
    LookFrom(c.cameraX, c.cameraY, c.cameraZ, c.pitch);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(15.0f, 45.0f), size(0.3f, 4.0f), angle(-180.0f, 180.0f);
    const int types[] = {1, 2, 3, 4, 7, 8};
    std::vector<CQor3DObject*> objects;
    for (int i = 0; i < 60; ++i) {
      CQor3DObject* object = Add(types[i % 6], place(random), size(random), place(random), size(random),
                                 size(random), size(random));
      if (!object) continue;
      if (c.turned) {
        object->SetRotationX(angle(random));
        object->SetRotationY(angle(random));
        object->SetRotationZ(angle(random));
      }
      if (c.matrices) {
        const double m[16] = {0.8, 0.5, 0, 0, -0.9, 1.4, 0.2, 0, 0, -0.3, 2.0, 0, 1.5, -0.5, 2.0, 1};
        object->SetMatrix(m);
        object->SetMatrixMode(true);
      }
      objects.push_back(object);
    }
    ASSERT_GT(objects.size(), 30u);
    if (c.selectOne) scene->SelectObject(objects[3]);
    int hits = 0;
    ExpectSamePicks(objects, &hits);
    EXPECT_GT(hits, 20) << "the cursors land on objects";
  }
}

// The region's planes leave a box alone unless it is wholly outside; a
// matrix that is not affine gives no bound at all.
TEST(PickRegionCuller, KeepsWhatMayReachTheRegionAndLeavesTheRest) {
  // An orthographic region of [-1, 1] on every axis.
  const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const CPickRegionCuller culler(identity, identity, true);
  struct Case {
    double x, y, z, radius;
    bool mayHit;
  };
  const Case cases[] = {
      {0, 0, 0, 0.1, true},    {30, 0, 0, 1, false},       {-30, 0, 0, 1, false}, {0, 30, 0, 1, false},
      {0, 0, 1.5, 0.1, false}, {0, 0, -1.5, 0.1, false},   {30, 0, 0, 10, true},  {21.5, 0, 0, 0.1, false},
      {20.5, 0, 0, 0.1, true}, {0, 0, 1.005, 0.001, true},
  };
  for (const Case& c : cases) {
    const double centre[3] = {c.x, c.y, c.z};
    EXPECT_EQ(culler.SphereMayHit(centre, c.radius), c.mayHit) << c.x << ", " << c.y << ", " << c.z;
  }
  const CPickRegionCuller outside(identity, identity, false);
  const double far[3] = {1000, 1000, 1000};
  EXPECT_TRUE(outside.SphereMayHit(far, 1)) << "outside selection mode nothing is left out";
}

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "CQor3DObject.h"
#include "CScene.h"
#include "GLTestContext.h"

namespace {

// Counts the calls the drawing makes and opens the protected state.
class ProbeObject : public CQor3DObject {
 public:
  using CQor3DObject::m_geometryDirty;
  using CQor3DObject::m_transformDirty;

  void BuildGeometry() override {
    ++builds;
    CQor3DObject::BuildGeometry();
  }
  void RebuildTransformList() override {
    ++transformBuilds;
    CQor3DObject::RebuildTransformList();
  }
  void DrawSelectionHighlight() override {
    ++highlights;
    CQor3DObject::DrawSelectionHighlight();
  }
  void DrawEditHandles() override { ++editHandles; }

  int builds = 0;
  int transformBuilds = 0;
  int highlights = 0;
  int editHandles = 0;
};

// Records a square of the given half width around (cx, cy) in the unit frame.
// Recording draws at once, so call it before the frame is cleared.
void RecordSquare(CQor3DObject& o, double cx, double cy, double half, double r, double g, double b) {
  o.RecordColor3(r, g, b);
  o.RecordBeginQuads();
  o.RecordVertex(cx - half, cy - half, 0);
  o.RecordVertex(cx + half, cy - half, 0);
  o.RecordVertex(cx + half, cy + half, 0);
  o.RecordVertex(cx - half, cy + half, 0);
  o.RecordEndQuads();
}

// An orthographic front view of [left, right] x [bottom, top]; lighting and
// depth test off so that pixels show the drawn colours; the frame cleared to
// black.
struct View {
  double left, right, bottom, top;

  void Apply() const { ClearToFrontView(left, right, bottom, top); }
  int PixelX(double x) const { return static_cast<int>((x - left) / (right - left) * GLTestContext::kWidth); }
  int PixelY(double y) const {
    return static_cast<int>((y - bottom) / (top - bottom) * GLTestContext::kHeight);
  }
  Rgba At(double x, double y) const { return ReadPixel(PixelX(x), PixelY(y)); }
};

const Rgba kBlack{0, 0, 0, 0};

// True when every channel is within 2 of the expected 0..1 colour.
::testing::AssertionResult ColorNear(const Rgba& got, double r, double g, double b) {
  auto near = [](uint8_t c, double v) { return std::abs(c - v * 255.0) <= 2.0; };
  if (near(got.r, r) && near(got.g, g) && near(got.b, b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << "), expected (" << r * 255
         << ", " << g * 255 << ", " << b * 255 << ")";
}

// The names hit by a selection-mode pick of one window pixel, the way the
// scene picks: a 0.1 pixel region around the point with the name stack one
// deep.
std::set<GLuint> PickNames(double windowX, double windowY, const std::function<void()>& draw) {
  GLuint buffer[256] = {};
  glSelectBuffer(256, buffer);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLfloat projection[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  glRenderMode(GL_SELECT);
  glInitNames();
  glPushName(0);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  gluPickMatrix(windowX, windowY, 0.1, 0.1, viewport);
  glMultMatrixf(projection);
  glMatrixMode(GL_MODELVIEW);
  draw();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  const GLint hits = glRenderMode(GL_RENDER);
  std::set<GLuint> names;
  for (GLint hit = 0, at = 0; hit < hits; ++hit) {
    const GLuint count = buffer[at];
    for (GLuint n = 0; n < count; ++n) names.insert(buffer[at + 3 + n]);
    at += 3 + static_cast<GLint>(count);
  }
  return names;
}

// Window position of a point under the current matrices.
void Project(double x, double y, double z, double* wx, double* wy) {
  GLdouble model[16], projection[16], wz;
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  gluProject(x, y, z, model, projection, viewport, wx, wy, &wz);
}

class CQor3DObjectDrawingTest : public GLTest {
 protected:
  CScene m_scene{CString("/tmp/")};
};

TEST_F(CQor3DObjectDrawingTest, FirstDrawCompilesOnceAndLaterDrawsReplayTheList) {
  const View view{-1, 1, -1, 1};
  ProbeObject o;
  RecordSquare(o, 0, 0, 0.3, 1, 1, 0);
  view.Apply();
  EXPECT_EQ(CountPixelsNot(kBlack), 0) << "nothing is drawn before the first Draw";
  EXPECT_TRUE(o.m_geometryDirty);

  o.Draw();
  EXPECT_EQ(o.builds, 1);
  EXPECT_FALSE(o.m_geometryDirty);
  EXPECT_FALSE(o.m_transformDirty);
  EXPECT_TRUE(ColorNear(view.At(0, 0), 1, 1, 0));

  view.Apply();
  o.Draw();
  EXPECT_EQ(o.builds, 1) << "a clean object draws its list without recompiling";
  EXPECT_EQ(o.transformBuilds, 0) << "immediate mode never compiles the transform list";
  EXPECT_TRUE(ColorNear(view.At(0, 0), 1, 1, 0));

  o.SetColor(0, 0, 1);  // appearance marks the geometry dirty again
  o.Draw();
  EXPECT_EQ(o.builds, 2);
}

TEST_F(CQor3DObjectDrawingTest, OutsideImmediateModeAMoveRecompilesOnlyTheTransformList) {
  const View view{-1, 3, -2, 2};
  ProbeObject o;
  RecordSquare(o, 0, 0, 0.3, 1, 1, 1);
  o.SetImmediateMode(false);
  view.Apply();
  o.Draw();
  EXPECT_EQ(o.builds, 1);
  EXPECT_TRUE(ColorNear(view.At(0, 0), 1, 1, 1));

  o.SetPositionX(2);
  view.Apply();
  o.Draw();
  EXPECT_EQ(o.builds, 1);
  EXPECT_EQ(o.transformBuilds, 1);
  EXPECT_FALSE(o.m_transformDirty);
  EXPECT_EQ(view.At(0, 0), kBlack);
  EXPECT_TRUE(ColorNear(view.At(2, 0), 1, 1, 1)) << "the recompiled list places it at its new X";

  view.Apply();
  o.Draw();
  EXPECT_EQ(o.transformBuilds, 1) << "nothing moved since";
}

TEST_F(CQor3DObjectDrawingTest, ImmediateModeIsPassedToChildren) {
  CQor3DObject parent, child, grandchild;
  parent.AddChild(&child);
  child.AddChild(&grandchild);
  parent.SetImmediateMode(false);
  EXPECT_FALSE(child.IsImmediateMode());
  EXPECT_FALSE(grandchild.IsImmediateMode());
  parent.SetImmediateMode(true);
  EXPECT_TRUE(grandchild.IsImmediateMode());
}

TEST_F(CQor3DObjectDrawingTest, RecordedCommandsNeverGoIntoADisplayList) {
  const View view{-1, 1, -1, 1};
  CQor3DObject o;
  RecordSquare(o, 0, 0, 0.5, 0, 1, 0);

  // Inside a list that a caller compiles, nothing of the commands goes into
  // that list, nor into the object's own: they are drawn from vertex runs.
  const GLuint callerList = glGenLists(1);
  glNewList(callerList, GL_COMPILE);
  o.BuildGeometry();
  glEndList();
  view.Apply();
  glCallList(callerList);
  glCallList(o.GetGeometryDisplayList());
  EXPECT_EQ(CountPixelsNot(kBlack), 0);
  ASSERT_NE(o.GetRecordedRuns(), nullptr);
  o.DrawGeometry();
  EXPECT_TRUE(ColorNear(view.At(0, 0), 0, 1, 0));

  // On its own it empties its geometry list, and draws nothing meanwhile.
  view.Apply();
  o.BuildGeometry();
  EXPECT_EQ(CountPixelsNot(kBlack), 0);
  glCallList(o.GetGeometryDisplayList());
  EXPECT_EQ(CountPixelsNot(kBlack), 0);
  o.DrawGeometry();
  EXPECT_TRUE(ColorNear(view.At(0, 0), 0, 1, 0));
  glDeleteLists(callerList, 1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(CQor3DObjectDrawingTest, WithoutOwnGeometryTheAlternateGeometryIsDrawn) {
  const View view{-1, 1, -1, 1};
  CQor3DObject source, instance;
  RecordSquare(source, -0.5, 0, 0.2, 1, 0, 0);
  RecordSquare(instance, 0.5, 0, 0.2, 0, 0, 1);
  source.BuildGeometry();
  instance.ShowAlternateGeometryOf(source);
  instance.SetOwnGeometry(false);
  view.Apply();
  instance.Draw();
  EXPECT_TRUE(ColorNear(view.At(-0.5, 0), 1, 0, 0));
  EXPECT_EQ(view.At(0.5, 0), kBlack) << "its own commands are not drawn";
}

TEST_F(CQor3DObjectDrawingTest, SphereMapIsSwitchedOnForTheDrawOnly) {
  CQor3DObject o;
  o.SetSphereMap(true);
  while (glGetError() != GL_NO_ERROR) {
  }
  o.Draw();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  GLint mode = 0;
  glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &mode);
  EXPECT_EQ(mode, GL_SPHERE_MAP);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_R));
}

TEST_F(CQor3DObjectDrawingTest, SelectedObjectsDrawTheDecorationsOfTheirTypeCode) {
  struct Case {
    int typeCode;
    int drawHighlights, drawEditHandles;
    int pickHighlights, pickEditHandles;
  };
  // Connections (5) draw their own handles in both passes; the widgets (8)
  // only when drawn.
  const Case cases[] = {{0, 1, 0, 1, 0}, {5, 0, 1, 0, 1}, {8, 0, 1, 1, 0}, {7, 1, 0, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typeCode);
    ProbeObject o;
    o.SetTypeCode(c.typeCode);
    o.Draw();
    o.DrawForPicking();
    EXPECT_EQ(o.highlights + o.editHandles, 0) << "nothing while not selected";
    o.SetSelected(true);
    o.Draw();
    EXPECT_EQ(o.highlights, c.drawHighlights);
    EXPECT_EQ(o.editHandles, c.drawEditHandles);
    o.highlights = o.editHandles = 0;
    o.DrawForPicking();
    EXPECT_EQ(o.highlights, c.pickHighlights);
    EXPECT_EQ(o.editHandles, c.pickEditHandles);
  }
}

TEST_F(CQor3DObjectDrawingTest, DrawLeavesTheMatrixStackAsItFoundIt) {
  struct Case {
    bool selected, withScene, immediate, matrixMode, shift;
  };
  const Case cases[] = {{false, true, true, false, false},
                        {true, true, true, false, false},
                        {true, true, false, true, false},
                        {true, false, true, false, false},
                        {true, true, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.selected << c.withScene << c.immediate << c.matrixMode << c.shift);
    CQor3DObject o;
    RecordSquare(o, 0, 0, 0.3, 1, 1, 1);
    if (c.withScene) o.SetScene(&m_scene);
    m_scene.SetShiftDown(c.shift);
    o.SetSelected(c.selected);
    o.SetImmediateMode(c.immediate);
    o.SetMatrixMode(c.matrixMode);
    o.SetPositionX(1);
    o.SetRotationY(30);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.25f, 0.5f, 0.75f);
    GLint depthBefore = 0, depthAfter = 0;
    GLfloat before[16], after[16];
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    o.Draw();
    o.Draw();
    o.DrawForPicking();
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    EXPECT_EQ(depthAfter, depthBefore);
    EXPECT_TRUE(std::equal(before, before + 16, after));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
  m_scene.SetShiftDown(false);
}

TEST_F(CQor3DObjectDrawingTest, PickingFindsTheObjectAtItsCentreAndTheCornerHandleAtItsCorner) {
  const View view{-3, 3, -3, 3};
  CQor3DObject o;
  o.SetScene(&m_scene);
  o.SetPickId(101);
  o.SetSizeX(2);
  o.SetSizeY(2);
  o.SetSizeZ(2);
  view.Apply();
  double cx, cy, kx, ky;
  Project(0, 0, 0, &cx, &cy);
  // Just outside the box's top right corner, within its corner sphere
  // (radius 0.15 for a box of size 2).
  Project(1.09, 1.09, 1, &kx, &ky);
  auto pick = [&o](double x, double y) { return PickNames(x, y, [&o] { o.DrawForPicking(); }); };

  EXPECT_EQ(pick(cx, cy), std::set<GLuint>{101});
  EXPECT_TRUE(pick(kx, ky).empty()) << "no handles while not selected";

  o.SetSelected(true);
  EXPECT_EQ(pick(cx, cy), std::set<GLuint>{101});
  EXPECT_EQ(pick(kx, ky), std::set<GLuint>{10});
  // The move arrows stand from y = 1.2 (half the height plus 0.2 s, s = 1):
  // inside the tips of the X and Y arrows.
  double ax, ay;
  Project(0.6, 1.2, 0, &ax, &ay);
  EXPECT_EQ(pick(ax, ay), std::set<GLuint>{1});
  Project(0, 1.8, 0, &ax, &ay);
  EXPECT_EQ(pick(ax, ay), std::set<GLuint>{2});
}

TEST_F(CQor3DObjectDrawingTest, PickingBoxFollowsTheOrientationUnlessFittedToSize) {
  const View view{-2, 2, -2, 2};
  // A bar along X, turned upright by 90 degrees about Z.
  const double turnZ[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  struct Case {
    bool matrixMode, fit, hitAlongX, hitAlongY;
  };
  const Case cases[] = {{false, false, false, true},
                        {true, false, false, true},
                        {false, true, true, false},
                        {true, true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "matrix " << c.matrixMode << " fit " << c.fit);
    CQor3DObject o;
    o.SetPickId(120);
    o.SetSizeX(2);
    o.SetSizeY(0.4f);
    o.SetSizeZ(0.4f);
    if (c.matrixMode) {
      o.SetMatrixMode(true);
      o.SetMatrix(turnZ);
    } else {
      o.SetBaseRotationZ(90);
    }
    o.SetFitModelToSize(c.fit);
    view.Apply();
    auto hits = [&o, &view](double x, double y) {
      return !PickNames(view.PixelX(x) + 0.5, view.PixelY(y) + 0.5, [&o] { o.DrawForPicking(); }).empty();
    };
    EXPECT_EQ(hits(0.8, 0), c.hitAlongX);
    EXPECT_EQ(hits(0, 0.8), c.hitAlongY);
  }
}

// A selected unit object at the origin seen from the front: the highlight's
// arrows stand above it, from y = 0.6 (half its height plus 0.2 s, s = 0.5).
class SelectionHighlightTest : public CQor3DObjectDrawingTest {
 protected:
  void DrawSelected(CQor3DObject& o) {
    o.SetScene(&m_scene);
    o.SetSelected(true);
    view.Apply();
    o.Draw();
  }
  const View view{-1, 1, -0.7, 1.8};
  // Points inside the tip of the Y arrow, the tip of the X arrow and the top
  // right corner sphere, clear of everything else.
  const double yTip[2] = {0.0, 0.87};
  const double xTip[2] = {0.27, 0.6};
  const double corner[2] = {0.54, 0.54};
};

TEST_F(SelectionHighlightTest, ActiveHandlesAreGrey) {
  struct Case {
    const char* active;
    double yTip[3], xTip[3], corner[3];
  };
  const Case cases[] = {
      {"none", {0, 0.2, 0.7}, {0.7, 0.2, 0}, {0, 0.7, 0}},
      {"Y", {0.7, 0.7, 0.7}, {0.7, 0.2, 0}, {0, 0.7, 0}},
      {"corner", {0, 0.2, 0.7}, {0.7, 0.2, 0}, {0.7, 0.7, 0.7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.active);
    CQor3DObject o;
    o.SetAxisHandleActiveY(std::string(c.active) == "Y");
    o.SetCornerHandleActive(std::string(c.active) == "corner");
    DrawSelected(o);
    EXPECT_TRUE(ColorNear(view.At(yTip[0], yTip[1]), c.yTip[0], c.yTip[1], c.yTip[2]));
    EXPECT_TRUE(ColorNear(view.At(xTip[0], xTip[1]), c.xTip[0], c.xTip[1], c.xTip[2]));
    EXPECT_TRUE(ColorNear(view.At(corner[0], corner[1]), c.corner[0], c.corner[1], c.corner[2]));
    EXPECT_TRUE(ColorNear(view.At(0, -0.5), 0, 0.7, 0)) << "bottom edge of the box";
  }
}

// The handles' spheres and cylinders come from the scene's shared lists,
// one of each shape for every selected object of that size, and the picture
// is the one the shapes tessellated straight (inside an open list) give.
TEST_F(SelectionHighlightTest, HandlesAreDrawnFromSharedShapesAsTessellatedStraight) {
  CQor3DObject a, b;
  DrawSelected(a);
  const std::vector<Rgba> fromLists = ReadPixels();
  b.SetPositionX(0.5);
  DrawSelected(b);
  // A sphere, an arrow's shaft and its tip.
  EXPECT_EQ(m_scene.GetSharedLists()->GetShapeCount(), 3u);

  view.Apply();
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE_AND_EXECUTE);
  a.Draw();
  glEndList();
  glDeleteLists(list, 1);
  EXPECT_TRUE(ReadPixels() == fromLists);
  EXPECT_GT(CountPixelsNot(kBlack), 0);
}

TEST_F(SelectionHighlightTest, WithShiftHeldTheArrowsStartAtTheTopCorner) {
  CQor3DObject o;
  m_scene.SetShiftDown(true);
  DrawSelected(o);
  m_scene.SetShiftDown(false);
  // The X arrow's tip now runs from x = 0.75 at the corner's height.
  EXPECT_TRUE(ColorNear(view.At(0.77, 0.5), 0.7, 0.2, 0));
  EXPECT_EQ(view.At(xTip[0], xTip[1]), kBlack);
  EXPECT_EQ(view.At(yTip[0], yTip[1]), kBlack);
}

TEST_F(SelectionHighlightTest, WithoutAQuadricOnlyTheEdgesAreDrawn) {
  CQor3DObject o;
  o.SetSelected(true);
  view.Apply();
  o.Draw();  // no scene, so no quadric: spheres and arrows are left out
  EXPECT_TRUE(ColorNear(view.At(0, -0.5), 0, 0.7, 0));
  EXPECT_EQ(view.At(yTip[0], yTip[1]), kBlack);
  EXPECT_EQ(view.At(corner[0], corner[1]), kBlack);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SelectionHighlightTest, AxisHandlesMarkOneCornerAndFollowThePlacedBox) {
  CQor3DObject o;
  o.SetScene(&m_scene);
  o.SetPositionX(0.25);
  view.Apply();
  o.DrawAxisHandles();
  // The box runs from x = -0.25 to 0.75; s = 1, so the spheres have radius
  // 0.15. Corner 3 (max X, min Y, min Z) lies in front of corner 2.
  EXPECT_TRUE(ColorNear(view.At(0.8, -0.55), 0, 0, 1));
  EXPECT_TRUE(ColorNear(view.At(-0.3, -0.55), 0, 0, 0.7));
  EXPECT_TRUE(ColorNear(view.At(0.25, -0.5), 0.7, 0, 0)) << "bottom edge";
}

}  // namespace

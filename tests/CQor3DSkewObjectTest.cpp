/*
 * Tests two skewed box types, type codes 7 and 8, by drawing them into a GL test context and
 * reading back pixels and matrices. RecordSquare fills an object's command list. At reads the
 * pixel under a point of the front view. OriginAfter reads where the origin lands under the
 * modelview matrix an operation leaves behind. Probe exposes the protected dirty flags and counts
 * OnResized, so tests can check which calls mark geometry or transform dirty and which reach the
 * resize hook.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

#include "CQor3DSkewObject.h"
#include "CQor3DSkewObject2.h"
#include "CScene.h"
#include "CVector3D.h"
#include "GLTestContext.h"

namespace {

// Opens the protected state of either skewed box and counts OnResized.
template <class Base>
class Probe : public Base {
 public:
  using Base::m_geometryDirty;
  using Base::m_transformDirty;
  // Counting lets the ResizeBy and SetSize tests show that resizing never reaches this hook.
  void OnResized() override { ++resized; }
  int resized = 0;
};

// Records a square around (cx, cy) in the unit frame; recording draws at once,
// so call it before the frame is cleared.
void RecordSquare(CQor3DObject& o, double cx, double cy, double r, double g, double b) {
  // The colour is recorded before the quad begins, so all four vertices take it.
  o.RecordColor3(r, g, b);
  o.RecordBeginQuads();
  // Corners run counter-clockwise, seen from +Z, around a 0.4-wide square; a centre of (-0.5, 0)
  // covers x from -0.7 to -0.3.
  o.RecordVertex(cx - 0.2, cy - 0.2, 0);
  o.RecordVertex(cx + 0.2, cy - 0.2, 0);
  o.RecordVertex(cx + 0.2, cy + 0.2, 0);
  o.RecordVertex(cx - 0.2, cy + 0.2, 0);
  o.RecordEndQuads();
}

// Front view of [-1, 1] x [-1, 1] with lighting and depth test off, cleared
// to black. Returns the pixel at a point of that square.
void ClearView() { ClearToFrontView(-1, 1, -1, 1); }
Rgba At(double x, double y) {
  // Maps -1..1 onto 0..size and truncates; for example x = 0.55 gives 0.775 * kWidth.
  return ReadPixel(static_cast<int>((x + 1) / 2 * GLTestContext::kWidth),
                   static_cast<int>((y + 1) / 2 * GLTestContext::kHeight));
}
// Drawn pixels are expected with alpha 255, so comparing against all zeros counts every pixel
// anything touched.
const Rgba kBlack{0, 0, 0, 0};

// Where the origin lands under the matrix an operation leaves behind.
template <typename Operation>
CVector3D OriginAfter(Operation operation) {
  glMatrixMode(GL_MODELVIEW);
  // Pushing first keeps the caller's matrix, and starting from identity makes the read matrix the
  // operation's alone.
  glPushMatrix();
  glLoadIdentity();
  operation();
  GLdouble m[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, m);
  glPopMatrix();
  // In the column-major matrix, elements 12 to 14 are the translation, which is the image of the
  // origin.
  return CVector3D(m[12], m[13], m[14]);
}

void ExpectNear(const CVector3D& got, double x, double y, double z) {
  EXPECT_NEAR(got.GetX(), x, 1e-5);
  EXPECT_NEAR(got.GetY(), y, 1e-5);
  EXPECT_NEAR(got.GetZ(), z, 1e-5);
}

class CQor3DSkewObjectTest : public GLTest {
 protected:
  CScene m_scene{CString("/tmp/")};
};

TEST_F(CQor3DSkewObjectTest, NewBoxesKeepSkewFactorsWithoutMarkingAnythingDirty) {
  Probe<CQor3DSkewObject> skew;
  Probe<CQor3DSkewObject2> skew2;
  EXPECT_EQ(skew.GetTypeCode(), 7);
  EXPECT_EQ(skew2.GetTypeCode(), 8);
  // A new box starts with its geometry dirty, so the flags are cleared below before SetSkew is
  // checked.
  EXPECT_TRUE(skew.m_geometryDirty);
  EXPECT_EQ(skew2.GetTextureId(), -1);
  EXPECT_EQ(skew.GetCommands().GetSize(), 0);
  for (CQor3DObject* o : {static_cast<CQor3DObject*>(&skew), static_cast<CQor3DObject*>(&skew2)}) {
    EXPECT_EQ(o->GetSkewX(), 1.0);
    EXPECT_EQ(o->GetSkewZ(), 1.0);
  }
  // Clearing both flags first means any flag seen afterwards was set by SetSkew.
  skew.m_geometryDirty = skew.m_transformDirty = false;
  skew2.m_geometryDirty = skew2.m_transformDirty = false;
  skew.SetSkew(2, 3, 4);
  skew2.SetSkew(5, 6, 7);
  EXPECT_EQ(skew.GetSkewY(), 3.0);
  EXPECT_EQ(skew2.GetSkewZ(), 7.0);
  EXPECT_FALSE(skew.m_geometryDirty || skew.m_transformDirty);
  EXPECT_FALSE(skew2.m_geometryDirty || skew2.m_transformDirty);
}

TEST_F(CQor3DSkewObjectTest, ANewSkewObjectDrawsNothingButItsHandlesWhenSelected) {
  CQor3DSkewObject o;
  o.SetScene(&m_scene);
  ClearView();
  o.Draw();
  // With an empty command list and no selection, the box adds no pixel at all.
  EXPECT_EQ(CountPixelsNot(kBlack), 0);
  o.SetSelected(true);
  o.Draw();
  EXPECT_GT(CountPixelsNot(kBlack), 0);
  // The axis handles, not the highlight: the marked corner's blue sphere.
  EXPECT_EQ(At(0.55, -0.55), (Rgba{0, 0, 255, 255}));
}

TEST_F(CQor3DSkewObjectTest, SkewedBoxesDrawOnlyTheirOwnListAndNoSphereMap) {
  CQor3DObject source;
  RecordSquare(source, -0.5, 0, 1, 0, 0);
  source.BuildGeometry();
  CQor3DSkewObject skew;
  CQor3DSkewObject2 skew2;
  for (CQor3DObject* o : {static_cast<CQor3DObject*>(&skew), static_cast<CQor3DObject*>(&skew2)}) {
    SCOPED_TRACE(o->GetTypeCode());
    // Another object's list is offered as geometry, and sphere mapping is asked for, but neither
    // may show.
    o->SetAlternateDisplayList(source.GetGeometryDisplayList());
    o->SetOwnGeometry(false);
    o->SetSphereMap(true);
    ClearView();
    // Eye-linear mode is set beforehand, so a switch to sphere-map generation would show in the
    // mode read back below.
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
    o->Draw();
    // The source list holds a red square, yet nothing is drawn.
    EXPECT_EQ(CountPixelsNot(kBlack), 0);
    GLint mode = 0;
    glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &mode);
    EXPECT_EQ(mode, GL_EYE_LINEAR);
  }
}

TEST_F(CQor3DSkewObjectTest, Skew2DrawsItsChildrenAfterItselfWithTheStackBalanced) {
  CQor3DSkewObject2 box;
  CQor3DObject left, right;
  // All inside the selection box, clear of its edges.
  RecordSquare(box, 0, 0.25, 1, 1, 1);
  RecordSquare(left, -0.25, -0.25, 1, 0, 0);
  RecordSquare(right, 0.25, -0.25, 0, 0, 1);
  box.GetChildren()->Add(&left);
  box.GetChildren()->Add(&right);
  box.SetScene(&m_scene);
  for (bool selected : {false, true}) {
    SCOPED_TRACE(selected);
    box.SetSelected(selected);
    ClearView();
    GLint depthBefore = 0, depthAfter = 0;
    GLfloat before[16], after[16];
    // A non-identity matrix makes a draw that reloads identity, instead of restoring, fail the
    // exact compare below.
    glTranslatef(0.01f, 0.02f, 0.03f);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    box.Draw();
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    EXPECT_EQ(depthAfter, depthBefore);
    EXPECT_TRUE(std::equal(before, before + 16, after));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Each sample lies at a square's centre, so the box's own square and both children must all
    // show in their own colours.
    EXPECT_EQ(At(0, 0.25), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(At(-0.25, -0.25), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(At(0.25, -0.25), (Rgba{0, 0, 255, 255}));
  }
}

TEST_F(CQor3DSkewObjectTest, SkewObjectDrawLeavesTheStackBalanced) {
  // Both the immediate path and the display-list path run, and the second draw after moving
  // exercises a rebuilt transform.
  for (bool immediate : {true, false}) {
    CQor3DSkewObject o;
    o.SetScene(&m_scene);
    o.SetSelected(true);
    o.SetImmediateMode(immediate);
    o.SetPositionX(0.5);
    GLint depthBefore = 0, depthAfter = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
    o.Draw();
    o.SetPositionX(0.25);
    o.Draw();
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    EXPECT_EQ(depthAfter, depthBefore);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

TEST_F(CQor3DSkewObjectTest, Skew2ResizeByFloorsAtOneHundredthAndLeavesTheRememberedSize) {
  struct Case {
    float delta;
    int axis;
    double x, y, z;
  };
  // Starting from size (2, 2, 2).
  const Case cases[] = {
      {-5, 0, 0.01, 2, 2}, {0.5f, 1, 2, 2.5, 2},
      {-2, 2, 2, 2, 0.01}, {1, 3, 2, 2, 2},  // a uniform resize keeps the widget's size
      {1, -1, 2, 2, 2},
  };
  // For example, -5 on axis 0 takes 2 to -3, which is floored to 0.01; axis 3 and axis -1 leave
  // every size at 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.delta << " on axis " << c.axis);
    Probe<CQor3DSkewObject2> o;
    o.SetSizeX(2);
    o.SetSizeY(2);
    o.SetSizeZ(2);
    // The remembered size differs from the size, so any write to it would show.
    o.SetRememberedSize(1, 2, 3);
    o.m_geometryDirty = false;
    o.ResizeBy(c.delta, c.axis);
    EXPECT_NEAR(o.GetSizeX(), c.x, 1e-6);
    EXPECT_NEAR(o.GetSizeY(), c.y, 1e-6);
    EXPECT_NEAR(o.GetSizeZ(), c.z, 1e-6);
    EXPECT_EQ(o.GetRememberedSizeX(), 1.0);
    EXPECT_EQ(o.GetRememberedSizeY(), 2.0);
    EXPECT_EQ(o.GetRememberedSizeZ(), 3.0);
    // Geometry turns dirty even in the cases where no size changed.
    EXPECT_TRUE(o.m_geometryDirty);
    EXPECT_EQ(o.resized, 0);
  }
}

TEST_F(CQor3DSkewObjectTest, SizesBelowTheFloor) {
  Probe<CQor3DSkewObject2> skew2;
  Probe<CQor3DSkewObject> skew;
  skew2.m_geometryDirty = skew2.m_transformDirty = false;
  // Unlike the plain skew box, this one accepts zero and negative sizes.
  skew2.SetSizeZ(0);
  EXPECT_EQ(skew2.GetSizeZ(), 0.0) << "a widget may be flat";
  EXPECT_TRUE(skew2.m_geometryDirty);
  EXPECT_TRUE(skew2.m_transformDirty);
  skew2.SetSizeX(-1);
  EXPECT_EQ(skew2.GetSizeX(), -1.0);
  skew.SetSizeZ(0);
  EXPECT_EQ(skew.GetSizeZ(), 0.01);
  // The skew object resizes as the base does and tells no one.
  skew.SetSizeX(2);
  // 2 - 10 = -8 is floored to 0.01.
  skew.ResizeBy(-10, 0);
  EXPECT_EQ(skew.GetSizeX(), 0.01);
  EXPECT_EQ(skew.resized, 0);
}

TEST_F(CQor3DSkewObjectTest, ChildTransformScalesByTheSizeAndScaleFactors) {
  CQor3DSkewObject skew;
  CQor3DSkewObject2 skew2;
  for (CQor3DObject* o : {static_cast<CQor3DObject*>(&skew), static_cast<CQor3DObject*>(&skew2)}) {
    SCOPED_TRACE(o->GetTypeCode());
    CQor3DObject child;
    o->MoveTo(1, 2, 3, 0);
    o->SetBaseRotationZ(90);
    o->SetSizeX(2);
    o->SetSizeY(3);
    o->SetSizeZ(4);
    // Size times factor gives the per-axis multipliers 1, 1.5 and 2 used in the trace below.
    o->SetScaleFactors(0.5, 0.5, 0.5);
    o->GetChildren()->Add(&child);
    child.SetParentOffsetX(1);
    child.SetParentOffsetY(1);
    child.SetParentOffsetZ(1);
    // The offset scaled to (1, 1.5, 2), turned about Z to (-1.5, 1, 2), then
    // moved by the position.
    ExpectNear(OriginAfter([o] { o->ApplyTransformToChild(0); }), -0.5, 3, 5);
    // An index that names no child leaves out the offset.
    ExpectNear(OriginAfter([o] { o->ApplyTransformToChild(1); }), 1, 2, 3);
    ExpectNear(OriginAfter([o] { o->ApplyTransformToChild(-1); }), 1, 2, 3);
    // The child is a loop local, so it is removed before it is destroyed.
    o->GetChildren()->RemoveAll();
  }
}

TEST_F(CQor3DSkewObjectTest, Skew2ParentRelativeTransformEndsWithTheScaleFactors) {
  CQor3DObject parent, plain;
  CQor3DSkewObject2 box;
  parent.MoveTo(5, 0, 5, 0);
  for (CQor3DObject* o : {&plain, static_cast<CQor3DObject*>(&box)}) {
    o->MoveTo(6, 1, 7, 0);
    o->SetBaseRotationY(30);
    o->SetSizeX(2);
    o->SetParent(&parent);
  }
  box.SetScaleFactors(2, 3, 4);
  GLdouble expected[16], got[16];
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  plain.ApplyParentRelativeTransform();
  // The expected matrix is the plain object's transform followed by the box's scale factors.
  glScalef(2, 3, 4);
  glGetDoublev(GL_MODELVIEW_MATRIX, expected);
  glLoadIdentity();
  box.ApplyParentRelativeTransform();
  glGetDoublev(GL_MODELVIEW_MATRIX, got);
  // Compared element by element within a tolerance, since the two matrices are built by different
  // calls.
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(got[i], expected[i], 1e-6) << i;
}

TEST_F(CQor3DSkewObjectTest, ResetToDefaultsRestoresFactorsAndTextureAndKeepsTheSize) {
  Probe<CQor3DSkewObject> skew;
  Probe<CQor3DSkewObject2> skew2;
  for (CQor3DObject* o : {static_cast<CQor3DObject*>(&skew), static_cast<CQor3DObject*>(&skew2)}) {
    SCOPED_TRACE(o->GetTypeCode());
    o->SetScaleFactors(2, 2, 2);
    o->SetSkew(3, 3, 3);
    o->SetTextureId(4);
    o->SetSizeY(5);
    // Scale factors, skew and texture return to 1, 1 and -1, while the size of 5 stays.
    o->ResetToDefaults();
    EXPECT_EQ(o->GetScaleFactorX(), 1.0);
    EXPECT_EQ(o->GetScaleFactorZ(), 1.0);
    EXPECT_EQ(o->GetSkewY(), 1.0);
    EXPECT_EQ(o->GetTextureId(), -1);
    EXPECT_EQ(o->GetSizeY(), 5.0);
  }
  // Resetting leaves both boxes with their geometry marked dirty.
  EXPECT_TRUE(skew.m_geometryDirty);
  EXPECT_TRUE(skew2.m_geometryDirty);
}

}  // namespace

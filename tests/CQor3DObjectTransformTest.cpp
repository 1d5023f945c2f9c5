// Placing, turning and sizing objects, the transforms that draw them, and the
// geometric queries built on them.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "CInvalidArgException.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CQor3DVertex.h"
#include "CVector3D.h"
#include "GLTestContext.h"

namespace {

using Matrix = std::array<double, 16>;
using Corners = std::array<CVector3D, 8>;
using CornerQuery = void (CQor3DObject::*)(CVector3D*, CVector3D*, CVector3D*, CVector3D*, CVector3D*,
                                           CVector3D*, CVector3D*, CVector3D*);

Corners Query(CQor3DObject& object, CornerQuery query) {
  Corners c;
  (object.*query)(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
  return c;
}

// The eight corners of a box in the corner order: bottom face (-x, +z),
// (+x, +z), (+x, -z), (-x, -z), then the top face the same way.
Corners BoxCorners(const double* lo, const double* hi) {
  const double xs[4] = {lo[0], hi[0], hi[0], lo[0]};
  const double zs[4] = {hi[2], hi[2], lo[2], lo[2]};
  Corners c;
  for (int i = 0; i < 4; ++i) {
    c[i] = CVector3D(xs[i], lo[1], zs[i]);
    c[i + 4] = CVector3D(xs[i], hi[1], zs[i]);
  }
  return c;
}

void ExpectCornersNear(const Corners& expected, const Corners& actual, double tolerance) {
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE("corner " + std::to_string(i + 1));
    EXPECT_NEAR(expected[i].m_x, actual[i].m_x, tolerance);
    EXPECT_NEAR(expected[i].m_y, actual[i].m_y, tolerance);
    EXPECT_NEAR(expected[i].m_z, actual[i].m_z, tolerance);
  }
}

// The modelview matrix that the given OpenGL calls leave, from the identity.
Matrix ModelviewAfter(const std::function<void()>& calls) {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  calls();
  Matrix m;
  glGetDoublev(GL_MODELVIEW_MATRIX, m.data());
  glLoadIdentity();
  return m;
}

void ExpectMatrixNear(const Matrix& expected, const double* actual, double tolerance) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(expected[i], actual[i], tolerance) << "element " << i;
}

class Probe : public CQor3DObject {
 public:
  using CQor3DObject::m_oppositeMatrix;
  using CQor3DObject::m_transformDirty;
};

// A model whose own box is flat along Y, as a floor plan would be.
class FlatModel : public CQor3DObject {
 public:
  void GetLocalBoxCorners(CVector3D* c1, CVector3D* c2, CVector3D* c3, CVector3D* c4, CVector3D* c5,
                          CVector3D* c6, CVector3D* c7, CVector3D* c8) override {
    const double lo[3] = {-2.0, 0.0, -0.5};
    const double hi[3] = {2.0, 0.0, 0.5};
    const Corners c = BoxCorners(lo, hi);
    CVector3D* out[8] = {c1, c2, c3, c4, c5, c6, c7, c8};
    for (int i = 0; i < 8; ++i) *out[i] = c[i];
  }
};

// Stands in for a nested animation object: its content has the given extents
// and centre.
class FakeNestedAnimation : public CQor3DObject {
 public:
  FakeNestedAnimation(bool reportsBounds, std::array<double, 3> extent)
      : m_reportsBounds(reportsBounds), m_extent(extent) {
    SetTypeCode(CQor3DTypeCode::kNestedAnimation);
  }
  void GetAnimationBounds(double& ex, double& ey, double& ez, double& cx, double& cy, double& cz) override {
    if (!m_reportsBounds) return;
    ex = m_extent[0];
    ey = m_extent[1];
    ez = m_extent[2];
    cx = cy = cz = 1.0;
  }
  double GetAnimationCenterX() override { return 1.0; }
  double GetAnimationCenterY() override { return 1.0; }
  double GetAnimationCenterZ() override { return 1.0; }

 private:
  bool m_reportsBounds;
  std::array<double, 3> m_extent;
};

// A cylinder keeps its radii apart from its size.
class RadiusObject : public CQor3DObject {
 public:
  double GetBaseRadius() override { return m_base; }
  double GetTopRadius() override { return m_top; }
  void SetBaseRadius(double r) override { m_base = r; }
  void SetTopRadius(double r) override { m_top = r; }

 private:
  double m_base = 2.0;
  double m_top = 1.0;
};

class ObjectTransformGLTest : public GLTest {};

}  // namespace

TEST(ObjectPositionTest, SettersBoundXAndZToTheFloorAndKeepThePreviousPosition) {
  struct Case {
    int axis;
    double value;
    double expected;
  };
  const Case cases[] = {{0, 150.0, 100.0},
                        {0, -3.0, 0.0},
                        {0, 42.5, 42.5},
                        {2, -3.0, 0.0},
                        {2, 250.0, 100.0},
                        {1, -3.0, -3.0},
                        {1, 250.0, 250.0},
                        // A value that is not a number still lands on the floor.
                        {0, std::numeric_limits<double>::quiet_NaN(), 0.0},
                        {2, std::numeric_limits<double>::quiet_NaN(), 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("axis " + std::to_string(c.axis) + " value " + std::to_string(c.value));
    CQor3DObject object;
    const std::array<void (CQor3DObject::*)(double), 3> set = {
        &CQor3DObject::SetPositionX, &CQor3DObject::SetPositionY, &CQor3DObject::SetPositionZ};
    const std::array<double (CQor3DObject::*)(), 3> get = {
        &CQor3DObject::GetPositionX, &CQor3DObject::GetPositionY, &CQor3DObject::GetPositionZ};
    const std::array<double (CQor3DObject::*)(), 3> previous = {&CQor3DObject::GetPreviousPositionX,
                                                                &CQor3DObject::GetPreviousPositionY,
                                                                &CQor3DObject::GetPreviousPositionZ};
    (object.*set[c.axis])(7.0);
    (object.*set[c.axis])(c.value);
    EXPECT_DOUBLE_EQ(c.expected, (object.*get[c.axis])());
    EXPECT_DOUBLE_EQ(7.0, (object.*previous[c.axis])());
  }
}

TEST(ObjectPositionTest, SetPositionCarriesDescendantsButMoveToMovesTheObjectAlone) {
  CQor3DObject parent, child, grandchild;
  child.SetPositionX(1.0);
  grandchild.SetPositionX(3.0);
  child.AddChild(&grandchild);
  parent.AddChild(&child);

  parent.SetPositionX(10.0);
  parent.SetPositionY(-2.0);
  EXPECT_DOUBLE_EQ(11.0, child.GetPositionX());
  EXPECT_DOUBLE_EQ(13.0, grandchild.GetPositionX());
  EXPECT_DOUBLE_EQ(-2.0, grandchild.GetPositionY());

  parent.MoveTo(150.0f, 5.0f, -5.0f, 0);
  EXPECT_DOUBLE_EQ(150.0, parent.GetPositionX());  // no floor bound
  EXPECT_DOUBLE_EQ(-5.0, parent.GetPositionZ());
  EXPECT_DOUBLE_EQ(10.0, parent.GetPreviousPositionX());
  EXPECT_DOUBLE_EQ(-2.0, parent.GetPreviousPositionY());
  EXPECT_DOUBLE_EQ(11.0, child.GetPositionX());
  EXPECT_DOUBLE_EQ(13.0, grandchild.GetPositionX());
}

TEST(ObjectSizeTest, SizesNeverFallBelowTheSmallestSize) {
  Probe object;
  object.SetSizeX(0.0f);
  object.SetSizeY(-5.0f);
  object.SetSizeZ(std::numeric_limits<float>::quiet_NaN());
  EXPECT_DOUBLE_EQ(0.01, object.GetSizeX());
  EXPECT_DOUBLE_EQ(0.01, object.GetSizeY());
  EXPECT_DOUBLE_EQ(0.01, object.GetSizeZ());

  object.SetSizeX(2.0f);
  object.ResizeBy(-10.0f, 0);
  EXPECT_DOUBLE_EQ(0.01, object.GetSizeX());
  EXPECT_DOUBLE_EQ(0.01, object.GetRememberedSizeX());
  object.SetSizeY(2.0f);
  object.ResizeBy(0.5f, 1);
  EXPECT_DOUBLE_EQ(2.5, object.GetSizeY());
  EXPECT_DOUBLE_EQ(2.5, object.GetRememberedSizeY());

  object.m_transformDirty = false;
  object.ResizeBy(1.0f, 7);
  EXPECT_DOUBLE_EQ(0.01, object.GetSizeX());
  EXPECT_DOUBLE_EQ(2.5, object.GetSizeY());
  EXPECT_TRUE(object.m_transformDirty);
}

TEST(ObjectSizeTest, UniformResizeKeepsTheRememberedProportions) {
  CQor3DObject object;
  object.SetRememberedSize(1.0, 2.0, 3.0);
  object.ResizeBy(1.0f, 3);
  EXPECT_DOUBLE_EQ(2.0, object.GetSizeX());
  EXPECT_DOUBLE_EQ(4.0, object.GetSizeY());
  EXPECT_DOUBLE_EQ(6.0, object.GetSizeZ());
  EXPECT_DOUBLE_EQ(2.0, object.GetRememberedSizeX());
  EXPECT_DOUBLE_EQ(4.0, object.GetRememberedSizeY());
  EXPECT_DOUBLE_EQ(6.0, object.GetRememberedSizeZ());
}

// Without a remembered width there are no proportions to keep: X grows alone
// instead of Y and Z becoming infinite or undefined.
TEST(ObjectSizeTest, UniformResizeWithoutARememberedWidthResizesXAlone) {
  // A width so small that the proportions overflow counts as none.
  for (double rememberedX : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), 1e-310}) {
    SCOPED_TRACE(rememberedX);
    CQor3DObject object;
    object.SetSizeY(5.0f);
    object.SetSizeZ(7.0f);
    object.SetRememberedSize(rememberedX, 2.0, 3.0);
    object.ResizeBy(1.0f, 3);
    EXPECT_DOUBLE_EQ(2.0, object.GetSizeX());
    EXPECT_DOUBLE_EQ(5.0, object.GetSizeY());
    EXPECT_DOUBLE_EQ(7.0, object.GetSizeZ());
    EXPECT_DOUBLE_EQ(2.0, object.GetRememberedSizeX());
    EXPECT_DOUBLE_EQ(5.0, object.GetRememberedSizeY());
  }
}

TEST(ObjectSizeTest, SnapshotRestoresSizesAndMatrixMode) {
  CQor3DObject object;
  object.SetSizeX(2.0f);
  object.SetSizeY(3.0f);
  object.SetSizeZ(4.0f);
  object.SaveSizeSnapshot();
  object.SetSizeX(9.0f);
  object.SetSizeZ(9.0f);
  object.SetMatrixMode(true);
  object.RestoreSizeSnapshot();
  EXPECT_DOUBLE_EQ(2.0, object.GetSizeX());
  EXPECT_DOUBLE_EQ(3.0, object.GetSizeY());
  EXPECT_DOUBLE_EQ(4.0, object.GetSizeZ());
  EXPECT_FALSE(object.IsMatrixMode());
  EXPECT_DOUBLE_EQ(3.0, object.GetSnapshotSizeY());
}

TEST_F(ObjectTransformGLTest, AngleModeStoresRotationButDrawsTheBaseRotation) {
  CQor3DObject object;
  object.SetRotationY(30.0f);
  EXPECT_DOUBLE_EQ(30.0, object.GetRotationY());
  const Matrix identity = ModelviewAfter([] {});
  ExpectMatrixNear(identity, ModelviewAfter([&] { object.ApplyTransform(); }).data(), 1e-12);

  object.SetBaseRotationY(30.0);
  ExpectMatrixNear(ModelviewAfter([] { glRotated(30.0, 0.0, 1.0, 0.0); }),
                   ModelviewAfter([&] { object.ApplyTransform(); }).data(), 1e-6);
  // The angle mode's rotation comes back when matrix mode is switched off.
  object.SetMatrixMode(true);
  ExpectMatrixNear(identity, ModelviewAfter([&] { object.ApplyTransform(); }).data(), 1e-12);
  object.SetMatrixMode(false);
  ExpectMatrixNear(ModelviewAfter([] { glRotated(30.0, 0.0, 1.0, 0.0); }),
                   ModelviewAfter([&] { object.ApplyTransform(); }).data(), 1e-6);
}

// Every matrix-mode call turns further; the stored angle adds up only while
// that axis's handle is dragged or Ctrl is held.
TEST_F(ObjectTransformGLTest, MatrixModeRotationComposesAndStoresTheAngleByHandle) {
  struct Case {
    bool handleActive;
    bool ctrlHeld;
    double storedAngle;
  };
  const Matrix turned10 = ModelviewAfter([] { glRotated(10.0, 0.0, 1.0, 0.0); });
  for (const Case& c : {Case{false, false, 5.0}, Case{true, false, 10.0}, Case{false, true, 10.0}}) {
    SCOPED_TRACE(std::to_string(c.handleActive) + " " + std::to_string(c.ctrlHeld));
    CQor3DObject object;
    object.SetMatrixMode(true);
    object.SetAxisHandleActiveY(c.handleActive);
    object.SetMultiSelect(c.ctrlHeld);
    object.SetRotationY(5.0f);
    object.SetRotationY(5.0f);
    EXPECT_DOUBLE_EQ(c.storedAngle, object.GetRotationY());
    ExpectMatrixNear(turned10, object.GetMatrix(), 1e-6);
  }
}

TEST_F(ObjectTransformGLTest, ComposeRotationTurnsAboutTheParentFrameAxes) {
  Probe object;
  object.ComposeRotation(2, 90.0);
  CVector3D x(1.0, 0.0, 0.0);
  x.TransformPoint(object.GetMatrix());
  EXPECT_NEAR(0.0, x.m_x, 1e-12);
  EXPECT_NEAR(1.0, x.m_y, 1e-12);
  EXPECT_NEAR(0.0, x.m_z, 1e-12);
  CVector3D opposite(1.0, 0.0, 0.0);
  opposite.TransformPoint(object.m_oppositeMatrix);
  EXPECT_NEAR(-1.0, opposite.m_y, 1e-12);

  // A turn about the parent's X axis now carries the object's X axis (lying
  // along Y) onto Z; in the object's own frame it would stay on Y.
  object.ComposeRotation(0, 90.0);
  ExpectMatrixNear(ModelviewAfter([] {
                     glRotated(90.0, 1.0, 0.0, 0.0);
                     glRotated(90.0, 0.0, 0.0, 1.0);
                   }),
                   object.GetMatrix(), 1e-6);

  // A missing matrix is refused and leaves the object's matrix as it was.
  const Matrix before = ModelviewAfter([&] { glMultMatrixd(object.GetMatrix()); });
  EXPECT_THROW(object.SetMatrix(nullptr), CInvalidArgException);
  ExpectMatrixNear(before, object.GetMatrix(), 1e-6);
}

TEST(ObjectVectorTest, HeadingDegreesLiesInZeroTo360) {
  struct Case {
    double a, b, expected;
  };
  const Case cases[] = {{-1, 0, 270}, {0, -1, 180},  {1, 0, 90},   {0, 1, 0},
                        {1, 1, 45},   {-1, -1, 225}, {-1, 1, 315}, {-0.0, -1, 180}};
  CQor3DObject object;
  for (const Case& c : cases)
    EXPECT_NEAR(c.expected, object.HeadingDegrees(c.a, c.b), 1e-9) << c.a << ", " << c.b;
}

TEST(ObjectVectorTest, PointByMatrixReadsTheMatrixColumnMajor) {
  CQor3DObject object;
  // A quarter turn about Z, then a move by (1, 2, 3).
  const double m[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
  float out[4];
  object.PointByMatrix(out, m, 1.0f, 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(1.0f, out[0]);
  EXPECT_FLOAT_EQ(3.0f, out[1]);
  EXPECT_FLOAT_EQ(3.0f, out[2]);
  EXPECT_FLOAT_EQ(1.0f, out[3]);
  EXPECT_DOUBLE_EQ(5.0, object.Distance3D(1, 1, 1, 4, 5, 1));
  EXPECT_DOUBLE_EQ(32.0, object.DotProduct(1, 2, 3, 4, 5, 6));
}

TEST(ObjectBoxTest, LocalAndWorldCornersFollowTheCornerOrder) {
  CQor3DObject object;
  object.SetSizeX(2.0f);
  object.SetSizeY(4.0f);
  object.SetSizeZ(6.0f);
  object.SetPositionX(50.0);
  object.SetBaseRotationY(45.0);
  const double lo[3] = {-1.0, -2.0, -3.0};
  const double hi[3] = {1.0, 2.0, 3.0};
  ExpectCornersNear(BoxCorners(lo, hi), Query(object, &CQor3DObject::GetLocalBoxCorners), 0.0);
  ExpectCornersNear(BoxCorners(lo, hi), Query(object, &CQor3DObject::GetWorldBoxCorners), 0.0);
}

// The box around the placed object must enclose exactly what ApplyTransform
// draws: the unit box through the matrix it leaves on the OpenGL stack.
TEST_F(ObjectTransformGLTest, RotatedBoxCornersMatchTheDrawnTransform) {
  for (bool matrixMode : {true, false}) {
    SCOPED_TRACE(matrixMode ? "matrix mode" : "angle mode");
    CQor3DObject object;
    object.SetPositionX(10.0);
    object.SetPositionY(2.0);
    object.SetPositionZ(20.0);
    object.SetSizeX(2.0f);
    object.SetSizeY(4.0f);
    object.SetSizeZ(6.0f);
    object.SetMatrixMode(matrixMode);
    object.SetBaseRotationX(20.0);
    object.SetBaseRotationY(30.0);
    object.SetBaseRotationZ(-40.0);
    object.SetSecondRotation(5.0f, 0.0f, -15.0f);

    const Matrix m = ModelviewAfter([&] { object.ApplyTransform(); });
    double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
    double hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (double x : {-0.5, 0.5})
      for (double y : {-0.5, 0.5})
        for (double z : {-0.5, 0.5}) {
          CVector3D p(x, y, z);
          p.TransformPoint(m.data());
          const double v[3] = {p.m_x, p.m_y, p.m_z};
          for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], v[a]);
            hi[a] = std::max(hi[a], v[a]);
          }
        }
    ExpectCornersNear(BoxCorners(lo, hi), Query(object, &CQor3DObject::GetRotatedBoxCorners), 1e-4);
  }
}

// A flat model has no extent to fit along one axis; it keeps scale 1 there
// rather than an infinite one.
TEST_F(ObjectTransformGLTest, FitToSizeKeepsScaleOneAlongAFlatAxis) {
  FlatModel model;
  model.SetSizeX(1.0f);
  model.SetSizeY(3.0f);
  model.SetSizeZ(2.0f);
  model.SetFitModelToSize(true);
  const Matrix m = ModelviewAfter([&] { model.ApplyTransform(); });
  for (double v : m) EXPECT_TRUE(std::isfinite(v));
  EXPECT_NEAR(0.25, m[0], 1e-6);  // 1 / 4, then times size X
  EXPECT_NEAR(3.0, m[5], 1e-6);   // flat: 1, then times size Y
  EXPECT_NEAR(4.0, m[10], 1e-6);  // 2 / 1, then times size Z
}

// A child's position is absolute (its offset plus its group's position), and
// a group has no animation centre to take it from: the child, drawn with its
// own geometry, covers the square around its position (11..13, 15..17), not
// one shifted by a unit.
TEST_F(ObjectTransformGLTest, ChildOfAGroupIsDrawnWhereItStands) {
  CQor3DObject group, child;
  group.SetPositionX(5.0);
  child.SetPositionX(7.0);
  child.SetPositionY(16.0);
  child.SetSizeX(2.0f);
  child.SetSizeY(2.0f);
  group.AddChild(&child);
  group.SetPositionX(10.0);
  child.RecordBeginQuads();
  child.RecordVertex(-0.5, -0.5, 0.0);
  child.RecordVertex(0.5, -0.5, 0.0);
  child.RecordVertex(0.5, 0.5, 0.0);
  child.RecordVertex(-0.5, 0.5, 0.0);
  child.RecordEndQuads();

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0.0, 32.0, 0.0, 32.0, -10.0, 10.0);  // 8 pixels a unit
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glColor3f(1.0f, 1.0f, 1.0f);
  child.Draw();

  const Rgba white{255, 255, 255, 255};
  EXPECT_EQ(white, ReadPixel(90, 122));   // near the square's lower left corner
  EXPECT_EQ(white, ReadPixel(102, 134));  // near its upper right corner
  EXPECT_NE(white, ReadPixel(106, 138));  // beyond it
  EXPECT_EQ(16 * 16, CountPixelsNot(Rgba{0, 0, 0, 255}));
}

// Inside a nested animation a child's position is taken from the animation's
// centre (1, 1, 1) and scaled from the content's extent to the parent's size
// (4); extents that are missing, zero or undefined count as 1.
TEST_F(ObjectTransformGLTest, NestedChildIsScaledFromTheAnimationExtents) {
  struct Case {
    bool reportsBounds;
    std::array<double, 3> extent;
    std::array<double, 3> expected;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {true, {2.0, 0.0, nan}, {(5 - 1) * 4 / 2.0 + 0.5, (3 - 1) * 4.0, (4 - 1) * 4.0}},
      {false, {0.0, 0.0, 0.0}, {(5 - 1) * 4.0 + 0.5, (3 - 1) * 4.0, (4 - 1) * 4.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reportsBounds ? "bounds reported" : "bounds left alone");
    FakeNestedAnimation parent(c.reportsBounds, c.extent);
    parent.SetSizeX(4.0f);
    parent.SetSizeY(4.0f);
    parent.SetSizeZ(4.0f);
    CQor3DObject child;
    child.SetPositionX(5.0);
    child.SetPositionY(3.0);
    child.SetPositionZ(4.0);
    child.SetSavedPosition(0.5, 0.0, 0.0);
    child.SetParent(&parent);
    child.SetNestedInAnimation(true);

    const Matrix m = ModelviewAfter([&] { child.ApplyParentRelativeTransform(); });
    EXPECT_NEAR(c.expected[0], m[12], 1e-5);
    EXPECT_NEAR(c.expected[1], m[13], 1e-5);
    EXPECT_NEAR(c.expected[2], m[14], 1e-5);
  }
}

TEST(ObjectGroupTest, NormalizeGroupSizeScalesChildrenIntoOneUnit) {
  CQor3DObject group, box, sphere;
  RadiusObject cylinder;
  group.SetSizeX(8.0f);  // the box reaches 4 units from the origin
  group.SetSizeY(2.0f);
  group.SetSizeZ(2.0f);
  group.SetPositionX(50.0);
  group.SetPositionZ(50.0);
  box.SetPositionX(54.0);
  box.SetPositionY(2.0);
  box.SetPositionZ(50.0);
  for (CQor3DObject* o : {&box, &sphere, static_cast<CQor3DObject*>(&cylinder)}) {
    o->SetSizeX(4.0f);
    o->SetSizeY(4.0f);
    o->SetSizeZ(4.0f);
  }
  sphere.SetTypeCode(CQor3DTypeCode::kSphere);
  sphere.SetPositionX(46.0);
  sphere.SetPositionZ(50.0);
  cylinder.SetTypeCode(CQor3DTypeCode::kCylinder);
  cylinder.SetPositionX(50.0);
  cylinder.SetPositionZ(58.0);
  group.AddChild(&box);
  group.AddChild(&sphere);
  group.AddChild(&cylinder);

  group.NormalizeGroupSize();
  EXPECT_DOUBLE_EQ(0.25, group.GetGroupScale());
  EXPECT_DOUBLE_EQ(1.0, box.GetParentOffsetX());
  EXPECT_DOUBLE_EQ(51.0, box.GetPositionX());
  EXPECT_DOUBLE_EQ(0.5, box.GetPositionY());
  EXPECT_DOUBLE_EQ(1.0, box.GetSizeX());
  EXPECT_DOUBLE_EQ(1.0, box.GetSizeY());
  EXPECT_DOUBLE_EQ(1.0, box.GetSizeZ());
  EXPECT_DOUBLE_EQ(49.0, sphere.GetPositionX());
  EXPECT_DOUBLE_EQ(1.0, sphere.GetSizeX());
  EXPECT_DOUBLE_EQ(4.0, sphere.GetSizeY());
  EXPECT_DOUBLE_EQ(4.0, sphere.GetSizeZ());
  EXPECT_DOUBLE_EQ(52.0, cylinder.GetPositionZ());
  EXPECT_DOUBLE_EQ(0.5, cylinder.GetBaseRadius());
  EXPECT_DOUBLE_EQ(0.25, cylinder.GetTopRadius());
  EXPECT_DOUBLE_EQ(4.0, cylinder.GetSizeX());
  EXPECT_DOUBLE_EQ(1.0, cylinder.GetSizeZ());

  // Now within one unit: nothing changes.
  group.SetSizeX(2.0f);
  group.NormalizeGroupSize();
  EXPECT_DOUBLE_EQ(0.25, group.GetGroupScale());
  EXPECT_DOUBLE_EQ(1.0, box.GetSizeX());
}

TEST(ObjectGroupTest, ShiftOriginMovesTheOriginUnderTheChildren) {
  CQor3DObject parent, child;
  parent.SetPositionX(10.0);
  parent.SetPositionZ(10.0);
  child.SetPositionX(12.0);
  child.SetPositionY(1.0);
  child.SetPositionZ(10.0);
  parent.AddChild(&child);

  parent.ShiftOrigin(1.0, 1.0, 0.0, false);
  EXPECT_DOUBLE_EQ(11.0, parent.GetPositionX());
  EXPECT_DOUBLE_EQ(1.0, parent.GetPositionY());
  EXPECT_DOUBLE_EQ(1.0, child.GetParentOffsetX());
  EXPECT_DOUBLE_EQ(0.0, child.GetParentOffsetY());
  EXPECT_DOUBLE_EQ(12.0, child.GetPositionX());

  // With reapply the old origin is set again and carries the child along.
  parent.ShiftOrigin(1.0, 0.0, 0.0, true);
  EXPECT_DOUBLE_EQ(11.0, parent.GetPositionX());
  EXPECT_DOUBLE_EQ(0.0, child.GetParentOffsetX());
  EXPECT_DOUBLE_EQ(11.0, child.GetPositionX());
}

TEST(ObjectGeometryTest, FootprintAndUnitScaleComeFromTheBox) {
  CQor3DObject object;
  object.SetSizeX(2.0f);
  object.SetSizeY(1.0f);
  object.SetSizeZ(4.0f);
  object.SetPositionX(10.0);
  object.SetPositionZ(20.0);
  object.SetMatrixMode(true);
  object.SetRotationY(90.0f);
  double minX, maxX, minZ, maxZ;
  object.GetMatrixBoxExtents(&minX, &maxX, &minZ, &maxZ);
  EXPECT_NEAR(8.0, minX, 1e-5);
  EXPECT_NEAR(12.0, maxX, 1e-5);
  EXPECT_NEAR(19.0, minZ, 1e-5);
  EXPECT_NEAR(21.0, maxZ, 1e-5);

  object.ComputeUnitScaleFactors();
  EXPECT_DOUBLE_EQ(0.5, object.GetScaleFactorX());
  EXPECT_DOUBLE_EQ(1.0, object.GetScaleFactorY());
  EXPECT_DOUBLE_EQ(0.25, object.GetScaleFactorZ());
}

TEST(ObjectGeometryTest, FaceNormalIsTheUnnormalisedCrossProductAndSetsOnlyThePosition) {
  CQor3DObject object;
  CQor3DVertex a, b, c, out;
  a.SetPosition(1, 1, 1);
  b.SetPosition(3, 1, 1);  // b - a = (2, 0, 0)
  c.SetPosition(1, 4, 1);  // c - a = (0, 3, 0)
  out.SetNormal(7, 8, 9);
  object.ComputeFaceNormal(a, b, c, &out);
  EXPECT_EQ(0.0, out.GetX());
  EXPECT_EQ(0.0, out.GetY());
  EXPECT_EQ(6.0, out.GetZ());
  EXPECT_EQ(7.0, out.GetNormalX());
  object.ComputeFaceNormal(a, c, b, &out);  // the other winding turns it round
  EXPECT_EQ(-6.0, out.GetZ());
}

// Composing a turn touches only the two columns it changes, and must give the
// very numbers of the full matrix product.
TEST(ObjectRotationTest, ComposeRotationEqualsTheFullProductToTheBit) {
  const double kPi = 3.141592653589793;
  for (int axis : {0, 1, 2, 7}) {
    SCOPED_TRACE(axis);
    CQor3DObject object;
    double start[16];
    for (int i = 0; i < 16; ++i) start[i] = std::sin(1.0 + i * 0.7) * 3.0;
    object.SetMatrix(start);
    object.ComposeRotation(axis, 33.3);

    // The same turn as a full product of row-major matrices.
    const double a = -33.3 * kPi / 180.0, c = std::cos(a), s = std::sin(a);
    double r[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const int p = axis == 0 ? 1 : 0, q = axis == 0 ? 2 : axis == 1 ? 2 : 1;
    const double sign = axis == 1 ? -1.0 : 1.0;  // about Y the sine terms swap
    r[4 * p + p] = c;
    r[4 * q + q] = c;
    r[4 * p + q] = -s * sign;
    r[4 * q + p] = s * sign;
    double expected[16];
    std::copy(start, start + 16, expected);
    object.MultiplyMatrices(expected, r);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(object.GetMatrix()[i], expected[i]) << i;
  }
}

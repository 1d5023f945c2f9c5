/*
 * Exercises CQor3DObject inside a GL context: its defaults, the base answers of hooks meant for
 * subclasses, and how AddChild passes pick id, texture table and scene down the tree while
 * refusing cycles. It also covers parent offsets, ResetToDefaults, CopyFrom and the freeing of
 * display lists when an object is destroyed. ProbeObject re-exports protected members so the tests
 * can see the dirty flag, display-list names and inherited pointers. RecordQuad records commands
 * that draw as they are recorded, and the pixel tests compare that image with the compiled copy.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "GLTestContext.h"

namespace {

// Opens the protected state that the interface does not report.
class ProbeObject : public CQor3DObject {
 public:
  using CQor3DObject::GeometryList;
  using CQor3DObject::m_geometryDirty;
  using CQor3DObject::m_geometryList;
  using CQor3DObject::m_scene;
  using CQor3DObject::m_textureTable;
  using CQor3DObject::m_transformList;
  using CQor3DObject::TransformList;
};

// Each axis goes through its own setter. X and Z are kept within the floor's 0..100 there, and
// every value used here lies inside it.
void Place(CQor3DObject& o, double x, double y, double z) {
  o.SetPositionX(x);
  o.SetPositionY(y);
  o.SetPositionZ(z);
}

// Records a unit-frame quad covering the lower-left quarter of the viewport.
void RecordQuad(CQor3DObject& o, double r, double g, double b) {
  // Seven commands in all: colour, begin, four vertices and end. The group test counts these 7
  // after its group is destroyed.
  o.RecordColor3(r, g, b);
  o.RecordBeginQuads();
  o.RecordVertex(-0.9, -0.9, 0);
  o.RecordVertex(-0.1, -0.9, 0);
  o.RecordVertex(-0.1, -0.1, 0);
  o.RecordVertex(-0.9, -0.1, 0);
  o.RecordEndQuads();
}

class CQor3DObjectTest : public GLTest {};

TEST_F(CQor3DObjectTest, NewObjectDefaults) {
  ProbeObject o;
  // Red, opaque, unit size and texture -1 for none make up the starting state that the reset and
  // copy tests compare against.
  EXPECT_EQ(o.GetTypeCode(), 0);
  EXPECT_EQ(o.GetName(), CString(""));
  EXPECT_EQ(o.GetPickId(), 0.0);
  EXPECT_EQ(o.GetTextureId(), -1);
  EXPECT_EQ(o.GetColorR(), 1.0);
  EXPECT_EQ(o.GetColorG(), 0.0);
  EXPECT_EQ(o.GetColorB(), 0.0);
  EXPECT_EQ(o.GetAlpha(), 1.0);
  EXPECT_EQ(o.GetSizeX(), 1.0);
  EXPECT_EQ(o.GetSizeY(), 1.0);
  EXPECT_EQ(o.GetSizeZ(), 1.0);
  EXPECT_TRUE(o.IsVisible());
  EXPECT_TRUE(o.IsImmediateMode());
  EXPECT_TRUE(o.HasOwnGeometry());
  EXPECT_TRUE(o.m_geometryDirty);
  EXPECT_FALSE(o.IsSelected());
  EXPECT_EQ(o.GetParent(), nullptr);
  EXPECT_EQ(o.GetChildren()->GetSize(), 0.0);
  EXPECT_EQ(o.GetCommands().GetSize(), 0);
  EXPECT_EQ(o.GetScene(), nullptr);
  EXPECT_EQ(o.GetQuadric(), nullptr);
  EXPECT_TRUE(o.GetReservedFlag());
  EXPECT_TRUE(o.GetReservedFlag2());
  EXPECT_EQ(o.GetAuxVectorZ(), 0.7);
  EXPECT_EQ(o.GetGroupScale(), 1.0);
  // The scene draws and picks only objects that pass its full mask.
  EXPECT_NE(o.GetFlags(), 0);
  // -1 sets every bit, so a new object passes any mask asked of it.
  EXPECT_TRUE(o.TestFlags(-1));
  // No display list until one is needed; then the geometry list is asked
  // for first, then the transform list.
  EXPECT_EQ(o.m_geometryList, 0u);
  EXPECT_EQ(o.m_transformList, 0u);
  EXPECT_NE(o.GeometryList(), 0u);
  EXPECT_NE(o.TransformList(), 0u);
  EXPECT_LT(o.m_geometryList, o.m_transformList);
  EXPECT_EQ(o.GetGeometryDisplayList(), o.m_geometryList);
  // There is no alternate list until CopyFrom links the source's geometry list, as the copy test
  // shows.
  EXPECT_EQ(o.GetAlternateDisplayList(), 0u);
}

TEST_F(CQor3DObjectTest, HooksAnswerHarmlessly) {
  CQor3DObject o;
  // The base class answers 1 for skews, -1 as a no-value for radius, scale and centre, and zero or
  // null for outputs, animations and polygons.
  EXPECT_EQ(o.GetSkewX(), 1.0);
  EXPECT_EQ(o.GetSkewZ(), 1.0);
  EXPECT_EQ(o.GetSphereRadius(), -1.0);
  EXPECT_EQ(o.GetNormalizeScaleY(), -1.0);
  EXPECT_EQ(o.GetAnimationCenterZ(), -1.0);
  EXPECT_EQ(o.GetOutputCount(), 0);
  EXPECT_EQ(o.GetOutput(0), nullptr);
  EXPECT_EQ(o.RemoveOutput(3), nullptr);
  EXPECT_EQ(o.GetAnimations(), nullptr);
  EXPECT_EQ(o.GetAnimationNames(), nullptr);
  EXPECT_EQ(o.GetTrianglePolygons(), nullptr);
  EXPECT_FALSE(o.ReplaceNestedObject(&o, "x"));
  EXPECT_EQ(o.Advance(true), 0);
  double bounds[6] = {1, 2, 3, 4, 5, 6};
  // The base GetAnimationBounds writes none of its outputs, so the preset 6 survives. The
  // nested-animation transforms rely on this when bounds are left alone.
  o.GetAnimationBounds(bounds[0], bounds[1], bounds[2], bounds[3], bounds[4], bounds[5]);
  EXPECT_EQ(bounds[5], 6.0);
  // Hooks of the connection and robot families change nothing visible.
  o.SetEndPoint(5, 5, 5);
  o.SetSegmentCount(3);
  o.RealignToPrevious();
  EXPECT_EQ(o.GetEndPointY(), 0.0);
  EXPECT_EQ(o.GetLinkLength(), 0.0);
  EXPECT_TRUE(o.AlwaysTrue());
}

// The pick id is set after a and b are added. Its reaching them and the grandchild shows that
// SetPickId walks the whole tree, while c, added later, takes it from the parent inside AddChild.
TEST_F(CQor3DObjectTest, AddChildSpreadsScenePickIdAndTextureTable) {
  ProbeObject parent, a, b, c, grandchild;
  CQor3DTextureTable table;
  parent.SetTextureTable(&table);
  parent.AddChild(&a);
  parent.AddChild(&b);
  a.AddChild(&grandchild);
  parent.SetPickId(101);
  parent.AddChild(&c);
  EXPECT_EQ(parent.GetChildren()->GetSize(), 3.0);
  for (ProbeObject* child : {&a, &b, &c}) {
    EXPECT_EQ(child->GetPickId(), 101.0);
    EXPECT_EQ(child->GetParent(), &parent);
    EXPECT_EQ(child->m_textureTable, &table);
  }
  EXPECT_EQ(grandchild.GetPickId(), 101.0);
  EXPECT_TRUE(parent.m_geometryDirty);

  parent.SetPickId(7);
  for (ProbeObject* each : {&a, &b, &c, &grandchild}) EXPECT_EQ(each->GetPickId(), 7.0);
}

TEST_F(CQor3DObjectTest, AddChildRefusesCycles) {
  CQor3DObject parent, child;
  parent.AddChild(&child);
  // Adding the object to itself, adding an ancestor and adding null are each refused, leaving the
  // one real link.
  parent.AddChild(&parent);
  child.AddChild(&parent);
  parent.AddChild(nullptr);
  EXPECT_EQ(parent.GetChildren()->GetSize(), 1.0);
  EXPECT_EQ(child.GetChildren()->GetSize(), 0.0);
  // child.AddChild(&parent) was refused, so the parent never gained a parent.
  EXPECT_EQ(parent.GetParent(), nullptr);
  parent.SetPickId(3);  // would not return with a cycle
  EXPECT_EQ(child.GetPickId(), 3.0);

  // Parent links set by hand may already loop; adding still ends.
  CQor3DObject a, b, other;
  // a and b name each other as parents without being each other's children. b is then a's ancestor
  // through the loop and is refused, while other is taken, which the size of 1 shows; the search
  // for ancestors must end despite the loop.
  a.SetParent(&b);
  b.SetParent(&a);
  a.AddChild(&b);
  a.AddChild(&other);
  EXPECT_EQ(a.GetChildren()->GetSize(), 1.0);
}

TEST_F(CQor3DObjectTest, SetParentFixesTheOffset) {
  CQor3DObject p, o;
  Place(p, 2, 0, 2);
  Place(o, 5, 1, 5);
  // The offset is the child's position minus the parent's: (5, 1, 5) - (2, 0, 2) = (3, 1, 3).
  o.SetParent(&p);
  EXPECT_EQ(o.GetParent(), &p);
  EXPECT_EQ(o.GetParentOffsetX(), 3.0);
  EXPECT_EQ(o.GetParentOffsetY(), 1.0);
  EXPECT_EQ(o.GetParentOffsetZ(), 3.0);
  // Clearing the parent zeroes the offset rather than keeping the old one.
  o.SetParent(nullptr);
  EXPECT_EQ(o.GetParent(), nullptr);
  EXPECT_EQ(o.GetParentOffsetX(), 0.0);
  EXPECT_EQ(o.GetParentOffsetY(), 0.0);
  EXPECT_EQ(o.GetParentOffsetZ(), 0.0);
}

TEST_F(CQor3DObjectTest, ReleaseChildrenClearsTheirParents) {
  CQor3DObject parent, a, b;
  parent.AddChild(&a);
  parent.AddChild(&b);
  parent.ReleaseChildren();
  EXPECT_EQ(parent.GetChildren()->GetSize(), 0.0);
  EXPECT_EQ(a.GetParent(), nullptr);
  EXPECT_EQ(b.GetParent(), nullptr);
}

// Colour, size, type code, pick id and selection survive the reset; placement, rotation, name,
// model, texture, visibility, flags, commands and children return to their defaults.
TEST_F(CQor3DObjectTest, ResetToDefaultsKeepsColourAndSizeOnly) {
  CQor3DObject o, child;
  o.SetColor(0, 0, 1);
  o.SetSizeX(2);
  o.SetSizeY(2);
  o.SetSizeZ(2);
  o.SetTypeCode(CQor3DTypeCode::kCube);
  o.SetPickId(105);
  o.SetSelected(true);
  o.SetName("Box");
  o.SetModelName("box.obj");
  o.SetTextureId(2);
  o.SetTextureRepeat(true, 4);
  o.SetRotationY(30);
  o.SetSecondRotation(1, 2, 3);
  o.SetVisible(false);
  o.SetReservedFlag(false);
  o.AddChild(&child);
  RecordQuad(o, 1, 0, 0);
  o.SetPositionX(40);
  o.SetPositionY(3);
  o.SetPositionZ(60);
  o.SetSavedPosition(1, 2, 3);
  o.SetMatrixMode(true);
  o.SetRotationX(45);  // turns the matrix in matrix mode

  o.ResetToDefaults();

  // Placed at the origin in angle mode, unturned.
  EXPECT_EQ(o.GetPositionX(), 0.0);
  EXPECT_EQ(o.GetPositionY(), 0.0);
  EXPECT_EQ(o.GetPositionZ(), 0.0);
  EXPECT_FALSE(o.IsMatrixMode());
  const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // The matrix that SetRotationX(45) turned in matrix mode is back to the identity as well.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(o.GetMatrix()[i], identity[i]) << i;
  EXPECT_EQ(o.GetRotationX(), 0.0);
  EXPECT_EQ(o.GetSavedPositionY(), 0.0);

  EXPECT_EQ(o.GetColorB(), 1.0);
  EXPECT_EQ(o.GetColorR(), 0.0);
  EXPECT_EQ(o.GetSizeX(), 2.0);
  EXPECT_EQ(o.GetSizeZ(), 2.0);
  // kCube is kept as type code 4.
  EXPECT_EQ(o.GetTypeCode(), 4);
  EXPECT_EQ(o.GetPickId(), 105.0);
  EXPECT_TRUE(o.IsSelected());

  EXPECT_EQ(o.GetName(), CString(""));
  EXPECT_EQ(o.GetModelName(), CString(""));
  EXPECT_EQ(o.GetTextureId(), -1);
  EXPECT_EQ(o.GetRotationY(), 0.0);
  EXPECT_EQ(o.GetSecondRotationZ(), 0.0);
  EXPECT_TRUE(o.IsVisible());
  EXPECT_TRUE(o.GetReservedFlag());
  EXPECT_EQ(o.GetCommands().GetSize(), 0);
  EXPECT_EQ(o.GetChildren()->GetSize(), 0.0);
  // The child is let go of, not deleted, and keeps its link.
  EXPECT_EQ(child.GetParent(), &o);
}

TEST_F(CQor3DObjectTest, CopyFromTakesShapeAndPlacementButNotColour) {
  // With lighting off and a clear to black, any pixel the quad draws differs from black.
  glDisable(GL_LIGHTING);
  glClearColor(0, 0, 0, 0);
  const Rgba black{0, 0, 0, 0};

  CQor3DObject source;
  source.SetTypeCode(CQor3DTypeCode::kSphere);
  source.SetName("Ball");
  Place(source, 10, 3, 20);
  source.SetSizeX(2);
  source.SetSizeY(3);
  source.SetSizeZ(4);
  source.SetScaleFactors(1, 2, 3);
  source.SetColor(1, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  RecordQuad(source, 1, 0, 0);  // draws while recording
  // expected is the image of the immediate draw during recording; the copy's compiled list must
  // reproduce it later.
  const std::vector<Rgba> expected = ReadPixels();
  // More than 1000 lit pixels shows the quad really was drawn.
  ASSERT_GT(CountPixelsNot(black), 1000);

  ProbeObject copy;
  copy.SetColor(0, 1, 0);
  RecordQuad(copy, 0, 0, 1);  // replaced by the copy
  glClear(GL_COLOR_BUFFER_BIT);
  // CopyFrom compiles the copied commands into a display list without drawing them, so the cleared
  // buffer stays black.
  copy.CopyFrom(&source);
  EXPECT_EQ(CountPixelsNot(black), 0) << "the copy is compiled, not drawn";

  EXPECT_EQ(copy.GetTypeCode(), 2);
  EXPECT_EQ(copy.GetName(), CString("Ball"));
  EXPECT_EQ(copy.GetPositionX(), 10.0);
  EXPECT_EQ(copy.GetPositionY(), 3.0);
  EXPECT_EQ(copy.GetPositionZ(), 20.0);
  EXPECT_EQ(copy.GetSizeX(), 2.0);
  EXPECT_EQ(copy.GetSizeY(), 3.0);
  EXPECT_EQ(copy.GetSizeZ(), 4.0);
  EXPECT_EQ(copy.GetScaleFactorZ(), 3.0);
  // Colour is not copied: the copy keeps the green it was given by SetColor(0, 1, 0).
  EXPECT_EQ(copy.GetColorG(), 1.0);
  EXPECT_EQ(copy.GetColorR(), 0.0);
  // The copy links the source's geometry list as its alternate while still reporting geometry of
  // its own.
  EXPECT_EQ(copy.GetAlternateDisplayList(), source.GetGeometryDisplayList());
  EXPECT_TRUE(copy.HasOwnGeometry());

  const CQor3DGLCommandArray& mine = copy.GetCommands();
  const CQor3DGLCommandArray& theirs = source.GetCommands();
  ASSERT_EQ(mine.GetSize(), theirs.GetSize());
  for (int i = 0; i < mine.GetSize(); ++i) {
    EXPECT_NE(mine.GetAt(i), theirs.GetAt(i)) << "commands are copied, not shared";
    EXPECT_EQ(mine.GetAt(i)->GetOpcode(), theirs.GetAt(i)->GetOpcode());
    EXPECT_EQ(mine.GetAt(i)->GetA(), theirs.GetAt(i)->GetA());
  }

  // The compiled list replays the recorded colour command too, so the image matches the source's
  // red quad pixel for pixel.
  copy.DrawGeometry();
  EXPECT_EQ(ReadPixels(), expected);

  // A source without commands leaves the copy's list compiled empty.
  CQor3DObject empty;
  copy.CopyFrom(&empty);
  EXPECT_EQ(copy.GetCommands().GetSize(), 0);
  glClear(GL_COLOR_BUFFER_BIT);
  copy.DrawGeometry();
  // Nothing lit after drawing shows the blue quad recorded before the first copy is gone as well.
  EXPECT_EQ(CountPixelsNot(black), 0);

  // Copying onto itself keeps what it has.
  source.CopyFrom(&source);
  EXPECT_EQ(source.GetCommands().GetSize(), theirs.GetSize());
  // Neither the copies nor the self-copy left a GL error.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(CQor3DObjectTest, DestroyingAGroupLeavesItsChildrenAndFreesItsLists) {
  CQor3DObject child;
  RecordQuad(child, 1, 1, 1);
  GLuint geometry = 0, transform = 0, childList = child.GetGeometryDisplayList();
  // An empty list compiled under the child's name lets glIsList show whether the group's
  // destruction touches it.
  glNewList(childList, GL_COMPILE);
  glEndList();
  {
    ProbeObject group;
    geometry = group.GeometryList();
    transform = group.TransformList();
    glNewList(geometry, GL_COMPILE);
    glEndList();
    group.AddChild(&child);
    group.SetName("Group");
    EXPECT_TRUE(glIsList(geometry));
  }
  // The group's destructor deletes both of its own lists but neither the child's list nor its
  // seven commands.
  EXPECT_FALSE(glIsList(geometry));
  EXPECT_FALSE(glIsList(transform));
  EXPECT_TRUE(glIsList(childList));
  EXPECT_EQ(child.GetCommands().GetSize(), 7);
  child.SetPickId(9);  // still a whole object
  EXPECT_EQ(child.GetPickId(), 9.0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(CQor3DObjectTest, ObjectWithoutSceneStaysUsable) {
  ProbeObject parent, child;
  parent.AddChild(&child);
  // Clearing the scene is passed down to the child, and without a scene no quadric is available.
  parent.SetScene(nullptr);
  EXPECT_EQ(child.m_scene, nullptr);
  EXPECT_EQ(parent.GetQuadric(), nullptr);
  CQor3DObject copy;
  // A copy of an object without a scene has no scene either.
  copy.CopyFrom(&parent);
  EXPECT_EQ(copy.GetScene(), nullptr);
}

}  // namespace

namespace {

// The scene provides a quadric. Objects reach it through their scene, including a child added
// after the scene was set, and lose it once the scene is cleared.
TEST_F(CQor3DObjectTest, SceneReachesChildrenWithItsQuadric) {
  CScene scene;
  ASSERT_NE(scene.GetQuadric(), nullptr);
  CQor3DObject parent, child, late;
  parent.AddChild(&child);
  parent.SetScene(&scene);
  EXPECT_EQ(child.GetScene(), &scene);
  EXPECT_EQ(child.GetQuadric(), scene.GetQuadric());
  parent.AddChild(&late);
  EXPECT_EQ(late.GetQuadric(), scene.GetQuadric());
  parent.SetScene(nullptr);
  EXPECT_EQ(child.GetQuadric(), nullptr);
}

}  // namespace

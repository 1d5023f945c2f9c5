// The primitives: the commands they record, their texture ids, the cylinder's
// box and what each looks like on screen.

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "CQor3DConeObject.h"
#include "CQor3DContainedConnection.h"
#include "CQor3DContainedCube.h"
#include "CQor3DContainedCylinder.h"
#include "CQor3DContainedPyramid.h"
#include "CQor3DContainedSphere.h"
#include "CQor3DCubeObject.h"
#include "CQor3DCylinderObject.h"
#include "CQor3DFilledCylinderObject.h"
#include "CQor3DGLCommand.h"
#include "CQor3DLoadedObject.h"
#include "CQor3DPyramidObject.h"
#include "CQor3DSkewVertexObject.h"
#include "CQor3DSkewVertexObjectExt.h"
#include "CQor3DSphereObject.h"
#include "CScene.h"
#include "CVector3D.h"
#include "GLTestContext.h"

namespace {

using Op = CQor3DGLCommand::Opcode;

// A texture table of four slots: 0, 1 and 3 hold the OpenGL names 11, 12 and
// 14, slot 2 is free.
class TextureTable {
 public:
  TextureTable() {
    m_table.Add(&m_names[0]);
    m_table.Add(&m_names[1]);
    m_table.Add(nullptr);
    m_table.Add(&m_names[3]);
  }
  CQor3DTextureTable* Get() { return &m_table; }

 private:
  // Slot 2 holds nullptr in the table, so its 0 here is never read. The table keeps addresses into
  // this array, so both members belong together.
  UINT m_names[4] = {11, 12, 0, 14};
  CQor3DTextureTable m_table;
};

// Opcodes in the order the build recorded them.
std::vector<int> Opcodes(CQor3DObject& object) {
  std::vector<int> opcodes;
  for (const CQor3DGLCommand* command : object.GetCommands()) opcodes.push_back(command->GetOpcode());
  return opcodes;
}

// The A operand of each bind command, which is the OpenGL texture name the slot held.
std::vector<double> BoundNames(CQor3DObject& object) {
  std::vector<double> names;
  for (const CQor3DGLCommand* command : object.GetCommands())
    if (command->GetOpcode() == Op::kBindTexture) names.push_back(command->GetA());
  return names;
}

// The first command with the opcode, or nullptr if the build recorded none.
const CQor3DGLCommand* FirstOf(CQor3DObject& object, int opcode) {
  for (const CQor3DGLCommand* command : object.GetCommands())
    if (command->GetOpcode() == opcode) return command;
  return nullptr;
}

// One build expectation: count is the total number of commands. boundNames are the names bound, in
// order.
struct RecordingCase {
  const char* name;
  std::function<CQor3DObject*()> make;
  // Applied after the table is handed over.
  std::function<void(CQor3DObject&)> setUp;
  int count;
  std::vector<double> boundNames;
  std::vector<int> opcodes;  // checked when not empty
};

// The untextured cylinder: colour material is switched off while the material is set, then
// switched back on, all inside one matrix push.
const std::vector<int> kCylinderPlain = {Op::kPushMatrix,   Op::kTranslate,     Op::kDisableColorMaterial,
                                         Op::kBothDiffuse,  Op::kBothSpecular,  Op::kBothAmbient,
                                         Op::kBothEmission, Op::kBothShininess, Op::kEnableColorMaterial,
                                         Op::kPopMatrix};

// Each face texture adds commands to the cube's 128: the side adds 21, and the top or bottom adds
// 7. So three textures give 128 + 21 + 7 + 7 = 163, the same as one id on all faces. Ids past the
// table, of a free slot, negative, or given without a table record the plain 128.
const std::vector<RecordingCase> kRecordingCases = {
    {"cube", [] { return new CQor3DCubeObject; }, [](CQor3DObject&) {}, 128, {}, {}},
    {"cube all faces",
     [] { return new CQor3DCubeObject; },
     [](CQor3DObject& o) { o.SetTextureId(0); },
     163,
     {11, 11, 11},
     {}},
    {"cube side",
     [] { return new CQor3DCubeObject; },
     [](CQor3DObject& o) { o.SetSideTextureId(0); },
     149,
     {11},
     {}},
    {"cube top",
     [] { return new CQor3DCubeObject; },
     [](CQor3DObject& o) { o.SetTopTextureId(1); },
     135,
     {12},
     {}},
    {"cube bottom",
     [] { return new CQor3DCubeObject; },
     [](CQor3DObject& o) { o.SetBottomTextureId(3); },
     135,
     {14},
     {}},
    {"cube three textures",
     [] { return new CQor3DCubeObject; },
     [](CQor3DObject& o) {
       o.SetSideTextureId(0);
       o.SetTopTextureId(1);
       o.SetBottomTextureId(3);
     },
     163,
     {11, 12, 14},
     {}},
    {"cube id past the table",
     [] { return new CQor3DCubeObject; },
     [](CQor3DObject& o) { o.SetTextureId(9); },
     128,
     {},
     {}},
    {"cube id of a free slot",
     [] { return new CQor3DCubeObject; },
     [](CQor3DObject& o) { o.SetTextureId(2); },
     128,
     {},
     {}},
    {"cube negative id",
     [] { return new CQor3DCubeObject; },
     [](CQor3DObject& o) { o.SetTopTextureId(-7); },
     128,
     {},
     {}},
    {"cube without a table",
     [] { return new CQor3DCubeObject; },
     [](CQor3DObject& o) {
       // The table is removed after the fixture set it, so a valid id has no table to look in.
       o.SetTextureTable(nullptr);
       o.SetTextureId(0);
     },
     128,
     {},
     {}},
    {"cylinder", [] { return new CQor3DCylinderObject; }, [](CQor3DObject&) {}, 10, {}, kCylinderPlain},
    {"cylinder textured",
     [] { return new CQor3DCylinderObject; },
     [](CQor3DObject& o) { o.SetTextureId(1); },
     14,
     {12},
     {Op::kPushMatrix, Op::kTranslate, Op::kDisableColorMaterial, Op::kBothDiffuse, Op::kBothSpecular,
      Op::kBothAmbient, Op::kBothEmission, Op::kEnableTexture, Op::kBindTexture, Op::kTextureRepeatS,
      Op::kBothShininess, Op::kEnableColorMaterial, Op::kDisableTexture, Op::kPopMatrix}},
    {"cylinder id of a free slot",
     [] { return new CQor3DCylinderObject; },
     [](CQor3DObject& o) { o.SetTextureId(2); },
     10,
     {},
     kCylinderPlain},
    {"filled cylinder",
     [] { return new CQor3DFilledCylinderObject; },
     [](CQor3DObject&) {},
     13,
     {},
     {Op::kPushMatrix, Op::kTranslate, Op::kDisableColorMaterial, Op::kBothDiffuse, Op::kBothSpecular,
      Op::kBothAmbient, Op::kBothEmission, Op::kBothShininess, Op::kPushMatrix, Op::kTranslate,
      Op::kPopMatrix, Op::kEnableColorMaterial, Op::kPopMatrix}},
    {"filled cylinder textured",
     [] { return new CQor3DFilledCylinderObject; },
     [](CQor3DObject& o) { o.SetTextureId(3); },
     17,
     {14},
     {Op::kPushMatrix, Op::kTranslate, Op::kDisableColorMaterial, Op::kEnableTexture, Op::kBothDiffuse,
      Op::kBothSpecular, Op::kBothAmbient, Op::kBothEmission, Op::kBindTexture, Op::kTextureRepeatS,
      Op::kBothShininess, Op::kPushMatrix, Op::kTranslate, Op::kPopMatrix, Op::kEnableColorMaterial,
      Op::kDisableTexture, Op::kPopMatrix}},
    {"cone", [] { return new CQor3DConeObject; }, [](CQor3DObject&) {}, 13, {}, {}},
    {"pyramid", [] { return new CQor3DPyramidObject; }, [](CQor3DObject&) {}, 78, {}, {}},
    {"pyramid textured",
     [] { return new CQor3DPyramidObject; },
     [](CQor3DObject& o) { o.SetTextureId(0); },
     102,
     {11, 11},
     {}},
    {"pyramid base only",
     [] { return new CQor3DPyramidObject; },
     [](CQor3DObject& o) { o.SetBottomTextureId(3); },
     86,
     {14},
     {}},
    {"pyramid id past the table",
     [] { return new CQor3DPyramidObject; },
     [](CQor3DObject& o) { o.SetTextureId(4); },
     78,
     {},
     {}},
    {"sphere",
     [] { return new CQor3DSphereObject; },
     [](CQor3DObject&) {},
     9,
     {},
     {Op::kPushMatrix, Op::kDisableColorMaterial, Op::kBothDiffuse, Op::kBothSpecular, Op::kBothAmbient,
      Op::kBothEmission, Op::kDisableTexture, Op::kEnableColorMaterial, Op::kPopMatrix}},
    {"sphere textured",
     [] { return new CQor3DSphereObject; },
     [](CQor3DObject& o) { o.SetTextureId(1); },
     12,
     {12},
     {Op::kPushMatrix, Op::kDisableColorMaterial, Op::kBothDiffuse, Op::kBothSpecular, Op::kBothAmbient,
      Op::kBothEmission, Op::kEnableTexture, Op::kBindTexture, Op::kTextureRepeatS, Op::kEnableColorMaterial,
      Op::kDisableTexture, Op::kPopMatrix}},
    {"sphere id of a free slot",
     [] { return new CQor3DSphereObject; },
     [](CQor3DObject& o) { o.SetTextureId(2); },
     9,
     {},
     {}},
};

// A fresh table per case. The table is handed over before setUp, so a case can still replace it
// with null.
TEST(CQor3DPrimitiveTest, RecordsItsCommands) {
  for (const RecordingCase& c : kRecordingCases) {
    SCOPED_TRACE(c.name);
    TextureTable table;
    std::unique_ptr<CQor3DObject> object(c.make());
    object->SetTextureTable(table.Get());
    c.setUp(*object);
    object->BuildGeometry();
    // A command count that differs from the case is caught before the opcode lists.
    EXPECT_EQ(object->GetCommands().GetSize(), c.count);
    EXPECT_EQ(BoundNames(*object), c.boundNames);
    if (!c.opcodes.empty()) {
      EXPECT_EQ(Opcodes(*object), c.opcodes);
    }
    // A rebuild starts from an empty list.
    object->BuildGeometry();
    EXPECT_EQ(object->GetCommands().GetSize(), c.count);
  }
}

TEST(CQor3DPrimitiveTest, NewPrimitivesCarryTheirTypeCodesAndDefaults) {
  CQor3DCubeObject cube;
  CQor3DLoadedObject loaded;
  CQor3DCylinderObject cylinder;
  CQor3DFilledCylinderObject filled;
  CQor3DConeObject cone;
  CQor3DPyramidObject pyramid;
  CQor3DSphereObject sphere;
  // The cube and the loaded object share type code 4.
  EXPECT_EQ(cube.GetTypeCode(), 4);
  EXPECT_EQ(loaded.GetTypeCode(), 4);
  EXPECT_EQ(cylinder.GetTypeCode(), 3);
  EXPECT_EQ(filled.GetTypeCode(), 11);
  EXPECT_EQ(cone.GetTypeCode(), 25);
  EXPECT_EQ(pyramid.GetTypeCode(), 1);
  EXPECT_EQ(sphere.GetTypeCode(), 2);

  EXPECT_DOUBLE_EQ(cone.GetBaseRadius(), 0.5);
  EXPECT_DOUBLE_EQ(cone.GetTopRadius(), 0.0);
  EXPECT_DOUBLE_EQ(cone.GetCylinderHeight(), 1.0);
  EXPECT_DOUBLE_EQ(filled.GetTopRadius(), 0.5);
  EXPECT_DOUBLE_EQ(sphere.GetSphereRadius(), 0.5);
  // The cube reports -1 as its sphere radius.
  EXPECT_DOUBLE_EQ(cube.GetSphereRadius(), -1.0);

  EXPECT_DOUBLE_EQ(cube.GetColorB(), 0.7);
  EXPECT_DOUBLE_EQ(cube.GetColorR(), 0.0);
  EXPECT_EQ(cube.GetTopTextureId(), -1);
  EXPECT_EQ(cube.GetBottomTextureId(), -1);
  EXPECT_EQ(pyramid.GetLowerFaceTextureId(), -1);
}

// The first diffuse command carries red in A and the alpha in D.
TEST(CQor3DPrimitiveTest, CubeDiffuseFollowsTheTopTextureAndRepeatScalesTexCoords) {
  TextureTable table;
  CQor3DCubeObject cube;
  cube.SetTextureTable(table.Get());
  cube.SetColor(0.2, 0.4, 0.6);
  cube.SetAlpha(0.5);
  cube.BuildGeometry();
  const CQor3DGLCommand* diffuse = FirstOf(cube, Op::kBothDiffuse);
  ASSERT_NE(diffuse, nullptr);
  EXPECT_DOUBLE_EQ(diffuse->GetA(), 0.2);
  // Untextured, D stays 1.0 even after the alpha was set to 0.5.
  EXPECT_DOUBLE_EQ(diffuse->GetD(), 1.0);

  // A side texture alone keeps the colour; the top texture turns it white.
  cube.SetSideTextureId(0);
  // With a repeat of 3, every S coordinate is 0 or 3, and the largest T is 3.
  cube.SetTextureRepeat(true, 3);
  cube.BuildGeometry();
  EXPECT_DOUBLE_EQ(FirstOf(cube, Op::kBothDiffuse)->GetA(), 0.2);
  double largest = 0.0;
  for (const CQor3DGLCommand* command : cube.GetCommands())
    if (command->GetOpcode() == Op::kTexCoord) {
      EXPECT_TRUE(command->GetA() == 0.0 || command->GetA() == 3.0);
      largest = std::max(largest, command->GetB());
    }
  EXPECT_DOUBLE_EQ(largest, 3.0);

  cube.SetTopTextureId(1);
  cube.BuildGeometry();
  diffuse = FirstOf(cube, Op::kBothDiffuse);
  EXPECT_DOUBLE_EQ(diffuse->GetA(), 1.0);
  // With a top texture the diffuse turns white (A is 1.0) and D takes the alpha of 0.5.
  EXPECT_DOUBLE_EQ(diffuse->GetD(), 0.5);
}

// On a cube, SetTextureId sets all three ids and SetTopTextureId only the top. Each call also
// reaches every child.
TEST(CQor3DPrimitiveTest, TextureSettersReachChildren) {
  CQor3DCubeObject parent;
  CQor3DCubeObject first, second;
  parent.AddChild(&first);
  parent.AddChild(&second);
  parent.SetTextureId(5);
  for (CQor3DCubeObject* cube : {&parent, &first, &second}) {
    EXPECT_EQ(cube->GetTextureId(), 5);
    EXPECT_EQ(cube->GetTopTextureId(), 5);
    EXPECT_EQ(cube->GetBottomTextureId(), 5);
  }
  parent.SetTopTextureId(2);
  EXPECT_EQ(second.GetTopTextureId(), 2);
  EXPECT_EQ(second.GetBottomTextureId(), 5);

  // The pyramid keeps no top id: the call only passes on to its children.
  CQor3DPyramidObject pyramid;
  CQor3DCubeObject child;
  pyramid.AddChild(&child);
  pyramid.SetTopTextureId(4);
  EXPECT_EQ(pyramid.GetTextureId(), -1);
  EXPECT_EQ(pyramid.GetLowerFaceTextureId(), -1);
  EXPECT_EQ(child.GetTopTextureId(), 4);
  pyramid.SetBottomTextureId(3);
  EXPECT_EQ(pyramid.GetLowerFaceTextureId(), 3);
  EXPECT_EQ(pyramid.GetTextureId(), -1);
  // On the pyramid, SetTextureId sets both its ids, while SetBottomTextureId sets only the lower
  // face.
  pyramid.SetTextureId(1);
  EXPECT_EQ(pyramid.GetLowerFaceTextureId(), 1);
  EXPECT_EQ(pyramid.GetTextureId(), 1);
}

TEST(CQor3DPrimitiveTest, SizeSettersKeepTheValueAndMarkTheGeometry) {
  CQor3DCubeObject cube;
  CQor3DPyramidObject pyramid;
  CQor3DSphereObject sphere;
  // The primitives keep zero and negative sizes as given.
  for (CQor3DObject* object : std::initializer_list<CQor3DObject*>{&cube, &pyramid, &sphere}) {
    object->SetSizeX(0.0f);
    object->SetSizeY(-2.0f);
    object->SetSizeZ(3.0f);
    EXPECT_DOUBLE_EQ(object->GetSizeX(), 0.0);
    EXPECT_DOUBLE_EQ(object->GetSizeY(), -2.0);
    EXPECT_DOUBLE_EQ(object->GetSizeZ(), 3.0);
    // A restore goes through the same setters, so a zero size comes back as
    // zero rather than the base's floor.
    object->SaveSizeSnapshot();
    object->SetSizeX(2.0f);
    object->RestoreSizeSnapshot();
    EXPECT_DOUBLE_EQ(object->GetSizeX(), 0.0);
  }
  // The sphere's radius stays, whatever its size.
  EXPECT_DOUBLE_EQ(sphere.GetSphereRadius(), 0.5);
}

// Shrinking past zero leaves the smallest size, so that a uniform resize can
// grow the object again in its proportions: a size of 0 would also have made
// the remembered proportions 0 for good.
TEST(CQor3DPrimitiveTest, ShrinkingPastZeroLeavesTheSmallestSizeForEveryClass) {
  CScene scene;
  // Every class the factory makes for these codes must clamp a shrink to 0.01 and not to 0.
  for (int code : {0, 1, 2, 3, 4, 7, 8, 9, 16, 24, 25}) {
    SCOPED_TRACE(code);
    std::unique_ptr<CQor3DObject> object(scene.CreateObject(code));
    ASSERT_NE(object, nullptr);
    object->SetSizeX(2.0f);
    object->SetSizeY(2.0f);
    object->SetSizeZ(2.0f);
    object->SetRememberedSize(2.0, 2.0, 2.0);
    // With mode 0 only X changes: 2 - 10 clamps to 0.01 while Y stays at 2.
    object->ResizeBy(-10.0f, 0);
    EXPECT_NEAR(object->GetSizeX(), 0.01, 1e-7);
    EXPECT_DOUBLE_EQ(object->GetSizeY(), 2.0);

    object->SetSizeX(2.0f);
    object->SetRememberedSize(2.0, 2.0, 2.0);
    // With mode 3 all three axes shrink and then grow again. Because the floor is not 0, one step
    // of +1 brings X past 0.5.
    object->ResizeBy(-10.0f, 3);
    object->ResizeBy(1.0f, 3);
    EXPECT_GT(object->GetSizeX(), 0.5);
    EXPECT_GT(object->GetSizeY(), 0.0);
    EXPECT_GT(object->GetSizeZ(), 0.0);
  }
}

// Corners come back in world space: position, size, rotation and the larger radius all count.
TEST(CQor3DPrimitiveTest, CylinderBoxEnclosesItsBody) {
  struct Case {
    const char* name;
    std::function<CQor3DObject*()> make;
    std::function<void(CQor3DObject&)> setUp;
    CVector3D min, max;
  };
  // Case 2: at (5, 1, 7) with a Z size of 4, the box runs from 7 - 2 to 7 + 2 along Z and 5 +- 0.5
  // along X. Case 3: a 90 degree turn about X moves the cone's length of 2 onto Y. Case 4: a base
  // radius of 1 widens X and Y to +-1.
  const std::vector<Case> cases = {
      {"cylinder at the origin",
       [] { return new CQor3DCylinderObject; },
       [](CQor3DObject&) {},
       {-0.5, -0.5, -0.5},
       {0.5, 0.5, 0.5}},
      {"filled cylinder placed and stretched",
       [] { return new CQor3DFilledCylinderObject; },
       [](CQor3DObject& o) {
         o.SetPositionX(5.0);
         o.SetPositionY(1.0);
         o.SetPositionZ(7.0);
         o.SetSizeZ(4.0f);
       },
       {4.5, 0.5, 5.0},
       {5.5, 1.5, 9.0}},
      {"cone turned onto Y",
       [] { return new CQor3DConeObject; },
       [](CQor3DObject& o) {
         o.SetSizeZ(2.0f);
         o.SetBaseRotationX(90.0);
       },
       {-0.5, -1.0, -0.5},
       {0.5, 1.0, 0.5}},
      {"cylinder with a wider base",
       [] { return new CQor3DCylinderObject; },
       [](CQor3DObject& o) { o.SetBaseRadius(1.0); },
       {-1.0, -1.0, -0.5},
       {1.0, 1.0, 0.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CQor3DObject> object(c.make());
    c.setUp(*object);
    CVector3D k[8];
    object->GetRotatedBoxCorners(&k[0], &k[1], &k[2], &k[3], &k[4], &k[5], &k[6], &k[7]);
    // Corner 4 is the smallest, corner 6 the largest.
    EXPECT_NEAR(k[3].GetX(), c.min.GetX(), 1e-6);
    EXPECT_NEAR(k[3].GetY(), c.min.GetY(), 1e-6);
    EXPECT_NEAR(k[3].GetZ(), c.min.GetZ(), 1e-6);
    EXPECT_NEAR(k[5].GetX(), c.max.GetX(), 1e-6);
    EXPECT_NEAR(k[5].GetY(), c.max.GetY(), 1e-6);
    EXPECT_NEAR(k[5].GetZ(), c.max.GetZ(), 1e-6);
    // The query leaves the size as it was.
    EXPECT_DOUBLE_EQ(object->GetSizeX(), 1.0);
  }
}

// An object that OpenGL gave no display lists (ids 0), as when it runs out of
// them.
template <class Base>
class WithoutLists : public Base {
 public:
  // The lists are deleted through the object's own call and their ids zeroed. Later code then
  // finds ids of 0.
  WithoutLists() {
    this->GeometryList();
    this->DeleteDisplayList(this->m_transformList);
    this->DeleteDisplayList(this->m_geometryList);
    this->m_transformList = 0;
    this->m_geometryList = 0;
  }
};

// The classes whose geometry list keeps what was compiled into it rebuild
// only their transform and alternate geometry. Without lists that rebuild
// compiles nothing, and must not run the transform into the current matrix
// instead.
template <class Object>
void ExpectARebuildWithoutListsLeavesTheMatrix() {
  // Alternate geometry on and immediate mode off send the rebuild down the display-list path. The
  // move to (5, 6, 7) would show in the matrix if applied there.
  WithoutLists<Object> object;
  object.SetImmediateMode(false);
  object.SetAlternateGeometry(true);
  object.MoveTo(5.0f, 6.0f, 7.0f, 0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // Earlier GL errors are drained so that the final check sees only the rebuild's.
  while (glGetError() != GL_NO_ERROR) {
  }
  object.RebuildDisplayLists();
  double m[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, m);
  // Elements 12 to 14 hold the translation, so zeros mean the move was not multiplied in.
  EXPECT_EQ(m[12], 0.0);
  EXPECT_EQ(m[13], 0.0);
  EXPECT_EQ(m[14], 0.0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(CQor3DPrimitiveTest, RebuildWithoutListsCompilesNothing) {
  {
    SCOPED_TRACE("loaded object");
    ExpectARebuildWithoutListsLeavesTheMatrix<CQor3DLoadedObject>();
  }
  {
    SCOPED_TRACE("vertex solid");
    ExpectARebuildWithoutListsLeavesTheMatrix<CQor3DSkewVertexObject>();
  }
  {
    SCOPED_TRACE("extended vertex solid");
    ExpectARebuildWithoutListsLeavesTheMatrix<CQor3DSkewVertexObjectExt>();
  }
}

TEST(CQor3DPrimitiveTest, ContainedGroupsHoldTheirOneChild) {
  struct Case {
    const char* name;
    std::function<CQor3DObject*()> make;
    int childTypeCode;
  };
  const std::vector<Case> cases = {
      {"cube", [] { return new CQor3DContainedCube; }, 4},
      {"cylinder", [] { return new CQor3DContainedCylinder; }, 3},
      {"pyramid", [] { return new CQor3DContainedPyramid; }, 1},
      {"sphere", [] { return new CQor3DContainedSphere; }, 2},
      {"connection", [] { return new CQor3DContainedConnection; }, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CQor3DObject> group(c.make());
    // The group itself has type code 0, and its one child has the primitive's code.
    EXPECT_EQ(group->GetTypeCode(), 0);
    ASSERT_EQ(group->GetChildren()->GetSize(), 1.0);
    std::unique_ptr<CQor3DObject> child(group->GetChildren()->GetAt(0));
    EXPECT_EQ(child->GetTypeCode(), c.childTypeCode);
    // The child's parent is the group that made it.
    EXPECT_EQ(child->GetParent(), group.get());
  }
}

// Each primitive drawn alone, unlit, in white on black, seen along -Z through
// an orthographic camera that maps -1..1 onto the 256 pixels: the unit frame
// covers pixels 64 to 192. Objects come from the scene's factory, which hands
// them its GLU quadric.
class CQor3DPrimitivePictureTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    m_scene = std::make_unique<CScene>();
    ClearToFrontView(-1, 1, -1, 1);
    // White is set once for all draws, since lighting is off here.
    glColor3f(1.0f, 1.0f, 1.0f);
  }
  void TearDown() override {
    m_scene.reset();
    GLTest::TearDown();
  }
  std::unique_ptr<CQor3DObject> Create(int typeCode) {
    return std::unique_ptr<CQor3DObject>(m_scene->CreateObject(typeCode));
  }
  // The pixel whose centre lies at (x, y) of the unit frame.
  static Rgba At(double x, double y) {
    // x = -1 maps to pixel 0, x = 0 to 128 and x = 0.5 to 192.
    return ReadPixel(static_cast<int>((x + 1.0) * 128.0), static_cast<int>((y + 1.0) * 128.0));
  }
  // The background is all zero, so any other value counts as drawn.
  static bool Lit(double x, double y) { return At(x, y) != Rgba{}; }

  std::unique_ptr<CScene> m_scene;
};

TEST_F(CQor3DPrimitivePictureTest, EachPrimitiveCoversItsShape) {
  struct Case {
    const char* name;
    int typeCode;
    std::function<void(CQor3DObject&)> setUp;
    // Whether the point (x, y) of the unit frame lies inside the silhouette.
    std::function<bool(double, double)> inside;
    double area;  // of the silhouette, in the unit frame
  };
  // The unit frame spans 128 x 128 pixels, so the disc's area of 0.785 is about 12,868 pixels.
  const auto square = [](double x, double y) { return std::fabs(x) < 0.5 && std::fabs(y) < 0.5; };
  const auto disc = [](double x, double y) { return x * x + y * y < 0.25; };
  const std::vector<Case> cases = {
      {"cube: a square", 4, [](CQor3DObject&) {}, square, 1.0},
      {"sphere: a disc", 2, [](CQor3DObject&) {}, disc, 3.14159 * 0.25},
      {"cylinder from the side: a square", 3, [](CQor3DObject& o) { o.SetBaseRotationX(90.0); }, square, 1.0},
      {"filled cylinder end on: a disc", 11, [](CQor3DObject&) {}, disc, 3.14159 * 0.25},
      {"cone from the side: a triangle standing on its base", 25,
       [](CQor3DObject& o) { o.SetBaseRotationX(-90.0); },
       [](double x, double y) { return std::fabs(y) < 0.5 && std::fabs(x) < (0.5 - y) / 2.0; }, 0.5},
      {"pyramid from the front: a triangle", 1, [](CQor3DObject&) {},
       [](double x, double y) { return std::fabs(y) < 0.495 && std::fabs(x) < (0.495 - y) / 2.0; },
       0.5 * 0.99 * 0.99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    std::unique_ptr<CQor3DObject> object = Create(c.typeCode);
    ASSERT_NE(object, nullptr);
    c.setUp(*object);
    object->Draw();
    // Sample a grid of points away from the outline.
    for (double y = -0.9; y < 0.95; y += 0.1)
      for (double x = -0.9; x < 0.95; x += 0.1) {
        const bool in = c.inside(x, y);
        // Points within 0.03 of the outline are skipped, where edge pixels may go either way.
        const bool nearEdge = in != c.inside(x + 0.03, y) || in != c.inside(x - 0.03, y) ||
                              in != c.inside(x, y + 0.03) || in != c.inside(x, y - 0.03);
        if (!nearEdge) {
          EXPECT_EQ(Lit(x, y), in) << "at (" << x << ", " << y << ")";
        }
      }
    const double pixels = c.area * 128.0 * 128.0;
    // The lit pixel count must be within 5 percent of the area.
    EXPECT_NEAR(CountPixelsNot(Rgba{}), pixels, pixels * 0.05);
  }
}

TEST_F(CQor3DPrimitivePictureTest, TextureIdThatNamesNoTextureDrawsTheFaceUntextured) {
  // Slot 0 holds a red texture, slot 1 is free.
  GLuint red = 0;
  glGenTextures(1, &red);
  glBindTexture(GL_TEXTURE_2D, red);
  const unsigned char pixel[4] = {255, 0, 0, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  // Without this the default filter would need mipmaps, which one level cannot give, and OpenGL
  // would treat the texture as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  UINT cell = red;
  CQor3DTextureTable table;
  table.Add(&cell);
  table.Add(nullptr);

  const Rgba white{255, 255, 255, 255};
  const Rgba redPixel{255, 0, 0, 255};
  const struct {
    int typeCode;
    int id;
    Rgba centre;
  } cases[] = {{4, 0, redPixel}, {4, 1, white},    {4, 5, white}, {1, 1, white},
               {1, -3, white},   {2, 0, redPixel}, {2, 1, white}, {11, 7, white}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type code " << c.typeCode << ", texture id " << c.id);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(1.0f, 1.0f, 1.0f);
    std::unique_ptr<CQor3DObject> object = Create(c.typeCode);
    object->SetTextureTable(&table);
    object->SetTextureId(c.id);
    object->Draw();
    // Sampled just below the centre, on the face the camera sees.
    EXPECT_EQ(At(0.0, -0.1), c.centre);
  }
  glDeleteTextures(1, &red);
}

TEST_F(CQor3DPrimitivePictureTest, RadiusShowsOnlyOnceTheGeometryIsMarked) {
  std::unique_ptr<CQor3DObject> cylinder = Create(3);
  cylinder->SetBaseRotationX(90.0);
  const auto drawnPixels = [&cylinder] {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    cylinder->Draw();
    return CountPixelsNot(Rgba{});
  };
  const int straight = drawnPixels();
  cylinder->SetTopRadius(0.2);
  // Setting the radius alone does not change what is drawn; the old geometry stays.
  EXPECT_EQ(drawnPixels(), straight);
  cylinder->MarkGeometryDirty();
  // After marking, the side view becomes a trapezoid, 1 wide at the base and 0.4 at the top. That
  // is 0.7 of the square, below 0.8.
  EXPECT_LT(drawnPixels(), straight * 0.8);
}

TEST_F(CQor3DPrimitivePictureTest, PyramidSelectionBoxFollowsTheTurn) {
  std::unique_ptr<CQor3DObject> pyramid = Create(1);
  pyramid->DrawSelectionBox();
  // The unturned box has an edge at x = 0.5, drawn in blue, and no corner near the diagonal.
  EXPECT_GT(At(0.5, 0.0).b, 0);
  EXPECT_EQ(At(0.5, 0.0).r, 0);
  EXPECT_FALSE(Lit(0.354, 0.354));

  // Turned by 45 degrees about Z, an edge runs from (0.707, 0) to (0, 0.707).
  glClear(GL_COLOR_BUFFER_BIT);
  pyramid->SetBaseRotationZ(45.0);
  pyramid->DrawSelectionBox();
  // The turned edge passes through (0.354, 0.354), which is half of 0.707 on each axis.
  EXPECT_TRUE(Lit(0.354, 0.354));
  EXPECT_FALSE(Lit(0.5, 0.3));
}

TEST_F(CQor3DPrimitivePictureTest, LoadedObjectShowsItsListAndThenItsChildren) {
  // The shared list of a model's template: a square on the left.
  const GLuint shared = glGenLists(1);
  glNewList(shared, GL_COMPILE);
  glRectf(-0.8f, -0.2f, -0.4f, 0.2f);
  glEndList();

  std::unique_ptr<CQor3DObject> loadedObject = Create(24);
  CQor3DObject& loaded = *loadedObject;
  // Own geometry is off, so the drawn list is the one given as the alternate.
  loaded.SetOwnGeometry(false);
  loaded.SetAlternateDisplayList(shared);
  CQor3DCubeObject child;
  child.SetSizeX(0.2f);
  child.SetSizeY(0.2f);
  loaded.AddChild(&child);

  GLint depthBefore = 0, depthAfter = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
  loaded.Draw();
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
  // An equal stack depth shows every push in the draw was popped.
  EXPECT_EQ(depthAfter, depthBefore);
  EXPECT_TRUE(Lit(-0.6, 0.0));  // the shared list
  // The child covers only +-0.1, so -0.2 stays dark.
  EXPECT_FALSE(Lit(-0.2, 0.0));
  // The child was drawn: its first draw built its geometry.
  EXPECT_EQ(child.GetCommands().GetSize(), 128);
  glDeleteLists(shared, 1);
}

TEST_F(CQor3DPrimitivePictureTest, LoadedObjectKeepsWhatWasCompiledIntoItsList) {
  // A rebuild never compiles the cube's box: a new loaded object shows an
  // empty list, and one that copied a cube shows the copied commands.
  CQor3DLoadedObject loaded;
  // A new loaded object has nothing compiled into its list, so nothing is drawn.
  loaded.Draw();
  EXPECT_EQ(CountPixelsNot(Rgba{}), 0);

  CQor3DCubeObject cube;
  cube.BuildGeometry();  // draws as it records: clear that away
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // CopyFrom takes the cube's commands. Marking the geometry makes the next draw compile them into
  // the loaded object's list.
  loaded.CopyFrom(&cube);
  loaded.MarkGeometryDirty();
  loaded.Draw();
  EXPECT_TRUE(Lit(0.0, 0.0));
  // The copied cube fills +-0.5, so (0.4, -0.4) is lit and (0.6, 0) is not.
  EXPECT_TRUE(Lit(0.4, -0.4));
  EXPECT_FALSE(Lit(0.6, 0.0));
}

}  // namespace

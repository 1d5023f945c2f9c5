// Primitives leave their geometry to the first draw and share one display
// list per distinct command stream: the pictures, the recorded commands and
// the edits of one object are as when every object compiles its own list.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DObject.h"
#include "CQor3DSharedLists.h"
#include "CScene.h"
#include "GLTestContext.h"
#include "ScratchFolder.h"

namespace {

constexpr int kCube = 4, kPyramid = 1, kSphere = 2, kCylinder = 3, kFilledCylinder = 11, kCone = 25;

// A scene whose objects compile their own lists, as before lists were shared.
class UnsharedScene : public CScene {
 public:
  CQor3DSharedLists* GetSharedLists() override { return nullptr; }
};

class CSceneSharedGeometryTest : public GLTest {
 protected:
  static void Prepare(CScene& scene) {
    scene.InitGL();
    scene.Resize(GLTestContext::kWidth, GLTestContext::kHeight);
  }

  // Objects of the type in a row, every other one in a second colour, some
  // turned and stretched.
  static std::vector<CQor3DObject*> AddRow(CScene& scene, int type, int count) {
    std::vector<CQor3DObject*> row;
    for (int i = 0; i < count; ++i) {
      CQor3DObject* object = scene.CreateObject(type);
      if (i % 2) object->SetColor(0.9, 0.6, 0.1);
      scene.AddObject(object, static_cast<float>(2 * i - count), 0.5f, static_cast<float>(-i), 0);
      object->SetRotationY(static_cast<float>(20 * i));
      object->SetSizeX(2.0f);
      object->SetSizeY(static_cast<float>(1.0 + 0.5 * i));
      object->SetSizeZ(2.0f);
      row.push_back(object);
    }
    return row;
  }

  static std::vector<Rgba> Frame(CScene& scene) {
    scene.Draw(-1);
    glFinish();
    return ReadPixels();
  }

  // The list alone in the unit frame, seen from the front.
  static std::vector<Rgba> ListAlone(GLuint list) {
    ClearToFrontView(-1.0, 1.0, -1.0, 1.0);
    glCallList(list);
    glFinish();
    return ReadPixels();
  }

  static int Differing(const std::vector<Rgba>& a, const std::vector<Rgba>& b) {
    int count = 0;
    for (size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
    return count;
  }

  static void ExpectSameCommands(CQor3DObject& shared, CQor3DObject& own) {
    const CQor3DGLCommandArray& a = shared.GetCommands();
    const CQor3DGLCommandArray& b = own.GetCommands();
    ASSERT_EQ(a.GetSize(), b.GetSize());
    for (int i = 0; i < a.GetSize(); ++i) {
      EXPECT_EQ(a[i]->GetOpcode(), b[i]->GetOpcode()) << i;
      EXPECT_EQ(a[i]->GetA(), b[i]->GetA()) << i;
      EXPECT_EQ(a[i]->GetB(), b[i]->GetB()) << i;
      EXPECT_EQ(a[i]->GetC(), b[i]->GetC()) << i;
      EXPECT_EQ(a[i]->GetD(), b[i]->GetD()) << i;
    }
  }
};

TEST_F(CSceneSharedGeometryTest, SharedListsDrawThePicturesAndKeepTheCommandsOfOwnLists) {
  struct Case {
    int type;
    size_t shapes;  // GLU tessellations compiled once
  };
  const Case cases[] = {{kCube, 0},     {kPyramid, 0},        {kSphere, 1},
                        {kCylinder, 1}, {kFilledCylinder, 3}, {kCone, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    CScene shared;
    UnsharedScene own;
    Prepare(shared);
    const std::vector<CQor3DObject*> sharedRow = AddRow(shared, c.type, 5);
    const std::vector<Rgba> sharedPicture = Frame(shared);
    Prepare(own);
    const std::vector<CQor3DObject*> ownRow = AddRow(own, c.type, 5);
    const std::vector<Rgba> ownPicture = Frame(own);

    EXPECT_GT(CountPixelsNot(sharedPicture.front()), 300);
    EXPECT_EQ(Differing(sharedPicture, ownPicture), 0);
    // Two colours, two lists; the sizes and turns go through the placement.
    EXPECT_EQ(shared.GetSharedLists()->GetEntryCount(), 2u);
    EXPECT_EQ(shared.GetSharedLists()->GetShapeCount(), c.shapes);
    EXPECT_EQ(sharedRow[0]->GetSharedGeometryList(), sharedRow[2]->GetSharedGeometryList());
    EXPECT_NE(sharedRow[0]->GetSharedGeometryList(), sharedRow[1]->GetSharedGeometryList());
    for (size_t i = 0; i < sharedRow.size(); ++i) ExpectSameCommands(*sharedRow[i], *ownRow[i]);
  }
}

// Touching cubes share faces and edges at the same depth, where the order of
// what the lists draw decides the pixel; their edges are lit with the normal
// in force. Seen from above, from the front and from below, some selected,
// and one cube turned so that its edges catch the lights' highlights, the
// shared lists draw every pixel as lists compiled straight from the commands.
TEST_F(CSceneSharedGeometryTest, TouchingCubesOfSeveralColoursDrawAsWithOwnLists) {
  struct View {
    const char* name;
    void (*apply)(CScene&);
  };
  const View views[] = {
      {"front", [](CScene& scene) { scene.ViewFront(); }},
      {"top", [](CScene& scene) { scene.ViewTop(); }},
      {"front right", [](CScene& scene) { scene.ViewFrontRight(); }},
      {"from below",
       [](CScene& scene) {
         scene.ViewFront();
         scene.SetCameraPositionY(static_cast<float>(-scene.GetCameraPositionY()));
         scene.SetCameraPitch(45.0f);
       }},
  };
  const double colours[3][3] = {{0.0, 0.0, 0.7}, {0.9, 0.6, 0.1}, {0.2, 0.8, 0.3}};
  for (const View& view : views) {
    SCOPED_TRACE(view.name);
    std::vector<Rgba> pictures[2];
    CScene shared;
    UnsharedScene own;
    int k = 0;
    for (CScene* scene : {static_cast<CScene*>(&shared), static_cast<CScene*>(&own)}) {
      Prepare(*scene);
      std::vector<CQor3DObject*> cubes;
      for (int i = 0; i < 36; ++i) {
        CQor3DObject* cube = scene->CreateObject(kCube);
        const double* colour = colours[(i + i / 6) % 3];
        cube->SetColor(colour[0], colour[1], colour[2]);
        scene->AddObject(cube, static_cast<float>(i % 6 - 3), 0.5f, static_cast<float>(i / 6 - 3), 0);
        cubes.push_back(cube);
      }
      // One on top of the others, turned.
      CQor3DObject* top = scene->CreateObject(kCube);
      scene->AddObject(top, 0.0f, 1.5f, 0.0f, 0);
      top->SetRotationY(30.0f);
      top->SetRotationX(15.0f);
      scene->SetMultiSelect(TRUE);
      scene->SelectObject(cubes[8]);
      scene->SelectObject(cubes[27]);
      view.apply(*scene);
      pictures[k++] = Frame(*scene);
    }
    EXPECT_GT(CountPixelsNot(pictures[0].front()), 1000);
    EXPECT_EQ(Differing(pictures[0], pictures[1]), 0);
  }
}

// A list said to set the whole front material draws the same picture
// whatever front material is in force when it is called; one that draws
// before setting it, leaves a value out, sets the back alone or a shininess
// OpenGL refuses, shows the material in force.
TEST_F(CSceneSharedGeometryTest, AListSettingTheWholeFrontMaterialFirstHidesTheOneInForce) {
  using C = CQor3DGLCommand;
  using Stream = std::vector<C>;
  auto square = [](double h) {
    return Stream{C(C::kNormal, 0, 0, 1),  C(C::kBeginQuads, 0),   C(C::kVertex, -h, -h, 0),
                  C(C::kVertex, h, -h, 0), C(C::kVertex, h, h, 0), C(C::kVertex, -h, h, 0),
                  C(C::kEndQuads, 0)};
  };
  const Stream quad = square(0.5);
  // A block's ambient, diffuse, emission, specular and shininess.
  auto material = [](int block, double shininess, bool emission = true) {
    Stream m = {C(block + 1, 0.1, 0.1, 0.1, 1), C(block + 2, 0.2, 0.5, 0.3, 1),
                C(block + 4, 0.6, 0.6, 0.6, 1), C(block + 5, shininess)};
    if (emission) m.push_back(C(block + 3, 0.0, 0.0, 0.2, 1));
    return m;
  };
  auto join = [](std::initializer_list<Stream> parts) {
    Stream all;
    for (const Stream& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  const struct {
    const char* what;
    Stream stream;
    bool hides;
  } cases[] = {
      {"front values", join({material(C::kFrontColor, 10), quad}), true},
      {"both faces, colour material off first",
       join({{C(C::kDisableColorMaterial, 0)}, material(C::kBothColor, 10), quad}), true},
      {"colour for ambient and diffuse",
       join({{C(C::kFrontColor, 0.3, 0.3, 0.6, 1), C(C::kFrontEmission, 0, 0, 0.2, 1),
              C(C::kFrontSpecular, 0.6, 0.6, 0.6, 1), C(C::kFrontShininess, 10)},
             quad}),
       true},
      {"drawn before", join({square(0.9), material(C::kFrontColor, 10), quad}), false},
      {"no emission", join({material(C::kFrontColor, 10, false), quad}), false},
      {"refused shininess", join({material(C::kFrontColor, 200), quad}), false},
      {"back values", join({material(C::kBackColor, 10), quad}), false},
  };
  // The quad lit from above the viewer, so that the shininess shows, under
  // one of two front materials.
  auto picture = [](GLuint list, float level) {
    ClearToFrontView(-1.0, 1.0, -1.0, 1.0);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const GLfloat above[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, above);
    const GLfloat value[4] = {level, level, level, 1.0f};
    for (GLenum parameter : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION})
      glMaterialfv(GL_FRONT, parameter, value);
    glMaterialf(GL_FRONT, GL_SHININESS, level * 100.0f);
    glCallList(list);
    glFinish();
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHTING);
    return ReadPixels();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CQor3DSharedLists lists;
    CQor3DSharedLists::Key key;
    key.type = &typeid(C);
    key.commands = c.stream;
    const std::shared_ptr<const CQor3DSharedLists::Entry> entry = lists.Compile(key, nullptr);
    ASSERT_TRUE(entry);
    const std::vector<Rgba> dark = picture(entry->GetList(), 0.01f);
    const std::vector<Rgba> bright = picture(entry->GetList(), 1.0f);
    ClearGLErrors();
    EXPECT_GT(CountPixelsNot(Rgba{0, 0, 0, 0}), 0);
    EXPECT_EQ(Differing(dark, bright) == 0, c.hides);
    EXPECT_EQ(entry->SetsFrontMaterialFirst(), c.hides);
  }
}

TEST_F(CSceneSharedGeometryTest, EditingOneObjectOfASharedListChangesOnlyItsPicture) {
  struct Edit {
    const char* name;
    void (*apply)(CQor3DObject&);
  };
  const Edit edits[] = {
      {"colour", [](CQor3DObject& o) { o.SetColor(0.1, 0.8, 0.2); }},
      {"size", [](CQor3DObject& o) { o.SetSizeX(2.5f); }},
      {"alpha", [](CQor3DObject& o) { o.SetAlpha(0.5); }},
      {"texture repeat", [](CQor3DObject& o) { o.SetTextureRepeat(true, 3); }},
      {"texture id without a texture", [](CQor3DObject& o) { o.SetTextureId(0); }},
  };
  for (int type : {kCube, kSphere}) {
    for (const Edit& edit : edits) {
      SCOPED_TRACE(std::string(edit.name) + " of type " + std::to_string(type));
      CScene shared;
      UnsharedScene own;
      Prepare(shared);
      std::vector<CQor3DObject*> sharedRow = AddRow(shared, type, 4);
      Frame(shared);
      edit.apply(*sharedRow[2]);
      const std::vector<Rgba> sharedPicture = Frame(shared);
      Prepare(own);
      std::vector<CQor3DObject*> ownRow = AddRow(own, type, 4);
      Frame(own);
      edit.apply(*ownRow[2]);
      const std::vector<Rgba> ownPicture = Frame(own);

      EXPECT_EQ(Differing(sharedPicture, ownPicture), 0);
      for (size_t i = 0; i < sharedRow.size(); ++i) ExpectSameCommands(*sharedRow[i], *ownRow[i]);
    }
  }
}

TEST_F(CSceneSharedGeometryTest, ObjectsOutsideImmediateModeMovedAfterTheFirstFrameDrawAsWithOwnLists) {
  for (int type : {kCube, kSphere, kCone}) {
    SCOPED_TRACE(type);
    CScene shared;
    UnsharedScene own;
    std::vector<Rgba> pictures[2][2];
    int k = 0;
    for (CScene* scene : {static_cast<CScene*>(&shared), static_cast<CScene*>(&own)}) {
      Prepare(*scene);
      std::vector<CQor3DObject*> row = AddRow(*scene, type, 4);
      for (CQor3DObject* object : row) object->SetImmediateMode(false);
      pictures[k][0] = Frame(*scene);
      row[1]->SetPositionX(row[1]->GetPositionX() + 0.5);
      row[2]->SetRotationY(75.0f);
      row[3]->SetSizeY(0.5f);
      pictures[k][1] = Frame(*scene);
      ++k;
    }
    EXPECT_GT(Differing(pictures[0][0], pictures[0][1]), 100);
    EXPECT_EQ(Differing(pictures[0][0], pictures[1][0]), 0);
    EXPECT_EQ(Differing(pictures[0][1], pictures[1][1]), 0);
  }
}

// Code that compiles into an object's geometry list, or calls it from a list
// of its own, sees what it saw when every object drew its own list.
TEST_F(CSceneSharedGeometryTest, AnOwnListAskedForHoldsTheGeometryAndIsDrawnFromThen) {
  struct Use {
    const char* name;
    // Uses the list of row[1] after the first frame; may draw the second.
    void (*apply)(CScene& scene, std::vector<CQor3DObject*>& row, std::vector<Rgba>* seen);
  };
  const Use uses[] = {
      {"called alone", [](CScene&, std::vector<CQor3DObject*>& row,
                          std::vector<Rgba>* seen) { *seen = ListAlone(row[1]->GetGeometryDisplayList()); }},
      {"asked for inside another list",
       [](CScene& scene, std::vector<CQor3DObject*>& row, std::vector<Rgba>* seen) {
         const GLuint outer = glGenLists(1);
         glNewList(outer, GL_COMPILE);
         glCallList(row[1]->GetGeometryDisplayList());
         glEndList();
         Frame(scene);
         *seen = ListAlone(outer);
         glDeleteLists(outer, 1);
       }},
      {"compiled into by a reader",
       [](CScene& scene, std::vector<CQor3DObject*>& row, std::vector<Rgba>* seen) {
         glNewList(row[1]->GetGeometryDisplayList(), GL_COMPILE);
         glColor3f(0.2f, 0.9f, 0.3f);
         glBegin(GL_TRIANGLES);
         glVertex3f(-0.5f, -0.5f, 0.0f);
         glVertex3f(0.5f, -0.5f, 0.0f);
         glVertex3f(0.0f, 0.5f, 0.0f);
         glEnd();
         glEndList();
         *seen = Frame(scene);
       }},
      {"shown by a copy",
       [](CScene& scene, std::vector<CQor3DObject*>& row, std::vector<Rgba>* seen) {
         CQor3DObject* copy = scene.CreateObject(0);
         copy->CopyFrom(row[1]);
         *seen = ListAlone(copy->GetAlternateDisplayList());
         delete copy;
       }},
  };
  for (int type : {kCube, kSphere}) {
    for (const Use& use : uses) {
      SCOPED_TRACE(std::string(use.name) + " of type " + std::to_string(type));
      CScene shared;
      UnsharedScene own;
      std::vector<Rgba> seen[2], after[2];
      int k = 0;
      for (CScene* scene : {static_cast<CScene*>(&shared), static_cast<CScene*>(&own)}) {
        Prepare(*scene);
        std::vector<CQor3DObject*> row = AddRow(*scene, type, 3);
        row[1]->SetImmediateMode(false);
        Frame(*scene);
        use.apply(*scene, row, &seen[k]);
        row[1]->SetPositionX(row[1]->GetPositionX() + 0.25);
        after[k] = Frame(*scene);
        ++k;
      }
      EXPECT_GT(CountPixelsNot(seen[0].front()), 100);
      EXPECT_EQ(Differing(seen[0], seen[1]), 0);
      EXPECT_EQ(Differing(after[0], after[1]), 0);
    }
  }
}

TEST_F(CSceneSharedGeometryTest, ColourEditMovesTheObjectToAnotherListAndBack) {
  CScene scene;
  Prepare(scene);
  std::vector<CQor3DObject*> row = AddRow(scene, kCube, 3);  // colours: default, orange, default
  const std::vector<Rgba> first = Frame(scene);
  const unsigned int list = row[0]->GetSharedGeometryList();
  ASSERT_NE(list, 0u);
  EXPECT_EQ(row[2]->GetSharedGeometryList(), list);

  row[2]->SetColor(0.9, 0.6, 0.1);
  Frame(scene);
  EXPECT_EQ(row[2]->GetSharedGeometryList(), row[1]->GetSharedGeometryList());
  EXPECT_EQ(row[0]->GetSharedGeometryList(), list);

  row[2]->SetColor(0.0, 0.0, 0.7);
  EXPECT_EQ(Differing(first, Frame(scene)), 0);
  EXPECT_EQ(row[2]->GetSharedGeometryList(), list);
  EXPECT_EQ(scene.GetSharedLists()->GetEntryCount(), 2u);
}

TEST_F(CSceneSharedGeometryTest, DeletingObjectsThatShareAListKeepsItForTheOthersUntilTheLast) {
  CScene scene;
  UnsharedScene own;
  Prepare(scene);
  std::vector<CQor3DObject*> row = AddRow(scene, kSphere, 4);
  Frame(scene);
  const unsigned int list = row[0]->GetSharedGeometryList();
  scene.DeleteObject(row[0]);
  scene.DeleteObject(row[1]);
  EXPECT_TRUE(glIsList(list));
  const std::vector<Rgba> picture = Frame(scene);

  Prepare(own);
  std::vector<CQor3DObject*> ownRow = AddRow(own, kSphere, 4);
  own.DeleteObject(ownRow[0]);
  own.DeleteObject(ownRow[1]);
  EXPECT_EQ(Differing(picture, Frame(own)), 0);

  scene.DeleteObject(row[2]);
  scene.DeleteObject(row[3]);
  EXPECT_FALSE(glIsList(list));
  EXPECT_EQ(scene.GetSharedLists()->GetEntryCount(), 0u);
  // The sphere's tessellation stays with the scene for the next sphere.
  EXPECT_EQ(scene.GetSharedLists()->GetShapeCount(), 1u);
  AddRow(scene, kSphere, 1);
  Frame(scene);
  EXPECT_EQ(scene.GetSharedLists()->GetEntryCount(), 1u);
}

TEST_F(CSceneSharedGeometryTest, OpeningDrawsNothingAndCompilesNothingBeforeTheFirstDraw) {
  ScratchFolder folder;
  const std::string path = folder.Path() + "/row.3DQorAnimation";
  int commandCounts[2] = {0, 0};
  {
    CScene writer;
    Prepare(writer);
    CTypedPtrArray<CPtrArray, CQor3DAnimation*> animations;
    const std::vector<CQor3DObject*> cubes = AddRow(writer, kCube, 3);
    const std::vector<CQor3DObject*> spheres = AddRow(writer, kSphere, 3);
    CQor3DAnimation* animation = writer.CreateAnimation();
    animation->SetName("Initial Animation");
    animations.Add(animation);
    for (CQor3DObject* object : {cubes[0], cubes[1], cubes[2], spheres[0], spheres[1], spheres[2]}) {
      CQor3DAnimationInitialSpot* spot = writer.CreateInitialSpot();
      spot->m_object = object;
      spot->m_x = object->GetPositionX();
      spot->m_z = object->GetPositionZ();
      spot->m_sizeX = spot->m_sizeY = spot->m_sizeZ = 2.0;
      animation->AddSpot(spot);
    }
    commandCounts[0] = cubes[0]->GetCommands().GetSize();
    commandCounts[1] = spheres[0]->GetCommands().GetSize();
    writer.WriteContentToFile(path.c_str(), &animations);
    for (int i = 0; i < animations.GetSize(); ++i) delete animations[i];
  }
  ASSERT_GT(commandCounts[0], 100);
  ASSERT_GT(commandCounts[1], 5);

  CScene scene;
  Prepare(scene);
  glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  const Rgba cleared = ReadPixel(0, 0);
  CTypedPtrArray<CPtrArray, CQor3DAnimation*> animations;
  // Nor does it ask OpenGL for display lists: an object makes its own when
  // it first needs them. The names come one after another.
  const GLuint beforeOpen = glGenLists(1);
  scene.ReadContent(path.c_str(), &animations);
  const GLuint afterOpen = glGenLists(1);
  EXPECT_EQ(afterOpen, beforeOpen + 1);
  glFinish();
  EXPECT_EQ(CountPixelsNot(cleared), 0);
  EXPECT_EQ(scene.GetSharedLists()->GetEntryCount(), 0u);
  EXPECT_EQ(scene.GetSharedLists()->GetShapeCount(), 0u);

  // The commands are there for whoever reads them before a draw.
  CQor3DObjectList* objects = scene.GetObjectList();
  ASSERT_EQ(objects->GetSize(), 6);
  EXPECT_EQ(objects->GetAt(0)->GetCommands().GetSize(), commandCounts[0]);
  EXPECT_EQ(objects->GetAt(3)->GetCommands().GetSize(), commandCounts[1]);

  UnsharedScene own;
  Prepare(own);
  CTypedPtrArray<CPtrArray, CQor3DAnimation*> ownAnimations;
  own.ReadContent(path.c_str(), &ownAnimations);
  const std::vector<Rgba> picture = Frame(scene);
  EXPECT_GT(CountPixelsNot(picture.front()), 100);
  EXPECT_EQ(Differing(picture, Frame(own)), 0);
  EXPECT_EQ(scene.GetSharedLists()->GetEntryCount(), 4u);
  // Drawing the shared lists straight, the primitives needed no list of
  // their own: asked for now, the first cube's is a new one.
  const GLuint afterDraw = glGenLists(1);
  EXPECT_GT(objects->GetAt(0)->GetGeometryDisplayList(), afterDraw);
  EXPECT_EQ(Differing(picture, Frame(scene)), 0);
  glDeleteLists(beforeOpen, 1);
  glDeleteLists(afterOpen, 1);
  glDeleteLists(afterDraw, 1);
  for (auto* list : {&animations, &ownAnimations})
    for (int i = 0; i < list->GetSize(); ++i) delete (*list)[i];
}

}  // namespace

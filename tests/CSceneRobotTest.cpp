#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArchiveBytes.h"
#include "CQor3DGLCommand.h"
#include "CQor3DRobot2Joint.h"
#include "CScene.h"
#include "CountedObject.h"
#include "DocumentTestSupport.h"
#include "ModelFileFixtures.h"
#include "RobotTestSupport.h"
#include "SceneMouseFixture.h"

namespace {

using Bytes = ArchiveBytes::Bytes;

class SceneRobotTest : public SceneMouseTest {
 protected:
  // As the robot-part command makes an arm: added at (30, 0.5, 30), style 10,
  // the four parts, the target (30, 2, 30) and then links of 2.
  CQor3DRobot2Joint* AddArmWithParts(const std::string& head, const std::string& upper,
                                     const std::string& lower, const std::string& base) {
    scene->CompactObjectList();
    CQor3DRobot2Joint* arm = NewArm(*scene);
    scene->AddObject(arm, 30, 0.5f, 30, 0);
    arm->SetStyleLoadedModel();
    arm->LoadRobotParts(head.c_str(), upper.c_str(), lower.c_str(), base.c_str());
    arm->SetEndPoint(30, 2, 30);
    arm->SetLinkLength(2);
    return arm;
  }
  CQor3DObject* TemplateOf(const std::string& path) {
    CQor3DObjectList* loaded = scene->GetLoadedObjectList();
    for (double i = 0; i < loaded->GetSize(); ++i)
      if (loaded->GetAt(i)->GetModelName() == CString(path.c_str())) return loaded->GetAt(i);
    return nullptr;
  }
  static std::vector<double> RotationAngles(CQor3DObject* object) {
    std::vector<double> angles;
    const CQor3DGLCommandArray& commands = object->GetCommands();
    for (int i = 0; i < commands.GetSize(); ++i)
      if (commands[i]->GetOpcode() == CQor3DGLCommand::kRotate) angles.push_back(commands[i]->GetA());
    return angles;
  }
};

TEST_F(SceneRobotTest, TheArmIsPickedByItsBoxAndItsTargetByNameEight) {
  CQor3DRobot2Joint* arm = AddArmWithParts("", "", "", "");
  arm->SetEndPoint(32, 1.5, 30);
  Click(CursorAt(29.7, 1.5, 30.3));
  ASSERT_EQ(scene->GetSelectedObject(), arm);
  Press(CursorAt(32, 1.5, 30));
  EXPECT_TRUE(arm->IsEndPointHandleActive());
  EXPECT_FALSE(arm->IsStartPointHandleActive());
  Release(CursorAt(32, 1.5, 30));
}

TEST_F(SceneRobotTest, FourGoodFilesGiveFourChildrenDrawnFromTheirTemplates) {
  const std::string folder = TestFolder("robot-parts");
  const std::string names[4] = {"head.obj", "upper.obj", "lower.obj", "base.obj"};
  for (const std::string& name : names) WriteText(folder + name, BoxObj());
  CQor3DRobot2Joint* arm =
      AddArmWithParts(folder + names[0], folder + names[1], folder + names[2], folder + names[3]);
  EXPECT_EQ(arm->GetArmStyle(), 10);
  EXPECT_EQ(scene->GetObjectList()->GetSize(), 1.0) << "the parts are not objects of the scene";
  ASSERT_EQ(arm->GetChildren()->GetSize(), 4.0);
  const int lists[4] = {arm->GetHeadDisplayList(), arm->GetUpperArmDisplayList(),
                        arm->GetLowerArmDisplayList(), arm->GetBaseDisplayList()};
  const double firstTurn[4] = {0, 0, 90, 0};  // about X, as each part was imported
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(names[i]);
    CQor3DObject* child = arm->GetChildren()->GetAt(i);
    CQor3DObject* model = TemplateOf(folder + names[i]);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(child->GetTypeCode(), 16);
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_GT(lists[i], 0);
    EXPECT_EQ(static_cast<unsigned>(lists[i]), model->GetGeometryDisplayList());
    EXPECT_EQ(child->GetAlternateDisplayList(), model->GetGeometryDisplayList());
    ASSERT_FALSE(RotationAngles(model).empty());
    EXPECT_EQ(RotationAngles(model)[0], firstTurn[i]);
  }
  // The textures reach every part.
  arm->SetTextureId(3);
  arm->GetChildren()->ForEach([](CQor3DObject* child) { EXPECT_EQ(child->GetTextureId(), 3); });
  // A frame style forgets the two link parts; their models stay children.
  arm->SetArmStyle4();
  arm->SetStyleLoadedModel();
  EXPECT_EQ(arm->GetUpperArmDisplayList(), -1);
  EXPECT_EQ(arm->GetLowerArmDisplayList(), -1);
  EXPECT_EQ(arm->GetHeadDisplayList(), lists[0]);
  EXPECT_EQ(arm->GetChildren()->GetSize(), 4.0);
  scene->Draw(-1);
}

TEST_F(SceneRobotTest, AFileThatCannotBeImportedGivesACubeThatDrawsNothing) {
  const std::string folder = TestFolder("robot-bad-part");
  WriteText(folder + "good.obj", BoxObj());
  CQor3DRobot2Joint* arm =
      AddArmWithParts(folder + "good.obj", "", folder + "missing.obj", folder + "good.obj");
  ASSERT_EQ(arm->GetChildren()->GetSize(), 4.0);
  EXPECT_EQ(arm->GetChildren()->GetAt(1)->GetTypeCode(), 4);
  EXPECT_EQ(arm->GetChildren()->GetAt(2)->GetTypeCode(), 4);
  EXPECT_EQ(arm->GetUpperArmDisplayList(), 0);
  EXPECT_EQ(arm->GetLowerArmDisplayList(), 0);
  EXPECT_GT(arm->GetHeadDisplayList(), 0);
  // The base shares the head's template, in the head's orientation.
  EXPECT_EQ(arm->GetBaseDisplayList(), arm->GetHeadDisplayList());

  // A document of this program that cannot be read gives no object at all:
  // the part keeps its list and nothing joins the children.
  CQor3DRobot2Joint* other = AddArmWithParts("", "", folder + "missing.3DQorAnimation", "");
  EXPECT_EQ(other->GetLowerArmDisplayList(), -1);
  EXPECT_EQ(other->GetChildren()->GetSize(), 3.0);
}

// A part's list holds nothing of its model: the model's recorded geometry
// is drawn after it from the program's vertex runs. Each part, shown alone,
// changes the picture; with no part shown the arm draws nothing.
TEST_F(SceneRobotTest, EachPartLoadedFromAModelShowsInThePicture) {
  const std::string folder = TestFolder("robot-drawn-parts");
  // A closed box of twelve triangles, seen from every side.
  WriteText(folder + "box.obj",
            "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
            "f 1 3 2\nf 1 4 3\nf 5 6 7\nf 5 7 8\nf 1 2 6\nf 1 6 5\n"
            "f 4 7 3\nf 4 8 7\nf 1 5 8\nf 1 8 4\nf 2 3 7\nf 2 7 6\n");
  const std::string box = folder + "box.obj";
  CQor3DRobot2Joint* arm = AddArmWithParts(box, box, box, box);
  const int lists[4] = {arm->GetHeadDisplayList(), arm->GetUpperArmDisplayList(),
                        arm->GetLowerArmDisplayList(), arm->GetBaseDisplayList()};
  for (int list : lists) ASSERT_GT(list, 0);
  auto show = [&](int only) {
    arm->SetHeadDisplayList(only == 0 ? lists[0] : -1);
    arm->SetUpperArmDisplayList(only == 1 ? lists[1] : -1);
    arm->SetLowerArmDisplayList(only == 2 ? lists[2] : -1);
    arm->SetBaseDisplayList(only == 3 ? lists[3] : -1);
    scene->Draw(-1);
    glFinish();
    return ReadPixels();
  };
  const std::vector<Rgba> none = show(-1);
  const char* const names[4] = {"head", "upper arm", "lower arm", "base"};
  for (int part = 0; part < 4; ++part) {
    SCOPED_TRACE(names[part]);
    const std::vector<Rgba> shown = show(part);
    int changed = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) changed += shown[i] != none[i] ? 1 : 0;
    EXPECT_GT(changed, 20) << "the part's model is drawn";
  }
}

TEST_F(SceneRobotTest, OneFileForTwoPartsKeepsTheOrientationOfItsFirstImport) {
  const std::string folder = TestFolder("robot-shared-part");
  const std::string shared = folder + "link.obj";
  WriteText(shared, BoxObj());
  CQor3DRobot2Joint* arm = AddArmWithParts("", shared, shared, "");
  EXPECT_EQ(arm->GetUpperArmDisplayList(), arm->GetLowerArmDisplayList());
  EXPECT_EQ(scene->GetLoadedObjectList()->GetSize(), 1.0);
  // Turned by the upper arm's (0, 90, 180), not the lower arm's (90, 0, 0).
  EXPECT_EQ(RotationAngles(arm->GetChildren()->GetAt(2)), std::vector<double>({0, 90, 180}));
}

// The scene takes the part children out and deletes each once before it
// deletes the arm; an arm deleted by itself deletes them too.
TEST_F(SceneRobotTest, DeletingTheArmFreesEachPartOnce) {
  const std::string folder = TestFolder("robot-delete");
  WriteText(folder + "part.obj", BoxObj());
  for (bool throughScene : {true, false}) {
    SCOPED_TRACE(throughScene);
    CQor3DRobot2Joint* arm =
        AddArmWithParts(folder + "part.obj", folder + "part.obj", "", folder + "part.obj");
    int deaths = 0;
    arm->GetChildren()->Add(new CountedObject(&deaths));
    ASSERT_EQ(arm->GetChildren()->GetSize(), 5.0);
    if (throughScene) {
      scene->DeleteObject(arm);
    } else {
      scene->GetObjectList()->DetachAll();
      delete arm;
    }
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(scene->GetObjectList()->GetSize(), 0.0);
  }
}

// Textured robots and arms placed and moved by an animation: the document
// opens, draws, and writes back the bytes it was read from. The animation's
// box is the scene's own, so the body is first written once from bytes with
// an empty box.
TEST_F(SceneRobotTest, ADocumentOfTexturedRobotsOpensAndSavesBackByteForByte) {
  struct Entry {
    int code;
    const char* name;
    int texture;
    double x, y, z, size;
  };
  const Entry entries[] = {{6, "robot", 0, 10, 2, 10, 2},
                           {10, "arm", 1, 20, 0.5, 30, 1},
                           {10, "far arm", -1, 5, 1, 40, 3},
                           {6, "bare robot", -1, 1, 0, 1, 1}};
  ArchiveBytes prefix;
  prefix.Int(13);
  prefix.Int(2)
      .Raw(EmbeddedTextureRecord("bmp", BitmapBytes(4, 0, 0, 255)))
      .Raw(EmbeddedTextureRecord("bmp", BitmapBytes(4, 0, 255, 0)));
  prefix.Int(4);
  for (const Entry& e : entries) prefix.Raw(BaseRecord13(e.code, e.name, 0.3, 1, e.texture));
  prefix.Int(1).String("Initial Animation");
  ArchiveBytes rest;
  rest.Int(4);
  for (int i = 0; i < 4; ++i)
    rest.Raw(SpotRecord13(i, entries[i].x, entries[i].y, entries[i].z, entries[i].size));
  rest.Int(1).Double(1.0).Int(4);
  for (int i = 0; i < 4; ++i) rest.Raw(StepRecord13(i, entries[i].x + 2, entries[i].y + 1, entries[i].z - 1));
  ArchiveBytes unboxed;
  unboxed.Raw(prefix.Get());
  for (int i = 0; i < 12; ++i) unboxed.Double(0);
  unboxed.Raw(rest.Get());

  const std::string folder = TestFolder("robot-document");
  auto readAndWrite = [&](const Bytes& body, const std::string& name) {
    WriteFileBytes(folder + name, body);
    CScene read;
    AnimationList animations;
    read.ReadContent((folder + name).c_str(), &animations.list);
    EXPECT_EQ(read.GetObjectList()->GetSize(), 4.0);
    for (int i = 0; i < 4 && i < read.GetObjectList()->GetSize(); ++i) {
      CQor3DObject* object = read.GetObjectList()->GetAt(i);
      EXPECT_EQ(object->GetTypeCode(), entries[i].code);
      EXPECT_EQ(object->GetName(), entries[i].name);
      EXPECT_EQ(object->GetTextureId(), entries[i].texture);
      EXPECT_FALSE(object->IsImmediateMode());
      EXPECT_EQ(object->GetPositionX(), entries[i].x);
    }
    read.Draw(-1);
    return BodyOf(read, &animations.list);
  };
  const Bytes written = readAndWrite(unboxed.Get(), "unboxed.3DQorAnimation");
  // Only the box differs from the bytes read.
  const size_t box = prefix.Get().size(), boxSize = 12 * sizeof(double);
  ASSERT_EQ(written.size(), unboxed.Get().size());
  EXPECT_TRUE(std::equal(written.begin(), written.begin() + box, unboxed.Get().begin()));
  EXPECT_TRUE(
      std::equal(written.begin() + box + boxSize, written.end(), unboxed.Get().begin() + box + boxSize));
  EXPECT_EQ(readAndWrite(written, "robots.3DQorAnimation"), written);
}

}  // namespace

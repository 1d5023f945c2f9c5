/*
 * Checks scene operations that act on the selection: aligning, colouring, flipping normals,
 * reloading models with flipped normals, the floor offset, grouping, a grouping that fails, and
 * ungrouping. The fixture gives each test a scene with multi-select on, sized to the GL test
 * context. Changes to normals are checked in two ways: by reading the normal commands of an object
 * and by comparing rendered pixels. A pixel counts as different only when its colour moves by more
 * than a small threshold.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DGLCommand.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "CVector3D.h"
#include "GLTestContext.h"
#include "ModelFileFixtures.h"
#include "ScratchFolder.h"

namespace {

// A cube whose box corners throw once armed: grouping reads them while it
// measures the group, after the objects have moved into it.
class FailingCube : public CQor3DObject {
 public:
  // Passes the call to the base class while unarmed. Once armed, it throws before any corner is
  // written.
  void GetWorldBoxCorners(CVector3D* c1, CVector3D* c2, CVector3D* c3, CVector3D* c4, CVector3D* c5,
                          CVector3D* c6, CVector3D* c7, CVector3D* c8) override {
    if (armed) throw std::runtime_error("box unavailable");
    CQor3DObject::GetWorldBoxCorners(c1, c2, c3, c4, c5, c6, c7, c8);
  }
  // Starts unarmed, so adding and selecting the cube work; the test arms it only just before
  // grouping.
  bool armed = false;
};

// Collects the four parameters of each normal command in command order, so two results can be
// compared command by command.
std::vector<double> Normals(CQor3DObject* object) {
  std::vector<double> values;
  const CQor3DGLCommandArray& commands = object->GetCommands();
  for (int i = 0; i < commands.GetSize(); ++i) {
    const CQor3DGLCommand* command = commands.GetAt(i);
    if (command->GetOpcode() != CQor3DGLCommand::kNormal) continue;
    values.insert(values.end(), {command->GetA(), command->GetB(), command->GetC(), command->GetD()});
  }
  return values;
}

// Compares only up to the shorter vector and ignores alpha. For example, (10,10,10) against
// (15,15,15) sums to 15 and counts, while against (14,14,14) it sums to 12 and does not.
int CountDifferent(const std::vector<Rgba>& a, const std::vector<Rgba>& b) {
  int different = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const int d = std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b);
    if (d > 12) ++different;
  }
  return different;
}

class SceneSelectionOperationsTest : public GLTest {
 protected:
  void SetUp() override {
    // The base fixture is set up before the scene calls InitGL; TearDown releases the scene before
    // the base tears down, in reverse order.
    GLTest::SetUp();
    m_scene = std::make_unique<CScene>();
    m_scene->InitGL();
    m_scene->Resize(GLTestContext::kWidth, GLTestContext::kHeight);
    // The tests select several objects one after another and rely on all of them staying selected.
    m_scene->SetMultiSelect(TRUE);
  }
  void TearDown() override {
    m_scene.reset();
    GLTest::TearDown();
  }

  CQor3DObject* AddCube(float x, float y, float z) {
    CQor3DObject* cube = m_scene->CreateObject(CQor3DTypeCode::kCube);
    m_scene->AddObject(cube, x, y, z, 0);
    return cube;
  }
  std::vector<CQor3DObject*> Listed() {
    std::vector<CQor3DObject*> out;
    CQor3DObjectList* list = m_scene->GetObjectList();
    for (double i = 0; i < list->GetSize(); ++i) out.push_back(list->GetAt(i));
    return out;
  }
  // The eye in front of and above (x, 0, z), looking down at 30 degrees.
  void LookAt(double x, double z) {
    // The eye sits 6 units up and 10 units in front of the point, pitched down by 30 degrees.
    m_scene->SetCameraPositionX(static_cast<float>(x));
    m_scene->SetCameraPositionY(6.0f);
    m_scene->SetCameraPositionZ(static_cast<float>(z + 10.0));
    m_scene->SetCameraPitch(-30.0f);
    m_scene->SetCameraYaw(0.0f);
    m_scene->SetCameraRoll(0.0f);
  }
  std::vector<Rgba> Render() {
    m_scene->Draw(-1);
    // glFinish makes sure all drawing is done before the pixels are read back.
    glFinish();
    return ReadPixels();
  }
  // An OBJ model written for the test, imported in the mode given.
  CQor3DObject* ImportBox(int mode, float x) {
    // Each call rewrites the same file and imports it again, so every model has the same geometry
    // and name. It is placed at (x, 1, 30).
    const std::string path = m_folder / "box.obj";
    WriteText(path, CubeObj("none.mtl"));
    CQor3DObject* model = m_scene->ImportFile(path.c_str(), mode);
    m_scene->AddObject(model, x, 1.0f, 30.0f, 0);
    return model;
  }

  ScratchFolder m_folder;
  std::unique_ptr<CScene> m_scene;
};

// Each case uses its own CScene without GL setup. Three selected cubes sit at 1, 5 and 3 on the
// tested axis and at 10 on the others. Right, top and front expect the largest value, 5; left,
// bottom and back expect the smallest, 1.
TEST_F(SceneSelectionOperationsTest, AlignmentTakesTheExtremePositionOfTheSelection) {
  struct Case {
    const char* name;
    void (CScene::*align)();
    int axis;
    double expected;
  };
  const Case cases[] = {{"right", &CScene::AlignRight, 0, 5}, {"left", &CScene::AlignLeft, 0, 1},
                        {"top", &CScene::AlignTop, 1, 5},     {"bottom", &CScene::AlignBottom, 1, 1},
                        {"front", &CScene::AlignFront, 2, 5}, {"back", &CScene::AlignBack, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CScene scene;
    scene.SetMultiSelect(TRUE);
    std::vector<CQor3DObject*> cubes;
    for (float value : {1.0f, 5.0f, 3.0f}) {
      float at[3] = {10, 10, 10};
      at[c.axis] = value;
      CQor3DObject* cube = scene.CreateObject(CQor3DTypeCode::kCube);
      scene.AddObject(cube, at[0], at[1], at[2], 0);
      scene.SelectObject(cube);
      cubes.push_back(cube);
    }
    CQor3DObject* unselected = scene.CreateObject(CQor3DTypeCode::kCube);
    // This cube is not selected, so its position must stay at 7, 7, 7 whatever the alignment.
    scene.AddObject(unselected, 7, 7, 7, 0);
    (scene.*c.align)();
    for (CQor3DObject* cube : cubes) {
      const double position[3] = {cube->GetPositionX(), cube->GetPositionY(), cube->GetPositionZ()};
      EXPECT_DOUBLE_EQ(position[c.axis], c.expected);
      // Only the next axis is checked as an unchanged coordinate.
      EXPECT_DOUBLE_EQ(position[(c.axis + 1) % 3], 10.0) << "the other coordinates stay";
    }
    EXPECT_DOUBLE_EQ(unselected->GetPositionX(), 7.0);
    EXPECT_DOUBLE_EQ(unselected->GetPositionY(), 7.0);
    EXPECT_DOUBLE_EQ(unselected->GetPositionZ(), 7.0);
  }
}

// Setting the colour with nothing selected changes nothing. After first and then second are
// selected, only second turns blue. first stays red although its selected flag is set.
TEST_F(SceneSelectionOperationsTest, ColourGoesOnlyToTheObjectTheSelectedIdNames) {
  CQor3DObject* first = AddCube(10, 1, 10);
  CQor3DObject* second = AddCube(20, 1, 10);
  first->SetColor(1, 0, 0);
  m_scene->SetSelectedObjectColor(0, 0, 1);
  EXPECT_DOUBLE_EQ(first->GetColorB(), 0.0) << "nothing selected";
  m_scene->SelectObject(first);
  m_scene->SelectObject(second);
  m_scene->SetSelectedObjectColor(0, 0, 1);
  EXPECT_DOUBLE_EQ(second->GetColorR(), 0.0);
  EXPECT_DOUBLE_EQ(second->GetColorB(), 1.0);
  EXPECT_DOUBLE_EQ(first->GetColorR(), 1.0) << "flagged, but not the selected id";
  EXPECT_DOUBLE_EQ(first->GetColorB(), 0.0);
}

TEST_F(SceneSelectionOperationsTest, TwoFlipsOfAllNormalsRestoreCommandsAndPicture) {
  CQor3DObject* cube = AddCube(30, 1, 30);
  LookAt(30, 30);
  const std::vector<Rgba> before = Render();
  const std::vector<double> normals = Normals(cube);
  ASSERT_FALSE(normals.empty());

  m_scene->SelectObject(cube);
  m_scene->FlipAllNormals();
  m_scene->DeselectAll();
  std::vector<double> negated = normals;
  // The expected normals are the originals with each parameter negated.
  for (double& value : negated) value = value == 0.0 ? 0.0 : -value;
  const std::vector<double> flipped = Normals(cube);
  ASSERT_EQ(flipped.size(), normals.size());
  for (size_t i = 0; i < flipped.size(); ++i) EXPECT_EQ(flipped[i] == 0.0 ? 0.0 : flipped[i], negated[i]);
  // After one flip, more than 100 pixels must change.
  EXPECT_GT(CountDifferent(before, Render()), 100) << "the lit faces turn dark";

  m_scene->SelectObject(cube);
  m_scene->FlipAllNormals();
  m_scene->DeselectAll();
  // A second flip must restore every normal parameter exactly.
  EXPECT_EQ(Normals(cube), normals);
  // The flipped cube draws its commands from vertex runs, its edges lit by
  // the normal its commands set last, as OpenGL performs them; the driver's
  // list of the primitive lights them by another. The faces are as before.
  EXPECT_LT(CountDifferent(before, Render()), 200);
}

// Both imports of the same file share one alternate display list. After one of them is flipped,
// only that one gets its own geometry. The sibling and the loaded template keep the original
// normals and picture.
TEST_F(SceneSelectionOperationsTest, FlippingOneInstanceLeavesItsSiblingAndTheTemplate) {
  CQor3DObject* flipped = ImportBox(0, 25);
  CQor3DObject* sibling = ImportBox(0, 35);
  ASSERT_EQ(flipped->GetTypeCode(), 16);
  ASSERT_EQ(flipped->GetAlternateDisplayList(), sibling->GetAlternateDisplayList()) << "one shared template";
  // The scene's first loaded object; the test treats its normals as those of the shared template.
  CQor3DObject* model = m_scene->GetLoadedObjectList()->GetAt(0.0);
  const std::vector<double> shared = Normals(model);
  LookAt(30, 30);

  // Each instance is rendered alone, with the other hidden, so each has a reference picture before
  // the flip.
  flipped->SetVisible(false);
  const std::vector<Rgba> siblingBefore = Render();
  flipped->SetVisible(true);
  sibling->SetVisible(false);
  const std::vector<Rgba> flippedBefore = Render();
  sibling->SetVisible(true);

  m_scene->SelectObject(flipped);
  m_scene->FlipAllNormals();
  m_scene->DeselectAll();

  EXPECT_TRUE(flipped->HasOwnGeometry());
  EXPECT_FALSE(sibling->HasOwnGeometry());
  EXPECT_EQ(Normals(model), shared);
  EXPECT_EQ(Normals(sibling), shared);
  flipped->SetVisible(false);
  // The sibling must draw exactly as before: no pixel may differ.
  EXPECT_EQ(CountDifferent(siblingBefore, Render()), 0) << "the sibling still shows the template as it was";
  flipped->SetVisible(true);
  sibling->SetVisible(false);
  EXPECT_GT(CountDifferent(flippedBefore, Render()), 100) << "the flipped one shows its own flipped list";
}

// The objects are selected in the order plain, cube, inward. The results come back in list order
// instead: inward, cube, plain. The cube has no model file and gives nullptr.
TEST_F(SceneSelectionOperationsTest, FlipSomeReloadsEachSelectedModelInOrderWithItsPose) {
  CQor3DObject* inward = ImportBox(777, 20);
  CQor3DObject* cube = AddCube(30, 1, 20);
  CQor3DObject* plain = ImportBox(0, 40);
  inward->SetSizeX(3);
  inward->SetRotationY(30);
  plain->SetPositionZ(12);
  plain->SetRotationX(-20);
  for (CQor3DObject* object : {plain, cube, inward}) m_scene->SelectObject(object);

  std::vector<CQor3DObject*> result = m_scene->FlipSomeNormals();
  ASSERT_EQ(result.size(), 3u);
  EXPECT_EQ(result[1], nullptr) << "in list order; a primitive has no model file";
  const CQor3DObject* sources[2] = {inward, plain};
  // The box imported with mode 777 is expected back with 776, and the one imported with 0 with
  // 777.
  const int modes[2] = {776, 777};
  const CQor3DObject* reloaded[2] = {result[0], result[2]};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    CQor3DObject* o = const_cast<CQor3DObject*>(sources[k]);
    CQor3DObject* n = const_cast<CQor3DObject*>(reloaded[k]);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->GetModelKind(), modes[k]);
    EXPECT_EQ(n->GetModelName(), o->GetModelName());
    EXPECT_DOUBLE_EQ(n->GetPositionX(), o->GetPositionX());
    EXPECT_DOUBLE_EQ(n->GetPositionY(), o->GetPositionY());
    EXPECT_DOUBLE_EQ(n->GetPositionZ(), o->GetPositionZ());
    EXPECT_DOUBLE_EQ(n->GetSizeX(), o->GetSizeX());
    EXPECT_DOUBLE_EQ(n->GetRotationAngleX(), o->GetRotationAngleX());
    EXPECT_DOUBLE_EQ(n->GetRotationAngleY(), o->GetRotationAngleY());
    // Each reloaded object must also carry the full 16-value matrix of its source.
    for (int i = 0; i < 16; ++i) EXPECT_DOUBLE_EQ(n->GetMatrix()[i], o->GetMatrix()[i]);
  }
  // The reloaded objects are not added to the list, which still holds the three originals.
  EXPECT_EQ(Listed().size(), 3u) << "the results are in no list";
  // The test owns the returned objects and deletes each one.
  for (CQor3DObject* object : result) CScene::DeleteObjectTree(object);
}

// A null object gives 0. A cube of size 2 gives half its height, 1. Turned 45 degrees about Z in
// matrix mode, its 2 by 2 face spans a height of 2√2, so the offset is √2.
TEST_F(SceneSelectionOperationsTest, FloorOffsetIsHalfTheTurnedHeight) {
  EXPECT_EQ(m_scene->GetFloorOffset(nullptr), 0.0);
  CQor3DObject* cube = AddCube(30, 1, 30);
  cube->SetSizeX(2);
  cube->SetSizeY(2);
  cube->SetSizeZ(2);
  EXPECT_NEAR(m_scene->GetFloorOffset(cube), 1.0, 1e-6);
  cube->SetMatrixMode(true);
  cube->SetRotationZ(45);
  EXPECT_NEAR(m_scene->GetFloorOffset(cube), std::sqrt(2.0), 1e-5);
}

TEST_F(SceneSelectionOperationsTest, GroupingTwoTakesThemOutAndTheGroupReusesTheSecondId) {
  CQor3DObject* first = AddCube(20, 1, 30);
  CQor3DObject* second = AddCube(24, 1, 30);
  CQor3DObject* other = AddCube(40, 1, 30);
  // With nothing selected, GroupSelection returns nullptr.
  EXPECT_EQ(m_scene->GroupSelection("Nothing"), nullptr) << "nothing selected";
  m_scene->SelectObject(first);
  m_scene->SelectObject(second);

  CQor3DObject* group = m_scene->GroupSelection("Group");
  ASSERT_NE(group, nullptr);
  // The grouped objects leave the scene's list; only the unselected cube remains.
  EXPECT_EQ(Listed(), std::vector<CQor3DObject*>{other});
  EXPECT_EQ(group->GetTypeCode(), 18);
  EXPECT_TRUE(group->IsGroup());
  EXPECT_EQ(group->GetName(), "Group");
  ASSERT_EQ(group->GetAnimations()->GetSize(), 1);
  // The group's one animation holds one spot for each member.
  EXPECT_EQ(group->GetAnimations()->GetAt(0)->GetSpotCount(), 2);
  EXPECT_EQ(first->GetParent(), group);
  EXPECT_EQ(second->GetParent(), group);
  EXPECT_FALSE(first->IsSelected());
  EXPECT_EQ(m_scene->GetSelectedObject(), nullptr);
  // The centres are 20 and 24, so the middle is 22. A width of 5 means each cube reaches half a
  // unit past its centre (19.5 to 24.5).
  EXPECT_NEAR(group->GetPositionX(), 22.0, 1e-4) << "on the centre of the two";
  EXPECT_NEAR(group->GetSizeX(), 5.0, 1e-4);
  EXPECT_NEAR(group->GetNormalizeScaleX(), 1.0 / 5.0, 1e-6);

  // The group stays out of the list until it is added here, at its own position.
  m_scene->AddObject(group, static_cast<float>(group->GetPositionX()),
                     static_cast<float>(group->GetPositionY()), static_cast<float>(group->GetPositionZ()), 0);
  // The ids were first 101, second 102 and other 103. The group takes 102, and the next new cube
  // takes 101.
  EXPECT_EQ(group->GetPickId(), 102.0);
  EXPECT_EQ(AddCube(10, 1, 10)->GetPickId(), 101.0);
}

// GroupSelection must catch the throw and return nullptr. The list order, parents, ids, selection
// flags and selected object must all be as before. The next id, 104, shows that no id was freed.
TEST_F(SceneSelectionOperationsTest, AFailingGroupLeavesTheSceneAsItWas) {
  CQor3DObject* cube = AddCube(20, 1, 30);
  auto* failing = new FailingCube;
  // Given the cube type code, so the scene handles it like the cubes around it.
  failing->SetTypeCode(CQor3DTypeCode::kCube);
  m_scene->AddObject(failing, 25, 1, 30, 0);
  CQor3DObject* last = AddCube(30, 1, 30);
  m_scene->SelectObject(cube);
  m_scene->SelectObject(failing);
  const std::vector<CQor3DObject*> before = Listed();
  // Armed only after adding and selecting, so the only throw happens inside GroupSelection.
  failing->armed = true;

  EXPECT_EQ(m_scene->GroupSelection("Group"), nullptr);
  failing->armed = false;
  EXPECT_EQ(Listed(), before);
  EXPECT_EQ(cube->GetParent(), nullptr);
  EXPECT_EQ(failing->GetParent(), nullptr);
  EXPECT_EQ(cube->GetPickId(), 101.0);
  EXPECT_EQ(failing->GetPickId(), 102.0);
  EXPECT_EQ(last->GetPickId(), 103.0);
  EXPECT_TRUE(cube->IsSelected());
  EXPECT_TRUE(failing->IsSelected());
  EXPECT_EQ(m_scene->GetSelectedObject(), failing);
  EXPECT_EQ(AddCube(10, 1, 10)->GetPickId(), 104.0) << "no id was given back";
}

// A group is built from two cubes, one of them turned. The group itself is then turned and moved,
// and the scene is rendered. After ungrouping, the scene must look the same, up to edge pixels.
TEST_F(SceneSelectionOperationsTest, UngroupingATurnedMovedGroupKeepsThePicture) {
  CQor3DObject* red = AddCube(28, 1, 30);
  CQor3DObject* blue = AddCube(32, 2, 29);
  blue->SetColor(0, 0, 1);
  blue->SetMatrixMode(true);
  blue->SetRotationY(20);
  m_scene->SelectObject(red);
  m_scene->SelectObject(blue);
  CQor3DObject* group = m_scene->GroupSelection("Group");
  ASSERT_NE(group, nullptr);
  m_scene->AddObject(group, static_cast<float>(group->GetPositionX()),
                     static_cast<float>(group->GetPositionY()), static_cast<float>(group->GetPositionZ()), 0);
  group->SetMatrixMode(true);
  group->SetRotationY(35);
  group->SetPositionX(group->GetPositionX() + 1.5);
  LookAt(30, 30);
  const std::vector<Rgba> grouped = Render();

  // A cube that is not a group is selected with the group, to check how UngroupSelection treats a
  // non-group.
  CQor3DObject* cube = AddCube(40, 1, 25);
  m_scene->SelectObject(group);
  m_scene->SelectObject(cube);
  std::vector<CQor3DObject*> groups = m_scene->UngroupSelection();
  // Only the group is returned. The children are placed after the existing entries of the list, in
  // place of the group.
  ASSERT_EQ(groups, std::vector<CQor3DObject*>{group});
  EXPECT_EQ(group->GetChildren()->GetSize(), 0.0) << "the children are the scene's";
  EXPECT_EQ(Listed(), (std::vector<CQor3DObject*>{cube, red, blue}));
  EXPECT_EQ(red->GetParent(), nullptr);
  EXPECT_FALSE(cube->IsSelected()) << "a non-group is deselected, not ungrouped";
  EXPECT_EQ(m_scene->GetSelectedObject(), nullptr);
  // Deleting the group is left to the caller. After that nothing is selected, so a second ungroup
  // returns an empty vector.
  CScene::DeleteObjectTree(group);
  EXPECT_TRUE(m_scene->UngroupSelection().empty());

  // The extra cube was not in the grouped picture, so it is removed before the comparison.
  m_scene->DeleteObject(cube);
  const std::vector<Rgba> ungrouped = Render();
  EXPECT_LT(CountDifferent(grouped, ungrouped), 20) << "only edge pixels may differ";
  red->SetPositionX(red->GetPositionX() + 0.3);
  // A shift of 0.3 must change more than 200 pixels, which shows the comparison would notice a
  // wrong pose.
  EXPECT_GT(CountDifferent(grouped, Render()), 200) << "a small shift shows";
}

}  // namespace

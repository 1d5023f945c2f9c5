#include <gtest/gtest.h>

#include "CInheritanceManager.h"
#include "SketchUpTestSupport.h"

namespace sketchup_test {
namespace {

using sustandin::HandleOf;

// Drives the manager's calls straight against built records, with the
// library started around each test.
class CInheritanceManagerTest : public SketchUpReaderTest {
 protected:
  void SetUp() override { SUInitialize(); }
  void TearDown() override {
    SUTerminate();
    ExpectBalanced();
  }

  // Members are initialized in declaration order, so m_model exists before the materials and layer
  // are added to it; moving this line below them would use an unbuilt model.
  CSketchUpStandIn::Model& m_model = NewModel();
  // Its red of 1 is what the colour checks below find when this material is current; m_own's red
  // is 9.
  sustandin::Material& m_paint = m_model.AddMaterial("Paint", SUMaterialType_Colored, SUColor{1, 2, 3, 4});
  sustandin::Material& m_own = m_model.AddMaterial("Own", SUMaterialType_Colored, SUColor{9, 8, 7, 6});
  sustandin::Layer& m_layer = m_model.AddLayer("Layer");
};

// Refs are compared by the record they point at, not by contents.
bool Same(SUMaterialRef ref, const sustandin::Material& material) { return ref.ptr == &material; }

TEST_F(CInheritanceManagerTest, LevelsPassOnWhatTheyHoldAndPopBack) {
  // The checks below find this translation's x at m_values[12] and its z at m_values[14].
  auto& group = m_model.AddGroup(m_model.root, Translation(1, 2, 3));
  group.material = &m_paint;
  auto& face = m_model.AddFace(group.entities, Square(1.0));
  face.back = &m_own;
  face.layer = &m_layer;
  auto& edge = m_model.AddEdge(SUColor{50, 60, 70, 80});

  CInheritanceManager manager;
  // An empty manager has no layer or material, a colour with alpha 0 and the identity
  // transformation.
  EXPECT_FALSE(SUIsValid(manager.GetCurrentLayer()));
  EXPECT_FALSE(SUIsValid(manager.GetCurrentFrontMaterial()));
  EXPECT_EQ(manager.GetCurrentColor().alpha, 0);
  EXPECT_EQ(manager.GetCurrentTransform().m_values[15], 1.0);  // the identity

  manager.PushElement(HandleOf<SUGroupRef>(group));
  EXPECT_EQ(manager.GetCurrentColor().red, 1);
  // The face has a back material only, so its front is inherited from the group.
  manager.PushFace(HandleOf<SUFaceRef>(face));
  EXPECT_EQ(manager.GetDepth(), 2);
  EXPECT_TRUE(Same(manager.GetCurrentFrontMaterial(), m_paint));  // the group's, the face has none
  EXPECT_TRUE(Same(manager.GetCurrentBackMaterial(), m_own));
  EXPECT_EQ(manager.GetCurrentLayer().ptr, &m_layer);
  EXPECT_EQ(manager.GetCurrentColor().alpha, 0);  // the face's front: none
  EXPECT_EQ(manager.GetCurrentTransform().m_values[12], 1.0);

  // An edge passes on its colour and keeps the transformation.
  manager.PushEdge(HandleOf<SUEdgeRef>(edge));
  EXPECT_EQ(manager.GetDepth(), 3);
  EXPECT_EQ(manager.GetCurrentColor().green, 60);
  // One transformation per level, so three after three pushes.
  EXPECT_EQ(manager.GetTransforms().size(), 3u);
  EXPECT_EQ(manager.GetCurrentTransform().m_values[14], 3.0);
  EXPECT_TRUE(Same(manager.GetCurrentFrontMaterial(), m_paint));

  for (int i = 0; i < 4; ++i) manager.Pop();  // one more than pushed does nothing
  EXPECT_EQ(manager.GetDepth(), 0);
  EXPECT_TRUE(manager.GetTransforms().empty());
  EXPECT_FALSE(SUIsValid(manager.GetCurrentFrontMaterial()));
}

TEST_F(CInheritanceManagerTest, WithTheLayerFlagFacesTakeTheLayersMaterial) {
  m_layer.material = &m_paint;
  auto& face = m_model.AddFace(m_model.root, Square(1.0));
  face.front = &m_own;
  face.layer = &m_layer;

  // With the flag, the layer's material replaces both of the face's sides, and the colour follows
  // it (red 1).
  CInheritanceManager byLayer(true);
  byLayer.PushFace(HandleOf<SUFaceRef>(face));
  EXPECT_TRUE(Same(byLayer.GetCurrentFrontMaterial(), m_paint));
  EXPECT_TRUE(Same(byLayer.GetCurrentBackMaterial(), m_paint));
  EXPECT_EQ(byLayer.GetCurrentColor().red, 1);
  byLayer.Pop();

  // Without it, the face's own front material and colour (red 9) hold.
  CInheritanceManager byFace(false);
  byFace.PushFace(HandleOf<SUFaceRef>(face));
  EXPECT_TRUE(Same(byFace.GetCurrentFrontMaterial(), m_own));
  EXPECT_EQ(byFace.GetCurrentColor().red, 9);
  byFace.Pop();
}

}  // namespace
}  // namespace sketchup_test

// Colour, alpha, material and texture ids: what reaches the children of a
// group, what stays with the object, and what makes the geometry be rebuilt.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "CQor3DObject.h"

namespace {

using Rgba4 = std::array<float, 4>;

// Makes protected material, texture and dirty-flag members of CQor3DObject public, so tests can
// read and set them directly.
class Probe : public CQor3DObject {
 public:
  using CQor3DObject::m_ambient;
  using CQor3DObject::m_diffuse;
  using CQor3DObject::m_emission;
  using CQor3DObject::m_geometryDirty;
  using CQor3DObject::m_shininess;
  using CQor3DObject::m_specular;
  using CQor3DObject::m_sphereMap;
  using CQor3DObject::m_textureRepeat;
};

// Copies four floats from a member array into a comparable std::array.
Rgba4 Of(const float* v) { return {v[0], v[1], v[2], v[3]}; }

// Notes the order in which a colour reaches the objects of a tree.
class Recorder : public CQor3DObject {
 public:
  // The log is borrowed, not owned, and must outlive the recorder.
  Recorder(std::string name, std::vector<std::string>* log) : m_label(std::move(name)), m_log(log) {}
  // Logs before calling the base, so the log follows the order in which the base's SetColor visits
  // the tree.
  void SetColor(double r, double g, double b) override {
    m_log->push_back(m_label);
    CQor3DObject::SetColor(r, g, b);
  }

 private:
  std::string m_label;
  std::vector<std::string>* m_log;
};

// A group with a subgroup: group -> (middle -> leaf), side.
struct Tree {
  // The probes are members and children are added by pointer, so the tree lives exactly as long as
  // Tree.
  Probe group, middle, leaf, side;
  Tree() {
    middle.AddChild(&leaf);
    group.AddChild(&middle);
    group.AddChild(&side);
  }
};

}  // namespace

TEST(ObjectAppearanceTest, ColorReachesEveryDescendantButAlphaStaysWithTheGroup) {
  Tree t;
  t.group.SetColor(0.0, 0.0, 1.0);
  // Alpha is set on the group alone; the descendants are expected to keep 1.0.
  t.group.SetAlpha(0.5);
  for (Probe* o : {&t.group, &t.middle, &t.leaf, &t.side}) {
    EXPECT_DOUBLE_EQ(0.0, o->GetColorR());
    EXPECT_DOUBLE_EQ(1.0, o->GetColorB());
  }
  EXPECT_DOUBLE_EQ(0.5, t.group.GetAlpha());
  EXPECT_DOUBLE_EQ(1.0, t.middle.GetAlpha());
  EXPECT_DOUBLE_EQ(1.0, t.leaf.GetAlpha());
}

TEST(ObjectAppearanceTest, ValuesPassDownDepthFirstAfterTheObjectItself) {
  std::vector<std::string> log;
  Recorder group("group", &log), middle("middle", &log), leaf("leaf", &log), side("side", &log);
  middle.AddChild(&leaf);
  group.AddChild(&middle);
  group.AddChild(&side);
  group.SetColor(0.1, 0.2, 0.3);
  // The object comes first, then each child's whole subtree in the order added: middle before its
  // leaf, and leaf before side.
  EXPECT_EQ((std::vector<std::string>{"group", "middle", "leaf", "side"}), log);
}

// Each setter that passes its value down must reach the deepest descendant;
// the others change the object alone.
TEST(ObjectAppearanceTest, WhichSettersReachTheDescendants) {
  struct Case {
    const char* name;
    std::function<void(CQor3DObject&)> set;
    std::function<bool(Probe&)> changed;
    bool passedDown;
  };
  // The three-argument setters leave the fourth component as the object held it, so the
  // expectations are 0.8 alpha for ambient and 1.0 for specular.
  const Case cases[] = {
      {"SetAmbient", [](CQor3DObject& o) { o.SetAmbient(0.1f, 0.2f, 0.3f); },
       [](Probe& o) {
         return Of(o.m_ambient) == Rgba4{0.1f, 0.2f, 0.3f, 0.8f};
       },
       true},
      {"SetDiffuseG", [](CQor3DObject& o) { o.SetDiffuseG(0.4f); },
       [](Probe& o) { return o.m_diffuse[1] == 0.4f; }, true},
      {"SetSpecular", [](CQor3DObject& o) { o.SetSpecular(0.5f, 0.6f, 0.7f); },
       [](Probe& o) {
         return Of(o.m_specular) == Rgba4{0.5f, 0.6f, 0.7f, 1.0f};
       },
       true},
      {"SetSpecularB", [](CQor3DObject& o) { o.SetSpecularB(0.6f); },
       [](Probe& o) { return o.m_specular[2] == 0.6f; }, true},
      {"SetShininess", [](CQor3DObject& o) { o.SetShininess(20.0f); },
       [](Probe& o) { return o.m_shininess == 20.0f; }, true},
      {"SetTextureId", [](CQor3DObject& o) { o.SetTextureId(4); },
       [](Probe& o) { return o.GetTextureId() == 4; }, true},
      {"SetSideTextureId", [](CQor3DObject& o) { o.SetSideTextureId(3); },
       [](Probe& o) { return o.GetTopTextureId() == 3 && o.GetBottomTextureId() == 3; }, true},
      {"SetSphereMap", [](CQor3DObject& o) { o.SetSphereMap(true); }, [](Probe& o) { return o.m_sphereMap; },
       true},
      {"ResetMaterial", [](CQor3DObject& o) { o.ResetMaterial(); },
       [](Probe& o) { return o.GetColorR() == 0.7 && o.m_diffuse[2] == 0.0f; }, true},
      {"SetTextureRepeat", [](CQor3DObject& o) { o.SetTextureRepeat(true, 4); },
       [](Probe& o) { return o.m_textureRepeat == 4; }, false},
      {"ApplyMaterialPreset1", [](CQor3DObject& o) { o.ApplyMaterialPreset1(); },
       [](Probe& o) { return o.m_specular[3] == 2.0f; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tree t;
    // Set on the group only. passedDown says whether leaf, two levels down, and side see the
    // change; false rows expect neither to see it.
    c.set(t.group);
    EXPECT_TRUE(c.changed(t.group));
    EXPECT_EQ(c.passedDown, c.changed(t.leaf));
    EXPECT_EQ(c.passedDown, c.changed(t.side));
  }
}

TEST(ObjectAppearanceTest, MaterialPresetsSetTheWholeMaterialOfTheObjectAlone) {
  struct Case {
    const char* name;
    void (CQor3DObject::*apply)();
    Rgba4 ambient, diffuse, specular;
  };
  const Case cases[] = {
      {"default",
       &CQor3DObject::ApplyDefaultMaterialPreset,
       {0.8f, 0.8f, 0.8f, 0.8f},
       {0.8f, 0.8f, 0.8f, 0.8f},
       {1.0f, 1.0f, 1.0f, 1.0f}},
      {"1",
       &CQor3DObject::ApplyMaterialPreset1,
       {0.2f, 0.2f, 0.2f, 0.2f},
       {0.2f, 0.2f, 0.2f, 0.2f},
       {0.2f, 0.2f, 0.2f, 2.0f}},
      {"2",
       &CQor3DObject::ApplyMaterialPreset2,
       {0.8f, 0.8f, 0.8f, 0.8f},
       {0.8f, 0.8f, 0.8f, 0.8f},
       {0.2f, 0.2f, 0.2f, 0.2f}},
      {"3",
       &CQor3DObject::ApplyMaterialPreset3,
       {0.5f, 0.5f, 0.5f, 1.0f},
       {0.9f, 0.9f, 0.9f, 1.0f},
       {0.7f, 0.7f, 0.7f, 1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Probe object;
    object.ResetMaterial();  // every field away from every preset
    object.SetColor(0.0, 1.0, 0.0);
    object.SetAlpha(0.3);
    // Cleared so that the check below shows the preset itself marks the geometry dirty.
    object.m_geometryDirty = false;
    (object.*c.apply)();
    EXPECT_EQ(c.ambient, Of(object.m_ambient));
    EXPECT_EQ(c.diffuse, Of(object.m_diffuse));
    EXPECT_EQ(c.specular, Of(object.m_specular));
    EXPECT_EQ((Rgba4{0.0f, 0.0f, 0.0f, 1.0f}), Of(object.m_emission));
    // Every preset here sets shininess to 128 and emission to black with alpha 1.
    EXPECT_EQ(128.0f, object.m_shininess);
    // Presets change only the material: the colour and alpha set before them remain.
    EXPECT_DOUBLE_EQ(1.0, object.GetColorG());
    EXPECT_DOUBLE_EQ(0.3, object.GetAlpha());
    EXPECT_TRUE(object.m_geometryDirty);
  }

  Probe fresh;
  EXPECT_EQ((Rgba4{1.0f, 1.0f, 1.0f, 1.0f}), Of(fresh.m_specular));
  fresh.ApplyMaterialPreset4(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);
  // The expected ambient, 0.8 in all four components, is none of the twelve values passed.
  EXPECT_EQ((Rgba4{0.8f, 0.8f, 0.8f, 0.8f}), Of(fresh.m_ambient));
}

TEST(ObjectAppearanceTest, ResetMaterialSetsItsOwnMaterialAndColour) {
  Probe object;
  object.ResetMaterial();
  EXPECT_EQ((Rgba4{0.0f, 0.0f, 0.0f, 0.0f}), Of(object.m_ambient));
  EXPECT_EQ((Rgba4{1.0f, 1.0f, 0.0f, 1.0f}), Of(object.m_diffuse));
  EXPECT_EQ((Rgba4{1.0f, 0.502f, 0.0f, 1.0f}), Of(object.m_specular));
  EXPECT_EQ((Rgba4{0.0f, 0.0667f, 0.0f, 0.0f}), Of(object.m_emission));
  EXPECT_DOUBLE_EQ(0.7, object.GetColorR());
  EXPECT_DOUBLE_EQ(0.5, object.GetColorG());
  EXPECT_DOUBLE_EQ(0.1, object.GetColorB());
}

// What is recorded into the geometry (colour, alpha, material colours,
// textures) needs a rebuild; what every draw applies (shininess, sphere map)
// does not.
TEST(ObjectAppearanceTest, OnlyRecordedValuesMarkTheGeometryDirty) {
  struct Case {
    const char* name;
    std::function<void(CQor3DObject&)> set;
    bool dirty;
  };
  const Case cases[] = {
      {"SetShininess", [](CQor3DObject& o) { o.SetShininess(5.0f); }, false},
      {"SetSphereMap", [](CQor3DObject& o) { o.SetSphereMap(true); }, false},
      {"SetAmbientR", [](CQor3DObject& o) { o.SetAmbientR(0.5f); }, true},
      {"SetColor", [](CQor3DObject& o) { o.SetColor(0, 1, 0); }, true},
      {"SetAlpha", [](CQor3DObject& o) { o.SetAlpha(0.5); }, true},
      {"SetTopTextureId", [](CQor3DObject& o) { o.SetTopTextureId(2); }, true},
      {"SetTextureRepeat", [](CQor3DObject& o) { o.SetTextureRepeat(true, 3); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Probe object;
    // Each case starts with the flag cleared, so only its own setter can raise it.
    object.m_geometryDirty = false;
    c.set(object);
    EXPECT_EQ(c.dirty, object.m_geometryDirty);
  }
}

TEST(ObjectAppearanceTest, TextureRepeatCountsOnlyWhenSwitchedOn) {
  Probe object;
  // With repeat switched off the count is stored as 1, whatever is passed; 4 is kept only when
  // repeat is on.
  object.SetTextureRepeat(false, 4);
  EXPECT_EQ(1, object.m_textureRepeat);
  object.SetTextureRepeat(true, 4);
  EXPECT_EQ(4, object.m_textureRepeat);
  // A fresh object reports -1 for texture ids that were never set.
  EXPECT_EQ(-1, object.GetUpperFaceTextureId());
  EXPECT_EQ(-1, object.GetTextureId());
}

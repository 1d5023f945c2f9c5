#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ArchiveBytes.h"
#include "CArchiveException.h"
#include "CMemFile.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationObject.h"
#include "CQor3DAnimationObjectExt.h"
#include "CQor3DGLCommand.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "DocumentTestSupport.h"
#include "TextureProbe.h"

namespace {

using Bytes = ArchiveBytes::Bytes;

// A sphere's record of version 13: name, colour, repeat, texture id.
ArchiveBytes SphereEntry(const std::string& name) {
  return ArchiveBytes().Int(2).String(name).Doubles({0.5, 0.5, 0.5}).Int(1).Int(-1);
}

// An animation record whose box has the extent and centre given, with a
// spot for each object index listed.
ArchiveBytes Animation(const std::string& name, std::initializer_list<double> extentAndCentre,
                       std::initializer_list<int> objects = {}) {
  ArchiveBytes b;
  b.String(name).Doubles(extentAndCentre).Doubles({0, 0, 0, 0, 0, 0});
  b.Int(static_cast<int>(objects.size()));
  for (int index : objects)
    b.Int(index)
        .Bool(true)
        .Doubles({1, 2, 3, 0, 0, 0})
        .Doubles({1, 1, 1})
        .Bool(false)
        .String("")
        .Double(0)
        .Bool(false);
  return b.Int(0);
}

// A version-13 body without textures holding the entries and animations.
Bytes Body(int objectCount, const ArchiveBytes& objects, int animationCount, const ArchiveBytes& animations) {
  return ArchiveBytes().Int(13).Int(0).Int(objectCount).Raw(objects).Int(animationCount).Raw(animations);
}

// A nested entry of a version-13 body: code 18, the name, the body.
ArchiveBytes NestedEntry(const std::string& name, const Bytes& body) {
  return ArchiveBytes().Int(18).String(name).Raw(body);
}

// Bodies nested depth levels deep, the innermost empty.
Bytes NestedChain(int depth) {
  if (depth == 0) return Body(0, {}, 0, {});
  return Body(1, NestedEntry("n", NestedChain(depth - 1)), 0, {});
}

// Deletes an object outside any scene with its children: the class for
// code 19 leaves its children to whoever owns it, as the scene does.
struct DeleteWithChildren {
  void operator()(CQor3DObject* object) const {
    CQor3DObjectList* children = object->GetChildren();
    for (double i = 0; i < children->GetSize(); ++i) {
      CQor3DObject* child = children->GetAt(i);
      children->SetAt(i, nullptr);
      if (child) (*this)(child);
    }
    children->DetachAll();
    delete object;
  }
};
typedef std::unique_ptr<CQor3DObject, DeleteWithChildren> OwnedObject;

class CSceneNestedImportTest : public ::testing::Test {
 protected:
  void SetUp() override { m_folder = TestFolder("nested-import-test"); }

  // Reads the bytes as a nested body of the code; the caller owns the result.
  OwnedObject ReadNested(const Bytes& bytes, int code = 18) {
    OwnedObject object;
    EXPECT_EQ(
        ArchiveBytes::Read(bytes, [&](CArchive& ar) { object.reset(m_scene.ReadNestedContent(ar, code)); }),
        0u);
    return object;
  }
  template <class Owner>
  static CQor3DAnimationObject& AsNested(const Owner& object) {
    return dynamic_cast<CQor3DAnimationObject&>(*object);
  }
  std::string Path(const std::string& name) const { return m_folder + name; }
  void ReadDocument(const Bytes& bytes, CScene& scene, AnimationList& animations) {
    WriteFileBytes(Path("in.3DQorAnimation"), bytes);
    scene.ReadContent(Path("in.3DQorAnimation").c_str(), &animations.list);
  }
  // A small document (see WriteSmallDocument) in the test's folder.
  std::string SmallDocument(const std::string& name, int side = 0, int green = 0) {
    WriteSmallDocument(Path(name), side ? Path(name + ".bmp") : "", side, green);
    return Path(name);
  }

  CScene m_scene;
  std::string m_folder;
};

TEST_F(CSceneNestedImportTest, TheBodysObjectsBecomeChildrenOutsideTheScene) {
  const auto object = ReadNested(Body(1, SphereEntry("ball"), 0, {}));
  ASSERT_TRUE(object);
  EXPECT_EQ(object->GetTypeCode(), 18);
  EXPECT_EQ(m_scene.GetObjectList()->GetSize(), 0);
  ASSERT_EQ(object->GetChildren()->GetSize(), 1);
  CQor3DObject* child = object->GetChildren()->GetAt(0);
  EXPECT_EQ(child->GetName(), "ball");
  EXPECT_EQ(child->GetParent(), object.get());
  EXPECT_TRUE(child->IsImmediateMode());
  EXPECT_TRUE(child->IsMatrixMode());
  EXPECT_TRUE(child->HasOwnGeometry());
  // Without animations: the default box of 0.25 and no state chosen.
  EXPECT_EQ(object->GetNormalizeScaleX(), 4.0);
  EXPECT_EQ(object->GetNormalizeScaleZ(), 4.0);
  EXPECT_EQ(object->GetAnimationCenterY(), 0.0);
  EXPECT_EQ(AsNested(object).GetCurrentAnimation(), nullptr);
}

// "Initialize" is shown even when it is not first; with two of that name the
// first is shown and the last one's box scales the content.
TEST_F(CSceneNestedImportTest, TheInitializeAnimationIsChosenAndItsBoxNormalises) {
  ArchiveBytes animations;
  animations.Raw(Animation("Walk", {2, 2, 2, 0, 0, 0}, {0}));
  animations.Raw(Animation("Initialize", {4, 4, 4, 0, 0, 0}, {0}));
  animations.Raw(Animation("Initialize", {8, 0.5, 8, 1, 2, 3}, {0}));
  const auto object = ReadNested(Body(1, SphereEntry("ball"), 3, animations));
  ASSERT_TRUE(object);
  CQor3DAnimationObject& nested = AsNested(object);
  ASSERT_EQ(nested.GetAnimations()->GetSize(), 3);
  EXPECT_EQ(nested.GetCurrentAnimation(), nested.GetAnimations()->GetAt(1));
  EXPECT_EQ(nested.GetStateName(), "Initialize");
  EXPECT_EQ(object->GetNormalizeScaleX(), 0.125);
  EXPECT_EQ(object->GetNormalizeScaleY(), 2.0);
  EXPECT_EQ(object->GetAnimationCenterZ(), 3.0);
  // The chosen animation was evaluated at 0: the child stands on its spot.
  EXPECT_EQ(object->GetChildren()->GetAt(0)->GetPositionY(), 2.0);

  const auto first = ReadNested(Body(1, SphereEntry("ball"), 1, Animation("Walk", {2, 2, 2, 0, 0, 0}, {0})));
  EXPECT_EQ(AsNested(first).GetStateName(), "Walk");
  EXPECT_EQ(first->GetNormalizeScaleY(), 0.5);
}

// Bounds come from the file unchecked: an axis of extent 0 keeps the default
// scale instead of an infinite one, and an axis whose bounds are not finite
// (a document whose "Initialize" animation places nothing stores -inf) or
// reversed keeps the default scale about centre 0, rather than collapsing,
// vanishing or mirroring the nested content.
TEST_F(CSceneNestedImportTest, UnusableBoundsKeepTheDefaultScaleAboutCentreZero) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    std::initializer_list<double> bounds;  // extent x, y, z, centre x, y, z
    double scale[3];
    double centre[3];
  };
  const Case cases[] = {
      {"empty extent", {0, 2, 0, 1, 1, 1}, {4, 0.5, 4}, {1, 1, 1}},
      {"nothing placed", {-inf, -inf, -inf, -inf, -inf, -inf}, {4, 4, 4}, {0, 0, 0}},
      {"not a number", {2, nan, 2, 1, nan, 1}, {0.5, 4, 0.5}, {1, 0, 1}},
      {"infinite", {inf, 2, 2, 1, 1, inf}, {4, 0.5, 4}, {0, 1, 0}},
      {"reversed", {-2, 2, 2, 1, 1, 1}, {4, 0.5, 0.5}, {0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto object = ReadNested(Body(0, {}, 1, Animation("Initialize", c.bounds)));
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetNormalizeScaleX(), c.scale[0]);
    EXPECT_EQ(object->GetNormalizeScaleY(), c.scale[1]);
    EXPECT_EQ(object->GetNormalizeScaleZ(), c.scale[2]);
    EXPECT_EQ(object->GetAnimationCenterX(), c.centre[0]);
    EXPECT_EQ(object->GetAnimationCenterY(), c.centre[1]);
    EXPECT_EQ(object->GetAnimationCenterZ(), c.centre[2]);
  }
}

TEST_F(CSceneNestedImportTest, ANegativeCodeEndsTheObjectList) {
  const auto object = ReadNested(
      Body(3, ArchiveBytes().Raw(SphereEntry("ball")).Int(-1), 1, Animation("a", {1, 1, 1, 0, 0, 0}, {0})));
  ASSERT_TRUE(object);
  EXPECT_EQ(object->GetChildren()->GetSize(), 1);
  EXPECT_EQ(AsNested(object).GetAnimations()->GetSize(), 1);
}

// Code 19 keeps the children and drops the animations.
TEST_F(CSceneNestedImportTest, Code19TakesTheChildrenWithoutAnimations) {
  const auto object =
      ReadNested(Body(1, SphereEntry("ball"), 1, Animation("a", {1, 1, 1, 0, 0, 0}, {0})), 19);
  ASSERT_TRUE(object);
  EXPECT_NE(dynamic_cast<CQor3DAnimationObjectExt*>(object.get()), nullptr);
  EXPECT_EQ(object->GetChildren()->GetSize(), 1);
  EXPECT_EQ(object->GetAnimations(), nullptr);
}

// The class of code 19 reports the code of its box, 8, and keeps no
// animations; saved and opened again, and again, it is still a nested object
// of code 19 with the same children.
TEST_F(CSceneNestedImportTest, ACode19ObjectKeepsItsChildrenThroughSaveAndOpen) {
  auto scene = std::make_unique<CScene>();
  CQor3DObject* holder = scene->CreateObject(CQor3DTypeCode::kNestedAnimationExt);
  holder->SetName("holder");
  CQor3DObject* ball = scene->CreateObject(CQor3DTypeCode::kSphere);
  ball->SetName("ball");
  CQor3DObject* box = scene->CreateObject(CQor3DTypeCode::kCube);
  box->SetName("box");
  box->SetSizeY(2.0f);
  holder->AddChild(ball);
  holder->AddChild(box);
  scene->AddObject(holder, 1, 0, 1, 0);
  auto animations = std::make_unique<AnimationList>();
  animations->Add(*scene, "Initialize")->AddObject(holder);

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const Bytes body = BodyOf(*scene, &animations->list);
    auto read = std::make_unique<CScene>();
    auto readAnimations = std::make_unique<AnimationList>();
    ReadDocument(body, *read, *readAnimations);
    ASSERT_EQ(read->GetObjectList()->GetSize(), 1);
    CQor3DObject* nested = read->GetObjectList()->GetAt(0);
    EXPECT_NE(dynamic_cast<CQor3DAnimationObjectExt*>(nested), nullptr);
    EXPECT_EQ(nested->GetName(), "holder");
    CQor3DObjectList& children = *nested->GetChildren();
    ASSERT_EQ(children.GetSize(), 2);
    EXPECT_EQ(children.GetAt(0)->GetName(), "ball");
    EXPECT_EQ(children.GetAt(0)->GetTypeCode(), 2);
    EXPECT_EQ(children.GetAt(1)->GetName(), "box");
    EXPECT_EQ(children.GetAt(1)->GetTypeCode(), 4);
    EXPECT_EQ(children.GetAt(1)->GetSizeY(), 2.0);
    animations = std::move(readAnimations);
    scene = std::move(read);
  }
  animations.reset();
}

// Entries of nested objects in a main body: named from version 10, read
// straight into the body before.
TEST_F(CSceneNestedImportTest, NestedEntriesOfTheMainBodyByVersion) {
  for (int version : {7, 10}) {
    SCOPED_TRACE(version);
    ArchiveBytes body;
    body.Int(version).Int(0).Int(1).Int(18);
    if (version >= 10) body.String("inner");
    body.Int(version).Int(0).Int(1).Int(2).String("ball").Doubles({0, 0, 0}).Int(1).Int(0);
    body.Int(1).Raw(Animation("Initial Animation", {0, 0, 0, 0, 0, 0}, {0}));

    CScene scene;
    AnimationList animations;
    ReadDocument(body, scene, animations);
    ASSERT_EQ(scene.GetObjectList()->GetSize(), 1);
    CQor3DObject* nested = scene.GetObjectList()->GetAt(0);
    EXPECT_EQ(nested->GetTypeCode(), 18);
    EXPECT_EQ(nested->GetName(), version >= 10 ? "inner" : "");
    EXPECT_EQ(nested->GetChildren()->GetSize(), 1);
    EXPECT_EQ(animations[0]->GetSpotAt(0)->GetObject(), nested);
  }
}

// A nested body that fails stops the whole read: nothing of the document
// stays, and nothing leaks.
TEST_F(CSceneNestedImportTest, AFailingNestedBodyFailsTheDocument) {
  const Bytes broken = Body(2, ArchiveBytes().Raw(SphereEntry("ball")).Int(14), 0, {});
  const Bytes document =
      Body(2, ArchiveBytes().Raw(SphereEntry("outer")).Raw(NestedEntry("n", broken)), 0, {});
  ExpectDocumentRejected(Path("in.3DQorAnimation"), document, CArchiveException::badClass);
}

TEST_F(CSceneNestedImportTest, NestingDeeperThanTheLimitIsRefused) {
  for (int depth : {CScene::kMaxNestedDepth, CScene::kMaxNestedDepth + 1}) {
    SCOPED_TRACE(depth);
    CScene scene;
    AnimationList animations;
    const Bytes document = Body(1, NestedEntry("n", NestedChain(depth - 1)), 0, {});
    if (depth <= CScene::kMaxNestedDepth) {
      ReadDocument(document, scene, animations);
      EXPECT_EQ(scene.GetObjectList()->GetSize(), 1);
    } else {
      EXPECT_THROW(ReadDocument(document, scene, animations), CArchiveException);
      EXPECT_EQ(scene.GetObjectList()->GetSize(), 0);
    }
  }

  // Nor is such a document written: it could not be read again.
  CScene scene;
  AnimationList animations;
  CQor3DObject* outer = scene.CreateObject(CQor3DTypeCode::kNestedAnimation);
  scene.AddObject(outer, 0, 0, 0, 0);
  animations.Add(scene, "a")->AddObject(outer);
  for (int level = 0; level < CScene::kMaxNestedDepth; ++level) {
    CQor3DObject* inner = scene.CreateObject(CQor3DTypeCode::kNestedAnimation);
    CQor3DAnimation* animation = scene.CreateAnimation();
    animation->AddObject(inner);
    outer->AddAnimation(animation);
    outer->AddChild(inner);
    outer = inner;
  }
  const std::string target = Path("deep.3DQorAnimation");
  WriteFileBytes(target, {7});
  EXPECT_THROW(scene.WriteContentToFile(target.c_str(), &animations.list), CArchiveException);
  EXPECT_EQ(ReadFileBytes(target), Bytes{7});
}

TEST_F(CSceneNestedImportTest, ImportingADocumentGivesANewObjectEachTime) {
  const std::string path = SmallDocument("small.3DQorAnimation");
  std::unique_ptr<CQor3DObject> first(m_scene.ImportAnimationDocument(path.c_str(), 18));
  std::unique_ptr<CQor3DObject> second(m_scene.ImportAnimationDocument(path.c_str(), 18));
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->GetChildren()->GetAt(0), second->GetChildren()->GetAt(0));
  ASSERT_EQ(first->GetChildren()->GetSize(), 2);
  EXPECT_EQ(first->GetChildren()->GetAt(1)->GetName(), "sphere");
  EXPECT_EQ(AsNested(first).GetStateName(), "Initialize");
  EXPECT_EQ(m_scene.GetObjectList()->GetSize(), 0);

  EXPECT_EQ(m_scene.ImportAnimationDocument(Path("absent.3DQorAnimation").c_str(), 18), nullptr);
  const Bytes whole = ReadFileBytes(path);
  WriteFileBytes(Path("cut.3DQorAnimation"), Bytes(whole.begin(), whole.end() - 1));
  EXPECT_EQ(m_scene.ImportAnimationDocument(Path("cut.3DQorAnimation").c_str(), 18), nullptr);
}

// The texture ids of an imported document's objects name the slots its
// textures take in this scene's table, not this scene's own textures; an
// image the table already holds is shared.
TEST_F(CSceneNestedImportTest, ImportedTextureIdsNameTheImportedTextures) {
  WriteFileBytes(Path("host.bmp"), BitmapBytes(4, 0, 0, 255));
  ASSERT_EQ(m_scene.LoadTextureFile(Path("host.bmp").c_str(), Path("host.bmp").c_str()), 0);

  std::unique_ptr<CQor3DObject> other(
      m_scene.ImportAnimationDocument(SmallDocument("other.3DQorAnimation", 8, 255).c_str(), 18));
  ASSERT_TRUE(other);
  const int slot = other->GetChildren()->GetAt(0)->GetTextureId();
  EXPECT_EQ(slot, 1);
  EXPECT_EQ(TextureLevelSize(m_scene, slot), std::make_pair(8, 8));

  // The same image again takes no new slot.
  std::unique_ptr<CQor3DObject> same(
      m_scene.ImportAnimationDocument(SmallDocument("same.3DQorAnimation", 8, 255).c_str(), 18));
  EXPECT_EQ(same->GetChildren()->GetAt(0)->GetTextureId(), 1);
  EXPECT_EQ(m_scene.GetTextureIds()->GetSize(), 2);
}

// A record inside an object record that repeats a texture of the table names
// that slot instead of taking a new one each time a document is read.
TEST_F(CSceneNestedImportTest, AnObjectRecordRepeatingATextureNamesItsSlot) {
  WriteFileBytes(Path("known.bmp"), BitmapBytes(4, 0, 0, 255));
  ASSERT_EQ(m_scene.LoadTextureFile(Path("known.bmp").c_str(), Path("known.bmp").c_str()), 0);
  const Bytes known = ArchiveBytes::Written([&](CArchive& ar) { m_scene.WriteEmbeddedFile(13, ar, 0); });
  const Bytes other = ArchiveBytes().String("bmp").Uint(0).Get();
  CQor3DObject reader;
  auto slotOf = [&](const Bytes& record) {
    int slot = -2;
    EXPECT_EQ(
        ArchiveBytes::Read(record, [&](CArchive& ar) { slot = reader.ReadEmbeddedFile(13, ar, &m_scene); }),
        0u);
    return slot;
  };
  EXPECT_EQ(slotOf(known), 0);
  EXPECT_EQ(slotOf(other), -1);
  EXPECT_EQ(m_scene.GetTextureIds()->GetSize(), 1);
  const Bytes image = BitmapBytes(2, 1, 2, 3);
  EXPECT_EQ(slotOf(ArchiveBytes().String("bmp").Uint(static_cast<uint32_t>(image.size())).Raw(image)), 1);
  EXPECT_EQ(TextureLevelSize(m_scene, 1), std::make_pair(2, 2));
}

// Whether the object's recorded commands bind a texture.
bool BindsATexture(CQor3DObject& object) {
  object.BuildGeometry();
  CQor3DGLCommandArray& commands = object.GetCommands();
  for (int i = 0; i < commands.GetSize(); ++i)
    if (commands[i] && commands[i]->GetOpcode() == CQor3DGLCommand::kBindTexture) return true;
  return false;
}

// A document imported inside an imported document draws its textures too:
// its objects are grandchildren of the object added to the scene.
TEST_F(CSceneNestedImportTest, TheObjectsOfADocumentNestedTwiceDrawTheirTextures) {
  const std::string inner = SmallDocument("inner.3DQorAnimation", 8, 255);
  {
    CScene middle;
    CQor3DObject* nested = middle.ImportAnimationDocument(inner.c_str(), 18);
    ASSERT_TRUE(nested);
    middle.AddObject(nested, 0, 0, 0, 0);
    AnimationList animations;
    animations.Add(middle, "Initialize")->AddObject(nested);
    middle.WriteContentToFile(Path("middle.3DQorAnimation").c_str(), &animations.list);
  }
  CQor3DObject* once = m_scene.ImportAnimationDocument(inner.c_str(), 18);
  CQor3DObject* twice = m_scene.ImportAnimationDocument(Path("middle.3DQorAnimation").c_str(), 18);
  ASSERT_TRUE(once && twice);
  m_scene.AddObject(once, 0, 0, 0, 0);
  m_scene.AddObject(twice, 0, 0, 0, 0);
  CQor3DObject* child = once->GetChildren()->GetAt(0);
  CQor3DObject* grandchild = twice->GetChildren()->GetAt(0)->GetChildren()->GetAt(0);
  ASSERT_GE(grandchild->GetTextureId(), 0);
  EXPECT_TRUE(BindsATexture(*child));
  EXPECT_TRUE(BindsATexture(*grandchild));
}

}  // namespace

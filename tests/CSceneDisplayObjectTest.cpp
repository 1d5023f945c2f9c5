#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>
#include <string>

#include "ArchiveBytes.h"
#include "CQor3DDepartmentObject.h"
#include "CQor3DTypeCode.h"
#include "CountedObject.h"
#include "DocumentTestSupport.h"
#include "WidgetTestSupport.h"

namespace {

using Bytes = ArchiveBytes::Bytes;

class SceneDisplayObjectTest : public DisplayObjectTest {
 protected:
  CountedObject* AddCounted(int* deaths) {
    auto* object = new CountedObject(deaths);
    scene->AddObject(object, 10, 0, 10, 0);
    return object;
  }
};

TEST_F(SceneDisplayObjectTest, TheFactoryMakesTheDisplayObjectsAsReset) {
  struct Case {
    int code;
    const char* name;
  };
  for (const Case& c : {Case{17, "department"}, Case{20, "bar graph"}, Case{21, "gauge"},
                        Case{22, "generic output"}, Case{23, "output container"}}) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CQor3DObject> object(scene->CreateObject(c.code));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetTypeCode(), c.code);
    EXPECT_EQ(object->GetScene(), scene.get());
    EXPECT_EQ(object->GetTextureId(), -1);
    if (c.code >= 20 && c.code <= 22) {
      EXPECT_EQ(object->GetAuxVectorX(), 0.01) << "near-black text";
      EXPECT_EQ(object->GetValue(), 0.0);
    }
  }
}

// A widget deleted through the scene leaves its container, whose next build
// would otherwise follow the freed pointer.
TEST_F(SceneDisplayObjectTest, ADeletedWidgetLeavesItsContainer) {
  CQor3DObject* container = Add(23);
  CQor3DObject* other = Add(23);
  CQor3DObject* a = Add(21);
  CQor3DObject* b = Add(20);
  container->AddOutput(a);
  container->AddOutput(b);
  other->AddOutput(a);  // held twice: its parent is the second one
  scene->DeleteObject(a);
  ASSERT_EQ(container->GetOutputCount(), 1);
  EXPECT_EQ(container->GetOutput(0), b);
  EXPECT_EQ(other->GetOutputCount(), 0);
  EXPECT_DOUBLE_EQ(b->GetSizeY(), 1.0) << "the rest is laid out anew";
  ClearToFrontView(-20, 20, -20, 20);
  container->Draw();
  other->Draw();

  scene->DeleteObject(container);
  EXPECT_EQ(b->GetParent(), nullptr);
  EXPECT_EQ(scene->GetObjectList()->GetSize(), 2.0) << "the widget stays in the scene";
  b->Draw();
}

TEST_F(SceneDisplayObjectTest, DeletingADepartmentDeletesOnlyWhatNothingElseHolds) {
  int listedDeaths = 0, twiceDeaths = 0, onceDeaths = 0, sharedDeaths = 0;
  auto* department = static_cast<CQor3DDepartmentObject*>(Add(17));
  auto* second = static_cast<CQor3DDepartmentObject*>(Add(17));
  CountedObject* listed = AddCounted(&listedDeaths);
  auto* twice = new CountedObject(&twiceDeaths);
  auto* once = new CountedObject(&onceDeaths);
  auto* shared = new CountedObject(&sharedDeaths);
  for (CQor3DObject* member : {static_cast<CQor3DObject*>(listed), static_cast<CQor3DObject*>(twice),
                               static_cast<CQor3DObject*>(once), static_cast<CQor3DObject*>(twice),
                               static_cast<CQor3DObject*>(shared)})
    department->AddMember(member);
  second->AddMember(shared);

  scene->DeleteObject(department);
  EXPECT_EQ(listedDeaths, 0) << "still in \"Object List\"";
  EXPECT_EQ(twiceDeaths, 1);
  EXPECT_EQ(onceDeaths, 1);
  EXPECT_EQ(sharedDeaths, 0) << "the second department still draws it";
  ClearToFrontView(-20, 20, -20, 20);
  listed->Draw();
  second->Draw();

  // A member deleted through the scene leaves the departments that hold it.
  scene->DeleteObject(listed);
  EXPECT_EQ(listedDeaths, 1);
  int held = 0;
  second->GetChildren()->ForEach([&](CQor3DObject*) { ++held; });
  EXPECT_EQ(held, 1);

  // The scene going deletes each remaining object once, a department's
  // member that is also in "Object List" included.
  auto* last = new CountedObject(&listedDeaths);
  scene->AddObject(last, 0, 0, 0, 0);
  second->AddMember(last);
  scene.reset();
  EXPECT_EQ(sharedDeaths, 1);
  EXPECT_EQ(listedDeaths, 2);
}

// Every class here stores only its base record, so a document holding them
// opens and is written back byte for byte; what is not stored comes back
// empty.
TEST_F(SceneDisplayObjectTest, AVersion13BodyWithEveryDisplayObjectReadsBackToTheSameBytes) {
  const std::string folder = TestFolder("display-object-document");
  WriteFileBytes(folder + "red.bmp", BitmapBytes(4, 0, 0, 255));
  const int red = scene->LoadTextureFile((folder + "red.bmp").c_str(), (folder + "red.bmp").c_str());
  AnimationList animations;
  CQor3DAnimation* animation = animations.Add(*scene, "Initial Animation");
  animation->AddSequence(scene->CreateSequence(1.0));
  int i = 0;
  for (int code : {17, 20, 21, 22, 23}) {
    CQor3DObject* object = Add(code);
    object->SetName(("display " + std::to_string(code)).c_str());
    object->SetColor(0.1 * i, 0.5, 0.25);
    object->SetTextureRepeat(true, i + 1);
    if (i % 2) object->SetTextureId(red);
    object->SetValue(0.5);
    object->SetLabel1("not stored");
    object->SetPositionX(2.0 * i++);
    animation->AddObject(object);
  }
  CQor3DObject* department = scene->GetObjectList()->GetAt(0);
  static_cast<CQor3DDepartmentObject*>(department)
      ->AddMember(scene->CreateObject(CQor3DTypeCode::kGenericOutput));
  scene->GetObjectList()->GetAt(4)->AddOutput(scene->GetObjectList()->GetAt(2));
  const Bytes body = BodyOf(*scene, &animations.list);
  ASSERT_EQ(ArchiveBytes().Int(13).Get(), Bytes(body.begin(), body.begin() + 4));

  CScene read;
  AnimationList readAnimations;
  WriteFileBytes(folder + "in.3DQorAnimation", body);
  read.ReadContent((folder + "in.3DQorAnimation").c_str(), &readAnimations.list);
  ASSERT_EQ(read.GetObjectList()->GetSize(), 5.0);
  EXPECT_EQ(BodyOf(read, &readAnimations.list), body);

  // What the record does not hold comes back empty.
  CQor3DObjectList* objects = read.GetObjectList();
  EXPECT_EQ(objects->GetAt(0)->GetTypeCode(), 17);
  EXPECT_EQ(objects->GetAt(0)->GetChildren()->GetSize(), 0.0);
  EXPECT_EQ(objects->GetAt(2)->GetName(), CString("display 21"));
  EXPECT_EQ(objects->GetAt(2)->GetValue(), 0.0);
  EXPECT_EQ(objects->GetAt(2)->GetParent(), nullptr);
  EXPECT_EQ(objects->GetAt(4)->GetOutputCount(), 0);
  ClearToFrontView(-20, 20, -20, 20);
  objects->ForEach([](CQor3DObject* object) { object->Draw(); });
}

// A document of every display object, its department holding a member and
// its container a widget, cut at any byte: the read fails with an archive
// error and takes back every object it had made, the arms, department and
// container included.
TEST_F(SceneDisplayObjectTest, ADocumentOfDisplayObjectsCutAtAnyByteFailsAndLeavesNothing) {
  AnimationList animations;
  CQor3DAnimation* animation = animations.Add(*scene, "Initial Animation");
  animation->AddSequence(scene->CreateSequence(1.0));
  for (int code : {5, 6, 10, 17, 20, 21, 22, 23}) {
    CQor3DObject* object = Add(code);
    object->SetName(("display " + std::to_string(code)).c_str());
    animation->AddObject(object);
  }
  CQor3DObjectList* objects = scene->GetObjectList();
  static_cast<CQor3DDepartmentObject*>(objects->GetAt(3))->AddMember(objects->GetAt(0));
  objects->GetAt(7)->AddOutput(objects->GetAt(5));
  const Bytes body = BodyOf(*scene, &animations.list);

  // Every cut inside the objects; past them every cut takes back the same
  // objects, so every 16th byte and the last one are enough.
  AnimationList none;
  const size_t objectsEnd = BodyOf(*scene, &none.list).size() - sizeof(int);

  // One scene reads every cut: each failed read must leave it as empty as
  // it found it.
  const std::string path = TestFolder("display-object-cut") + "cut.3DQorAnimation";
  CScene read;
  for (size_t size = 0; size < body.size(); ++size) {
    if (size > objectsEnd && (size - objectsEnd) % 16 != 0 && size + 1 != body.size()) continue;
    SCOPED_TRACE(size);
    WriteFileBytes(path, Bytes(body.begin(), body.begin() + static_cast<long>(size)));
    AnimationList readAnimations;
    EXPECT_THROW(read.ReadContent(path.c_str(), &readAnimations.list), CArchiveException);
    EXPECT_EQ(read.GetObjectList()->GetSize(), 0.0);
    EXPECT_EQ(readAnimations.list.GetSize(), 0);
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ArchiveBytes.h"
#include "CArchiveException.h"
#include "CFileException.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DCompactMatrix.h"
#include "CQor3DStepExtras.h"
#include "CQor3DListStorage.h"
#include "CQor3DObject.h"
#include "CQor3DRecordPool.h"
#include "CQor3DSizedPools.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "CTempFolder.h"
#include "DocumentTestSupport.h"
#include "GLTestContext.h"
#include "PictureFiles.h"
#include "TextureProbe.h"

namespace fs = std::filesystem;

namespace {

using Bytes = ArchiveBytes::Bytes;

const double kZeroBounds[12] = {};

ArchiveBytes EmbeddedRecord(const std::string& extension, const Bytes& content) {
  return ArchiveBytes().String(extension).Uint(static_cast<uint32_t>(content.size())).Raw(content);
}

// Spot and step records of a file of version v, from the record tables. The
// spot is no placeholder unless an anchor face is given.
ArchiveBytes Spot(int v, int index, double x, double y, double z, double size, int anchorFace = -1) {
  ArchiveBytes b;
  b.Int(index).Bool(true).Doubles({x, y, z, 0, 0, 0}).Doubles({size, size, size}).Bool(anchorFace >= 0);
  if (v >= 6) b.String("").Double(0);
  if (v >= 9) b.Bool(false);
  if (v >= 12 && anchorFace >= 0) b.Int(anchorFace);
  return b;
}

ArchiveBytes Step(int v, int index, double x, double y, double z) {
  ArchiveBytes b;
  b.Int(index).Int(0).Bool(true).Doubles({x, y, z, 0, 0, 0});
  if (v >= 6) b.String("").Double(0).Double(100);
  if (v >= 9) b.Bool(false);
  if (v >= 11) b.Bool(true).Double(2.5);
  return b;
}

// A body of version v built by hand: (from version 7) a red texture; a cube
// "Box" whose bottom face carries a green texture embedded in its record; a
// sphere "Ball"; a vertex-defined solid stored under code 9 without
// commands; one animation placing the cube and the sphere, with one
// sequence.
Bytes HandBuiltBody(int v) {
  ArchiveBytes b;
  b.Int(v);
  if (v >= 7) b.Int(1).Raw(EmbeddedRecord("bmp", BitmapBytes(4, 0, 0, 255)));
  b.Int(3);
  b.Int(4).String("Box").Doubles({0.1, 0.2, 0.3}).Int(2);
  if (v < 7) b.Int(-1);                                                    // no old texture
  b.Int(0).Raw(EmbeddedRecord("bmp", BitmapBytes(8, 0, 255, 0))).Int(-1);  // bottom, top
  b.Int(2).String("Ball").Doubles({0.5, 0.6, 0.7}).Int(1);
  if (v < 7) b.Int(-1);
  b.Int(9).String("Solid").Doubles({0, 0, 0}).Int(1);
  if (v < 7) b.Int(-1);
  b.Int(0);  // commands
  b.Int(1).String("Initial Animation");
  for (double d : kZeroBounds) b.Double(d);
  b.Int(2).Raw(Spot(v, 0, 1, 2, 3, 2)).Raw(Spot(v, 1, 4, 5, 6, 1, 3));
  b.Int(1).Double(1.0).Int(2).Raw(Step(v, 0, 7, 8, 9)).Raw(Step(v, 1, 10, 11, 12));
  return b;
}

// The body of a document that holds one vertex solid of those recorded
// commands, and no animation.
ArchiveBytes SolidBody(const std::vector<ArchiveBytes>& commands) {
  ArchiveBytes body;
  body.Int(13).Int(0).Int(1);
  body.Int(16).String("").Doubles({0, 0, 0}).Int(1).Int(-1);
  body.Int(static_cast<int>(commands.size()));
  for (const ArchiveBytes& command : commands) body.Raw(command);
  return body.Int(0);
}

// The body of a document that holds only the empty first animation.
ArchiveBytes EmptyBody(const std::string& animationName) {
  ArchiveBytes b;
  b.Int(13).Int(0).Int(0).Int(1).String(animationName);
  for (double d : kZeroBounds) b.Double(d);
  return b.Int(0).Int(0);
}

class CSceneDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override { m_folder = TestFolder("document-test"); }

  std::string Path(const std::string& name) const { return m_folder + name; }
  // Reads the bytes as a document into the scene and the list.
  void ReadBytes(const Bytes& bytes, CScene& scene, AnimationList& animations) {
    WriteFileBytes(Path("in.3DQorAnimation"), bytes);
    scene.ReadContent(Path("in.3DQorAnimation").c_str(), &animations.list);
  }
  // Reads a document of one vertex solid of those commands, which takes size
  // bytes; the solid, which must keep every command, or null.
  CQor3DObject* ReadSolid(const std::vector<ArchiveBytes>& commands, size_t size, CScene& scene,
                          AnimationList& animations) {
    const ArchiveBytes body = SolidBody(commands);
    EXPECT_EQ(body.Get().size(), size);
    ClearGLErrors();
    ReadBytes(body, scene, animations);
    if (scene.GetObjectList()->GetSize() != 1) return nullptr;
    CQor3DObject* solid = scene.GetObjectList()->GetAt(0);
    EXPECT_EQ(solid->GetCommands().GetSize(), static_cast<int>(commands.size()));
    return solid;
  }
  void ExpectRejected(const Bytes& bytes, int cause) {
    ExpectDocumentRejected(Path("in.3DQorAnimation"), bytes, cause);
  }
  // A texture file in the test's folder, loaded into the scene.
  int LoadBitmap(CScene& scene, const std::string& name, int blue, int green, int red) {
    WriteFileBytes(Path(name), BitmapBytes(4, blue, green, red));
    return scene.LoadTextureFile(Path(name).c_str(), Path(name).c_str());
  }

  std::string m_folder;
};

TEST_F(CSceneDocumentTest, TheEmptyNewDocumentIs138Bytes) {
  CScene scene;
  AnimationList animations;
  animations.Add(scene, "Initial Animation");
  const Bytes body = BodyOf(scene, &animations.list);
  EXPECT_EQ(body.size(), 138u);
  EXPECT_EQ(body, EmptyBody("Initial Animation").Get());

  CScene read;
  AnimationList readAnimations;
  ReadBytes(body, read, readAnimations);
  ASSERT_EQ(readAnimations.Size(), 1);
  EXPECT_EQ(readAnimations[0]->GetName(), "Initial Animation");
  EXPECT_EQ(BodyOf(read, &readAnimations.list), body);
}

// Without animations the body is still complete: the reader expects the
// texture count, and the counts after it.
TEST_F(CSceneDocumentTest, ADocumentWithoutAnimationsIsACompleteEmptyBody) {
  CScene scene;
  scene.AddObject(scene.CreateObject(CQor3DTypeCode::kCube), 0, 0, 0, 0);
  AnimationList none;
  for (CQor3DAnimationArray* animations : {&none.list, static_cast<CQor3DAnimationArray*>(nullptr)}) {
    const Bytes body = BodyOf(scene, animations);
    EXPECT_EQ(body, ArchiveBytes().Int(13).Int(0).Int(0).Int(0).Get());
    CScene read;
    AnimationList readAnimations;
    ReadBytes(body, read, readAnimations);
    EXPECT_EQ(read.GetObjectList()->GetSize(), 0);
    EXPECT_EQ(readAnimations.Size(), 0);
  }
}

// An object that only a later animation holds is still written, after the
// first animation's objects, so every spot and step can name it.
TEST_F(CSceneDocumentTest, ObjectsThatOnlyALaterAnimationHoldsAreWritten) {
  CScene scene;
  CQor3DObject* first = scene.CreateObject(CQor3DTypeCode::kCube);
  CQor3DObject* later = scene.CreateObject(CQor3DTypeCode::kSphere);
  first->SetName("first");
  later->SetName("later");
  scene.AddObject(later, 0, 0, 0, 0);
  scene.AddObject(first, 0, 0, 0, 0);
  AnimationList animations;
  animations.Add(scene, "one")->AddObject(first);
  CQor3DAnimation* two = animations.Add(scene, "two");
  two->AddSequence(scene.CreateSequence(1.0));
  two->AddObject(later);
  two->AddObject(first);
  two->GetSequenceAt(0)->GetStepAt(0)->SetX(5.0);

  CScene read;
  AnimationList readAnimations;
  ReadBytes(BodyOf(scene, &animations.list), read, readAnimations);
  ASSERT_EQ(read.GetObjectList()->GetSize(), 2);
  EXPECT_EQ(read.GetObjectList()->GetAt(0)->GetName(), "first");
  EXPECT_EQ(read.GetObjectList()->GetAt(1)->GetName(), "later");
  ASSERT_EQ(readAnimations.Size(), 2);
  ASSERT_EQ(readAnimations[1]->GetSpotCount(), 2);
  EXPECT_EQ(readAnimations[1]->GetSpotAt(0)->GetObject(), read.GetObjectList()->GetAt(1));
  const CQor3DAnimationSimulStep* step = readAnimations[1]->GetSequenceAt(0)->GetStepAt(0);
  EXPECT_EQ(step->GetObject(), read.GetObjectList()->GetAt(1));
  EXPECT_EQ(step->GetX(), 5.0);
}

// Every class there is, textures loaded directly and through a copy, two
// animations of several sequences with every kind of step, and a nested
// document with a texture of its own: written, read into a new scene and
// written again, the bytes are the same.
TEST_F(CSceneDocumentTest, AWholeDocumentReadsBackToTheSameBytes) {
  CScene scene;
  const int red = LoadBitmap(scene, "red.bmp", 0, 0, 255);
  WriteFileBytes(Path("blue.png"), [] {
    Bytes png = PictureFiles::Encode(".png", cv::Mat(2, 2, CV_8UC3, cv::Scalar(255, 0, 0)));
    EXPECT_FALSE(png.empty());
    return png;
  }());
  const int blue = scene.LoadTextureFile(Path("blue.png").c_str(), Path("blue.png").c_str());
  ASSERT_EQ(blue, 1);

  std::vector<CQor3DObject*> objects;
  for (int code = 0; code <= 25; ++code) {
    CQor3DObject* object = code == 18 ? nullptr : scene.CreateObject(code);
    if (!object) continue;
    object->SetName(("object " + std::to_string(code)).c_str());
    object->SetColor(code / 30.0, 0.5, 0.25);
    object->SetTextureRepeat(true, code % 3 + 1);
    if (code % 2) object->SetSideTextureId(red);
    object->SetTopTextureId(blue);
    object->SetBottomTextureId(code % 4 ? red : -1);
    scene.AddObject(object, static_cast<float>(code), 0.5f, static_cast<float>(-code), 0);
    objects.push_back(object);
  }
  WriteSmallDocument(Path("inner.3DQorAnimation"), Path("inner.bmp"), 8, 200);
  CQor3DObject* nested = scene.ImportAnimationDocument(Path("inner.3DQorAnimation").c_str(), 18);
  ASSERT_TRUE(nested);
  nested->SetName("inner");
  scene.AddObject(nested, 3, 0, 3, 0);
  objects.push_back(nested);
  ASSERT_GE(objects.size(), 12u);

  AnimationList animations;
  int n = 0;
  for (const char* name : {"Initial Animation", "Walk"}) {
    CQor3DAnimation* animation = animations.Add(scene, name);
    for (double length : {0.25, 0.5, 0.25}) animation->AddSequence(scene.CreateSequence(length));
    for (CQor3DObject* object : objects) animation->AddObject(object);
    animation->GetSpotAt(1)->m_isPlaceholder = true;
    animation->GetSpotAt(1)->m_anchorFace = 4;
    animation->FindSpot(nested)->SetNestedAnimation("Initialize", 0.5);
    for (int s = 0; s < animation->GetSequenceCount(); ++s) {
      CQor3DAnimationSequence* sequence = animation->GetSequenceAt(s);
      for (int i = 0; i < sequence->GetStepCount(); ++i, ++n) {
        CQor3DAnimationSimulStep* step = sequence->GetStepAt(i);
        step->Set(step->GetObject(), n % 5 != 0, n % 3, n * 0.5, 1.0, -n * 0.25, n % 7 * 10.0, 0.0, 5.0);
        if (n % 4 == 0) {
          const double turn[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
          step->SetMatrix(turn);
        }
        step->SetOptionFlag(n % 2 == 0);
        step->SetOptionValue(1.0 + n % 3);
        if (step->GetObject() == nested) step->SetNestedAnimation("Initialize", 10, 90);
      }
    }
  }
  const Bytes body = BodyOf(scene, &animations.list);

  CScene read;
  AnimationList readAnimations;
  ReadBytes(body, read, readAnimations);
  EXPECT_EQ(read.GetObjectList()->GetSize(), static_cast<double>(objects.size()));
  EXPECT_EQ(read.GetTextureIds()->GetSize(), 3);
  EXPECT_EQ(BodyOf(read, &readAnimations.list), body);
}

// The steps of an opened document are ordinary records: deleted one by one,
// others inserted among them, the document then saved gives what the same
// edits give on the document that was written, and deleting the animations
// gives every step back (ASan watches the blocks).
TEST_F(CSceneDocumentTest, StepsOfAnOpenedDocumentAreEditedAndDeletedOneByOne) {
  const CString longName(std::string(300, 'n').c_str());
  auto objectAt = [](CScene& scene, int i) { return scene.GetObjectList()->GetAt(i); };
  CScene scene;
  AnimationList animations;
  CQor3DAnimation* animation = animations.Add(scene, "Initial Animation");
  for (double length : {0.25, 0.5, 0.25}) animation->AddSequence(scene.CreateSequence(length));
  for (int i = 0; i < 12; ++i) {
    CQor3DObject* cube = scene.CreateObject(CQor3DTypeCode::kCube);
    cube->SetName(("cube " + std::to_string(i)).c_str());
    scene.AddObject(cube, static_cast<float>(i), 0.5f, 0.0f, 0);
    animation->AddObject(cube);
  }
  for (int s = 0; s < 3; ++s)
    for (int i = s; i < 12; i += 3)
      animation->GetSequenceAt(s)->GetStepAt(i)->SetNestedAnimation(longName, 5, 95);
  const Bytes body = BodyOf(scene, &animations.list);

  const std::size_t liveBefore = CQor3DAnimationSimulStep::GetPool().GetLiveCount();
  CScene read;
  AnimationList readAnimations;
  ReadBytes(body, read, readAnimations);
  ASSERT_EQ(CQor3DAnimationSimulStep::GetPool().GetLiveCount(), liveBefore + 36);
  EXPECT_EQ(BodyOf(read, &readAnimations.list), body);

  auto edit = [&](CScene& target, CQor3DAnimation* edited) {
    edited->RemoveObject(objectAt(target, 5));
    CQor3DAnimationSequence* sequence = edited->GetSequenceAt(1);
    delete sequence->GetStepAt(2);
    sequence->m_steps.erase(sequence->m_steps.begin() + 2);
    CQor3DAnimationSimulStep* step = target.CreateSimulStep();
    step->Set(objectAt(target, 9), true, CQor3DAnimationSimulStep::kOrbit, 1, 2, 3, 4, 5, 6);
    step->SetNestedAnimation(longName, 10, 90);
    sequence->InsertStepAt(0, step);
    edited->GetSequenceAt(2)->RemoveObject(objectAt(target, 0));
  };
  edit(scene, animation);
  edit(read, readAnimations[0]);
  const Bytes edited = BodyOf(read, &readAnimations.list);
  EXPECT_NE(edited, body);
  EXPECT_EQ(edited, BodyOf(scene, &animations.list));
  // Each edit takes four steps away: three with the object, one deleted, one
  // inserted, one removed.
  EXPECT_EQ(CQor3DAnimationSimulStep::GetPool().GetLiveCount(), liveBefore + 36 - 4 - 4);
  readAnimations.Clear();
  EXPECT_EQ(CQor3DAnimationSimulStep::GetPool().GetLiveCount(), liveBefore - 4);
}

// Documents whose steps fill several of the pool's slabs, read while room
// for them is made ready beside the reader: every sequence with a step per
// object (what the room is made for), and sequences holding a step for
// every other object only (room made for more than comes). Each reads back
// to the bytes it was written as, and its steps, spots and objects go back
// to their pools.
TEST_F(CSceneDocumentTest, DocumentsWhoseStepsFillSeveralSlabsReadBackToTheSameBytes) {
  constexpr int kObjects = 300;
  constexpr int kSequences = 400;
  // Most steps hold the identity and no nested animation, which a step
  // keeps in no bytes of its own; some hold a turn, an identity that
  // differs only by the sign of a zero, or nested settings.
  const double turned[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 2, 3, 4, 1};
  const double signedZero[16] = {1, -0.0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (int every : {1, 2}) {
    SCOPED_TRACE(every);
    CScene scene;
    AnimationList animations;
    CQor3DAnimation* animation = animations.Add(scene, "Initial Animation");
    std::vector<CQor3DObject*> cubes;
    std::size_t turnedSteps = 0;
    std::size_t unusualSteps = 0;  // turned or nested
    for (int i = 0; i < kObjects; ++i) {
      CQor3DObject* cube = scene.CreateObject(CQor3DTypeCode::kCube);
      scene.AddObject(cube, static_cast<float>(i % 20), 0.5f, static_cast<float>(i / 20), 0);
      animation->AddObject(cube);
      cubes.push_back(cube);
    }
    for (int s = 0; s < kSequences; ++s) {
      CQor3DAnimationSequence* sequence = scene.CreateSequence(1.0 / kSequences);
      for (int i = 0; i < kObjects; i += every) {
        sequence->AddStepForObject(cubes[static_cast<std::size_t>(i)]);
        CQor3DAnimationSimulStep* step = sequence->GetStepAt(sequence->GetStepCount() - 1);
        step->Set(cubes[static_cast<std::size_t>(i)], (i + s) % 7 != 0, (i + s) % 3, i * 0.5, s * 0.25, -i, s,
                  i, 0.0);
        if ((i + s) % 5 == 0 || (i + s) % 11 == 0) ++turnedSteps;
        for (int divisor : {5, 11, 13, 17, 19})
          if ((i + s) % divisor == 0) {
            ++unusualSteps;
            break;
          }
        if ((i + s) % 5 == 0) step->SetMatrix(turned);
        if ((i + s) % 11 == 0) step->SetMatrix(signedZero);
        if ((i + s) % 13 == 0) step->SetNestedAnimation("Walk", 10.0, 90.0);
        if ((i + s) % 17 == 0) step->SetNestedAnimation("", -0.0, 0.0);
        if ((i + s) % 19 == 0) step->SetOptionValue(2.5);
      }
      animation->AddSequence(sequence);
    }
    const Bytes body = BodyOf(scene, &animations.list);
    const std::size_t steps = static_cast<std::size_t>(kSequences * ((kObjects + every - 1) / every));
    ASSERT_GT(steps * sizeof(CQor3DAnimationSimulStep), 2 * CQor3DRecordPool::kSlabBytes);

    const std::size_t liveBefore = CQor3DAnimationSimulStep::GetPool().GetLiveCount();
    const std::size_t spotsBefore = CQor3DAnimationInitialSpot::GetPool().GetLiveCount();
    const std::size_t objectsBefore = CQor3DObject::GetPools().GetLiveCount();
    const std::size_t matricesBefore = CQor3DCompactMatrix::GetPool().GetLiveCount();
    const std::size_t extrasBefore = CQor3DStepExtras::GetPool().GetLiveCount();
    {
      CScene read;
      AnimationList readAnimations;
      ReadBytes(body, read, readAnimations);
      EXPECT_EQ(CQor3DAnimationSimulStep::GetPool().GetLiveCount(), liveBefore + steps);
      // Only the steps that turn their object hold a matrix of their own.
      EXPECT_EQ(CQor3DCompactMatrix::GetPool().GetLiveCount(), matricesBefore + turnedSteps);
      EXPECT_EQ(CQor3DStepExtras::GetPool().GetLiveCount(), extrasBefore + unusualSteps);
      EXPECT_EQ(CQor3DAnimationInitialSpot::GetPool().GetLiveCount(), spotsBefore + kObjects);
      EXPECT_GE(CQor3DObject::GetPools().GetLiveCount(), objectsBefore + kObjects);
      EXPECT_EQ(BodyOf(read, &readAnimations.list), body);
    }
    EXPECT_EQ(CQor3DAnimationSimulStep::GetPool().GetLiveCount(), liveBefore);
    EXPECT_EQ(CQor3DAnimationInitialSpot::GetPool().GetLiveCount(), spotsBefore);
    EXPECT_EQ(CQor3DObject::GetPools().GetLiveCount(), objectsBefore);
    EXPECT_EQ(CQor3DStepExtras::GetPool().GetLiveCount(), extrasBefore);
  }
}

// Sequences long enough that their lists of steps come from the list
// storage: a list per sequence as the file counts it, read back to the bytes
// it was written as, still whole after a step is inserted and one removed,
// and given back with the document.
TEST_F(CSceneDocumentTest, LongStepListsComeFromTheListStorageAndGoBack) {
  constexpr int kObjects = 1000;
  constexpr int kSequences = 3;
  CScene scene;
  AnimationList animations;
  CQor3DAnimation* animation = animations.Add(scene, "Initial Animation");
  for (int s = 0; s < kSequences; ++s) animation->AddSequence(scene.CreateSequence(1.0 / kSequences));
  for (int i = 0; i < kObjects; ++i) {
    CQor3DObject* cube = scene.CreateObject(CQor3DTypeCode::kCube);
    scene.AddObject(cube, static_cast<float>(i % 40), 0.5f, static_cast<float>(i / 40), 0);
    animation->AddObject(cube);
  }
  ASSERT_GE(kObjects * sizeof(CQor3DAnimationSimulStep*), CQor3DListStorage::kSmallestPooled);
  const Bytes body = BodyOf(scene, &animations.list);

  const std::size_t listsBefore = CQor3DListStorage::GetLiveCount();
  {
    CScene read;
    AnimationList readAnimations;
    ReadBytes(body, read, readAnimations);
    ASSERT_EQ(readAnimations.list.GetSize(), 1);
    EXPECT_EQ(CQor3DListStorage::GetLiveCount(), listsBefore + kSequences);
    EXPECT_EQ(BodyOf(read, &readAnimations.list), body);
    CQor3DAnimationSequence* sequence = readAnimations.list.GetAt(0)->GetSequenceAt(1);
    ASSERT_EQ(sequence->GetStepCount(), kObjects);
    CQor3DObject* last = sequence->GetStepAt(kObjects - 1)->GetObject();
    sequence->InsertStepAt(0, read.CreateSimulStep());
    sequence->InsertStepAt(kObjects + 1, read.CreateSimulStep());
    EXPECT_EQ(sequence->GetStepAt(kObjects)->GetObject(), last);
    sequence->RemoveObject(last);
    EXPECT_EQ(sequence->GetStepCount(), kObjects + 1);
  }
  EXPECT_EQ(CQor3DListStorage::GetLiveCount(), listsBefore);
}

// An imported solid binds its texture inside its geometry and embeds the file
// after the bind. Opening and saving such a document again and again must
// keep one texture, bound by the solid (OpenGL's names differ from scene to
// scene, so the bytes of the bind itself are not compared).
TEST_F(CSceneDocumentTest, ATexturedSolidNamesTheSameSlotEachTimeTheDocumentIsOpened) {
  auto boundSlot = [](CScene& scene, CQor3DObject& solid) {
    for (int i = 0; i < solid.GetCommands().GetSize(); ++i) {
      const CQor3DGLCommand* command = solid.GetCommands()[i];
      if (command->GetOpcode() != 16) continue;
      for (int slot = 0; slot < scene.GetTextureIds()->GetSize(); ++slot) {
        GLuint name = 0;
        if (scene.GetTextureGLName(slot, &name) && name == command->GetA()) return slot;
      }
    }
    return -1;
  };

  auto scene = std::make_unique<CScene>();
  const int red = LoadBitmap(*scene, "solid-red.bmp", 0, 0, 255);
  CQor3DObject* solid = scene->CreateObject(CQor3DTypeCode::kProportionalVertexSolid);
  solid->SetName("solid");
  GLuint name = 0;
  ASSERT_TRUE(scene->GetTextureGLName(red, &name));
  solid->RecordBindTexture(name);
  scene->AddObject(solid, 1, 0, 1, 0);
  auto animations = std::make_unique<AnimationList>();
  animations->Add(*scene, "Initial Animation")->AddObject(solid);
  Bytes body = BodyOf(*scene, &animations->list);
  animations.reset();

  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    auto read = std::make_unique<CScene>();
    auto readAnimations = std::make_unique<AnimationList>();
    ReadBytes(body, *read, *readAnimations);
    EXPECT_EQ(read->GetTextureIds()->GetSize(), 1);
    ASSERT_EQ(read->GetObjectList()->GetSize(), 1);
    EXPECT_EQ(boundSlot(*read, *read->GetObjectList()->GetAt(0)), 0);
    const Bytes again = BodyOf(*read, &readAnimations->list);
    EXPECT_EQ(again.size(), body.size());
    body = again;
    readAnimations.reset();
    read.swap(scene);
  }
}

// A solid whose commands set a material inside a primitive, after a normal
// and a vertex: legal OpenGL, but compiled as it stands it made the driver
// read past its buffer. The document opens and the solid draws.
TEST_F(CSceneDocumentTest, ASolidWithAMaterialInsideAPrimitiveOpensAndDraws) {
  ArchiveBytes body;
  body.Int(13).Int(0).Int(1);
  body.Int(16).String("").Doubles({0, 0, 0}).Int(1).Int(-1);
  body.Int(5)
      .Int(6)
      .Int(3)
      .Doubles({0, 0, 1})
      .Int(34)
      .Doubles({0, 0, 0})
      .Int(24)
      .Doubles({1, 1, 1, 1})
      .Int(7);
  body.Int(0);
  ASSERT_EQ(body.Get().size(), 157u);

  CScene scene;
  AnimationList animations;
  ReadBytes(body, scene, animations);
  ASSERT_EQ(scene.GetObjectList()->GetSize(), 1);
  CQor3DObject* solid = scene.GetObjectList()->GetAt(0);
  EXPECT_EQ(solid->GetCommands().GetSize(), 5);
  while (glGetError() != GL_NO_ERROR) {
  }
  ClearToFrontView(-1, 1, -1, 1);
  solid->Draw();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Solids whose list holds an incomplete primitive (one vertex of a
// triangle) followed by an attribute, then the primitive's end, and
// perhaps more after it: compiled as they stand, the driver read past its
// buffer at the next call into the list compiler. They open, keep every
// command for the next save, and draw without an error.
TEST_F(CSceneDocumentTest, SolidsWithAnIncompletePrimitiveOpenAndDraw) {
  const ArchiveBytes begin = ArchiveBytes().Int(6);
  const ArchiveBytes vertex = ArchiveBytes().Int(34).Doubles({0, 0, 0});
  const ArchiveBytes colour = ArchiveBytes().Int(4).Doubles({1, 1, 1});
  const ArchiveBytes normal = ArchiveBytes().Int(3).Doubles({0, 0, 1});
  const ArchiveBytes material = ArchiveBytes().Int(24).Doubles({1, 1, 1, 1});
  const ArchiveBytes end = ArchiveBytes().Int(7);
  const struct {
    const char* name;
    std::vector<ArchiveBytes> commands;
    size_t size;
  } rows[] = {
      {"a colour before the end", {begin, vertex, colour, end}, 121},
      {"a normal before the end", {begin, vertex, normal, end}, 121},
      {"a second colour after the end", {begin, vertex, colour, end, colour}, 149},
      {"a material after the end", {begin, vertex, colour, end, material}, 157},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CScene scene;
    AnimationList animations;
    CQor3DObject* solid = ReadSolid(row.commands, row.size, scene, animations);
    ASSERT_NE(solid, nullptr);
    scene.InitGL();
    scene.Resize(GLTestContext::kWidth, GLTestContext::kHeight);
    scene.Draw(-1);
    ClearToFrontView(-1, 1, -1, 1);
    solid->Draw();
    glFinish();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

// Solids whose polygon has an attribute after its last vertex, followed by
// quads whose normal first comes after their first vertex: compiled with
// the attribute inside the polygon, the driver's list compiler wrote past
// its buffer. They open, keep every command, and draw the quad.
TEST_F(CSceneDocumentTest, SolidsWithAnAttributeAfterAPolygonsLastVertexOpenAndDraw) {
  const auto vertex = [](double x, double y) { return ArchiveBytes().Int(34).Doubles({x, y, 0}); };
  const ArchiveBytes texCoord = ArchiveBytes().Int(17).Doubles({0.5, 0.5});
  const ArchiveBytes colour = ArchiveBytes().Int(4).Doubles({1, 0, 0});
  const ArchiveBytes normal = ArchiveBytes().Int(3).Doubles({0, 0, 1});
  const std::vector<ArchiveBytes> quads = {ArchiveBytes().Int(8), vertex(0.1, 0.1), normal,
                                           vertex(0.9, 0.1),      vertex(0.9, 0.9), vertex(0.1, 0.9),
                                           ArchiveBytes().Int(9)};
  const struct {
    const char* name;
    std::vector<ArchiveBytes> polygon;
    size_t size;
  } rows[] = {
      {"a texture coordinate after three corners",
       {ArchiveBytes().Int(35), vertex(-0.9, -0.9), vertex(-0.1, -0.9), vertex(-0.1, -0.1), texCoord,
        ArchiveBytes().Int(36)},
       317},
      {"a colour after three corners",
       {ArchiveBytes().Int(35), vertex(-0.9, -0.9), vertex(-0.1, -0.9), vertex(-0.1, -0.1), colour,
        ArchiveBytes().Int(36)},
       325},
      {"a texture coordinate after four corners",
       {ArchiveBytes().Int(35), vertex(-0.9, -0.9), vertex(-0.1, -0.9), vertex(-0.1, -0.1),
        vertex(-0.9, -0.1), texCoord, ArchiveBytes().Int(36)},
       345},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<ArchiveBytes> commands = row.polygon;
    commands.insert(commands.end(), quads.begin(), quads.end());
    CScene scene;
    AnimationList animations;
    CQor3DObject* solid = ReadSolid(commands, row.size, scene, animations);
    ASSERT_NE(solid, nullptr);
    ClearToFrontView(-1, 1, -1, 1);
    glColor3f(1, 1, 1);
    solid->Draw();
    glFinish();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const int quarter = GLTestContext::kWidth / 4;
    EXPECT_NE(ReadPixel(3 * quarter, 3 * quarter), Rgba{}) << "the quad";
    EXPECT_NE(ReadPixel(quarter + quarter / 2, quarter / 2 + quarter / 4), Rgba{}) << "the polygon";
  }
}

class CSceneDocumentVersionTest : public CSceneDocumentTest, public ::testing::WithParamInterface<int> {};

TEST_P(CSceneDocumentVersionTest, ReadsAHandBuiltBody) {
  const int v = GetParam();
  CScene scene;
  AnimationList animations;
  ReadBytes(HandBuiltBody(v), scene, animations);

  CQor3DObjectList& objects = *scene.GetObjectList();
  ASSERT_EQ(objects.GetSize(), 3);
  CQor3DObject* box = objects.GetAt(0);
  CQor3DObject* ball = objects.GetAt(1);
  // Version 5 stored the plain solid under the proportional one's code.
  EXPECT_EQ(objects.GetAt(2)->GetTypeCode(), v == 5 ? 16 : 9);
  EXPECT_EQ(objects.GetAt(2)->GetName(), "Solid");
  EXPECT_EQ(box->GetTypeCode(), 4);
  EXPECT_EQ(box->GetName(), "Box");
  EXPECT_EQ(box->GetColorG(), 0.2);
  EXPECT_EQ(ball->GetName(), "Ball");
  EXPECT_EQ(ball->GetPickId(), 102.0);
  // The red texture takes slot 0 from version 7 on; the green one embedded
  // in the cube's record comes after it.
  const int green = v >= 7 ? 1 : 0;
  EXPECT_EQ(box->GetBottomTextureId(), green);
  EXPECT_EQ(TextureLevelSize(scene, green), std::make_pair(8, 8));
  EXPECT_EQ(box->GetTextureId(), -1);
  EXPECT_TRUE(box->IsMatrixMode());
  EXPECT_FALSE(box->IsImmediateMode());
  EXPECT_TRUE(box->HasOwnGeometry());

  // The first animation is evaluated at time 0: every object stands on its
  // spot.
  EXPECT_EQ(box->GetPositionX(), 1.0);
  EXPECT_EQ(ball->GetPositionZ(), 6.0);

  ASSERT_EQ(animations.Size(), 1);
  const CQor3DAnimation& animation = *animations[0];
  ASSERT_EQ(animation.GetSpotCount(), 2);
  EXPECT_EQ(animation.GetSpotAt(1)->GetObject(), ball);
  EXPECT_EQ(animation.GetSpotAt(1)->m_anchorFace, v >= 12 ? 3 : 0);
  EXPECT_EQ(animation.GetSpotAt(0)->m_hasMatrix, false);
  ASSERT_EQ(animation.GetSequenceCount(), 1);
  const CQor3DAnimationSimulStep* step = animation.GetSequenceAt(0)->GetStepAt(1);
  EXPECT_EQ(step->GetObject(), ball);
  EXPECT_EQ(step->GetZ(), 12.0);
  EXPECT_EQ(step->GetSpeed(), v >= 11 ? 2.5 : 1.0);
}

INSTANTIATE_TEST_SUITE_P(Versions, CSceneDocumentVersionTest, ::testing::Values(5, 7, 10, 12));

TEST_F(CSceneDocumentTest, ABodyBelowVersion5HoldsOnlyItsVersionAndLaterVersionsAreRefused) {
  CScene scene;
  AnimationList animations;
  ReadBytes(ArchiveBytes().Int(4).Int(1).Int(4).Get(), scene, animations);
  EXPECT_EQ(scene.GetObjectList()->GetSize(), 0);
  EXPECT_EQ(animations.Size(), 0);

  Bytes later = EmptyBody("x");
  later[0] = 14;
  ExpectRejected(later, CArchiveException::badSchema);
}

// A body cut anywhere is an error, never a document with parts missing,
// and leaves nothing behind.
TEST_F(CSceneDocumentTest, ABodyCutAtAnyByteFails) {
  CScene scene;
  const int texture = LoadBitmap(scene, "cut.bmp", 1, 2, 3);  // 4 x 4
  CQor3DObject* cube = scene.CreateObject(CQor3DTypeCode::kCube);
  cube->SetName("c");
  cube->SetTopTextureId(texture);
  scene.AddObject(cube, 0, 0, 0, 0);
  WriteSmallDocument(Path("cut-inner.3DQorAnimation"));
  scene.AddObject(scene.ImportAnimationDocument(Path("cut-inner.3DQorAnimation").c_str(), 18), 0, 0, 0, 0);
  AnimationList animations;
  CQor3DAnimation* animation = animations.Add(scene, "a");
  animation->AddSequence(scene.CreateSequence(1.0));
  for (double i = 0; i < scene.GetObjectList()->GetSize(); ++i)
    animation->AddObject(scene.GetObjectList()->GetAt(i));
  const Bytes body = BodyOf(scene, &animations.list);
  ASSERT_EQ(scene.GetObjectList()->GetAt(1)->GetChildren()->GetSize(), 2);

  // Every record read before the cut goes back to its pool.
  auto live = [] {
    return std::vector<std::size_t>{CQor3DObject::GetPools().GetLiveCount(),
                                    CQor3DAnimationInitialSpot::GetPool().GetLiveCount(),
                                    CQor3DAnimationSimulStep::GetPool().GetLiveCount()};
  };
  const std::vector<std::size_t> liveBefore = live();
  for (size_t size = 0; size < body.size(); ++size) {
    SCOPED_TRACE(size);
    {
      CScene read;
      AnimationList readAnimations;
      EXPECT_THROW(
          ReadBytes(Bytes(body.begin(), body.begin() + static_cast<long>(size)), read, readAnimations),
          CArchiveException);
      EXPECT_EQ(read.GetObjectList()->GetSize(), 0);
      EXPECT_EQ(readAnimations.Size(), 0);
    }
    EXPECT_EQ(live(), liveBefore);
  }
}

// A body with any one byte overwritten either reads or fails as a format
// error, as a document or as a nested import, and a failure leaves no object,
// texture or temporary file behind.
TEST_F(CSceneDocumentTest, ABodyWithAnyByteOverwrittenReadsOrFailsCleanly) {
  CScene scene;
  CQor3DObject* cube = scene.CreateObject(CQor3DTypeCode::kCube);
  cube->SetTopTextureId(LoadBitmap(scene, "spoilt.bmp", 1, 2, 3));
  scene.AddObject(cube, 0, 0, 0, 0);
  WriteSmallDocument(Path("spoilt-inner.3DQorAnimation"));
  scene.AddObject(scene.ImportAnimationDocument(Path("spoilt-inner.3DQorAnimation").c_str(), 18), 0, 0, 0, 0);
  AnimationList animations;
  CQor3DAnimation* animation = animations.Add(scene, "a");
  animation->AddSequence(scene.CreateSequence(1.0));
  for (double i = 0; i < scene.GetObjectList()->GetSize(); ++i)
    animation->AddObject(scene.GetObjectList()->GetAt(i));
  const Bytes body = BodyOf(scene, &animations.list);

  for (size_t at = 0; at < body.size(); ++at) {
    for (unsigned char value : {0x00, 0xFF, 0x80}) {
      if (body[at] == value) continue;
      Bytes spoilt = body;
      spoilt[at] = value;
      CScene read;
      AnimationList readAnimations;
      try {
        ReadBytes(spoilt, read, readAnimations);
      } catch (CArchiveException&) {
        EXPECT_EQ(read.GetObjectList()->GetSize(), 0) << at;
        EXPECT_EQ(readAnimations.Size(), 0) << at;
        EXPECT_EQ(read.GetTextureIds()->GetSize(), 0) << at;
        EXPECT_EQ(read.Textures().GetTempFileCount(), 0u) << at;
      } catch (...) {
        ADD_FAILURE() << "byte " << at << " set to " << int(value) << ": not a format error";
      }
      // Imported as a nested document it gives an object or nothing.
      CScene importing;
      CQor3DObject* imported = nullptr;
      EXPECT_NO_THROW(imported = importing.ImportAnimationDocument(Path("in.3DQorAnimation").c_str(), 18))
          << at;
      if (imported) {
        CScene::DeleteObjectTree(imported);
      } else {
        EXPECT_EQ(importing.GetTextureIds()->GetSize(), 0) << at;
        EXPECT_EQ(importing.Textures().GetTempFileCount(), 0u) << at;
      }
    }
  }
}

// A code no class has (reserved, past the table, negative) leaves the rest
// of the body unreadable; so does a negative count.
TEST_F(CSceneDocumentTest, UnknownTypeCodesAndNegativeCountsAreFormatErrors) {
  for (int code : {12, 13, 14, 15, 26, -1}) {
    SCOPED_TRACE(code);
    ExpectRejected(ArchiveBytes()
                       .Int(13)
                       .Int(0)
                       .Int(2)
                       .Int(2)
                       .String("s")
                       .Doubles({0, 0, 0})
                       .Int(1)
                       .Int(-1)
                       .Int(code)
                       .Int(0)
                       .Int(0)
                       .Get(),
                   CArchiveException::badClass);
  }
  ExpectRejected(ArchiveBytes().Int(13).Int(-1).Int(0).Int(0).Get(), CArchiveException::badIndex);
  ExpectRejected(ArchiveBytes().Int(13).Int(0).Int(-2).Int(0).Get(), CArchiveException::badIndex);
  ExpectRejected(ArchiveBytes().Int(13).Int(0).Int(0).Int(-1).Get(), CArchiveException::badIndex);
}

// A spot naming an object the body does not hold: the objects already read
// and the animations are taken back.
TEST_F(CSceneDocumentTest, AnObjectIndexOutsideTheBodyIsAFormatError) {
  ArchiveBytes body;
  body.Int(13).Int(0).Int(1).Int(2).String("s").Doubles({0, 0, 0}).Int(1).Int(-1);
  body.Int(2);
  for (int index : {0, 1}) {
    body.String("a");
    for (double d : kZeroBounds) body.Double(d);
    body.Int(1).Raw(Spot(13, index, 0, 0, 0, 1)).Int(0);
  }
  ExpectRejected(body, CArchiveException::badIndex);
}

// A failed read takes back what it added and nothing else: the objects that
// were in the scene stay, and the next objects get the ids they would have
// got had the read never run.
TEST_F(CSceneDocumentTest, AFailedReadLeavesTheObjectsAndIdsAsTheyWere) {
  CScene scene;
  CQor3DObject* a = scene.CreateObject(CQor3DTypeCode::kCube);
  scene.AddObject(a, 0, 0, 0, 0);  // 101
  CQor3DObject* b = scene.CreateObject(CQor3DTypeCode::kCube);
  scene.AddObject(b, 0, 0, 0, 0);  // 102
  scene.DeleteObject(a);           // 101 is free

  ArchiveBytes body;
  body.Int(13).Int(0).Int(2);
  for (int k = 0; k < 2; ++k) body.Int(2).String("s").Doubles({0, 0, 0}).Int(1).Int(-1);
  body.Int(1).String("a");
  for (double d : kZeroBounds) body.Double(d);
  body.Int(1).Raw(Spot(13, 2, 0, 0, 0, 1)).Int(0);  // there is no object 2
  AnimationList animations;
  EXPECT_THROW(ReadBytes(body, scene, animations), CArchiveException);

  ASSERT_EQ(scene.GetObjectList()->GetSize(), 1);
  EXPECT_EQ(scene.GetObjectList()->GetAt(0), b);
  EXPECT_EQ(animations.Size(), 0);
  for (double id : {101.0, 103.0}) {
    CQor3DObject* object = scene.CreateObject(CQor3DTypeCode::kCube);
    scene.AddObject(object, 0, 0, 0, 0);
    EXPECT_EQ(object->GetPickId(), id);
  }
}

// Every embedded record takes a slot, also one without content and one with
// a crafted extension, so the texture ids of the records still name the
// textures they were saved with; the crafted name never leaves the private
// folder.
TEST_F(CSceneDocumentTest, EveryEmbeddedRecordTakesOneSlot) {
  const std::string escape = "../../" + fs::path(m_folder).parent_path().filename().string() + "/escaped";
  ArchiveBytes body;
  body.Int(13).Int(3);
  body.Raw(EmbeddedRecord("bmp", {}));
  body.Raw(EmbeddedRecord(escape, BitmapBytes(2, 9, 9, 9)));
  body.Raw(EmbeddedRecord("bmp", BitmapBytes(4, 1, 1, 1)));
  body.Int(1).Int(2).String("s").Doubles({0, 0, 0}).Int(1).Int(2);
  body.Int(0);

  CScene scene;
  AnimationList animations;
  ReadBytes(body, scene, animations);
  ASSERT_EQ(scene.GetTextureIds()->GetSize(), 3);
  EXPECT_EQ(TextureLevelSize(scene, 0), std::make_pair(0, 0));
  EXPECT_EQ(TextureLevelSize(scene, 1), std::make_pair(2, 2));
  EXPECT_EQ(TextureLevelSize(scene, 2), std::make_pair(4, 4));
  EXPECT_EQ(scene.GetObjectList()->GetAt(0)->GetTextureId(), 2);
  const CString crafted = scene.GetTexturePaths()->GetAt(1);
  EXPECT_TRUE(CTempFolder::IsInside(crafted)) << crafted.str();
  EXPECT_FALSE(fs::exists(m_folder + "escaped"));
  EXPECT_FALSE(fs::exists(fs::path(m_folder).parent_path() / "escaped"));

  // Saving again keeps the record without content as it was.
  const Bytes again = BodyOf(scene, &animations.list);
  const Bytes empty = EmbeddedRecord("bmp", {});
  EXPECT_TRUE(std::equal(empty.begin(), empty.end(), again.begin() + 8));
}

TEST_F(CSceneDocumentTest, AFileThatCannotBeOpenedIsAFileError) {
  CScene scene;
  AnimationList animations;
  EXPECT_THROW(scene.ReadContent(Path("absent.3DQorAnimation").c_str(), &animations.list), CFileException);
}

// Saving goes through a file beside the target that replaces it only once
// the whole body is written: a failed save leaves the old file as it was.
class FailingObject : public CQor3DObject {
 public:
  void Save(int, CArchive&, CQor3DObjectHost*) override { throw CFileException(CFileException::diskFull); }
};

TEST_F(CSceneDocumentTest, SavingReplacesTheTargetOnlyWhenTheWholeBodyIsWritten) {
  CScene scene;
  AnimationList animations;
  animations.Add(scene, "Initial Animation");
  const std::string target = Path("saved.3DQorAnimation");
  WriteFileBytes(target, {1, 2, 3});
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  scene.WriteContentToFile(target.c_str(), &animations.list);
  EXPECT_EQ(ReadFileBytes(target), EmptyBody("Initial Animation").Get());
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  FailingObject failing;
  animations[0]->AddObject(&failing);
  EXPECT_THROW(scene.WriteContentToFile(target.c_str(), &animations.list), CFileException);
  EXPECT_EQ(ReadFileBytes(target), EmptyBody("Initial Animation").Get());
  animations[0]->RemoveObject(&failing);

  EXPECT_THROW(scene.WriteContentToFile(Path("no-folder/x.3DQorAnimation").c_str(), &animations.list),
               CFileException);
  int files = 0;
  for (const auto& entry : fs::directory_iterator(m_folder)) files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);
}

}  // namespace

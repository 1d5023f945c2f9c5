#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationObject.h"
#include "CQor3DAnimationObjectExt.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CScene.h"
#include "CTempFolder.h"
#include "GLTestContext.h"

namespace {

// A plain object that remembers the modelview matrix its transform leaves
// and counts its deletion.
class Probe : public CQor3DObject {
 public:
  explicit Probe(int* deleted = nullptr) : m_deleted(deleted) {}
  ~Probe() override {
    if (m_deleted) ++*m_deleted;
  }
  void ApplyParentRelativeTransform() override {
    CQor3DObject::ApplyParentRelativeTransform();
    Capture();
  }
  void ApplyTransform() override {
    CQor3DObject::ApplyTransform();
    Capture();
  }
  double X() const { return m_matrix[12]; }
  double Y() const { return m_matrix[13]; }
  double Z() const { return m_matrix[14]; }
  double ScaleX() const { return m_matrix[0]; }
  int draws = 0;

 private:
  void Capture() {
    glGetDoublev(GL_MODELVIEW_MATRIX, m_matrix);
    ++draws;
  }
  int* m_deleted;
  double m_matrix[16] = {};
};

// A spot that keeps the object at (x, y, z) with size 1.
CQor3DAnimationInitialSpot* Spot(CQor3DObject* object, double x, double y = 0, double z = 0) {
  auto* spot = new CQor3DAnimationInitialSpot;
  spot->m_object = object;
  spot->m_x = x;
  spot->m_y = y;
  spot->m_z = z;
  spot->m_sizeX = spot->m_sizeY = spot->m_sizeZ = 1.0;
  return spot;
}

// An animation with one spot per object, and one sequence over the whole time
// in which each object moves to its target.
struct Move {
  CQor3DObject* object;
  double fromX, toX;
};
CQor3DAnimation* Animation(const char* name, const std::vector<Move>& moves) {
  auto* animation = new CQor3DAnimation(nullptr);
  animation->SetName(name);
  auto* sequence = new CQor3DAnimationSequence(nullptr, 1.0);
  for (const Move& move : moves) {
    animation->AddSpot(Spot(move.object, move.fromX));
    auto* step = new CQor3DAnimationSimulStep(nullptr);
    step->Set(move.object, true, 0, move.toX, 0, 0, 0, 0, 0);
    sequence->m_steps.push_back(step);
  }
  animation->AddSequence(sequence);
  return animation;
}

class CQor3DAnimationObjectTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
};

TEST_F(CQor3DAnimationObjectTest, ChoosesTheNamedAnimationElseDefaultElseTheFirstAndKeepsTheChoice) {
  struct Case {
    std::vector<const char*> names;
    const char* asked;
    int chosen;
  };
  const std::vector<Case> cases = {{{"Run", "Walk", "Default"}, "Walk", 1},
                                   {{"Run", "Default", "Walk"}, "Swim", 1},
                                   {{"Run", "Walk"}, "Swim", 0},
                                   {{"Run", "walk"}, "Walk", 0},  // names are compared exactly
                                   {{"Run", "Default"}, "", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.asked));
    CQor3DAnimationObject nested;
    Probe* child = new Probe;
    nested.AddChild(child);
    for (size_t i = 0; i < c.names.size(); ++i)
      nested.AddAnimation(
          Animation(c.names[i], {{child, 10.0 * static_cast<double>(i), 10.0 * static_cast<double>(i) + 1}}));
    nested.SetAnimationState(c.asked, 0.5);
    EXPECT_EQ(nested.GetCurrentAnimation(), nested.GetAnimations()->GetAt(c.chosen));
    // The chosen animation was evaluated at the time.
    EXPECT_DOUBLE_EQ(child->GetPositionX(), 10.0 * c.chosen + 0.5);
    EXPECT_EQ(nested.GetCurrentTime(), 0.5);
  }

  // While the name stays, the choice stays, even when a better match comes.
  CQor3DAnimationObject nested;
  Probe* child = new Probe;
  nested.AddChild(child);
  nested.AddAnimation(Animation("Default", {{child, 0, 1}}));
  nested.SetAnimationState("Walk", 0.25);
  nested.AddAnimation(Animation("Walk", {{child, 10, 11}}));
  nested.SetAnimationState("Walk", 0.5);
  EXPECT_EQ(nested.GetCurrentAnimation()->GetName(), "Default");
  EXPECT_DOUBLE_EQ(child->GetPositionX(), 0.5);
  EXPECT_EQ(nested.GetPreviousTime(), 0.25);
  nested.SetAnimationState("Run", 0.5);
  nested.SetAnimationState("Walk", 0.5);
  EXPECT_EQ(nested.GetCurrentAnimation()->GetName(), "Walk");

  // Without animations only the name is kept; animations added later are
  // chosen from at the next call.
  CQor3DAnimationObject empty;
  empty.SetAnimationState("Walk", 0.3);
  EXPECT_EQ(empty.GetCurrentAnimation(), nullptr);
  EXPECT_EQ(empty.GetCurrentTime(), 0.0);
  EXPECT_EQ(empty.GetStateName(), "Walk");
  // RemoveAllAnimations lets go of the animations without deleting them.
  std::unique_ptr<CQor3DAnimation> other(Animation("Other", {}));
  empty.AddAnimation(other.get());
  empty.RemoveAllAnimations();
  EXPECT_EQ(empty.GetCurrentAnimation(), nullptr);
  empty.AddAnimation(Animation("Walk", {}));
  empty.SetAnimationState("Walk", 0.3);
  EXPECT_EQ(empty.GetCurrentAnimation()->GetName(), "Walk");
}

TEST_F(CQor3DAnimationObjectTest, BoundsComeFromTheLastInitializeElseTheFirstAnimation) {
  CQor3DAnimationObject nested;
  double e[6] = {7, 7, 7, 7, 7, 7};
  nested.GetAnimationBounds(e[0], e[1], e[2], e[3], e[4], e[5]);
  EXPECT_EQ(e[0], 7.0);

  for (double size : {1.0, 2.0, 3.0}) {
    CQor3DAnimation* animation = Animation(size == 1.0 ? "Walk" : "Initialize", {});
    animation->SetBounds(size, size, size, -size, -size, -size, 0, 0, 0, 0, 0, 0);
    nested.AddAnimation(animation);
    nested.GetAnimationBounds(e[0], e[1], e[2], e[3], e[4], e[5]);
    EXPECT_EQ(e[2], size);
    EXPECT_EQ(e[5], -size);
  }
  CStringArray* names = nested.GetAnimationNames();
  ASSERT_EQ(names->GetSize(), 3);
  EXPECT_EQ(names->GetAt(2), "Initialize");
}

TEST_F(CQor3DAnimationObjectTest, PlaybackRestartsTheTimeAndReachesNestedChildren) {
  CQor3DAnimationObject outer;
  auto* inner = new CQor3DAnimationObject;
  outer.AddChild(inner);
  Probe* walker = new Probe;
  outer.AddChild(walker);
  outer.AddAnimation(Animation("Main", {{walker, 0, 1}}));
  outer.SetAnimationState("Main", 0.25);
  outer.SetAnimationState("Main", 0.5);
  ASSERT_EQ(outer.GetPreviousTime(), 0.25);

  outer.SetPlayback(0.1, true, false, 0.0, 1.0);
  EXPECT_EQ(outer.GetPreviousTime(), 0.25);
  EXPECT_TRUE(outer.IsPlaying());
  EXPECT_EQ(inner->GetSpeed(), 0.1);
  EXPECT_TRUE(inner->IsPlaying());
  outer.SetPlayback(0.2, false, true, 0.0, 1.0);
  EXPECT_EQ(outer.GetPreviousTime(), 0.0);
  EXPECT_FALSE(inner->IsPlaying());

  // Advance steps from the previous time and wraps or holds at the end.
  outer.SetPlayback(0.3, false, false, 0.1, 0.9);
  EXPECT_EQ(outer.Advance(false), 1);
  EXPECT_DOUBLE_EQ(outer.GetCurrentTime(), 0.3);
  EXPECT_TRUE(inner->IsPlaying());
  for (double expected : {0.6, 0.9, 0.9}) {
    outer.Advance(false);
    EXPECT_NEAR(outer.GetCurrentTime(), expected, 1e-9);
  }
  outer.Advance(true);
  EXPECT_DOUBLE_EQ(outer.GetCurrentTime(), 0.1);
  EXPECT_NEAR(walker->GetPositionX(), 0.1, 1e-6);
  outer.SetPlayback(0.0, false, false, 0.0, 1.0);
  EXPECT_EQ(outer.Advance(true), 0);

  outer.SetFramesPerSecond(25);
  EXPECT_EQ(inner->GetFramesPerSecond(), 25);

  // Every nested object back to its first animation at time 0.
  outer.ResetAnimationStates();
  EXPECT_EQ(outer.GetStateName(), "");
  EXPECT_EQ(outer.GetCurrentTime(), 0.0);
  EXPECT_DOUBLE_EQ(walker->GetPositionX(), 0.0);
  EXPECT_EQ(inner->GetStateName(), "");
}

// A nested object B inside A: the pose its child C shows, read from the
// modelview matrix C's transform leaves, at a few times of A.
class NestedPoseTest : public CQor3DAnimationObjectTest {
 protected:
  void SetUp() override {
    CQor3DAnimationObjectTest::SetUp();
    m_outer.SetPositionX(1);
    m_outer.SetPositionY(2);
    m_outer.SetPositionZ(3);
    m_outer.SetSizeX(2);
    m_outer.SetSizeY(2);
    m_outer.SetSizeZ(2);
    m_outer.SetNormalization(0.5, 0.5, 0.5, 0, 0, 0);
    m_inner = new CQor3DAnimationObject;
    m_outer.AddChild(m_inner);
    m_walker = new Probe;
    m_inner->AddChild(m_walker);
    m_inner->SetNormalization(0.5, 0.5, 0.5, 0, 0, 0);
    // C walks from x 0 to x 10 in B's "Walk".
    m_inner->AddAnimation(Animation("Walk", {{m_walker, 0, 10}}));
    // B stands at x 0.5 in A's "Main" and plays "Walk" from 0 to m_to percent.
    m_outer.AddAnimation(Animation("Main", {{m_inner, 0.5, 0.5}}));
    CQor3DAnimationInitialSpot* spot = m_outer.GetCurrentAnimation()->GetSpotAt(0);
    spot->m_nestedAnimationName = "Walk";
    spot->m_nestedAnimationTime = 0.25;
    m_step = m_outer.GetCurrentAnimation()->GetSequenceAt(0)->GetStepAt(0);
    m_step->SetNestedAnimation("Walk", 0, 100);
    m_outer.SetPlayback(0.1, true, true, 0, 1);
  }

  // A's state at time t, one draw; C's x in the view.
  double DrawAt(double t) {
    m_outer.SetAnimationState("Main", t);
    m_outer.Draw();
    return m_walker->X();
  }
  // C's x for B at its own time u: A at (1, 2, 3) with scale 2 x 0.5, B at
  // 0.5 with scale 1 x 0.5, C at 10 u.
  static double WalkerX(double u) { return 1 + 1 * (0.5 + 0.5 * 10 * u); }

  CQor3DAnimationObject m_outer;
  CQor3DAnimationObject* m_inner = nullptr;
  Probe* m_walker = nullptr;
  CQor3DAnimationSimulStep* m_step = nullptr;
};

TEST_F(NestedPoseTest, ChildNestedObjectFollowsItsOwnTime) {
  // At A's start B shows its spot's time.
  EXPECT_NEAR(DrawAt(0.0), WalkerX(0.25), 1e-5);
  EXPECT_NEAR(m_walker->Y(), 2.0, 1e-5);
  EXPECT_NEAR(m_walker->Z(), 3.0, 1e-5);
  EXPECT_NEAR(m_walker->ScaleX(), 0.5, 1e-6);  // C's size 1 in B's and A's scale
  // Once A has moved on, B steps by its speed x A's speed from its own time.
  DrawAt(0.2);
  EXPECT_NEAR(DrawAt(0.4), WalkerX(0.35), 1e-5);
  EXPECT_NEAR(m_inner->GetSpeed(), 0.1, 1e-12);
  EXPECT_NEAR(DrawAt(0.6), WalkerX(0.45), 1e-5);
  // A restart puts B back at its spot's time for the next draw.
  m_outer.SetPlayback(0.1, true, true, 0, 1);
  m_outer.Draw();
  EXPECT_NEAR(m_walker->X(), WalkerX(0.25), 1e-5);
  // Stopped, B shows its animation at time 0.
  m_outer.SetPlayback(0.1, false, false, 0, 1);
  EXPECT_NEAR(DrawAt(0.8), WalkerX(0.0), 1e-5);
}

TEST_F(NestedPoseTest, RepeatWrapsAtTheEndOfTheRangeAndAnEmptyRangeStaysAtZero) {
  m_step->SetOptionFlag(true);
  m_step->SetNestedAnimation("Walk", 0, 40);
  DrawAt(0.0);  // B at 0.25
  DrawAt(0.2);  // B still at its spot's time: A's previous time was 0
  EXPECT_NEAR(DrawAt(0.4), WalkerX(0.35), 1e-5);
  EXPECT_NEAR(DrawAt(0.6), WalkerX(0.0), 1e-5);  // 0.45 passed 0.4
  m_step->SetNestedAnimation("Walk", 0, 0);
  EXPECT_NEAR(DrawAt(0.8), WalkerX(0.0), 1e-5);
  EXPECT_NEAR(m_inner->GetCurrentTime(), 0.0, 1e-12);
  // Without repeat the time holds at the end of the range.
  m_step->SetOptionFlag(false);
  m_step->SetNestedAnimation("Walk", 0, 30);
  m_inner->SetCurrentTime(0.28);
  EXPECT_NEAR(DrawAt(0.9), WalkerX(0.3), 1e-5);
}

TEST_F(NestedPoseTest, PlayingLastsOneDrawUnlessContinuous) {
  m_outer.SetPlayback(0.1, false, false, 0, 1);
  m_outer.SetPlaying(true);
  m_outer.Draw();
  EXPECT_FALSE(m_outer.IsPlaying());
  m_outer.SetPlayback(0.1, true, false, 0, 1);
  m_outer.Draw();
  EXPECT_TRUE(m_outer.IsPlaying());
  // A hidden spot object is not drawn.
  const int draws = m_walker->draws;
  m_inner->SetVisible(false);
  m_outer.Draw();
  EXPECT_EQ(m_walker->draws, draws);
}

// Inside a nested parent a nested object scales its content before it turns
// it, and takes its place from the parent's content centre (in the parent's
// size when marked nested); without a parent it turns before it scales.
TEST_F(CQor3DAnimationObjectTest, InsideANestedParentTheScaleComesBeforeTheTurn) {
  struct Case {
    const char* name;
    bool inParent;
    bool markedNested;
    double translation[2];  // x, y
    double turnedX[2];      // where the local X axis ends, x and y
  };
  const Case cases[] = {
      {"own transform", false, false, {3, 0}, {0, 2}},
      {"in a parent", true, false, {2, 0}, {0, 1}},
      {"marked nested", true, true, {6, 0.5}, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CQor3DAnimationObject outer;
    outer.SetSizeX(3);
    outer.SetNormalization(1, 1, 1, 1, 0, 0);  // content centre at x 1
    auto* inner = new CQor3DAnimationObject;
    if (c.inParent) outer.AddChild(inner);
    inner->SetPositionX(3);
    inner->SetSizeX(4);
    inner->SetNormalization(0.5, 1, 1, 0, 0, 0);  // content scale (2, 1, 1)
    inner->SetNestedInAnimation(c.markedNested);
    inner->SetSavedPosition(0, 0.5, 0);
    inner->SetMatrixMode(true);
    inner->SetRotationZ(90);  // X onto Y

    glLoadIdentity();
    inner->ApplyParentRelativeTransform();
    double m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    EXPECT_NEAR(m[12], c.translation[0], 1e-5);
    EXPECT_NEAR(m[13], c.translation[1], 1e-5);
    EXPECT_NEAR(m[0], c.turnedX[0], 1e-5);
    EXPECT_NEAR(m[1], c.turnedX[1], 1e-5);
    if (!c.inParent) delete inner;
  }
}

TEST_F(CQor3DAnimationObjectTest, ReplacementsAreAlignedToTheirPlaceholderAndDisplacedOnesDeleted) {
  CScene scene(CTempFolder::Path());
  auto* outer = static_cast<CQor3DAnimationObject*>(new CQor3DAnimationObject);
  outer->SetScene(&scene);
  scene.AddObject(outer, 0, 0, 0, 0);
  outer->SetPositionX(4);
  outer->SetSizeX(2);
  outer->SetSizeY(2);
  outer->SetSizeZ(2);
  outer->SetNormalization(0.5, 0.5, 0.5, 0, 0, 0);
  Probe* slot = new Probe;
  slot->SetName("Slot");
  outer->AddChild(slot);
  Probe* other = new Probe;
  other->SetName("Other");
  outer->AddChild(other);
  for (const char* name : {"Main", "Second"}) {
    CQor3DAnimation* animation = Animation(name, {{slot, 0, 0}, {other, 0, 0}});
    animation->SetBounds(2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    animation->GetSpotAt(0)->m_sizeY = 3;
    animation->GetSpotAt(0)->m_isPlaceholder = true;
    animation->GetSpotAt(0)->m_anchorFace = CQor3DAnimationInitialSpot::kTop;
    outer->AddAnimation(animation);
  }
  outer->SetAnimationState("Main", 0.0);

  int deleted = 0;
  Probe* first = new Probe(&deleted);
  scene.AddObject(first, 0, 0, 0, 0);
  EXPECT_FALSE(outer->ReplaceNestedObject(first, "Nothing"));
  CQor3DAnimationObjectExt ext;
  EXPECT_FALSE(outer->ReplaceNestedObject(&ext, "Slot"));
  EXPECT_FALSE(outer->ReplaceNestedObject(outer, "Slot"));
  ASSERT_TRUE(outer->ReplaceNestedObject(first, "Slot"));
  EXPECT_EQ(scene.GetObjectList()->GetAt(1.0), nullptr);
  EXPECT_EQ(first->GetPickId(), outer->GetPickId());
  EXPECT_EQ(first->GetParent(), outer);
  EXPECT_TRUE(first->IsMatrixMode());

  // Drawn at the outer object's place, its top raised to the placeholder's
  // top: 1.5 x 2 x 0.5 - 0.5.
  outer->Draw();
  EXPECT_NEAR(first->X(), 4.0, 1e-5);
  EXPECT_NEAR(first->GetSavedPositionY(), 1.0, 1e-9);
  EXPECT_NEAR(first->Y(), 1.0, 1e-5);
  // Without an anchor face the draw leaves the saved position as it was.
  for (CQor3DAnimation* animation : *outer->GetAnimations())
    animation->GetSpotAt(0)->m_anchorFace = CQor3DAnimationInitialSpot::kNoFace;
  first->SetSavedPosition(0.0, 0.25, 0.0);
  outer->Draw();
  EXPECT_EQ(first->GetSavedPositionY(), 0.25);
  EXPECT_NEAR(first->Y(), 0.25, 1e-5);

  // Shown also in place of "Other", a displaced replacement stays alive.
  ASSERT_TRUE(outer->ReplaceNestedObject(first, "Other"));
  Probe* second = new Probe(&deleted);
  ASSERT_TRUE(outer->ReplaceNestedObject(second, "Slot"));
  EXPECT_EQ(deleted, 0);
  // Displaced from every spot of both animations, it is deleted once.
  Probe* third = new Probe(&deleted);
  ASSERT_TRUE(outer->ReplaceNestedObject(third, "Other"));
  EXPECT_EQ(deleted, 1);
  // Replacing with the same object again deletes nothing.
  ASSERT_TRUE(outer->ReplaceNestedObject(third, "Other"));
  EXPECT_EQ(deleted, 1);

  // Taken away, the replacement returns to the scene with its old size.
  ASSERT_TRUE(outer->RemoveReplacementObject(second));
  EXPECT_EQ(second->GetParent(), nullptr);
  EXPECT_EQ(scene.GetObjectList()->GetAt(scene.GetObjectList()->GetSize() - 1), second);
  EXPECT_EQ(second->GetSavedPositionY(), 0.0);
  EXPECT_FALSE(outer->RemoveReplacementObject(second));

  // A child, or an object another nested object owns, is not taken: each
  // replacement has one owner.
  auto* stranger = new CQor3DAnimationObject;
  Probe* inside = new Probe;
  inside->SetName("Slot");
  stranger->AddChild(inside);
  stranger->AddAnimation(Animation("Main", {{inside, 0, 0}}));
  ASSERT_FALSE(outer->ReplaceNestedObject(slot, "Other"));
  ASSERT_FALSE(stranger->ReplaceNestedObject(third, "Slot"));
  delete stranger;

  // The replacement still shown goes with the nested object; the one the
  // scene took back stays.
  scene.DeleteObject(outer);
  EXPECT_EQ(deleted, 2);
  scene.DeleteObject(second);
  EXPECT_EQ(deleted, 3);
}

TEST_F(CQor3DAnimationObjectTest, ResetAndDestructionDeleteChildrenAndAnimations) {
  int deleted = 0;
  auto* nested = new CQor3DAnimationObject;
  EXPECT_EQ(nested->GetTypeCode(), 18);
  EXPECT_EQ(nested->GetStateName(), CString(std::string(42, '0').c_str()));
  Probe* child = new Probe(&deleted);
  auto* inner = new CQor3DAnimationObject;
  inner->AddChild(new Probe(&deleted));
  nested->AddChild(child);
  nested->AddChild(inner);
  nested->AddAnimation(Animation("Main", {{child, 0, 1}}));
  nested->SetNormalization(2, 2, 2, 1, 1, 1);
  nested->SetAnimationState("Main", 0.5);
  nested->ResetToDefaults();
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(nested->GetChildren()->GetSize(), 0.0);
  EXPECT_TRUE(nested->GetAnimations()->IsEmpty());
  EXPECT_EQ(nested->GetCurrentAnimation(), nullptr);
  EXPECT_EQ(nested->GetNormalizeScaleX(), 1.0);
  EXPECT_EQ(nested->GetAnimationCenterZ(), 0.0);
  EXPECT_EQ(nested->GetStateName(), "");

  nested->AddChild(new Probe(&deleted));
  delete nested;
  EXPECT_EQ(deleted, 3);

  CQor3DAnimationObjectExt ext;
  EXPECT_EQ(ext.GetTypeCode(), 8);
  EXPECT_EQ(ext.GetAnimations(), nullptr);
}

// A member of a nested animation is placed about the animation's centre, on
// either side of it; a scene object stays on the floor's 0..100.
TEST(NestedMemberPlacementTest, AMemberKeepsAPlaceLeftOfTheCentreAndASceneObjectStaysOnTheFloor) {
  CQor3DAnimationObject holder;
  auto* member = new CQor3DObject();
  CQor3DAnimationObject::AdoptMember(holder, member);
  EXPECT_EQ(member->GetParent(), &holder);
  CQor3DObject loose;
  for (CQor3DObject* object : {member, &loose}) {
    object->SetPositionX(-5);
    object->SetPositionZ(-7);
  }
  EXPECT_DOUBLE_EQ(member->GetPositionX(), -5);
  EXPECT_DOUBLE_EQ(member->GetPositionZ(), -7);
  EXPECT_DOUBLE_EQ(loose.GetPositionX(), 0);
  EXPECT_DOUBLE_EQ(loose.GetPositionZ(), 0);
}

}  // namespace

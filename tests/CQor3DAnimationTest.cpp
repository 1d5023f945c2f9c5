// The animation records: registering, replacing and removing objects, the
// ownership of spots, sequences and steps, and the records' starting values.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "CInvalidArgException.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "CQor3DObjectList.h"
#include "CQor3DRecordPool.h"
#include "CQor3DStepExtras.h"
#include "CQor3DTransformCommand.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"

namespace {

const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Compares with EXPECT_EQ, which uses ==, so a -0.0 element passes as 0.0; the bit-level test
// below is what tells signed zeros apart. Each of the 16 elements is checked on its own so that a
// failure names its index.
void ExpectIdentity(const double* m) {
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], kIdentity[i]) << "element " << i;
}

// Objects outside any scene, registered with an animation that has no scene
// either: every record then comes from the records' own factories.
class AnimationRecordsTest : public ::testing::Test {
 protected:
  // The fixture owns every object through m_objects and hands out raw pointers, so the animation's
  // records point at objects that stay alive for the whole test.
  CQor3DObject* NewObject(const char* name, double x, double y, double z) {
    m_objects.push_back(std::make_unique<CQor3DObject>());
    CQor3DObject* object = m_objects.back().get();
    object->SetName(name);
    object->SetPositionX(x);
    object->SetPositionY(y);
    object->SetPositionZ(z);
    return object;
  }
  // The sequence is made with no owner and handed to the animation, which holds it from here on;
  // RemoveSequenceAt gives it back to the caller, as SequenceListOperations shows.
  CQor3DAnimationSequence* AddSequence(double length) {
    CQor3DAnimationSequence* sequence = CQor3DAnimationSequence::Create(nullptr, length);
    m_animation.AddSequence(sequence);
    return sequence;
  }

  // Declared before m_animation, so members are destroyed in reverse order: the animation goes
  // first and its records never outlive the objects they point at.
  std::vector<std::unique_ptr<CQor3DObject>> m_objects;
  // An animation with no scene, so every spot and step it makes comes from the records' own
  // factories.
  CQor3DAnimation m_animation{nullptr};
};

TEST(AnimationRecordDefaults, EveryFieldStartsDefined) {
  CQor3DAnimationSimulStep step(nullptr);
  // Kind 0 is the move kind, the same one that AddObject's factory steps get.
  EXPECT_EQ(step.m_kind, 0);
  EXPECT_TRUE(step.m_visible);
  EXPECT_TRUE(step.m_hasMatrix);
  EXPECT_FALSE(step.IsRepeat());
  EXPECT_EQ(step.GetSpeed(), 1.0);
  // Both percents start at 0 on a fresh step; only ResetDefaults raises the to-percent to 100, as
  // ResetKeepsWhatItShould shows.
  EXPECT_EQ(step.GetNesting().GetFromPercent(), 0.0);
  EXPECT_EQ(step.GetNesting().GetToPercent(), 0.0);
  EXPECT_TRUE(step.GetNesting().GetName().IsEmpty());
  EXPECT_EQ(step.GetObject(), nullptr);
  EXPECT_EQ(step.GetReplacement(), nullptr);
  ExpectIdentity(step.GetMatrix());

  CQor3DAnimationInitialSpot spot;
  EXPECT_TRUE(spot.m_visible);
  EXPECT_TRUE(spot.m_hasMatrix);
  EXPECT_FALSE(spot.m_isPlaceholder);
  EXPECT_EQ(spot.m_anchorFace, 0);
  EXPECT_EQ(spot.m_sizeX, 0.0);
  ExpectIdentity(spot.m_matrix);

  CQor3DAnimation animation(nullptr);
  // m_bounds is a plain array, so the range-for visits every element, and each must start at 0.
  for (double value : animation.m_bounds) EXPECT_EQ(value, 0.0);
  EXPECT_EQ(animation.GetSpotCount(), 0);
  EXPECT_EQ(animation.GetSequenceCount(), 0);
}

// A step holds the identity matrix and a fresh step's nested settings in no
// bytes of its own; every other value, even a zero of the other sign, is
// kept bit for bit, in the step and in its copy.
TEST(AnimationRecordDefaults, AStepKeepsItsMatrixAndNestedSettingsBitForBit) {
  struct Case {
    const char* what;
    double matrix[16];
    const char* name;
    double fromPercent, toPercent, speed;
  };
  // "fresh" holds exactly a fresh step's values, so the step should keep no block for it. "signed
  // zeros" puts -0.0 where the identity and the defaults have +0.0, and "a speed alone" changes
  // only the to-percent's sign and the speed. A step that confused either zero with the default
  // would lose the sign.
  const Case cases[] = {
      {"fresh", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, "", 0.0, 0.0, 1.0},
      {"turned", {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 2, 3, 4, 1}, "Walk", 10.0, 90.0, 2.5},
      {"signed zeros", {1, -0.0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -0.0, 1}, "", -0.0, 0.0, 1.0},
      {"a speed alone", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, "", 0.0, -0.0, -1.0},
  };
  // Copies the doubles into 64-bit integers so the comparison is by representation, since ==
  // counts -0.0 and 0.0 as equal. memcpy is used rather than a pointer cast, and count must not
  // exceed the source array's length.
  const auto bits = [](const double* values, int count) {
    std::vector<std::uint64_t> out(static_cast<std::size_t>(count));
    std::memcpy(out.data(), values, out.size() * sizeof(double));
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CQor3DAnimationSimulStep step(nullptr);
    step.SetMatrix(c.matrix);
    step.SetNestedAnimation(c.name, c.fromPercent, c.toPercent);
    step.SetOptionValue(c.speed);
    // CopyValuesFrom is checked alongside the original, so a copy that dropped a value set on the
    // source would fail the same expectations.
    CQor3DAnimationSimulStep copy(nullptr);
    copy.CopyValuesFrom(step);
    for (const CQor3DAnimationSimulStep* held : {&step, &copy}) {
      EXPECT_EQ(bits(held->GetMatrix(), 16), bits(c.matrix, 16));
      CString name;
      // The two percents start at -1, so an out-parameter that GetNestedAnimation left untouched
      // shows up as -1 rather than matching. The speed slot is filled from GetSpeed, so all three
      // values go through one bitwise comparison.
      double nested[3] = {-1.0, -1.0, held->GetSpeed()};
      held->GetNestedAnimation(name, nested[0], nested[1]);
      EXPECT_EQ(name, CString(c.name));
      const double expected[3] = {c.fromPercent, c.toPercent, c.speed};
      EXPECT_EQ(bits(nested, 3), bits(expected, 3));
    }
  }
}

// A step's matrix, nested settings and replacement share one block, made
// when the first of them is set and given back when the last is fresh
// again; clearing one leaves the others as they were, in any order.
TEST(AnimationRecordDefaults, AStepsRareSettingsShareOneBlockGivenBackWhenAllAreFresh) {
  // A matrix that is not the identity, with 2, 3 and 4 at indices 12 to 14; any element differing
  // from the identity is enough to force the shared block.
  const double turned[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 2, 3, 4, 1};
  CQor3DObject standIn;
  enum Part { kMatrix, kNesting, kReplacement };
  // With on set, each part gets a value unlike a fresh step's; with it off, the part gets the
  // fresh value back: the identity, an empty name with 0 percents, or a null replacement.
  const auto set = [&](CQor3DAnimationSimulStep& step, Part part, bool on) {
    if (part == kMatrix) step.SetMatrix(on ? turned : kIdentity);
    if (part == kNesting) step.SetNestedAnimation(on ? "Walk" : "", on ? 10.0 : 0.0, 0.0);
    if (part == kReplacement) step.SetReplacement(on ? &standIn : nullptr);
  };
  const auto holds = [&](const CQor3DAnimationSimulStep& step, Part part) {
    if (part == kMatrix) return std::memcmp(step.GetMatrix(), turned, sizeof turned) == 0;
    if (part == kNesting) return step.GetNesting().GetName() == CString("Walk");
    return step.GetEffectiveObject() == &standIn;
  };
  // The pool is shared by every step in the process, so the test only measures counts relative to
  // the value it reads before making its own steps.
  const auto blocks = [] { return CQor3DStepExtras::GetPool().GetLiveCount(); };
  const std::size_t before = blocks();
  // Each order puts a different part first to set and first to clear, so no single part is what
  // makes or frees the block.
  const Part orders[][3] = {{kMatrix, kNesting, kReplacement},
                            {kReplacement, kMatrix, kNesting},
                            {kNesting, kReplacement, kMatrix}};
  for (const auto& order : orders) {
    SCOPED_TRACE(order[0]);
    CQor3DAnimationSimulStep step(nullptr);
    // After every set the count is exactly one above the start: the first part makes the block and
    // the later ones reuse it.
    for (Part part : order) {
      set(step, part, true);
      EXPECT_EQ(blocks(), before + 1);
    }
    // Parts are cleared in the order they were set. After clearing order[cleared], only the parts
    // after it are still held. For example, at cleared = 1 only order[2] remains, and the block
    // stays until cleared = 2 hands it back.
    for (int cleared = 0; cleared < 3; ++cleared) {
      set(step, order[cleared], false);
      for (int i = 0; i < 3; ++i) EXPECT_EQ(holds(step, order[i]), i > cleared) << "part " << order[i];
      EXPECT_EQ(blocks(), before + (cleared < 2 ? 1 : 0));
    }
  }

  // A copy takes no replacement: the copy of a step that only stands in
  // is a fresh step's, in no block.
  CQor3DAnimationSimulStep standing(nullptr), copy(nullptr);
  // standing holds only a replacement, which already takes a block of its own.
  standing.SetReplacement(&standIn);
  // copy holds a matrix and a replacement in its own block before the copy.
  copy.SetMatrix(turned);
  copy.SetReplacement(&standIn);
  // CopyValuesFrom takes standing's values but not its replacement, and standing's fresh matrix
  // clears copy's turned one.
  copy.CopyValuesFrom(standing);
  EXPECT_EQ(copy.GetReplacement(), nullptr);
  ExpectIdentity(copy.GetMatrix());
  // The one block left above the start is standing's, which still holds its replacement; copy's
  // block went back when its last setting became fresh.
  EXPECT_EQ(blocks(), before + 1);
}

TEST(AnimationRecordDefaults, ResetKeepsWhatItShould) {
  CQor3DAnimationSimulStep step(nullptr);
  const double turned[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  step.SetMatrix(turned);
  step.SetNestedAnimation("Walk", 10.0, 20.0);
  step.SetOptionFlag(true);
  step.SetOptionValue(3.0);
  // Set's arguments are the object, visibility, kind, X, Y, Z and then the rotations about X, Y
  // and Z.
  step.Set(nullptr, false, 2, 1, 2, 3, 4, 5, 6);
  // Reset brings back the kind, visibility, position, rotation, speed and to-percent. It leaves
  // the repeat flag, the nested name and the matrix as they were, as the next lines check.
  step.Reset();
  EXPECT_EQ(step.m_kind, 0);
  EXPECT_TRUE(step.m_visible);
  EXPECT_EQ(step.GetX(), 0.0);
  EXPECT_EQ(step.GetRotationZ(), 0.0);
  EXPECT_EQ(step.GetSpeed(), 1.0);
  EXPECT_EQ(step.GetNesting().GetToPercent(), 0.0);
  EXPECT_TRUE(step.IsRepeat());  // kept
  EXPECT_EQ(step.GetNesting().GetName(), CString("Walk"));
  EXPECT_EQ(step.GetMatrix()[1], 1.0);
  // ResetDefaults goes further than Reset and sets the to-percent to 100; the owner stays null, as
  // the step was made with none.
  step.ResetDefaults();
  EXPECT_EQ(step.GetNesting().GetToPercent(), 100.0);
  EXPECT_EQ(step.GetOwner(), nullptr);

  CQor3DAnimationInitialSpot spot;
  spot.m_hasMatrix = false;
  spot.m_x = 4.0;
  spot.m_anchorFace = CQor3DAnimationInitialSpot::kLeft;
  // A spot's Reset clears the position and the anchor face but keeps the matrix flag that was set
  // to false.
  spot.Reset();
  EXPECT_FALSE(spot.m_hasMatrix);
  EXPECT_EQ(spot.m_x, 0.0);
  EXPECT_EQ(spot.m_anchorFace, 0);
}

TEST_F(AnimationRecordsTest, AddObjectMakesASpotFromTheObjectAndSwitchesToMatrixMode) {
  CQor3DObject* object = NewObject("box", 10, 2, 20);
  // The sizes are set as floats and read back as doubles; 2.0f and 4.0f convert exactly, so exact
  // equality holds.
  object->SetSizeX(2.0f);
  object->SetSizeY(3.0f);
  object->SetSizeZ(4.0f);
  object->SetRotationY(30.0f);
  m_animation.AddObject(object);

  ASSERT_EQ(m_animation.GetSpotCount(), 1);
  const CQor3DAnimationInitialSpot* spot = m_animation.GetSpotAt(0);
  EXPECT_EQ(spot->GetObject(), object);
  EXPECT_EQ(spot->m_x, 10.0);
  EXPECT_EQ(spot->m_y, 2.0);
  EXPECT_EQ(spot->m_z, 20.0);
  EXPECT_EQ(spot->m_rotY, 30.0);
  EXPECT_EQ(spot->m_sizeX, 2.0);
  EXPECT_EQ(spot->m_sizeZ, 4.0);
  // The spot starts with the identity matrix and the flag on, and AddObject switches the object
  // itself to matrix mode as well.
  EXPECT_TRUE(spot->m_hasMatrix);
  ExpectIdentity(spot->m_matrix);
  EXPECT_TRUE(object->IsMatrixMode());
  // Registering an object makes a spot only; sequences come from AddSequence alone.
  EXPECT_EQ(m_animation.GetSequenceCount(), 0);
}

TEST_F(AnimationRecordsTest, AddObjectTwiceMakesOneSpotAndFillsOnlyMissingSteps) {
  CQor3DObject* object = NewObject("box", 10, 2, 20);
  // The sequence exists before the object is added, so AddObject gives it a step.
  CQor3DAnimationSequence* first = AddSequence(0.5);
  m_animation.AddObject(object);
  ASSERT_EQ(first->GetStepCount(), 1);
  CQor3DAnimationSimulStep* kept = first->GetStepAt(0);
  // A step for an object outside any scene comes from the records' own
  // factory: kind move, visible, target where the object stands.
  EXPECT_EQ(kept->GetObject(), object);
  EXPECT_EQ(kept->GetKind(), 0);
  EXPECT_TRUE(kept->IsVisible());
  EXPECT_EQ(kept->GetX(), 10.0);
  EXPECT_EQ(kept->GetZ(), 20.0);
  EXPECT_TRUE(kept->HasMatrix());

  // This sequence arrives after the object, so it has no step yet. The second AddObject fills that
  // gap alone, leaving the spot count and the first sequence's step, by pointer, as they were.
  CQor3DAnimationSequence* second = AddSequence(0.5);
  m_animation.AddObject(object);
  EXPECT_EQ(m_animation.GetSpotCount(), 1);
  EXPECT_EQ(first->GetStepCount(), 1);
  EXPECT_EQ(first->GetStepAt(0), kept);
  ASSERT_EQ(second->GetStepCount(), 1);
  EXPECT_EQ(second->GetStepAt(0)->GetObject(), object);
}

// Registering a list fills in, in list order, only what each list lacks:
// lists that already hold every object in order, lists that hold them out
// of order, lists with gaps, objects named twice and null entries.
TEST_F(AnimationRecordsTest, AddObjectsFillsOnlyWhatEachListLacksInListOrder) {
  CQor3DObject* a = NewObject("a", 1, 0, 1);
  CQor3DObject* b = NewObject("b", 2, 0, 2);
  CQor3DObject* c = NewObject("c", 3, 0, 3);
  // complete gets steps for a and b from the first AddObjects. The two sequences added after it
  // start with none, and reversed is then given b and a by hand.
  CQor3DAnimationSequence* complete = AddSequence(0.25);
  m_animation.AddObjects({a, b});
  CQor3DAnimationSequence* empty = AddSequence(0.25);
  CQor3DAnimationSequence* reversed = AddSequence(0.25);
  reversed->AddStepForObject(b);
  reversed->AddStepForObject(a);
  CQor3DAnimationSimulStep* kept = reversed->GetStepAt(0);

  // The null entry is skipped and the second a is ignored, so three spots result. Each list gains
  // only the objects it is missing, appended in list order.
  m_animation.AddObjects({a, nullptr, b, c, a});

  auto objectsOf = [](CQor3DAnimationSequence* sequence) {
    std::vector<const CQor3DObject*> out;
    for (int i = 0; i < sequence->GetStepCount(); ++i) out.push_back(sequence->GetStepAt(i)->GetObject());
    return out;
  };
  ASSERT_EQ(m_animation.GetSpotCount(), 3);
  // Spots follow the order of first appearance in the lists: a, b, c.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(m_animation.GetSpotAt(i)->GetObject(), (std::vector{a, b, c})[i]);
  EXPECT_EQ(objectsOf(complete), (std::vector<const CQor3DObject*>{a, b, c}));
  EXPECT_EQ(objectsOf(empty), (std::vector<const CQor3DObject*>{a, b, c}));
  // Existing steps keep their places and their objects; c is appended after them, and the step for
  // b is the same object as before.
  EXPECT_EQ(objectsOf(reversed), (std::vector<const CQor3DObject*>{b, a, c}));
  EXPECT_EQ(reversed->GetStepAt(0), kept);
  // A step made for c targets where c stands: X = 3.
  EXPECT_EQ(empty->GetStepAt(2)->GetX(), 3.0);

  // Everything is already registered, so a second pass adds nothing anywhere.
  m_animation.AddObjects({a, b, c});
  EXPECT_EQ(m_animation.GetSpotCount(), 3);
  EXPECT_EQ(complete->GetStepCount(), 3);
  EXPECT_EQ(reversed->GetStepCount(), 3);
}

TEST_F(AnimationRecordsTest, ReplaceObjectKeepsStepValuesAndDropsReplacements) {
  CQor3DObject* a = NewObject("a", 1, 1, 1);
  CQor3DObject* b = NewObject("b", 2, 2, 2);
  CQor3DObject* stand_in = NewObject("c", 3, 3, 3);
  CQor3DAnimationSequence* sequence = AddSequence(1.0);
  m_animation.AddObject(a);
  CQor3DAnimationSimulStep* step = sequence->GetStepAt(0);
  // Visibility false, kind 2, position 4, 5, 6 and rotation 7, 8, 9: values that differ from
  // anything the factory step had.
  step->Set(a, false, 2, 4, 5, 6, 7, 8, 9);
  step->SetReplacement(stand_in);

  // The object is swapped in both the spot and the step; the step keeps every value set above but
  // loses its replacement.
  m_animation.ReplaceObject(a, b);
  EXPECT_EQ(m_animation.GetSpotAt(0)->GetObject(), b);
  EXPECT_EQ(step->GetObject(), b);
  EXPECT_EQ(step->GetReplacement(), nullptr);
  EXPECT_FALSE(step->IsVisible());
  EXPECT_EQ(step->GetKind(), 2);
  EXPECT_EQ(step->GetX(), 4.0);
  EXPECT_EQ(step->GetY(), 5.0);
  EXPECT_EQ(step->GetZ(), 6.0);
  EXPECT_EQ(step->GetRotationX(), 7.0);
  EXPECT_EQ(step->GetRotationY(), 8.0);
  EXPECT_EQ(step->GetRotationZ(), 9.0);

  // Objects the animation does not know leave everything as it was.
  m_animation.ReplaceObject(a, stand_in);
  // A null old object matches nothing either.
  m_animation.ReplaceObject(nullptr, stand_in);
  EXPECT_EQ(step->GetObject(), b);
  EXPECT_EQ(m_animation.GetSpotAt(0)->GetObject(), b);
}

TEST_F(AnimationRecordsTest, FindStepMatchesReplacementsButFindSpotDoesNot) {
  CQor3DObject* placeholder = NewObject("slot", 1, 1, 1);
  CQor3DObject* stand_in = NewObject("real", 2, 2, 2);
  CQor3DAnimationSequence* sequence = AddSequence(1.0);
  m_animation.AddObject(placeholder);
  // The replacement is set directly on both records, not through ReplaceObjectByName.
  m_animation.GetSpotAt(0)->SetReplacement(stand_in);
  sequence->GetStepAt(0)->SetReplacement(stand_in);

  EXPECT_EQ(m_animation.FindSpot(placeholder), m_animation.GetSpotAt(0));
  EXPECT_EQ(m_animation.FindSpot(stand_in), nullptr);
  // FindStep matches a step by its object or by its replacement, but HasStepFor and FindSpot match
  // only the object itself.
  EXPECT_EQ(sequence->FindStep(placeholder), sequence->GetStepAt(0));
  EXPECT_EQ(sequence->FindStep(stand_in), sequence->GetStepAt(0));
  EXPECT_TRUE(sequence->HasStepFor(placeholder));
  EXPECT_FALSE(sequence->HasStepFor(stand_in));
  EXPECT_EQ(sequence->FindStep(nullptr), nullptr);
}

// The animation finds a step by its sequence's index; an index that names
// no sequence, or no object, finds none.
TEST_F(AnimationRecordsTest, FindStepByIndexNamesOnlyASequenceThatIsThere) {
  CQor3DObject* object = NewObject("cube", 1, 1, 1);
  CQor3DAnimationSequence* first = AddSequence(0.5);
  CQor3DAnimationSequence* second = AddSequence(0.5);
  m_animation.AddObject(object);
  EXPECT_EQ(m_animation.FindStep(0, object), first->FindStep(object));
  EXPECT_EQ(m_animation.FindStep(1, object), second->FindStep(object));
  EXPECT_NE(m_animation.FindStep(1, object), nullptr);
  // Out-of-range indices, whether negative, one past the end or far beyond it, return null rather
  // than throwing, unlike GetSequenceAt.
  for (int outside : {-1, 2, 1 << 30}) EXPECT_EQ(m_animation.FindStep(outside, object), nullptr) << outside;
  EXPECT_EQ(m_animation.FindStep(0, nullptr), nullptr);
}

// An edit's target: the spot for a sequence index below 0, else the step
// of that sequence; the other part is null.
TEST_F(AnimationRecordsTest, FindTargetIsTheSpotBeforeTheSequencesAndTheStepInThem) {
  CQor3DObject* object = NewObject("cube", 1, 1, 1);
  CQor3DAnimationSequence* sequence = AddSequence(1.0);
  m_animation.AddObject(object);
  // An index below 0 targets the spot, and the step part stays null.
  const CQor3DRecordTarget spot = m_animation.FindTarget(-1, object);
  EXPECT_EQ(spot.spot, m_animation.FindSpot(object));
  EXPECT_EQ(spot.step, nullptr);
  const CQor3DRecordTarget step = m_animation.FindTarget(0, object);
  EXPECT_EQ(step.spot, nullptr);
  EXPECT_EQ(step.step, sequence->FindStep(object));
  // With one sequence, index 1 names none, so the step part is null.
  EXPECT_EQ(m_animation.FindTarget(1, object).step, nullptr);
}

// Records taken out go back to the places they held, the last taken first,
// so that the lists read as before; a step whose sequence left the
// animation in between does not come back.
TEST_F(AnimationRecordsTest, TakenRecordsGoBackToTheirPlaces) {
  CQor3DObject* a = NewObject("a", 1, 1, 1);
  CQor3DObject* b = NewObject("b", 2, 2, 2);
  CQor3DObject* c = NewObject("c", 3, 3, 3);
  CQor3DAnimationSequence* first = AddSequence(0.5);
  CQor3DAnimationSequence* second = AddSequence(0.5);
  // Each object gets a spot and a step in each of the two sequences, all in the order a, b, c.
  for (CQor3DObject* object : {a, b, c}) m_animation.AddObject(object);
  // Flattens the spots and then each sequence's steps into one list: 3 + 3 + 3 = 9 entries while
  // all records are in place.
  auto order = [this] {
    std::vector<const CQor3DObject*> objects;
    for (int k = 0; k < m_animation.GetSpotCount(); ++k)
      objects.push_back(m_animation.GetSpotAt(k)->GetObject());
    for (int s = 0; s < m_animation.GetSequenceCount(); ++s)
      for (int k = 0; k < m_animation.GetSequenceAt(s)->GetStepCount(); ++k)
        objects.push_back(m_animation.GetSequenceAt(s)->GetStepAt(k)->GetObject());
    return objects;
  };
  const std::vector<const CQor3DObject*> before = order();
  CQor3DAnimation::TakenRecords takenB = m_animation.TakeObject(b);
  CQor3DAnimation::TakenRecords takenA = m_animation.TakeObject(a);
  EXPECT_EQ(m_animation.FindSpot(a), nullptr);
  EXPECT_EQ(first->FindStep(b), nullptr);
  // With a and b taken, only c is left: one spot plus one step in each of two sequences gives 3.
  EXPECT_EQ(order().size(), 3u);
  // Putting back in the reverse order of taking rebuilds each list. From [a, b, c], taking b at
  // index 1 leaves [a, c], and taking a at index 0 leaves [c]. Putting a back at 0 gives [a, c],
  // then b at 1 gives [a, b, c].
  m_animation.PutBack(takenA);
  m_animation.PutBack(takenB);
  EXPECT_EQ(order(), before);

  takenB = m_animation.TakeObject(b);
  // The second sequence leaves between the take and the put-back, so b returns to the first
  // sequence only.
  m_animation.RemoveSequenceAt(1);
  m_animation.PutBack(takenB);
  EXPECT_NE(first->FindStep(b), nullptr);
  EXPECT_EQ(second->FindStep(b), nullptr);
  // RemoveSequenceAt handed the sequence back to the caller, so the test deletes it.
  delete second;
}

TEST_F(AnimationRecordsTest, RemoveObjectDeletesItsSpotAndSteps) {
  CQor3DObject* a = NewObject("a", 1, 1, 1);
  CQor3DObject* b = NewObject("b", 2, 2, 2);
  CQor3DAnimationSequence* first = AddSequence(0.5);
  CQor3DAnimationSequence* second = AddSequence(0.5);
  m_animation.AddObject(a);
  m_animation.AddObject(b);

  // RemoveObject removes a's spot and a's step in every sequence, leaving b's records in place.
  m_animation.RemoveObject(a);
  ASSERT_EQ(m_animation.GetSpotCount(), 1);
  EXPECT_EQ(m_animation.GetSpotAt(0)->GetObject(), b);
  for (CQor3DAnimationSequence* sequence : {first, second}) {
    ASSERT_EQ(sequence->GetStepCount(), 1);
    EXPECT_EQ(sequence->GetStepAt(0)->GetObject(), b);
  }
  m_animation.RemoveObject(a);  // no longer there: nothing happens
  EXPECT_EQ(m_animation.GetSpotCount(), 1);
}

TEST_F(AnimationRecordsTest, ClearAndResetEmptyTheRecords) {
  CQor3DObject* a = NewObject("a", 1, 1, 1);
  CQor3DAnimationSequence* sequence = AddSequence(0.3);
  m_animation.AddObject(a);
  m_animation.SetName("Walk");
  // Twelve bound values; the expectations read the twelfth back as the cube centre Z and the
  // fourth as the centre X.
  m_animation.SetBounds(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);
  EXPECT_EQ(m_animation.GetCubeCenterZ(), 12.0);
  EXPECT_EQ(m_animation.GetCenterX(), 4.0);

  // A sequence's Reset sets its length to 0.1 and drops its steps, whereas Clear below sets the
  // length to 1.0.
  sequence->Reset();
  EXPECT_EQ(sequence->GetLength(), 0.1);
  EXPECT_EQ(sequence->GetStepCount(), 0);
  sequence->AddStepForObject(a);
  sequence->Clear();
  EXPECT_EQ(sequence->GetLength(), 1.0);
  EXPECT_EQ(sequence->GetStepCount(), 0);

  // Clear empties the name, the spots, the sequences and the bounds alike.
  m_animation.Clear();
  EXPECT_TRUE(m_animation.GetName().IsEmpty());
  EXPECT_EQ(m_animation.GetSpotCount(), 0);
  EXPECT_EQ(m_animation.GetSequenceCount(), 0);
  EXPECT_EQ(m_animation.GetExtentX(), 0.0);
  EXPECT_EQ(m_animation.GetCubeCenterZ(), 0.0);
}

TEST_F(AnimationRecordsTest, SequenceListOperations) {
  CQor3DAnimationSequence* a = AddSequence(0.1);
  CQor3DAnimationSequence* b = AddSequence(0.2);
  CQor3DAnimationSequence* c = CQor3DAnimationSequence::Create(nullptr, 0.3);
  // c, made outside the animation, goes in at index 1, giving a, c, b.
  m_animation.InsertSequenceAt(1, c);
  EXPECT_EQ(m_animation.GetSequenceAt(1), c);
  // Swapping 0 and 2 turns a, c, b into b, c, a.
  m_animation.SwapSequences(0, 2);
  EXPECT_EQ(m_animation.GetSequenceAt(0), b);
  EXPECT_EQ(m_animation.GetSequenceAt(2), a);
  EXPECT_EQ(m_animation.GetSequenceAt(2)->GetLength(), 0.1);

  // Removing index 1 takes c out, leaving b, a.
  m_animation.RemoveSequenceAt(1);
  std::unique_ptr<CQor3DAnimationSequence> removed(c);  // ours again
  EXPECT_EQ(m_animation.GetSequenceCount(), 2);

  // Index checks throw CInvalidArgException for indices past the end and below 0, and for lists
  // that are empty: the animation has no spots and a has no steps.
  EXPECT_THROW(m_animation.GetSequenceAt(2), CInvalidArgException);
  EXPECT_THROW(m_animation.GetSequenceAt(-1), CInvalidArgException);
  EXPECT_THROW(m_animation.SwapSequences(0, 5), CInvalidArgException);
  EXPECT_THROW(m_animation.RemoveSequenceAt(2), CInvalidArgException);
  EXPECT_THROW(m_animation.GetSpotAt(0), CInvalidArgException);
  EXPECT_THROW(a->GetStepAt(0), CInvalidArgException);
}

TEST_F(AnimationRecordsTest, InsertStepPastTheEndLeavesEmptyEntriesThatEveryOperationSkips) {
  CQor3DObject* a = NewObject("a", 1, 1, 1);
  CQor3DAnimationSequence* sequence = AddSequence(1.0);
  CQor3DAnimationSimulStep* step = CQor3DAnimationSimulStep::Create(nullptr);
  step->Set(a, true, 0, 5, 1, 1, 0, 0, 0);
  // Inserting at 3 into an empty sequence fills indices 0 to 2 with null entries, giving a count
  // of 4.
  sequence->InsertStepAt(3, step);
  ASSERT_EQ(sequence->GetStepCount(), 4);
  EXPECT_EQ(sequence->GetStepAt(0), nullptr);
  EXPECT_EQ(sequence->GetStepAt(3), step);
  // A negative index throws before anything is inserted.
  EXPECT_THROW(sequence->InsertStepAt(-1, nullptr), CInvalidArgException);

  m_animation.AddObject(a);  // the step is found past the empty entries
  EXPECT_EQ(sequence->GetStepCount(), 4);
  EXPECT_EQ(sequence->FindStep(a), step);
  // The object stands at X 1 and the step targets X 5. The expected 3 is halfway: 1 + 0.5 × (5 −
  // 1) = 3.
  m_animation.Evaluate(0.5);
  EXPECT_EQ(a->GetPositionX(), 3.0);
  // Replacing an object by itself must step over the null entries as well.
  m_animation.ReplaceObject(a, a);
  // Removing the object drops its step and keeps the three null entries, so the count falls from 4
  // to 3.
  m_animation.RemoveObject(a);
  EXPECT_EQ(sequence->GetStepCount(), 3);
}

TEST_F(AnimationRecordsTest, ReplaceObjectByNameReplacesSpotsAndSteps) {
  CQor3DObject* slot = NewObject("Slot", 10, 0, 10);
  // The placeholder is 2 high, which matters for where a later replacement's top rests.
  slot->SetSizeY(2.0f);
  CQor3DAnimationSequence* sequence = AddSequence(1.0);
  m_animation.AddObject(slot);

  CQor3DObject* first = NewObject("first", 50, 7, 50);
  bool found = true;
  EXPECT_EQ(m_animation.ReplaceObjectByName(first, "slot", found), nullptr);  // names compare exactly
  EXPECT_FALSE(found);
  EXPECT_EQ(m_animation.GetSpotAt(0)->GetReplacement(), nullptr);

  // The name matches, so the spot and the step both get first as their replacement. The result is
  // null because nothing was displaced, and first is moved to the placeholder's X 10 and Y 0.
  EXPECT_EQ(m_animation.ReplaceObjectByName(first, "Slot", found), nullptr);
  EXPECT_TRUE(found);
  EXPECT_EQ(m_animation.GetSpotAt(0)->GetReplacement(), first);
  EXPECT_EQ(sequence->GetStepAt(0)->GetReplacement(), first);
  EXPECT_EQ(first->GetPositionX(), 10.0);
  EXPECT_EQ(first->GetPositionY(), 0.0);
  EXPECT_TRUE(first->IsNestedInAnimation());

  // A second replacement displaces the first, stands where it stood and
  // rests its top at the placeholder's top.
  CQor3DObject* second = NewObject("second", 60, 7, 60);
  // first is moved to X 12 before being displaced, to show that the newcomer takes the displaced
  // object's place, not the placeholder's.
  second->SetSizeY(4.0f);
  first->SetPositionX(12.0);
  // The displaced replacement is returned to the caller.
  EXPECT_EQ(m_animation.ReplaceObjectByName(second, "Slot", found), first);
  EXPECT_TRUE(found);
  EXPECT_EQ(m_animation.GetSpotAt(0)->GetReplacement(), second);
  EXPECT_EQ(second->GetPositionX(), 12.0);
  // The expected value is the placeholder's top, 0 + 2/2 = 1, less half of second's height, 4/2 =
  // 2, which gives -1.
  EXPECT_EQ(second->GetSavedPositionY(), 1.0 - 2.0);
  EXPECT_EQ(sequence->GetStepAt(0)->GetReplacement(), second);

  // Steps of the name get the replacement even without a spot of that name.
  m_animation.RemoveObject(slot);
  // A step for slot is put back by hand after slot's spot is gone, so the name now matches only a
  // step.
  CQor3DAnimationSimulStep* orphan = CQor3DAnimationSimulStep::Create(nullptr);
  orphan->Set(slot, true, 0, 0, 0, 0, 0, 0, 0);
  sequence->InsertStepAt(0, orphan);
  // With no spot of that name, found is false and nothing is returned, yet the step still gets the
  // replacement.
  EXPECT_EQ(m_animation.ReplaceObjectByName(first, "Slot", found), nullptr);
  EXPECT_FALSE(found);
  EXPECT_EQ(orphan->GetReplacement(), first);
}

TEST_F(AnimationRecordsTest, RemoveReplacementClearsSpotsAndSteps) {
  CQor3DObject* slot = NewObject("Slot", 10, 0, 10);
  CQor3DObject* parent = NewObject("parent", 0, 0, 0);
  CQor3DObject* stand_in = NewObject("real", 10, 0, 10);
  CQor3DAnimationSequence* sequence = AddSequence(1.0);
  m_animation.AddObject(slot);
  bool found = false;
  m_animation.ReplaceObjectByName(stand_in, "Slot", found);
  stand_in->SetParent(parent);

  // slot is the placeholder, not a replacement, so it is not found; neither is null.
  EXPECT_FALSE(m_animation.RemoveReplacement(slot));
  EXPECT_FALSE(m_animation.RemoveReplacement(nullptr));
  EXPECT_TRUE(m_animation.RemoveReplacement(stand_in));
  EXPECT_EQ(stand_in->GetParent(), nullptr);
  EXPECT_EQ(m_animation.GetSpotAt(0)->GetReplacement(), nullptr);
  EXPECT_EQ(sequence->GetStepAt(0)->GetReplacement(), nullptr);
  EXPECT_EQ(m_animation.GetSpotAt(0)->GetObject(), slot);
}

TEST_F(AnimationRecordsTest, SpotCopyMakesItsOwnObjectAndKeepsTheTargetsMatrixFlag) {
  CQor3DObject* source_object = NewObject("part", 10, 2, 20);
  CQor3DObject* stand_in = NewObject("real", 1, 1, 1);
  CQor3DAnimationInitialSpot source;
  source.m_object = source_object;
  source.m_replacement = stand_in;
  source.m_x = 7.0;
  source.m_rotZ = 45.0;
  source.m_matrix[12] = 3.0;
  source.m_isPlaceholder = true;
  source.m_hasMatrix = false;
  source.m_anchorFace = CQor3DAnimationInitialSpot::kTop;
  source.SetNestedAnimation("Run", 0.5);

  // The unique_ptr owns the new spot. CopyFrom gives it an object of its own, which copied_object
  // below takes charge of.
  std::unique_ptr<CQor3DAnimationInitialSpot> copy(CQor3DAnimationInitialSpot::Create(nullptr));
  copy->CopyFrom(source);
  std::unique_ptr<CQor3DObject> copied_object(copy->GetObject());
  ASSERT_NE(copied_object, nullptr);
  // The copy's object is a new one with the same name, marked as nested in an animation; the
  // replacement pointer is carried over as it stands.
  EXPECT_NE(copied_object.get(), source_object);
  EXPECT_EQ(copied_object->GetName(), CString("part"));
  EXPECT_TRUE(copied_object->IsNestedInAnimation());
  EXPECT_EQ(copy->GetReplacement(), stand_in);
  EXPECT_EQ(copy->m_x, 7.0);
  EXPECT_EQ(copy->m_rotZ, 45.0);
  EXPECT_EQ(copy->m_matrix[12], 3.0);
  EXPECT_TRUE(copy->m_isPlaceholder);
  // The matrix flag stays the target's own true, although the source's was false, and the anchor
  // face is not copied either.
  EXPECT_TRUE(copy->m_hasMatrix);
  EXPECT_EQ(copy->m_anchorFace, 0);
  CString name;
  double time = 0.0;
  copy->GetNestedAnimation(name, time);
  EXPECT_EQ(name, CString("Run"));
  EXPECT_EQ(time, 0.5);

  CQor3DAnimationInitialSpot empty;
  copy->CopyFrom(empty);  // no object to copy: none, rather than a crash
  EXPECT_EQ(copy->GetObject(), nullptr);
}

TEST(AnimationRecordsInAScene, StepsComeFromTheObjectsSceneElseFromTheSequences) {
  CScene scene;
  // The scene makes the animation and is its owner; the unique_ptr frees it at the end of the
  // test.
  std::unique_ptr<CQor3DAnimation> animation(scene.CreateAnimation());
  EXPECT_EQ(animation->GetOwner(), &scene);
  // The sequence starts with no owner and takes the scene of the first scene member added.
  CQor3DAnimationSequence* sequence = CQor3DAnimationSequence::Create(nullptr, 0.5);
  animation->AddSequence(sequence);

  CQor3DObject* member = scene.CreateObject(CQor3DTypeCode::kCube);
  scene.AddObject(member, 10.0f, 0.5f, 10.0f, 0);
  animation->AddObject(member);
  // A member of the scene gets its step from the scene, so the step's owner is the scene.
  EXPECT_EQ(sequence->FindStep(member)->GetOwner(), &scene);
  EXPECT_EQ(sequence->GetOwner(), &scene);  // the sequence takes the object's scene

  // An object outside any scene leaves the sequence its scene and gets its
  // step from there.
  CQor3DObject outsider;
  // The outsider has no scene, so its step comes from the sequence's scene, which stays the scene.
  animation->AddObject(&outsider);
  ASSERT_NE(sequence->FindStep(&outsider), nullptr);
  EXPECT_EQ(sequence->FindStep(&outsider)->GetOwner(), &scene);
  EXPECT_EQ(sequence->GetOwner(), &scene);
  EXPECT_EQ(animation->GetSpotCount(), 2);
}

TEST(AnimationIndexOfObject, FirstPositionOrMinusOne) {
  CQor3DObject a, b;
  CQor3DObjectList list;
  // The list holds a null entry and a second a, to show that the search passes over nulls and
  // stops at the first match.
  list.Add(&a);
  list.Add(nullptr);
  list.Add(&b);
  list.Add(&a);
  EXPECT_EQ(CQor3DAnimation::IndexOfObject(&a, list), 0);
  EXPECT_EQ(CQor3DAnimation::IndexOfObject(&b, list), 2);
  CQor3DObject c;
  EXPECT_EQ(CQor3DAnimation::IndexOfObject(&c, list), -1);
}

TEST(TransformCommandText, OneLinePerKind) {
  struct Case {
    int kind;
    const char* text;
  };
  // Kinds 0 and 4 print all three values and kinds 1 to 3 and 5 to 7 print only the first, each
  // with six decimals. Any other kind, such as 8 or -1, gives empty text.
  const Case cases[] = {
      {0, "Translate: 1.500000, -2.000000, 3.250000"},
      {1, "RotateX: 1.500000"},
      {2, "RotateY: 1.500000"},
      {3, "RotateZ: 1.500000"},
      {4, "Scale: 1.500000, -2.000000, 3.250000"},
      {5, "ObjectRotateX: 1.500000"},
      {6, "ObjectRotateY: 1.500000"},
      {7, "ObjectRotateZ: 1.500000"},
      {8, ""},
      {-1, ""},
  };
  for (const Case& c : cases) {
    CQor3DTransformCommand command(c.kind, 1.5, -2.0, 3.25);
    EXPECT_EQ(command.GetText(), CString(c.text)) << "kind " << c.kind;
  }
  // A default command prints as a translation by zeros.
  CQor3DTransformCommand fresh;
  EXPECT_EQ(fresh.GetText(), CString("Translate: 0.000000, 0.000000, 0.000000"));
}

}  // namespace

// An edit carried into the later sequences writes each object's step from
// the sequence given on, and nothing before it: the position as the target,
// the matrix with turns of 0 or of the object's own angles. A few objects
// and many (looked up through an index) give the same steps.
TEST_F(AnimationRecordsTest, CarryForwardWritesTheLaterStepsOfTheObjectsAlone) {
  struct Case {
    const char* name;
    bool positions, rotations, anglesAsTurns;
    int from;
    int objects;
  };
  // A from of -1 starts at the initial positions and reaches every sequence, as 0 does; the test
  // clamps it with max(from, 0).
  const Case cases[] = {
      {"positions from the second sequence", true, false, false, 1, 2},
      {"turns of 0 from the first", false, true, false, 0, 2},
      {"angles as turns, both, from the initial positions", true, true, true, -1, 2},
      {"both, many objects", true, true, false, 2, 20},
      {"nothing carried", false, false, false, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from no objects and no records and builds its own three sequences.
    m_objects.clear();
    m_animation.Clear();
    for (int s = 0; s < 3; ++s) AddSequence(0.25);
    std::vector<CQor3DObject*> carried;
    // One object more than is carried. Positions are X = 1 + i and Z = 2 + i, so the last object
    // shows that objects not listed are left alone.
    for (int i = 0; i < c.objects + 1; ++i) {
      CQor3DObject* object = NewObject("object", 1.0 + i, 0.5, 2.0 + i);
      m_animation.AddObject(object);
      if (i < c.objects) carried.push_back(object);  // the last one is not carried
    }
    // The carried objects move and turn after registering, so their steps still hold the old
    // values until CarryForward writes them.
    for (CQor3DObject* object : carried) {
      object->SetPositionX(object->GetPositionX() + 5);
      object->SetRotationY(30.0f);
    }
    std::vector<const CQor3DAnimationSimulStep*> told;
    CQor3DAnimation::Carried what;
    what.positions = c.positions;
    what.rotations = c.rotations;
    what.anglesAsTurns = c.anglesAsTurns;
    // The callback runs once per written step, before any value lands, so every step it sees must
    // still have a Y rotation of 0.
    const bool written = m_animation.CarryForward(carried, c.from, what, [&](CQor3DAnimationSimulStep* step) {
      // Told before the step takes anything.
      EXPECT_EQ(step->GetRotationY(), 0.0);
      told.push_back(step);
    });
    const int first = std::max(c.from, 0);
    const bool anything = c.positions || c.rotations;
    EXPECT_EQ(written, anything);
    // One call for each carried object in each sequence from first on. For example, 2 objects from
    // index 1 give 2 × (3 − 1) = 4 calls, and 20 objects from index 2 give 20 × 1 = 20.
    EXPECT_EQ(told.size(), anything ? carried.size() * static_cast<size_t>(3 - first) : 0u);
    for (int s = 0; s < 3; ++s) {
      for (size_t i = 0; i < m_objects.size(); ++i) {
        CQor3DObject* object = m_objects[i].get();
        const CQor3DAnimationSimulStep* step = m_animation.GetSequenceAt(s)->FindStep(object);
        ASSERT_NE(step, nullptr);
        const bool reached = i < carried.size() && s >= first;
        // A reached step with positions carried holds the moved X; for object 0 that is 1 + 0 + 5
        // = 6. Every other step keeps 1 + i.
        const double x = reached && c.positions ? object->GetPositionX() : 1.0 + static_cast<double>(i);
        EXPECT_EQ(step->GetX(), x) << "sequence " << s << " object " << i;
        // The Y rotation holds the object's angle only when angles are written as turns; otherwise
        // it is 0 even when the matrix is carried.
        const double turn = reached && c.rotations && c.anglesAsTurns ? object->GetRotationAngleY() : 0.0;
        EXPECT_EQ(step->GetRotationY(), turn) << "sequence " << s << " object " << i;
        const bool turned = reached && c.rotations;
        // A turned step holds the object's matrix. An untouched step keeps the identity, so it
        // matches the object's matrix exactly when that matrix is the identity too.
        EXPECT_EQ(std::equal(step->GetMatrix(), step->GetMatrix() + 16, object->GetMatrix()),
                  turned || std::equal(object->GetMatrix(), object->GetMatrix() + 16, kIdentity))
            << "sequence " << s << " object " << i;
      }
    }
  }
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationPlayer.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DCubeObject.h"
#include "CQor3DCylinderObject.h"
#include "CQor3DObject.h"
#include "CQor3DPyramidObject.h"
#include "CQor3DSphereObject.h"
#include "CWorkerPool.h"

namespace {

// One world of objects and their animation. The tests build two alike: one
// played by a player, the other evaluated afresh at every time, and compare
// every object bit for bit.
struct World {
  explicit World(int sequenceCount, int objectCount = 12) : animation(nullptr) {
    for (int s = 0; s < sequenceCount; ++s)
      animation.AddSequence(CQor3DAnimationSequence::Create(nullptr, 1.0 / sequenceCount));
    // Added at once: one by one, each would look through every spot.
    std::vector<CQor3DObject*> added;
    for (int i = 0; i < objectCount; ++i) {
      CQor3DObject* object = Add(i);
      object->SetPositionX(3 * i + 1);
      object->SetPositionY(0.5 * i);
      object->SetPositionZ(50 - 2 * i);
      object->SetSizeX(1.0f + 0.25f * i);
      object->SetRotationY(5.0f * i);  // angle mode until the animation takes it
      added.push_back(object);
    }
    animation.AddObjects(added);
    for (int s = 0; s < sequenceCount; ++s) {
      CQor3DAnimationSequence* sequence = animation.GetSequenceAt(s);
      for (int i = 0; i < sequence->GetStepCount(); ++i) {
        CQor3DAnimationSimulStep* step = sequence->GetStepAt(i);
        const int kind = (i + s) % 5 == 0 ? 1 : (i + s) % 5 == 1 ? 2 : (i + s) % 7 == 3 ? 9 : 0;
        step->Set(step->GetObject(), (i + s) % 4 != 0, kind, (i * 7 + s * 13) % 100, 0.5 * (s % 3),
                  (i * 3 + s * 11) % 100, (s % 2) * 10.0, kind == 0 ? 15.0 : 30.0, (i % 3) * -20.0);
        const double a = 0.1 * ((i + s) % 31);
        const double turn[16] = {std::cos(a), 0, -std::sin(a), 0, 0, 1, 0, 0,
                                 std::sin(a), 0, std::cos(a),  0, 0, 0, 0, 1};
        step->SetMatrix(turn);
        if ((i + s) % 6 == 2) step->m_hasMatrix = false;
      }
    }
  }

  CQor3DObject* Add(int i) {
    switch (i % 5) {
      case 0:
        objects.push_back(std::make_unique<CQor3DCubeObject>());
        break;
      case 1:
        objects.push_back(std::make_unique<CQor3DSphereObject>());
        break;
      case 2:
        objects.push_back(std::make_unique<CQor3DPyramidObject>());
        break;
      case 3:
        objects.push_back(std::make_unique<CQor3DCylinderObject>());
        break;
      default:
        objects.push_back(std::make_unique<CQor3DObject>());
        break;
    }
    return objects.back().get();
  }

  std::vector<std::unique_ptr<CQor3DObject>> objects;
  std::vector<std::unique_ptr<CQor3DObject>> extras;
  CQor3DAnimation animation;
};

void ExpectSameState(World& played, World& fresh, double t) {
  ASSERT_EQ(played.objects.size(), fresh.objects.size());
  ASSERT_EQ(played.extras.size(), fresh.extras.size());
  // The objects the records name and the ones they show instead alike.
  std::vector<std::pair<CQor3DObject*, CQor3DObject*>> pairs;
  for (size_t i = 0; i < played.objects.size(); ++i)
    pairs.emplace_back(played.objects[i].get(), fresh.objects[i].get());
  for (size_t i = 0; i < played.extras.size(); ++i)
    pairs.emplace_back(played.extras[i].get(), fresh.extras[i].get());
  for (size_t i = 0; i < pairs.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "t " << t << ", object " << i);
    CQor3DObject& a = *pairs[i].first;
    CQor3DObject& b = *pairs[i].second;
    CQor3DObject::EvaluatedState sa, sb;
    a.SaveEvaluatedState(sa);
    b.SaveEvaluatedState(sb);
    EXPECT_EQ(0, std::memcmp(sa.position, sb.position, sizeof sa.position));
    EXPECT_EQ(0, std::memcmp(sa.previousPosition, sb.previousPosition, sizeof sa.previousPosition));
    EXPECT_EQ(0, std::memcmp(sa.rotation, sb.rotation, sizeof sa.rotation));
    EXPECT_EQ(0, std::memcmp(sa.matrix, sb.matrix, sizeof sa.matrix));
    EXPECT_EQ(0, std::memcmp(sa.oppositeMatrix, sb.oppositeMatrix, sizeof sa.oppositeMatrix));
    EXPECT_EQ(0, std::memcmp(sa.size, sb.size, sizeof sa.size));
    EXPECT_EQ(sa.visible, sb.visible);
    EXPECT_EQ(a.GetRotationX(), b.GetRotationX());
    EXPECT_EQ(a.GetPositionZ(), b.GetPositionZ());
  }
}

// Forward at the player's pace, backward, then jumps across the whole
// animation, boundaries and time 0 included.
std::vector<double> Times() {
  std::vector<double> times;
  for (int i = 0; i <= 230; ++i) times.push_back(i / 230.0);
  for (int i = 230; i >= 0; i -= 3) times.push_back(i / 230.0);
  for (double t : {0.5, 0.0, 0.95, 0.05, 0.25, 1.0, 0.125, -1.0, 2.0, 0.7, std::nan("")}) times.push_back(t);
  return times;
}

// A time the fraction into the sequence; past the last one, into the last.
double Within(const CQor3DAnimation& animation, int sequence, double fraction) {
  const int count = animation.GetSequenceCount();
  sequence = std::min(sequence, count - 1);
  double t = 0;
  for (int s = 0; s < sequence; ++s) t += animation.GetSequenceAt(s)->GetLength();
  return t + fraction * animation.GetSequenceAt(sequence)->GetLength();
}

// After an edit reaching the sequence given on: into the sequence whose
// start the player reached last, inside the one written, past the next
// checkpoints to the last sequence, back and across a checkpoint's start;
// then from inside each sequence to the last.
std::vector<double> JumpsAround(const CQor3DAnimation& animation, int written) {
  const int stride = CQor3DAnimationPlayer::kCheckpointStride;
  const int last = animation.GetSequenceCount() - 1;
  std::vector<double> times = {Within(animation, written + 1, 0.5), Within(animation, written, 0.4),
                               Within(animation, last, 0.5),        Within(animation, written, 0.7),
                               Within(animation, stride, 0.1),      Within(animation, stride - 1, 0.5),
                               Within(animation, stride + 1, 0.5),  Within(animation, written, 0.2),
                               Within(animation, last, 0.9)};
  for (int s = 0; s <= last; ++s) {
    times.push_back(Within(animation, s, 0.4));
    times.push_back(Within(animation, last, 0.6));
  }
  return times;
}

void PlayBoth(World& played, CQor3DAnimationPlayer& player, World& fresh, const std::vector<double>& times) {
  for (double t : times) {
    player.Evaluate(t);
    fresh.animation.Evaluate(t);
    ExpectSameState(played, fresh, t);
    if (testing::Test::HasFailure()) return;
  }
}

TEST(AnimationPlayerTest, PlaysTheSameStatesAsAFreshEvaluationForwardBackwardAndByJumps) {
  for (int sequences : {1, 7, 8, 9, 30}) {
    SCOPED_TRACE(testing::Message() << sequences << " sequences");
    World played(sequences), fresh(sequences);
    CQor3DAnimationPlayer player(played.animation);
    PlayBoth(played, player, fresh, Times());
  }
}

// The ends of sequences as the Animation Controller shows them when its
// columns are clicked: the lengths added up, the next column and the one
// after, back, across the kept starts and to the last.
TEST(AnimationPlayerTest, PlaysColumnEndsClickedInAnyOrderAsAFreshEvaluation) {
  World played(30), fresh(30);
  CQor3DAnimationPlayer player(played.animation);
  std::vector<double> times;
  for (int column : {3, 4, 5, 6, 9, 10, 11, 2, 17, 18, 16, 29, 30, 12, 13, 0, 1, 25, 26, 8, 7}) {
    double t = 0;
    for (int s = 0; s < column; ++s) t += played.animation.GetSequenceAt(s)->GetLength();
    times.push_back(t);
  }
  PlayBoth(played, player, fresh, times);
}

// Swaps the steps of objects 7 and 8 in sequence 5 and gives object 8's a
// replacement.
void ReplaceStepOutOfPlace(World& w) {
  auto& steps = w.animation.GetSequenceAt(5)->m_steps;
  std::swap(steps[7], steps[8]);
  w.extras.push_back(std::make_unique<CQor3DSphereObject>());
  steps[7]->SetReplacement(w.extras.back().get());
}

// The first sequence deleted and a new one of as many steps made in its
// place, given values of its own: the start of the next one, which the
// player reached last, differs. The memory freed is taken by the new
// sequence as a rule, so that only the sequence's serial tells it from the
// one before.
void RemakeSequence(World& w, const std::function<void(World&, CQor3DAnimationSequence&)>& fill) {
  CQor3DAnimationSequence* old = w.animation.GetSequenceAt(0);
  const double length = old->GetLength();
  w.animation.RemoveSequenceAt(0);
  delete old;
  CQor3DAnimationSequence* made = CQor3DAnimationSequence::Create(nullptr, length);
  for (size_t i = 0; i < w.objects.size(); ++i) {
    made->AddStepForObject(w.objects[i].get());
    made->GetStepAt(static_cast<int>(i))
        ->Set(w.objects[i].get(), i % 3 != 0, 0, 40.0 + i, 2.5, -3.0 * i, 0, 25.0, 0);
  }
  fill(w, *made);
  w.animation.InsertSequenceAt(0, made);
}

TEST(AnimationPlayerTest, FollowsEditsOfTheRecords) {
  // Values written into records are announced from the first sequence they
  // reach on (-1: the initial spots), some with the last sequence or the
  // object written; changes of the lists are not.
  constexpr int kNotTold = -2;
  constexpr int kAny = -1;
  constexpr int kEvery = -3;  // told by every object, more than are looked for one by one
  struct Edit {
    const char* name;
    int from;
    std::function<void(World&)> apply;
    int last = std::numeric_limits<int>::max();
    int object = kAny;
    // The records as they are before the player first plays them.
    std::function<void(World&)> before = {};
  };
  const Edit edits[] = {
      {"a step's values", 3,
       [](World& w) {
         w.animation.GetSequenceAt(3)->GetStepAt(2)->Set(w.objects[2].get(), true, 0, 70, 3, 9, 0, 45, 0);
       }},
      {"a late step's values, past two checkpoints", 10,
       [](World& w) {
         w.animation.GetSequenceAt(10)->GetStepAt(1)->Set(w.objects[1].get(), true, 0, 12, 5, 7, 30, 0, 0);
       }},
      {"a step's matrix flag", 1,
       [](World& w) { w.animation.GetSequenceAt(1)->GetStepAt(4)->m_hasMatrix = false; }},
      {"a spot's position", -1, [](World& w) { w.animation.GetSpotAt(5)->m_x = 99.0; }},
      {"a step's values just before a checkpoint's start", 7,
       [](World& w) {
         w.animation.GetSequenceAt(7)->GetStepAt(3)->Set(w.objects[3].get(), true, 0, -20, 6, 4, 0, 60, 0);
       }},
      {"a step's values at a checkpoint's start", 8,
       [](World& w) {
         w.animation.GetSequenceAt(8)->GetStepAt(3)->Set(w.objects[3].get(), true, 0, -20, 6, 4, 0, 60, 0);
       }},
      {"a sequence inserted", kNotTold,
       [](World& w) {
         w.animation.InsertSequenceAt(2, CQor3DAnimationSequence::Create(nullptr, 0.2));
         for (auto& object : w.objects) w.animation.GetSequenceAt(2)->AddStepForObject(object.get());
       }},
      {"sequences swapped", kNotTold, [](World& w) { w.animation.SwapSequences(1, 6); }},
      {"an object removed", kNotTold, [](World& w) { w.animation.RemoveObject(w.objects[7].get()); }},
      {"an object added", kNotTold,
       [](World& w) {
         w.objects.push_back(std::make_unique<CQor3DCubeObject>());
         w.objects.back()->SetPositionX(42);
         w.animation.AddObject(w.objects.back().get());
       }},
      {"an object left out of matrix mode", kNotTold, [](World& w) { w.objects[4]->SetMatrixMode(false); }},
      {"a step's values, told by its object", 3,
       [](World& w) {
         w.animation.GetSequenceAt(3)->GetStepAt(2)->Set(w.objects[2].get(), true, 0, 70, 3, 9, 0, 45, 0);
       },
       std::numeric_limits<int>::max(), 2},
      {"steps of two sequences, told by the sequences", 4,
       [](World& w) {
         w.animation.GetSequenceAt(4)->GetStepAt(0)->Set(w.objects[0].get(), true, 0, 1, 2, 3, 0, 0, 0);
         w.animation.GetSequenceAt(9)->GetStepAt(6)->Set(w.objects[6].get(), false, 0, 4, 5, 6, 0, 90, 0);
       },
       9},
      // A step shown by another object, told by its object or its sequence.
      {"a step given a replacement, told by its object", 5,
       [](World& w) {
         w.extras.push_back(std::make_unique<CQor3DSphereObject>());
         w.animation.GetSequenceAt(5)->GetStepAt(8)->SetReplacement(w.extras.back().get());
       },
       std::numeric_limits<int>::max(), 8},
      {"a step given a replacement, told by every object", 5,
       [](World& w) {
         w.extras.push_back(std::make_unique<CQor3DSphereObject>());
         w.animation.GetSequenceAt(5)->GetStepAt(8)->SetReplacement(w.extras.back().get());
       },
       std::numeric_limits<int>::max(), kEvery},
      // Steps out of the spots' order are looked for.
      {"a step out of its place given a replacement, told by its object", 5, ReplaceStepOutOfPlace,
       std::numeric_limits<int>::max(), 8},
      {"a step out of its place given a replacement, told by every object", 5, ReplaceStepOutOfPlace,
       std::numeric_limits<int>::max(), kEvery},
      {"a step's values, told by every object", 3,
       [](World& w) {
         w.animation.GetSequenceAt(3)->GetStepAt(2)->Set(w.objects[2].get(), true, 0, 70, 3, 9, 0, 45, 0);
       },
       std::numeric_limits<int>::max(), kEvery},
      {"a step given a replacement, told by its sequence", 5,
       [](World& w) {
         w.extras.push_back(std::make_unique<CQor3DSphereObject>());
         w.animation.GetSequenceAt(5)->GetStepAt(8)->SetReplacement(w.extras.back().get());
       },
       5},
      {"a step handed to an object without a spot, told by its sequence", 5,
       [](World& w) {
         w.extras.push_back(std::make_unique<CQor3DCubeObject>());
         w.animation.GetSequenceAt(5)->GetStepAt(8)->Set(w.extras.back().get(), true, 0, 5, 6, 7, 0, 30, 0);
       },
       5},
      // Written records cannot allow checkpoints that others refuse.
      {"a step's values, told by its object, where an earlier step is shown by another object", 6,
       [](World& w) {
         w.animation.GetSequenceAt(6)->GetStepAt(2)->Set(w.objects[2].get(), true, 0, 11, 2, 13, 0, 20, 0);
       },
       std::numeric_limits<int>::max(), 2,
       [](World& w) {
         w.extras.push_back(std::make_unique<CQor3DSphereObject>());
         w.animation.GetSequenceAt(3)->GetStepAt(5)->SetReplacement(w.extras.back().get());
       }},
      {"a sequence inserted just before a checkpoint's start", kNotTold,
       [](World& w) {
         w.animation.InsertSequenceAt(7, CQor3DAnimationSequence::Create(nullptr, 0.05));
         for (auto& object : w.objects) w.animation.GetSequenceAt(7)->AddStepForObject(object.get());
       }},
      {"a sequence inserted, a step of it shown by another object", kNotTold,
       [](World& w) {
         w.animation.InsertSequenceAt(2, CQor3DAnimationSequence::Create(nullptr, 0.05));
         for (auto& object : w.objects) w.animation.GetSequenceAt(2)->AddStepForObject(object.get());
         w.extras.push_back(std::make_unique<CQor3DSphereObject>());
         w.animation.GetSequenceAt(2)->GetStepAt(4)->Set(w.objects[4].get(), true, 0, 8, 1, 8, 0, 0, 0);
         w.animation.GetSequenceAt(2)->GetStepAt(4)->SetReplacement(w.extras.back().get());
       }},
      {"a sequence inserted, two of its steps given values after", kNotTold,
       [](World& w) {
         w.animation.InsertSequenceAt(9, CQor3DAnimationSequence::Create(nullptr, 0.05));
         for (auto& object : w.objects) w.animation.GetSequenceAt(9)->AddStepForObject(object.get());
         w.animation.GetSequenceAt(9)->GetStepAt(3)->Set(w.objects[3].get(), true, 0, 8, 8, 8, 0, 0, 0);
         w.animation.GetSequenceAt(9)->GetStepAt(4)->SetReplacement(w.objects[5].get());
       }},
      {"a sequence freed and a new one made at its address", kNotTold,
       [](World& w) { RemakeSequence(w, [](World&, CQor3DAnimationSequence&) {}); }},
      {"a sequence freed and a new one made at its address, a step of it shown by another object", kNotTold,
       [](World& w) {
         RemakeSequence(w, [](World& world, CQor3DAnimationSequence& made) {
           world.extras.push_back(std::make_unique<CQor3DSphereObject>());
           made.GetStepAt(6)->SetReplacement(world.extras.back().get());
         });
       }},
      // Sequences that moved are known again; values written into them
      // after are told by their new places.
      {"sequences swapped, then a step of one given a replacement, told by its sequence", 6,
       [](World& w) {
         w.animation.SwapSequences(1, 6);
         w.extras.push_back(std::make_unique<CQor3DSphereObject>());
         w.animation.GetSequenceAt(6)->GetStepAt(8)->SetReplacement(w.extras.back().get());
       },
       6},
      {"a sequence inserted, then a step of a later one given values, told by its object", 5,
       [](World& w) {
         w.animation.InsertSequenceAt(2, CQor3DAnimationSequence::Create(nullptr, 0.05));
         for (auto& object : w.objects) w.animation.GetSequenceAt(2)->AddStepForObject(object.get());
         w.animation.GetSequenceAt(5)->GetStepAt(4)->Set(w.objects[4].get(), true, 0, -9, 4, 2, 0, 75, 0);
       },
       std::numeric_limits<int>::max(), 4},
      {"an object replaced in the records", kNotTold,
       [](World& w) {
         w.objects.push_back(std::make_unique<CQor3DSphereObject>());
         w.objects.back()->SetPositionY(-7);
         w.animation.ReplaceObject(w.objects[3].get(), w.objects.back().get());
       }},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.name);
    // Enough objects that an edit told by all of them is looked up through
    // an index of each sequence's steps.
    World played(12, 20), fresh(12, 20);
    if (edit.before) {
      edit.before(played);
      edit.before(fresh);
    }
    CQor3DAnimationPlayer player(played.animation);
    PlayBoth(played, player, fresh, Times());
    // Every checkpoint built, and the start last reached just after the
    // first sequence written.
    const int written = std::max(edit.from, 0);
    PlayBoth(played, player, fresh,
             {Within(played.animation, 11, 0.5), Within(played.animation, written + 1, 0.5)});
    edit.apply(played);
    edit.apply(fresh);
    CQor3DAnimationPlayer::Written told;
    told.lastSequence = edit.last;
    std::vector<CQor3DObject*> objects;
    if (edit.object == kEvery)
      for (const auto& object : played.objects) objects.push_back(object.get());
    else if (edit.object != kAny)
      objects.push_back(played.objects[static_cast<size_t>(edit.object)].get());
    if (edit.object != kAny) told.objects = &objects;
    if (edit.from != kNotTold) player.InvalidateFrom(edit.from, told);
    PlayBoth(played, player, fresh, JumpsAround(played.animation, written));
    PlayBoth(played, player, fresh, Times());
  }
}

// Steps in another order than the objects', most of them setting no
// position: the position sets of each object are counted by its own steps.
TEST(AnimationPlayerTest, CountsThePositionSetsOfStepsOutOfTheObjectsOrder) {
  World played(12, 20), fresh(12, 20);
  for (World* w : {&played, &fresh}) {
    for (int s = 0; s < w->animation.GetSequenceCount(); ++s) {
      auto& steps = w->animation.GetSequenceAt(s)->m_steps;
      std::reverse(steps.begin(), steps.end());
      for (size_t i = 0; i < steps.size(); ++i)
        if ((i + static_cast<size_t>(s)) % 4 != 0) steps[i]->m_kind = 9;
    }
  }
  CQor3DAnimationPlayer player(played.animation);
  PlayBoth(played, player, fresh, Times());
}

// A player started anew plays as a new player would: on another
// animation, and on the same one after values were written untold.
TEST(AnimationPlayerTest, PlaysAsANewPlayerAfterARestart) {
  World first(12, 20), played(9, 14), fresh(9, 14);
  CQor3DAnimationPlayer player(first.animation);
  for (double t : Times()) player.Evaluate(t);
  player.Restart(played.animation);
  PlayBoth(played, player, fresh, Times());
  for (World* w : {&played, &fresh})
    w->animation.GetSequenceAt(2)->GetStepAt(5)->Set(w->objects[5].get(), true, 0, 33, 1, -4, 0, 60, 0);
  player.Restart(played.animation);
  PlayBoth(played, player, fresh, Times());
}

// Prepared ahead, in slices or whole, before the first column is shown:
// the objects stay as they were, bit for bit, and every time plays as a
// fresh evaluation, also after edits told or untold before the preparing
// was done.
TEST(AnimationPlayerTest, PlaysAsAFreshEvaluationAfterPreparingAheadInSlices) {
  constexpr size_t kWhole = std::numeric_limits<size_t>::max();
  auto move = [](int sequence, int object) {
    return [=](World& w) {
      w.animation.GetSequenceAt(sequence)->GetStepAt(object)->Set(
          w.objects[static_cast<size_t>(object)].get(), true, 0, 70 + object, 3, 9, 0, 45, 0);
    };
  };
  struct Case {
    const char* name;
    size_t perCall;
    int calls;  // -1: until done
    std::function<void(World&)> edit = {};
    int told = 0;  // the first sequence told of, or kNotTold
    // Played before the preparing, and the player then started anew, as
    // after an open.
    bool playedBefore = false;
  };
  constexpr int kNotTold = -2;
  const Case cases[] = {
      {"prepared whole at once", kWhole, -1},
      {"prepared in slices of a few objects", 7, -1},
      {"prepared in part, then a step written and told", 7, 4, move(3, 5), 3},
      {"prepared whole, then a step written and told", 7, -1, move(0, 2), 0},
      {"prepared whole, then a spot written and told", kWhole, -1,
       [](World& w) { w.animation.GetSpotAt(4)->m_x = 42; }, -1},
      {"prepared in part, then a sequence added untold", 7, 2,
       [](World& w) { w.animation.InsertSequenceAt(2, CQor3DAnimationSequence::Create(nullptr, 0.05)); },
       kNotTold},
      {"prepared after a play and a restart", 5, -1, {}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World played(12, 20), fresh(12, 20);
    CQor3DAnimationPlayer player(played.animation);
    if (c.playedBefore) {
      PlayBoth(played, player, fresh, {Within(played.animation, 9, 1.0), Within(played.animation, 3, 0.5)});
      player.Restart(played.animation);
    }
    // Objects somewhere no evaluation puts them: the preparing must leave
    // them there.
    for (World* w : {&played, &fresh})
      for (size_t i = 0; i < w->objects.size(); i += 3) w->objects[i]->SetPositionX(-11.0f * i);
    EXPECT_FALSE(player.Prepared());
    int calls = 0;
    while ((c.calls < 0 || calls < c.calls) && player.Prepare(c.perCall)) ASSERT_LT(++calls, 1000);
    EXPECT_EQ(player.Prepared(), c.calls < 0);
    ExpectSameState(played, fresh, -1);
    if (c.edit) {
      c.edit(played);
      c.edit(fresh);
      if (c.told != kNotTold) player.InvalidateFrom(c.told);
    }
    PlayBoth(played, player, fresh, {Within(played.animation, 2, 1.0), Within(played.animation, 2, 1.0)});
    PlayBoth(played, player, fresh, JumpsAround(played.animation, 3));
    PlayBoth(played, player, fresh, Times());
  }
}

// The end of a column shown again, after steps were written and told: of
// a few objects in that column (they alone are evaluated again), in a later
// or an earlier column, or of more objects than are evaluated alone.
TEST(AnimationPlayerTest, ShowsAColumnEndAgainAsAFreshEvaluationAfterEdits) {
  struct Edit {
    const char* name;
    int shown;
    int written;
    std::vector<int> objects;  // the objects told; empty: told by the sequence
    std::function<void(World&)> apply;
    // The spots led by an empty one: the objects kept stand one place
    // before their spots.
    bool emptySpotFirst = false;
  };
  auto move = [](int sequence, int object) {
    return [=](World& w) {
      w.animation.GetSequenceAt(sequence)->GetStepAt(object)->Set(
          w.objects[static_cast<size_t>(object)].get(), true, 0, 70 + object, 3, 9, 0, 45, 0);
    };
  };
  std::vector<int> many;
  for (int i = 0; i < 20; ++i) many.push_back(i);
  const Edit edits[] = {
      {"a step of the shown column, told by its object", 5, 5, {3}, move(5, 3)},
      {"steps of two objects, one told twice",
       5,
       5,
       {3, 4, 3},
       [&](World& w) {
         move(5, 3)(w);
         move(5, 4)(w);
       }},
      // Kind 9 sets no position: the position sets of the object change.
      {"a step that now sets no position, and one that now does",
       4,
       4,
       {1, 2},
       [](World& w) {
         for (int object : {1, 2}) {
           CQor3DAnimationSimulStep* step = w.animation.GetSequenceAt(4)->GetStepAt(object);
           step->Set(step->GetObject(), true, step->m_kind == 9 ? 0 : 9, 5, 6, 7, 0, 10, 0);
         }
       }},
      {"a step of the first column", 0, 0, {6}, move(0, 6)},
      {"a step of a column at a kept start", 8, 8, {2}, move(8, 2)},
      {"a step of a later column", 5, 7, {2}, move(7, 2)},
      {"a step of an earlier column", 5, 3, {2}, move(3, 2)},
      {"steps of more objects than are evaluated alone", 5, 5, many,
       [&](World& w) {
         for (int object = 0; object < 20; ++object) move(5, object)(w);
       }},
      {"a step of the shown column, told by the sequence", 5, 5, {}, move(5, 3)},
      {"steps of two objects, the spots led by an empty one",
       5,
       5,
       {3, 4},
       [&](World& w) {
         move(5, 3)(w);
         move(5, 4)(w);
       },
       true},
  };
  auto end = [](World& w, int column) {
    double t = 0;
    for (int s = 0; s <= column; ++s) t += w.animation.GetSequenceAt(s)->GetLength();
    return t;
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.name);
    World played(12, 20), fresh(12, 20);
    if (edit.emptySpotFirst)
      for (World* w : {&played, &fresh}) w->animation.m_spots.insert(w->animation.m_spots.begin(), nullptr);
    CQor3DAnimationPlayer player(played.animation);
    const double shown = end(played, edit.shown);
    PlayBoth(played, player, fresh, {end(played, 9), shown, shown});
    edit.apply(played);
    edit.apply(fresh);
    std::vector<CQor3DObject*> objects;
    for (int object : edit.objects) objects.push_back(played.objects[static_cast<size_t>(object)].get());
    CQor3DAnimationPlayer::Written written;
    if (!objects.empty()) written.objects = &objects;
    player.InvalidateFrom(edit.written, written);
    PlayBoth(played, player, fresh,
             {shown, shown, end(played, 10), shown, end(played, edit.shown + 1), shown});
  }
}

// A column shown again puts back only the objects that differ from the
// state kept; an object moved in any part of that state since, by anything
// but the player, is put back too.
TEST(AnimationPlayerTest, ShowsAColumnEndAgainOverObjectsChangedSince) {
  const double turn[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1};
  const std::pair<const char*, std::function<void(CQor3DObject&)>> changes[] = {
      {"position", [](CQor3DObject& o) { o.SetPositionX(o.GetPositionX() + 1); }},
      {"previous position", [](CQor3DObject& o) { o.SetPreviousPositionY(-7); }},
      {"rotation", [](CQor3DObject& o) { o.SetAbsoluteRotationX(33.0f); }},
      {"size", [](CQor3DObject& o) { o.SetSizeZ(9.0f); }},
      {"visibility", [](CQor3DObject& o) { o.SetVisible(!o.IsVisible()); }},
      {"matrix", [&](CQor3DObject& o) { o.SetMatrix(turn); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    World played(12, 20), fresh(12, 20);
    CQor3DAnimationPlayer player(played.animation);
    double shown = 0;
    for (int s = 0; s <= 5; ++s) shown += played.animation.GetSequenceAt(s)->GetLength();
    PlayBoth(played, player, fresh, {shown});
    for (size_t object : {size_t{3}, size_t{10}}) change(*played.objects[object]);
    PlayBoth(played, player, fresh, {shown, shown});
  }
}

// Steps written into the shown column for up to a quarter of the objects
// (at least 16) are evaluated again alone: an object whose step was written
// without being told keeps the state shown. Past the limit the column is
// evaluated again whole, and that object shows its new step too.
TEST(AnimationPlayerTest, EvaluatesTheObjectsWrittenAloneUpToAQuarterOfTheAnimation) {
  constexpr int kObjects = 100, kShown = 5, kUntold = 60;
  ASSERT_EQ(CQor3DAnimationPlayer::ObjectsEvaluatedAlone(kObjects), 25u);
  ASSERT_EQ(CQor3DAnimationPlayer::ObjectsEvaluatedAlone(40), 16u);
  auto move = [](World& w, int object) {
    w.animation.GetSequenceAt(kShown)->GetStepAt(object)->Set(w.objects[static_cast<size_t>(object)].get(),
                                                              true, 0, 70 + object, 3, 9, 0, 45, 0);
  };
  for (const int told : {25, 26}) {
    SCOPED_TRACE(testing::Message() << told << " objects told");
    const bool alone = told <= 25;
    World played(12, kObjects), fresh(12, kObjects);
    CQor3DAnimationPlayer player(played.animation);
    double shown = 0;
    for (int s = 0; s <= kShown; ++s) shown += played.animation.GetSequenceAt(s)->GetLength();
    PlayBoth(played, player, fresh, {shown});
    // Written from the last object down, so that the ones told stand apart
    // from the order of the kept states.
    std::vector<CQor3DObject*> objects;
    for (int i = 0; i < told; ++i) {
      const int object = kObjects - 1 - 2 * i;
      move(played, object);
      move(fresh, object);
      objects.push_back(played.objects[static_cast<size_t>(object)].get());
    }
    move(played, kUntold);
    if (!alone) move(fresh, kUntold);
    CQor3DAnimationPlayer::Written written;
    written.objects = &objects;
    player.InvalidateFrom(kShown, written);
    PlayBoth(played, player, fresh, {shown});
  }
}

// Objects whose turns add up (Ctrl held over several) are played from
// checkpoints made while they did: whether they add up or not changes what
// every later state holds, unannounced, and the player agrees either way.
TEST(AnimationPlayerTest, AgreesAsObjectsStartAndStopAddingUpTheirTurns) {
  World played(10), fresh(10);
  CQor3DAnimationPlayer player(played.animation);
  const auto addUp = [&](size_t object, bool on) {
    played.objects[object]->SetMultiSelect(on);
    fresh.objects[object]->SetMultiSelect(on);
  };
  PlayBoth(played, player, fresh, Times());
  addUp(3, true);
  addUp(5, true);
  PlayBoth(played, player, fresh, Times());
  addUp(3, false);
  PlayBoth(played, player, fresh, Times());
}

// The player is not told when an object's rotation setters start or stop
// working otherwise, nor when one starts or stops reaching another: it
// notices by itself, whichever way the change came.
TEST(AnimationPlayerTest, NoticesTheObjectsSettersWorkingOtherwiseUntold) {
  const struct {
    const char* name;
    std::function<void(World&)> before, change;
  } cases[] = {
      {"placed by its angles", nullptr, [](World& w) { w.objects[2]->SetMatrixMode(false); }},
      {"a handle held", nullptr, [](World& w) { w.objects[4]->SetAxisHandleActiveY(true); }},
      {"angles from a snapshot",
       [](World& w) {
         w.objects[1]->SetMatrixMode(false);
         w.objects[1]->SaveSizeSnapshot();
         w.objects[1]->SetMatrixMode(true);
       },
       [](World& w) { w.objects[1]->RestoreSizeSnapshot(); }},
      {"a child follows", [](World& w) { w.extras.push_back(std::make_unique<CQor3DObject>()); },
       [](World& w) {
         w.objects[0]->AddChild(w.extras.back().get());
         w.extras.back()->SetParent(w.objects[0].get());
       }},
      {"the child let go",
       [](World& w) {
         w.extras.push_back(std::make_unique<CQor3DObject>());
         w.objects[0]->AddChild(w.extras.back().get());
         w.extras.back()->SetParent(w.objects[0].get());
       },
       [](World& w) { w.objects[0]->ReleaseChildren(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World played(10), fresh(10);
    if (c.before) {
      c.before(played);
      c.before(fresh);
    }
    CQor3DAnimationPlayer player(played.animation);
    PlayBoth(played, player, fresh, Times());
    c.change(played);
    c.change(fresh);
    PlayBoth(played, player, fresh, Times());
  }
}

// Where the evaluation of one object reaches another, the player evaluates
// in full and still agrees.
TEST(AnimationPlayerTest, AgreesWhereObjectsReachEachOther) {
  const std::function<void(World&)> cases[] = {
      [](World& w) {  // a child follows its parent's moves
        w.extras.push_back(std::make_unique<CQor3DObject>());
        w.objects[0]->AddChild(w.extras.back().get());
        w.extras.back()->SetParent(w.objects[0].get());
      },
      [](World& w) {  // a replacement takes a placeholder's angles
        w.extras.push_back(std::make_unique<CQor3DCubeObject>());
        w.animation.GetSpotAt(1)->m_isPlaceholder = true;
        w.animation.GetSpotAt(1)->m_replacement = w.extras.back().get();
      },
      [](World& w) { w.objects[3]->SetMultiSelect(true); },  // angles add up while Ctrl is held
  };
  for (const auto& reach : cases) {
    World played(10), fresh(10);
    CQor3DAnimationPlayer player(played.animation);
    PlayBoth(played, player, fresh, Times());
    reach(played);
    reach(fresh);
    player.Invalidate();
    PlayBoth(played, player, fresh, Times());
  }
}

// Played on threads, each handed a slice of the objects, every object ends
// bit for bit as played on the caller alone: moves, turns, orbits, matrices
// and nested settings; columns clicked in any order, times inside the
// sequences, a column shown again after a few objects' steps were written,
// a sequence whose steps stand in another order than the objects' and one
// that moves an object twice (both run on the caller alone).
TEST(AnimationPlayerTest, PlaysTheSameStatesOnThreadsAsOnTheCallerAlone) {
  constexpr int kSequences = 20;
  constexpr int kObjects = 4 * static_cast<int>(CQor3DAnimationPlayer::kObjectsPerSlice) + 37;
  CWorkerPool pool(3);
  ASSERT_EQ(4u, pool.SliceCount(kObjects, CQor3DAnimationPlayer::kObjectsPerSlice));
  World sliced(kSequences, kObjects), alone(kSequences, kObjects);
  for (World* w : {&sliced, &alone}) {
    for (int s = 0; s < kSequences; s += 3)
      for (int i = s; i < kObjects; i += 97)
        w->animation.GetSequenceAt(s)->GetStepAt(i)->SetNestedAnimation("inner", 10.0 * (s % 4), 90.0);
    for (int s : {0, 13}) {
      auto& reversed = w->animation.GetSequenceAt(s)->m_steps;
      std::reverse(reversed.begin(), reversed.end());
    }
    CQor3DAnimationSequence* twice = w->animation.GetSequenceAt(17);
    twice->AddStepForObject(w->objects[5].get());
    twice->GetStepAt(kObjects)->Set(w->objects[5].get(), true, 0, -4.0, 2.0, 8.0, 0, 60.0, 0);
  }
  CQor3DAnimationPlayer onThreads(sliced.animation), onCaller(alone.animation);
  onThreads.SetWorkerPool(&pool, 2 * CQor3DAnimationPlayer::kObjectsPerSlice);
  onCaller.SetWorkerPool(nullptr);
  auto end = [&](int column) { return Within(alone.animation, column, 1.0); };
  auto both = [&](const std::vector<double>& times) {
    for (double t : times) {
      onThreads.Evaluate(t);
      onCaller.Evaluate(t);
      ExpectSameState(sliced, alone, t);
      if (testing::Test::HasFailure()) return;
    }
  };
  both({end(3),
        end(4),
        end(4),
        end(12),
        end(13),
        end(14),
        end(17),
        end(18),
        end(0),
        end(9),
        end(8),
        Within(alone.animation, 6, 0.3),
        Within(alone.animation, 16, 0.75),
        Within(alone.animation, 2, 0.5),
        end(19),
        0.0,
        end(5),
        end(0),
        Within(alone.animation, 2, 0.5),
        end(0)});
  // A few objects' steps of the shown column written and told: those are
  // evaluated again alone, the others put back as kept.
  std::vector<CQor3DObject*> told;
  for (int object : {7, 1500, 3000}) {
    for (World* w : {&sliced, &alone})
      w->animation.GetSequenceAt(5)->GetStepAt(object)->Set(w->objects[static_cast<size_t>(object)].get(),
                                                            true, 0, 70.0 + object, 3, 9, 0, 45, 0);
    told.push_back(sliced.objects[static_cast<size_t>(object)].get());
  }
  CQor3DAnimationPlayer::Written written;
  written.objects = &told;
  onThreads.InvalidateFrom(5, written);
  std::vector<CQor3DObject*> toldAlone;
  for (int object : {7, 1500, 3000}) toldAlone.push_back(alone.objects[static_cast<size_t>(object)].get());
  written.objects = &toldAlone;
  onCaller.InvalidateFrom(5, written);
  both({end(5), end(6), end(5), Within(alone.animation, 5, 0.5)});
}

}  // namespace

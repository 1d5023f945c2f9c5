// The copy buffer of an animation's columns: what a copy keeps, what a
// paste measures, shortens and writes, and which copied objects it still
// finds. No scene and no window: the records come from their own factories.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "CQor3DObjectList.h"
#include "CQor3DSequenceClipboard.h"

namespace {

// Two objects A (at x 1) and B (at x 2), each 3 wide, registered with an
// animation of sequences of the lengths given. Step d of sequence s aims at
// x = 10 * (s + 1) + d, turns 5 * (s + 1) degrees about Y, and the steps of
// the last sequence orbit, hidden.
class SequenceClipboardTest : public ::testing::Test {
 protected:
  void Build(const std::vector<double>& lengths) {
    for (const char* name : {"A", "B"}) {
      m_objects.push_back(std::make_unique<CQor3DObject>());
      CQor3DObject* object = m_objects.back().get();
      object->SetName(name);
      object->SetPositionX(static_cast<double>(m_objects.size()));
      object->SetSizeX(3.0f);
      m_list.Add(object);
    }
    for (double length : lengths) m_animation.AddSequence(CQor3DAnimationSequence::Create(nullptr, length));
    for (auto& object : m_objects) m_animation.AddObject(object.get());
    for (int s = 0; s < m_animation.GetSequenceCount(); ++s) {
      for (int d = 0; d < 2; ++d) {
        CQor3DAnimationSimulStep* step = Step(s, d);
        step->SetX(10.0 * (s + 1) + d).SetRotationY(5.0 * (s + 1));
        if (s == m_animation.GetSequenceCount() - 1) {
          step->SetKind(CQor3DAnimationSimulStep::kOrbit);
          step->SetVisible(false);
        }
      }
    }
  }
  // Build again from nothing, for the next case of a table.
  void Rebuild(const std::vector<double>& lengths) {
    m_animation.Clear();
    m_list.RemoveAll();
    m_objects.clear();
    Build(lengths);
  }
  CQor3DAnimationSimulStep* Step(int s, int d) const { return m_animation.GetSequenceAt(s)->GetStepAt(d); }
  double Length(int s) const { return m_animation.GetSequenceAt(s)->GetLength(); }
  // Appends as the Animation Controller does: a sequence with a step for
  // every object.
  CQor3DAnimationSequence* Append(double length) {
    CQor3DAnimationSequence* sequence = CQor3DAnimationSequence::Create(nullptr, length);
    m_animation.AddSequence(sequence);
    for (auto& object : m_objects) m_animation.AddObject(object.get());
    ++m_appended;
    return sequence;
  }
  CQor3DSequenceClipboard::SequenceAppender Appender() {
    return [this](double length) { return Append(length); };
  }

  std::vector<std::unique_ptr<CQor3DObject>> m_objects;
  CQor3DObjectList m_list;
  CQor3DAnimation m_animation{nullptr};
  CQor3DSequenceClipboard m_clipboard;
  int m_appended = 0;
};

TEST_F(SequenceClipboardTest, CopyOfTheInitialPositionsKeepsTheSpotsWithoutSequenceValues) {
  Build({0.5, 0.5});
  m_animation.GetSpotAt(1)->m_visible = false;
  m_clipboard.Copy(m_animation, m_list, nullptr, -1, -1);
  ASSERT_EQ(m_clipboard.Spots().size(), 2u);
  EXPECT_TRUE(m_clipboard.Sequences().empty());
  const CQor3DSequenceClipboard::CopiedSpot& b = *m_clipboard.Spots()[1];
  EXPECT_EQ(b.m_object, m_objects[1].get());
  EXPECT_DOUBLE_EQ(b.m_x, 2.0);
  EXPECT_DOUBLE_EQ(b.m_sizeX, 3.0);
  EXPECT_FALSE(b.m_hasSequenceValues);
  EXPECT_TRUE(b.m_visible);  // a record is visible whatever its source was
  EXPECT_FALSE(m_clipboard.IsEmpty());
}

TEST_F(SequenceClipboardTest, CopyFromTheNameColumnOnMakesTheSpotsASequenceBeforeTheCopiedOnes) {
  Build({0.25, 0.75});
  // Name column, initial positions and both sequences.
  m_clipboard.Copy(m_animation, m_list, nullptr, -2, 1);
  ASSERT_EQ(m_clipboard.Spots().size(), 2u);
  EXPECT_DOUBLE_EQ(m_clipboard.Spots()[0]->m_x, 1.0);
  ASSERT_EQ(m_clipboard.Sequences().size(), 3u);
  const CQor3DAnimationSequence& spots = *m_clipboard.Sequences()[0];
  EXPECT_DOUBLE_EQ(spots.GetLength(), CQor3DSequenceClipboard::kSpotSequenceLength);
  EXPECT_EQ(spots.GetStepAt(1)->GetKind(), CQor3DAnimationSimulStep::kMove);
  EXPECT_DOUBLE_EQ(spots.GetStepAt(1)->GetX(), 2.0);
  const CQor3DAnimationSequence& last = *m_clipboard.Sequences()[2];
  EXPECT_DOUBLE_EQ(last.GetLength(), 0.75);
  EXPECT_EQ(last.GetStepAt(0)->GetKind(), CQor3DAnimationSimulStep::kOrbit);
  EXPECT_FALSE(last.GetStepAt(0)->IsVisible());
  EXPECT_DOUBLE_EQ(last.GetStepAt(1)->GetX(), 21.0);
  // The copies are the buffer's own.
  EXPECT_NE(&last, m_animation.GetSequenceAt(1));
}

TEST_F(SequenceClipboardTest, CopyFromASequenceCarriesItsLengthKindsAndTheObjectsSizes) {
  Build({0.25, 0.75});
  m_objects[0]->SetSizeX(4.0f);  // the size now, not the spot's
  m_clipboard.Copy(m_animation, m_list, nullptr, 1, 1);
  ASSERT_EQ(m_clipboard.Spots().size(), 2u);
  EXPECT_TRUE(m_clipboard.Sequences().empty());
  const CQor3DSequenceClipboard::CopiedSpot& a = *m_clipboard.Spots()[0];
  EXPECT_TRUE(a.m_hasSequenceValues);
  EXPECT_DOUBLE_EQ(a.m_length, 0.75);
  EXPECT_EQ(a.m_kind, CQor3DAnimationSimulStep::kOrbit);
  EXPECT_DOUBLE_EQ(a.m_x, 20.0);
  EXPECT_DOUBLE_EQ(a.m_rotY, 10.0);
  EXPECT_DOUBLE_EQ(a.m_sizeX, 4.0);
}

TEST_F(SequenceClipboardTest, APasteMeasuresWhatItBringsAndWhatItLeaves) {
  Build({0.2, 0.3, 0.5});
  m_clipboard.Copy(m_animation, m_list, nullptr, 0, 1);  // 0.2, then 0.3
  struct Case {
    int s;
    double pasted, uncovered;
    std::vector<int> covered;
  };
  const Case cases[] = {
      {0, 0.5, 0.5, {0, 1}},
      {1, 0.5, 0.2, {1, 2}},
      {2, 0.5, 0.5, {2}},
      // Onto the initial positions: the first column goes into the spots,
      // the copied sequence over sequence 0.
      {-1, 0.3, 0.8, {0}},
      {3, 0.5, 1.0, {}},  // past the last sequence: both are appended
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s);
    const CQor3DSequenceClipboard::Footprint footprint = m_clipboard.Measure(m_animation, c.s);
    EXPECT_DOUBLE_EQ(footprint.pasted, c.pasted);
    EXPECT_DOUBLE_EQ(footprint.uncovered, c.uncovered);
    for (int j = 0; j < 3; ++j) {
      const bool expected = std::find(c.covered.begin(), c.covered.end(), j) != c.covered.end();
      EXPECT_EQ(m_clipboard.Covers(m_animation, c.s, j), expected) << j;
    }
  }
}

TEST_F(SequenceClipboardTest, ShorteningToFitCutsTheBufferFirstColumnFirst) {
  Build({0.6, 0.3, 0.1});
  m_clipboard.Copy(m_animation, m_list, nullptr, 0, 2);  // 0.6, then 0.3 and 0.1
  // Beside 0.7 left uncovered the first column gets 0.3 and nothing is left.
  m_clipboard.ShortenToFit(m_animation, 0, 0.7);
  EXPECT_DOUBLE_EQ(m_clipboard.Spots()[0]->m_length, 0.3);
  EXPECT_DOUBLE_EQ(m_clipboard.Sequences()[0]->GetLength(), 0.0);
  EXPECT_DOUBLE_EQ(m_clipboard.Sequences()[1]->GetLength(), 0.0);

  // Beside 0.2 the first keeps 0.6, the next 0.2 of its 0.3, the last none.
  m_clipboard.Copy(m_animation, m_list, nullptr, 0, 2);
  m_clipboard.ShortenToFit(m_animation, 0, 0.2);
  EXPECT_DOUBLE_EQ(m_clipboard.Spots()[0]->m_length, 0.6);
  EXPECT_NEAR(m_clipboard.Sequences()[0]->GetLength(), 0.2, 1e-12);
  EXPECT_DOUBLE_EQ(m_clipboard.Sequences()[1]->GetLength(), 0.0);
}

// The rows are looked at as the list holds them at the paste: a row taken
// out of the list since the copy takes no cells, though its object and
// steps are still there.
TEST_F(SequenceClipboardTest, APasteTakesTheRowsAsTheListHoldsThemNow) {
  Build({0.4, 0.6});
  m_clipboard.Copy(m_animation, m_list, nullptr, 1, 1);
  m_list.RemoveAt(1);
  const CQor3DSequenceClipboard::Pairing pairing = m_clipboard.Pair(m_list);
  EXPECT_EQ(pairing.documentRows, 1);
  m_clipboard.Write(m_animation, pairing, 0, Appender());
  EXPECT_DOUBLE_EQ(Step(0, 0)->GetX(), 20.0);
  EXPECT_DOUBLE_EQ(Step(0, 1)->GetX(), 11.0);
}

TEST_F(SequenceClipboardTest, APasteOntoASequenceOverwritesItsStepsByPositionAndAppendsPastTheEnd) {
  Build({0.4, 0.6});
  m_clipboard.Copy(m_animation, m_list, nullptr, 1, 1);
  // Onto sequence 0: the length, the kind, the visibility and the values of
  // sequence 1; each step keeps its object.
  m_clipboard.Write(m_animation, m_clipboard.Pair(m_list), 0, Appender());
  EXPECT_EQ(m_appended, 0);
  EXPECT_DOUBLE_EQ(Length(0), 0.6);
  for (int d = 0; d < 2; ++d) {
    EXPECT_EQ(Step(0, d)->GetObject(), m_objects[static_cast<size_t>(d)].get());
    EXPECT_EQ(Step(0, d)->GetKind(), CQor3DAnimationSimulStep::kOrbit);
    EXPECT_TRUE(Step(0, d)->IsVisible());  // the records are all visible
    EXPECT_DOUBLE_EQ(Step(0, d)->GetX(), 20.0 + d);
    EXPECT_DOUBLE_EQ(Step(0, d)->GetRotationY(), 10.0);
  }

  // Two columns pasted onto the last sequence: the second one is appended.
  m_clipboard.Copy(m_animation, m_list, nullptr, 0, 1);
  Step(1, 0)->SetX(99);
  m_clipboard.Write(m_animation, m_clipboard.Pair(m_list), 1, Appender());
  EXPECT_EQ(m_appended, 1);
  ASSERT_EQ(m_animation.GetSequenceCount(), 3);
  EXPECT_DOUBLE_EQ(Step(1, 0)->GetX(), 20.0);
  EXPECT_DOUBLE_EQ(Step(2, 1)->GetX(), 21.0);
  EXPECT_FALSE(Step(2, 1)->IsVisible());
}

TEST_F(SequenceClipboardTest, APasteOntoTheInitialPositionsWritesTheSpotsAndThenTheSequences) {
  Build({0.5, 0.5});
  m_clipboard.Copy(m_animation, m_list, nullptr, 0, 1);
  m_clipboard.Write(m_animation, m_clipboard.Pair(m_list), -1, Appender());
  const CQor3DAnimationInitialSpot& b = *m_animation.GetSpotAt(1);
  EXPECT_EQ(b.m_object, m_objects[1].get());
  EXPECT_DOUBLE_EQ(b.m_x, 11.0);
  EXPECT_DOUBLE_EQ(b.m_rotY, 5.0);
  EXPECT_DOUBLE_EQ(b.m_sizeX, 3.0);
  // The second column goes into sequence 0.
  EXPECT_DOUBLE_EQ(Step(0, 1)->GetX(), 21.0);
  EXPECT_EQ(m_appended, 0);
}

// The keeper hears of the records a paste changes, before they change,
// and of none it leaves as they were, compared bit for bit.
TEST_F(SequenceClipboardTest, APasteTellsTheKeeperOfWhatItChangesBeforeItChangesIt) {
  struct Case {
    const char* what;
    int copied;           // the sequence copied; the paste goes onto sequence 1
    double copiedX;       // B's target in the copied sequence
    double overwrittenX;  // B's target in sequence 1 when pasted onto
    int keptSteps;
  };
  const Case cases[] = {
      {"a sequence onto itself", 1, 21.0, 21.0, 0},
      {"onto a step that differs in one value", 1, 21.0, 99.0, 1},
      {"onto a step whose zero has the other sign", 1, 0.0, -0.0, 1},
      {"another sequence onto it", 0, 11.0, 21.0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rebuild({0.3, 0.3, 0.4});
    Step(c.copied, 1)->SetX(c.copiedX);
    m_clipboard.Copy(m_animation, m_list, nullptr, c.copied, c.copied);
    Step(1, 1)->SetX(c.overwrittenX);
    std::vector<std::pair<const CQor3DAnimationSimulStep*, double>> kept;
    CQor3DSequenceClipboard::Keeper keep;
    keep.step = [&](CQor3DAnimationSimulStep* step) { kept.emplace_back(step, step->GetX()); };
    keep.spot = [](CQor3DAnimationInitialSpot*) { ADD_FAILURE() << "no spot is pasted onto"; };
    m_clipboard.Write(m_animation, m_clipboard.Pair(m_list), 1, Appender(), keep);
    EXPECT_EQ(static_cast<int>(kept.size()), c.keptSteps);
    // What the keeper heard is what the step held before the paste.
    for (const auto& [step, x] : kept) {
      if (step == Step(1, 1)) {
        EXPECT_EQ(std::signbit(x), std::signbit(c.overwrittenX));
      }
    }
    EXPECT_EQ(Step(1, 1)->GetX(), c.copiedX);
    EXPECT_EQ(std::signbit(Step(1, 1)->GetX()), std::signbit(c.copiedX));
  }

  // Onto the initial positions: the spots the paste changes, alone.
  m_objects.clear();
  m_list.RemoveAll();
  m_animation.Clear();
  Build({0.5, 0.5});
  m_clipboard.Copy(m_animation, m_list, nullptr, -1, -1);
  m_animation.GetSpotAt(0)->m_x = 7.0;
  std::vector<const CQor3DAnimationInitialSpot*> spots;
  CQor3DSequenceClipboard::Keeper keep;
  keep.spot = [&](CQor3DAnimationInitialSpot* spot) {
    EXPECT_DOUBLE_EQ(spot->m_x, 7.0);
    spots.push_back(spot);
  };
  m_clipboard.Write(m_animation, m_clipboard.Pair(m_list), -1, Appender(), keep);
  EXPECT_EQ(spots, std::vector<const CQor3DAnimationInitialSpot*>{m_animation.GetSpotAt(0)});
  EXPECT_DOUBLE_EQ(m_animation.GetSpotAt(0)->m_x, 1.0);
}

TEST_F(SequenceClipboardTest, AnObjectGoneSinceTheCopyIsNotFoundEvenAtItsAddress) {
  Build({1.0});
  m_clipboard.Copy(m_animation, m_list, nullptr, -1, 0);
  CQor3DObject* a = m_objects[0].get();
  CQor3DObject* b = m_objects[1].get();
  EXPECT_EQ(m_clipboard.FindCopiedObject(m_list, a), a);
  EXPECT_EQ(m_clipboard.FindCopiedObject(m_list, nullptr), nullptr);

  // B leaves the list: gone.
  m_list.SetAt(1, nullptr);
  EXPECT_EQ(m_clipboard.FindCopiedObject(m_list, b), nullptr);

  // A later object C at B's place in the buffer (as a new object at a freed
  // address would be): it has an identity of its own and is not B.
  m_objects.push_back(std::make_unique<CQor3DObject>());
  CQor3DObject* c = m_objects.back().get();
  m_list.Add(c);
  auto& identities = m_clipboard.Identities();
  const auto remembered = identities.at(b);
  identities.erase(b);
  identities.emplace(c, remembered);
  EXPECT_EQ(m_clipboard.FindCopiedObject(m_list, c), nullptr);

  m_clipboard.Clear();
  EXPECT_TRUE(m_clipboard.IsEmpty());
  EXPECT_EQ(m_clipboard.FindCopiedObject(m_list, a), nullptr);
}

// Another document: objects of its own in a list and an animation of one
// sequence, every step at x 0, every spot at x 0.
struct OtherDocument {
  explicit OtherDocument(int rows) {
    for (int r = 0; r < rows; ++r) {
      objects.push_back(std::make_unique<CQor3DObject>());
      list.Add(objects.back().get());
    }
    animation.AddSequence(CQor3DAnimationSequence::Create(nullptr, 1.0));
    for (auto& object : objects) animation.AddObject(object.get());
    for (auto& object : objects) {
      animation.FindSpot(object.get())->m_x = 0;
      animation.GetSequenceAt(0)->FindStep(object.get())->SetX(0);
    }
  }
  // No sequence is appended in these pastes.
  CQor3DSequenceClipboard::SequenceAppender Appender() {
    return [](double) -> CQor3DAnimationSequence* {
      ADD_FAILURE() << "a sequence was appended";
      return nullptr;
    };
  }
  double StepX(int row) const { return animation.GetSequenceAt(0)->FindStep(objects[row].get())->GetX(); }
  double SpotX(int row) const { return animation.FindSpot(objects[row].get())->m_x; }
  std::vector<std::unique_ptr<CQor3DObject>> objects;
  CQor3DObjectList list;
  CQor3DAnimation animation{nullptr};
};

// Cells copied where none of their objects is go onto the rows in order, as
// far as both reach; rows are the list's order, whatever order the records
// have.
TEST_F(SequenceClipboardTest, CellsOfObjectsNotInTheDocumentGoOntoItsRowsInOrder) {
  Build({0.5, 0.5});  // A: spot 1, step 10; B: spot 2, step 11
  struct Case {
    int rows;
    bool reversed;  // the copied list shows B above A
    std::vector<double> stepX, spotX;
  };
  const Case cases[] = {
      {2, false, {10, 11}, {1, 2}},
      {1, false, {10}, {1}},
      {3, false, {10, 11, 0}, {1, 2, 0}},
      {2, true, {11, 10}, {2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << (c.reversed ? " reversed" : ""));
    CQor3DObjectList reversed;
    reversed.Add(m_objects[1].get());
    reversed.Add(m_objects[0].get());
    const CQor3DObjectList& rows = c.reversed ? reversed : m_list;
    for (int s : {0, -1}) {
      OtherDocument other(c.rows);
      // A first column from sequence 0 onto the other's sequence; the
      // initial positions onto its initial positions.
      m_clipboard.Copy(m_animation, rows, nullptr, s, s);
      const CQor3DSequenceClipboard::Pairing pairing = m_clipboard.Pair(other.list);
      EXPECT_TRUE(pairing.byRow);
      EXPECT_EQ(pairing.copiedRows, 2);
      EXPECT_EQ(pairing.documentRows, c.rows);
      EXPECT_EQ(pairing.RowsDiffer(), c.rows != 2);
      m_clipboard.Write(other.animation, pairing, s, other.Appender());
      for (int r = 0; r < c.rows; ++r)
        EXPECT_DOUBLE_EQ(s == 0 ? other.StepX(r) : other.SpotX(r), (s == 0 ? c.stepX : c.spotX)[r]) << r;
    }
  }
  // The copied sequences go row by row too.
  OtherDocument other(2);
  m_clipboard.Copy(m_animation, m_list, nullptr, -1, 0);
  m_clipboard.Write(other.animation, m_clipboard.Pair(other.list), -1, other.Appender());
  EXPECT_DOUBLE_EQ(other.SpotX(1), 2);
  EXPECT_DOUBLE_EQ(other.StepX(1), 11);
}

// While one copied object is in the document the cells go by object: the
// others' rows are not written, whatever their order.
TEST_F(SequenceClipboardTest, OneCopiedObjectInTheDocumentKeepsThePasteToTheCopiedObjects) {
  Build({0.5, 0.5});
  m_clipboard.Copy(m_animation, m_list, nullptr, 0, 0);
  OtherDocument other(1);
  other.list.Add(m_objects[1].get());
  other.animation.AddObject(m_objects[1].get());
  other.animation.GetSequenceAt(0)->FindStep(m_objects[1].get())->SetX(0);
  const CQor3DSequenceClipboard::Pairing pairing = m_clipboard.Pair(other.list);
  EXPECT_FALSE(pairing.byRow);
  EXPECT_FALSE(pairing.RowsDiffer());
  m_clipboard.Write(other.animation, pairing, 0, other.Appender());
  EXPECT_DOUBLE_EQ(other.StepX(0), 0);  // A's cells do not land on row 1
  EXPECT_DOUBLE_EQ(other.animation.GetSequenceAt(0)->FindStep(m_objects[1].get())->GetX(), 11);

  // A document without objects takes nothing.
  OtherDocument empty(0);
  EXPECT_TRUE(m_clipboard.Pair(empty.list).IsEmpty());
}

// Where the document's rows are the copied ones, a record goes to the step
// at its row's place without a look-up while the target's steps stand in
// row order; whatever the order, each record goes to the first step that
// names its object, by the object or as its replacement, and no other step
// changes.
TEST_F(SequenceClipboardTest, APasteGoesToTheFirstStepThatNamesEachObjectWhateverTheStepOrder) {
  struct Case {
    const char* name;
    std::function<void(CQor3DAnimationSequence&)> reorder;
    bool rowAdded;
  };
  CQor3DObject* a = nullptr;
  CQor3DObject* b = nullptr;
  const Case cases[] = {
      {"steps in row order", [](CQor3DAnimationSequence&) {}, false},
      {"steps swapped", [](CQor3DAnimationSequence& q) { std::swap(q.m_steps[0], q.m_steps[1]); }, false},
      {"A's step stands in for B", [&](CQor3DAnimationSequence& q) { q.m_steps[0]->SetReplacement(b); },
       false},
      {"two steps of B", [&](CQor3DAnimationSequence& q) { q.m_steps[0]->SetObject(b); }, false},
      {"two steps of A, none of B", [&](CQor3DAnimationSequence& q) { q.m_steps[1]->SetObject(a); }, false},
      {"a row added since the copy", [](CQor3DAnimationSequence&) {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rebuild({0.3, 0.3, 0.4});
    a = m_objects[0].get();
    b = m_objects[1].get();
    // Sequences 1 and 2 pasted onto 0 and 1: A brings 20 and 30, B 21
    // and 31.
    m_clipboard.Copy(m_animation, m_list, nullptr, 1, 2);
    const double brought[2][2] = {{20, 21}, {30, 31}};
    if (c.rowAdded) {
      m_objects.push_back(std::make_unique<CQor3DObject>());
      m_list.Add(m_objects.back().get());
    }
    std::vector<double> expected[2];
    for (int t = 0; t < 2; ++t) {
      CQor3DAnimationSequence& target = *m_animation.GetSequenceAt(t);
      c.reorder(target);
      for (int d = 0; d < target.GetStepCount(); ++d) {
        target.GetStepAt(d)->SetX(-1 - d);
        expected[t].push_back(-1 - d);
      }
      // Record order: A, then B, each onto the first step naming it.
      for (int o = 0; o < 2; ++o) {
        const CQor3DAnimationSimulStep* first = target.FindStep(m_objects[static_cast<size_t>(o)].get());
        for (int d = 0; d < target.GetStepCount(); ++d)
          if (target.GetStepAt(d) == first) expected[t][static_cast<size_t>(d)] = brought[t][o];
      }
    }
    const CQor3DSequenceClipboard::Pairing pairing = m_clipboard.Pair(m_list);
    EXPECT_FALSE(pairing.byRow);
    m_clipboard.Write(m_animation, pairing, 0, Appender());
    for (int t = 0; t < 2; ++t)
      for (int d = 0; d < 2; ++d)
        EXPECT_DOUBLE_EQ(Step(t, d)->GetX(), expected[t][static_cast<size_t>(d)]) << t << " " << d;
  }
}

// Insert's start state: a new sequence holds every object where it was, at
// its initial spot for the first sequence, else at its step before.
TEST_F(SequenceClipboardTest, ANewSequenceStartsWhereEachObjectWas) {
  Build({0.5, 0.5});
  double turned[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
  Step(0, 1)->SetMatrix(turned);
  struct Case {
    int at;
    double x[2];
    bool turnedB;
  };
  for (const Case& c : {Case{0, {1.0, 2.0}, false}, Case{1, {10.0, 11.0}, true}}) {
    SCOPED_TRACE(c.at);
    CQor3DAnimationSequence* added = CQor3DAnimationSequence::Create(nullptr, 0.1);
    m_animation.InsertSequenceAt(c.at, added);
    for (auto& object : m_objects) m_animation.AddObject(object.get());
    added->GetStepAt(0)->SetX(50).SetRotationY(7);
    m_animation.StartWhereObjectsWere(c.at);
    for (int d = 0; d < 2; ++d) EXPECT_DOUBLE_EQ(added->GetStepAt(d)->GetX(), c.x[d]) << d;
    EXPECT_DOUBLE_EQ(added->GetStepAt(0)->GetRotationY(), 7.0);  // its own turn stays
    EXPECT_EQ(added->GetStepAt(1)->GetMatrix()[2] == -1.0, c.turnedB);
    m_animation.RemoveSequenceAt(c.at);
    delete added;
  }
}

// A step before that stands in for an object (as its replacement) ahead of
// the object's own step gives the object its start, as a search of the
// steps in their order finds it.
TEST_F(SequenceClipboardTest, ANewSequenceStartsFromTheFirstStepBeforeThatNamesTheObject) {
  Build({0.5, 0.5});
  Step(1, 0)->SetReplacement(m_objects[1].get());
  CQor3DAnimationSequence* added = CQor3DAnimationSequence::Create(nullptr, 0.1);
  m_animation.AddSequence(added);
  for (auto& object : m_objects) m_animation.AddObject(object.get());
  m_animation.StartWhereObjectsWere(2);
  EXPECT_DOUBLE_EQ(added->GetStepAt(0)->GetX(), 20.0);
  EXPECT_DOUBLE_EQ(added->GetStepAt(1)->GetX(), 20.0);  // A's step, not B's own (21)
  m_animation.RemoveSequenceAt(2);
  delete added;
}

// A new sequence's steps made where each object was, each written once, are
// the steps made where the objects stand and then started where they were:
// at the first sequence (from the spots), further on (from the step
// before), and where a step before stands in for an object ahead of its own.
// An object with neither spot nor step before stays where it stands.
TEST_F(SequenceClipboardTest, NewStepsMadeWhereObjectsWereAreTheStepsStartedThere) {
  Build({0.5, 0.5});
  double turned[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
  Step(0, 1)->SetMatrix(turned);
  m_animation.GetSpotAt(1)->m_z = 4;
  CQor3DObject outside;
  outside.SetPositionX(7);
  std::vector<CQor3DObject*> objects = {m_objects[0].get(), m_objects[1].get(), &outside};
  struct Case {
    int at;
    bool standIn;  // B's start from A's step before, its replacement
  };
  for (const Case& c : {Case{0, false}, Case{1, false}, Case{2, false}, Case{2, true}}) {
    SCOPED_TRACE(testing::Message() << "at " << c.at << (c.standIn ? ", a stand-in before" : ""));
    if (c.standIn) Step(1, 0)->SetReplacement(m_objects[1].get());
    CQor3DAnimationSequence* started = CQor3DAnimationSequence::Create(nullptr, 0.1);
    m_animation.InsertSequenceAt(c.at, started);
    started->AddStepsForObjects(objects);
    m_animation.StartWhereObjectsWere(c.at);
    m_animation.RemoveSequenceAt(c.at);
    CQor3DAnimationSequence* made = CQor3DAnimationSequence::Create(nullptr, 0.1);
    m_animation.InsertSequenceAt(c.at, made);
    m_animation.AddStepsWhereObjectsWere(c.at, objects);
    ASSERT_EQ(made->GetStepCount(), 3);
    for (int d = 0; d < 3; ++d) {
      const CQor3DAnimationSimulStep& want = *started->GetStepAt(d);
      const CQor3DAnimationSimulStep& got = *made->GetStepAt(d);
      EXPECT_EQ(got.GetObject(), objects[static_cast<size_t>(d)]) << d;
      EXPECT_EQ((std::vector<double>{got.GetX(), got.GetY(), got.GetZ(), got.GetRotationX(),
                                     got.GetRotationY(), got.GetRotationZ()}),
                (std::vector<double>{want.GetX(), want.GetY(), want.GetZ(), want.GetRotationX(),
                                     want.GetRotationY(), want.GetRotationZ()}))
          << d;
      EXPECT_TRUE(std::equal(got.GetMatrix(), got.GetMatrix() + 16, want.GetMatrix())) << d;
      EXPECT_EQ(got.GetKind(), want.GetKind()) << d;
      EXPECT_EQ(got.IsVisible(), want.IsVisible()) << d;
    }
    EXPECT_DOUBLE_EQ(made->GetStepAt(2)->GetX(), 7.0);  // where it stands
    m_animation.RemoveSequenceAt(c.at);
    delete started;
    delete made;
  }
}

// The copied cells as an animation of copies of the copied objects, laid out
// about the mean target of the copied rows in the first copied sequence:
// places on either side of that centre stay where they were relative to it.
TEST_F(SequenceClipboardTest, TheBuiltAnimationLaysCopiesOutAboutTheCentreOfTheRows) {
  Build({0.5, 0.5});
  m_clipboard.Copy(m_animation, m_list, nullptr, -1, 0);  // the spots and sequence 0
  std::vector<std::unique_ptr<CQor3DObject>> made;
  const CQor3DSequenceClipboard::ObjectMaker make = [&](int /*typeCode*/) {
    made.push_back(std::make_unique<CQor3DObject>());
    return made.back().get();
  };
  struct Case {
    int first, last;
    double centre;
    int steps;
  };
  // Both rows: targets 10 and 11; the second row alone: 11.
  for (const Case& c : {Case{0, 1, 10.5, 2}, Case{1, 1, 11.0, 1}}) {
    SCOPED_TRACE(c.first);
    std::unique_ptr<CQor3DAnimation> built(
        m_clipboard.BuildAnimation(nullptr, m_list, c.first, c.last, 7.0, make));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->GetName(), "Initial Animation");
    ASSERT_EQ(built->GetSpotCount(), 2);  // every record, whatever the rows
    for (int e = 0; e < 2; ++e) {
      const CQor3DAnimationInitialSpot& spot = *built->GetSpotAt(e);
      ASSERT_NE(spot.m_object, m_objects[static_cast<size_t>(e)].get());
      EXPECT_EQ(spot.m_object->GetName(), m_objects[static_cast<size_t>(e)]->GetName());
      EXPECT_EQ(spot.m_object->GetPickId(), 7.0);
      EXPECT_DOUBLE_EQ(spot.m_x, 1.0 + e - c.centre);  // left of the centre: below 0
    }
    ASSERT_EQ(built->GetSequenceCount(), 1);
    const CQor3DAnimationSequence& sequence = *built->GetSequenceAt(0);
    ASSERT_EQ(sequence.GetStepCount(), c.steps);
    const CQor3DAnimationSimulStep& last = *sequence.GetStepAt(c.steps - 1);
    EXPECT_EQ(last.GetObject(), built->GetSpotAt(1)->m_object);
    EXPECT_DOUBLE_EQ(last.GetX(), 11.0 - c.centre);
  }

  // Nothing to build from: no copied sequence, or none of the objects left.
  m_clipboard.Copy(m_animation, m_list, nullptr, -1, -1);
  EXPECT_EQ(m_clipboard.BuildAnimation(nullptr, m_list, 0, 1, 7.0, make), nullptr);
  m_clipboard.Copy(m_animation, m_list, nullptr, -1, 0);
  m_list.SetAt(0, nullptr);
  m_list.SetAt(1, nullptr);
  EXPECT_EQ(m_clipboard.BuildAnimation(nullptr, m_list, 0, 1, 7.0, make), nullptr);
}

}  // namespace

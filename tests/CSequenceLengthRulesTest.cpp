// The rules that keep an animation's lengths at 100%, on an animation alone:
// each row starts from its lengths, applies one rule and reads the lengths
// it left.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "CQor3DAnimation.h"
#include "CQor3DAnimationSequence.h"
#include "CSequenceLengthRules.h"

namespace {

using Rules = CSequenceLengthRules;

// An animation of sequences of the lengths.
void Fill(CQor3DAnimation& animation, const std::vector<double>& lengths) {
  // Each length becomes one sequence, added in order, with a null first argument.
  for (double length : lengths) animation.AddSequence(new CQor3DAnimationSequence(nullptr, length));
}

// Reads the lengths back in index order, so rows compare whole vectors.
std::vector<double> Lengths(const CQor3DAnimation& animation) {
  std::vector<double> lengths;
  for (int i = 0; i < animation.GetSequenceCount(); ++i)
    lengths.push_back(animation.GetSequenceAt(i)->GetLength());
  return lengths;
}

// DeletionAllowed callbacks that answer yes or no every time. They let a row choose whether a rule
// may push lengths beyond the direct neighbour.
const Rules::DeletionAllowed kAllowed = [] { return true; };
const Rules::DeletionAllowed kRefused = [] { return false; };

TEST(CSequenceLengthRulesTest, EachRuleLeavesTheLengthsItShould) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<double> lengths;
    std::function<void(Rules&)> apply;
    std::vector<double> expected;
  };
  // SetLength works on one sequence only and does not rebalance the others. Clamping -0.2 to 0
  // leaves a total of 0.5.
  const Case cases[] = {
      {"a length below 0 is stored as 0", {0.5, 0.5}, [](Rules& r) { r.SetLength(0, -0.2); }, {0.0, 0.5}},
      {"a length that is no number is not stored",
       {0.5, 0.5},
       [&](Rules& r) { r.SetLength(0, nan); },
       {0.5, 0.5}},
      {"a length too short to show is empty",
       {0.5, 0.5},
       [](Rules& r) { r.SetLength(1, 0.00001); },
       {0.5, 0.0}},
      {"the neighbour gives what it has room for",
       {0.2, 0.3, 0.5},
       [](Rules& r) { r.RescaleNeighbour(0, 0.4, kRefused); },
       {0.4, 0.1, 0.5}},
      {"the last sequence's neighbour is the one before",
       {0.5, 0.5},
       [](Rules& r) { r.RescaleNeighbour(1, 0.6, kRefused); },
       {0.4, 0.6}},
      {"past the neighbour, refused: nothing changes",
       {0.2, 0.3, 0.5},
       [](Rules& r) { r.RescaleNeighbour(0, 0.7, kRefused); },
       {0.2, 0.3, 0.5}},
      {"past the neighbour, allowed: the next ones give the rest",
       {0.2, 0.3, 0.5},
       [](Rules& r) { r.RescaleNeighbour(0, 0.7, kAllowed); },
       {0.7, 0.0, 0.3}},
      {"the only sequence has no neighbour",
       {1.0},
       [](Rules& r) { r.RescaleNeighbour(0, 0.5, kAllowed); },
       {1.0}},
      {"past the last, the ones before give leftwards",
       {0.4, 0.3, 0.3},
       [](Rules& r) { r.TakeFromSequences(3, 0.5, 1); },
       {0.2, 0.0, 0.3}},
      {"a drag with Rescale All Columns shares the rest by width",
       {0.5, 0.25, 0.25},
       [](Rules& r) {
         // The other 0.4 is split by the other widths, 30 to 20, which gives 0.24 and 0.16.
         r.ApplyDragChoice(Rules::kRescaleAllColumns, 0, 0.6, 0.5, {50, 30, 20}, 50, kRefused);
       },
       {0.6, 0.24, 0.16}},
      {"a drag stopped at 100% takes what the others leave",
       {0.7, 0.25, 0.25},
       [](Rules& r) { r.ApplyDragChoice(Rules::kStopAt100, 0, 0.7, 0.5, {}, 0, kRefused); },
       {0.5, 0.25, 0.25}},
      {"a dragged length past 100% with Rescale All Columns takes the whole",
       {0.5, 0.5},
       [](Rules& r) {
         // A length of 1.5 is capped at the whole, 1.0, and the other sequence drops to 0.
         r.ApplyDraggedLength(Rules::kRescaleAllColumns, 1, 1.5, {100, 100}, kRefused);
       },
       {0.0, 1.0}},
      {"a dragged length stopped at 100% takes what the others leave",
       {0.3, 0.5},
       [](Rules& r) {
         // The other sequence holds 0.5, so a drag to 0.9 is held at 0.5.
         r.ApplyDraggedLength(Rules::kStopAt100, 0, 0.9, {60, 100}, kRefused);
       },
       {0.5, 0.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new animation for each row keeps the rows independent of each other.
    CQor3DAnimation animation(nullptr);
    Fill(animation, c.lengths);
    Rules rules(&animation);
    c.apply(rules);
    const std::vector<double> lengths = Lengths(animation);
    ASSERT_EQ(lengths.size(), c.expected.size());
    for (size_t i = 0; i < lengths.size(); ++i) EXPECT_NEAR(lengths[i], c.expected[i], 1e-12) << i;
  }
}

// A dragged column's length comes from its reference width, or from the
// other columns' scale where it has none; with no scale at all, none.
TEST(CSequenceLengthRulesTest, ADraggedWidthGivesALengthByTheReferenceScale) {
  struct Case {
    const char* name;
    std::vector<int> references;
    int width;
    bool given;
    double length;
  };
  const Case cases[] = {
      {"by its own reference", {100, 100}, 150, true, 0.75},
      {"by the others' scale", {0, 100}, 50, true, 0.25},
      {"without any scale", {0, 0}, 50, false, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CQor3DAnimation animation(nullptr);
    Fill(animation, {0.5, 0.5});
    double length = 0.0;
    // The length is width × (a column's length / its reference width). Its own reference gives 150
    // × 0.5/100 = 0.75. With no reference of its own, column 1 gives 50 × 0.5/100 = 0.25. When no
    // reference is set, the call returns false.
    EXPECT_EQ(Rules(&animation).LengthFromWidth(0, c.width, c.references, length), c.given);
    if (c.given) {
      EXPECT_NEAR(length, c.length, 1e-12);
    }
  }
}

// The empty sequences go, but the one kept; the one kept is found at its
// new index, and whoever asked owns what went.
TEST(CSequenceLengthRulesTest, EmptySequencesGoButTheOneKept) {
  CQor3DAnimation animation(nullptr);
  Fill(animation, {0.5, 0.0, 0.5, 0.0, 0.0});
  std::vector<CQor3DAnimationSequence*> removed;
  std::vector<int> touched;
  // The callback receives each removed sequence, and the test deletes them at the end.
  Rules rules(&animation, [&](int, CQor3DAnimationSequence* sequence) { removed.push_back(sequence); });
  // Index 3 is kept. After the zeros at 1 and 4 are removed, it sits at index 2, which matches the
  // returned 2.
  EXPECT_EQ(rules.RemoveEmpty(3, touched), 2);
  EXPECT_EQ(Lengths(animation), (std::vector<double>{0.5, 0.5, 0.0}));
  EXPECT_EQ(removed.size(), 2u);
  EXPECT_EQ(touched, (std::vector<int>{1, 3}));
  for (CQor3DAnimationSequence* sequence : removed) delete sequence;
}

TEST(CSequenceLengthRulesTest, APercentOutsideZeroToAHundredIsRefused) {
  const struct {
    double percent;
    bool refused;
  } cases[] = {{-1, true}, {0, false}, {50, false}, {100, false}, {100.5, true}};
  // RefusePercent returns non-null only outside 0..100, and both 0 and 100 are accepted.
  for (const auto& c : cases) EXPECT_EQ(Rules::RefusePercent(c.percent) != nullptr, c.refused) << c.percent;
}

}  // namespace

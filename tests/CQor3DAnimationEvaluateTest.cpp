// Evaluating an animation at a point of its time, the quaternion helpers it
// uses, and the animation's bounds. Positions and angles pass through the
// objects' single-precision fields, so they compare as floats.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"

namespace {

const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// Quarter and half turns, column-major.
const double kZ90[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
const double kY90[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
const double kX180[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
const double kY180[16] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
const double kZ180[16] = {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// A third of a turn about (1, 1, 1): x to y, y to z, z to x.
const double kCycle[16] = {0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1};

void ExpectMatrixNear(const double* actual, const double* expected, double tolerance) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
}

void ExpectMatrixEq(const double* actual, const double* expected) {
  for (int i = 0; i < 16; ++i) EXPECT_EQ(actual[i], expected[i]) << "element " << i;
}

void ExpectPosition(CQor3DObject* object, double x, double y, double z) {
  EXPECT_FLOAT_EQ(object->GetPositionX(), x);
  EXPECT_FLOAT_EQ(object->GetPositionY(), y);
  EXPECT_FLOAT_EQ(object->GetPositionZ(), z);
}

TEST(AnimationFindSequence, BoundariesBelongToTheEarlierSequence) {
  CQor3DAnimation animation(nullptr);
  for (double length : {0.25, 0.5, 0.25, 0.0})
    animation.AddSequence(CQor3DAnimationSequence::Create(nullptr, length));
  struct Case {
    double t, start, end;
    int index;
    double fraction;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {0.0, 0.0, 0.25, 0, 0.0},  {0.125, 0.0, 0.25, 0, 0.5}, {0.25, 0.0, 0.25, 0, 1.0},
      {0.5, 0.25, 0.75, 1, 0.5}, {0.75, 0.25, 0.75, 1, 1.0}, {1.0, 0.75, 1.0, 2, 1.0},
      {1.5, 0.0, 0.0, 0, 0.0},   {-0.1, 0.0, 0.0, 0, 0.0},   {nan, 0.0, 0.0, 0, 0.0},
  };
  for (const Case& c : cases) {
    double start = -1, end = -1, fraction = -1;
    int index = -1;
    animation.FindSequence(c.t, start, end, index, fraction);
    EXPECT_EQ(start, c.start) << "t " << c.t;
    EXPECT_EQ(end, c.end) << "t " << c.t;
    EXPECT_EQ(index, c.index) << "t " << c.t;
    EXPECT_EQ(fraction, c.fraction) << "t " << c.t;
  }

  // A sequence of length 0 that holds the time alone has no inside: its
  // fraction is 0, not 0/0.
  CQor3DAnimation empty_first(nullptr);
  empty_first.AddSequence(CQor3DAnimationSequence::Create(nullptr, 0.0));
  double start, end, fraction;
  int index;
  empty_first.FindSequence(0.0, start, end, index, fraction);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(fraction, 0.0);
}

TEST(AnimationSlerp, EndsEqualAndOppositeQuaternions) {
  const double h = std::sqrt(0.5);
  const double identity[4] = {0, 0, 0, 1};
  const double z90[4] = {0, 0, h, h};
  const double z90_negated[4] = {0, 0, -h, -h};
  const double z45[4] = {0, 0, std::sin(M_PI / 8), std::cos(M_PI / 8)};
  const double q[4] = {0.5, 0.5, 0.5, 0.5};
  const double minus_q[4] = {-0.5, -0.5, -0.5, -0.5};
  struct Case {
    const double* q1;
    const double* q2;
    float t;
    const double* expected;
    double tolerance;
  };
  const Case cases[] = {
      {q, q, 0.3f, q, 0.0},        // equal: the linear branch gives q1 exactly
      {q, minus_q, 0.0f, q, 0.0},  // opposite: q2 is negated, again q1 exactly
      {q, minus_q, 0.7f, q, 0.0},
      {q, minus_q, 1.0f, q, 0.0},
      {identity, z90, 0.0f, identity, 0.0},
      {identity, z90, 1.0f, z90, 1e-7},  // q2 is taken in single precision
      {identity, z90, 0.5f, z45, 1e-7},
      {identity, z90_negated, 0.5f, z45, 1e-7},  // the shorter arc
  };
  for (const Case& c : cases) {
    double result[4];
    CQor3DAnimation::Slerp(c.q1, c.q2, c.t, result);
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(result[i], c.expected[i], c.tolerance) << "t " << c.t << " i " << i;
  }
}

// At the end of a turn the start weighs zero and the end one, to the bit:
// the end quaternion (on the start's side) with a zero's sign and a start's
// NaN as the weighted sum leaves them.
TEST(AnimationSlerp, TheEndIsTheWeightedSumToTheBit) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double h = std::sqrt(0.5);
  struct Case {
    double q1[4];
    double q2[4];
  };
  const Case cases[] = {
      {{0, 0, 0, 1}, {0, 0, h, h}},
      {{0.5, 0.5, 0.5, 0.5}, {-0.0, 0.5, 0.5, 0.5}},    // +0 weighed start, -0 end: +0
      {{-0.5, 0.5, 0.5, 0.5}, {-0.0, 0.5, 0.5, 0.5}},   // -0 weighed start, -0 end: -0
      {{0.5, 0.5, 0.5, 0.5}, {0.0, -0.5, -0.5, -0.5}},  // the end taken on the start's side
      {{nan, 0, 0, 1}, {0, 0, h, h}},
  };
  for (const Case& c : cases) {
    double result[4];
    CQor3DAnimation::Slerp(c.q1, c.q2, 1.0f, result);
    const double dot = c.q1[0] * c.q2[0] + c.q1[1] * c.q2[1] + c.q1[2] * c.q2[2] + c.q1[3] * c.q2[3];
    const double sign = dot < 0.0 ? -1.0 : 1.0;
    for (int i = 0; i < 4; ++i) {
      const double expected = 0.0 * c.q1[i] + static_cast<float>(sign * c.q2[i]);
      std::uint64_t a = 0, b = 0;
      std::memcpy(&a, &result[i], sizeof a);
      std::memcpy(&b, &expected, sizeof b);
      EXPECT_EQ(a, b) << "i " << i << " got " << result[i] << " expected " << expected;
    }
  }
}

TEST(AnimationQuaternions, ConversionsAreInverseOnRotations) {
  const double h = std::sqrt(0.5);
  const double z90[4] = {0, 0, h, h};
  double m[16];
  CQor3DAnimation::QuaternionToMatrix(z90, m);
  // The matrix is read as stored row after row: this quaternion gives the
  // column-major quarter turn the other way round.
  const double expected[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ExpectMatrixNear(m, expected, 1e-7);

  for (const double* rotation : {kIdentity, kZ90, kY90, kX180, kY180, kZ180, kCycle}) {
    double q[4], back[16];
    CQor3DAnimation::MatrixToQuaternion(rotation, q);
    EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1.0, 1e-6);
    CQor3DAnimation::QuaternionToMatrix(q, back);
    ExpectMatrixNear(back, rotation, 1e-6);
  }

  double p[4];
  const double moved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
  CQor3DAnimation::TransformPoint(moved, 1, 1, 1, p);
  EXPECT_EQ(p[0], 2.0);
  EXPECT_EQ(p[1], 3.0);
  EXPECT_EQ(p[2], 4.0);
  EXPECT_EQ(p[3], 1.0);
}

// One box registered with an animation: start at (10, 2, 20), size 1 x 2 x 3.
class AnimationEvaluateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_box = NewObject(10, 2, 20);
    m_box->SetSizeX(1.0f);
    m_box->SetSizeY(2.0f);
    m_box->SetSizeZ(3.0f);
  }

  CQor3DObject* NewObject(double x, double y, double z) {
    m_objects.push_back(std::make_unique<CQor3DObject>());
    CQor3DObject* object = m_objects.back().get();
    object->SetPositionX(x);
    object->SetPositionY(y);
    object->SetPositionZ(z);
    return object;
  }

  // Appends sequences of the given lengths and registers the box, which
  // gives it a step in each; returns the box's steps.
  std::vector<CQor3DAnimationSimulStep*> Build(std::initializer_list<double> lengths) {
    for (double length : lengths) m_animation.AddSequence(CQor3DAnimationSequence::Create(nullptr, length));
    m_animation.AddObject(m_box);
    std::vector<CQor3DAnimationSimulStep*> steps;
    for (int i = 0; i < m_animation.GetSequenceCount(); ++i)
      steps.push_back(m_animation.GetSequenceAt(i)->FindStep(m_box));
    return steps;
  }

  // The matrix an object in matrix mode holds after one turn about Y.
  std::vector<double> TurnedAboutY(float degrees) {
    CQor3DObject reference;
    reference.SetMatrixMode(true);
    reference.ResetMatrices();
    reference.SetRotationY(degrees);
    return std::vector<double>(reference.GetMatrix(), reference.GetMatrix() + 16);
  }

  std::vector<std::unique_ptr<CQor3DObject>> m_objects;
  CQor3DObject* m_box = nullptr;
  CQor3DAnimation m_animation{nullptr};
};

TEST_F(AnimationEvaluateTest, TimeZeroGivesExactlyTheStartState) {
  auto steps = Build({0.5, 0.5});
  CQor3DAnimationInitialSpot* spot = m_animation.GetSpotAt(0);
  std::copy(kZ90, kZ90 + 16, spot->m_matrix);
  spot->m_visible = false;
  steps[0]->Set(m_box, true, CQor3DAnimationSimulStep::kRotateAbout, 0, 0, 0, 0, 90, 0);

  m_box->SetPositionX(50.0);
  m_box->SetSizeY(9.0f);
  m_box->SetRotationZ(30.0f);
  m_animation.Evaluate(0.0);
  ExpectPosition(m_box, 10, 2, 20);
  ExpectMatrixEq(m_box->GetMatrix(), kZ90);
  EXPECT_EQ(m_box->GetSizeY(), 2.0);
  EXPECT_FALSE(m_box->IsVisible());
  EXPECT_EQ(m_box->GetRotationZ(), 0.0);
}

TEST_F(AnimationEvaluateTest, TimeOutsideTheAnimationShowsTheStartState) {
  auto steps = Build({0.5, 0.5});
  std::copy(kZ90, kZ90 + 16, m_animation.GetSpotAt(0)->m_matrix);
  steps[0]->Set(m_box, true, CQor3DAnimationSimulStep::kMove, 30, 4, 40, 0, 90, 0);
  steps[0]->SetMatrix(kY90);
  for (double t : {1.5, -0.5, std::numeric_limits<double>::quiet_NaN()}) {
    m_animation.Evaluate(t);
    ExpectPosition(m_box, 10, 2, 20);
    EXPECT_EQ(m_box->GetRotationY(), 0.0) << "t " << t;
    ExpectMatrixNear(m_box->GetMatrix(), kZ90, 1e-6);  // slerped to its start
  }
}

TEST_F(AnimationEvaluateTest, BoundaryBelongsToTheEarlierSequence) {
  auto steps = Build({0.5, 0.5});
  steps[0]->Set(m_box, true, CQor3DAnimationSimulStep::kMove, 30, 2, 20, 0, 0, 0);
  steps[1]->Set(m_box, true, CQor3DAnimationSimulStep::kMove, 60, 2, 20, 0, 0, 0);
  const struct { double t, x; } cases[] = {{0.25, 20}, {0.5, 30}, {0.75, 45}, {1.0, 60}};
  for (const auto& c : cases) {
    m_animation.Evaluate(c.t);
    EXPECT_FLOAT_EQ(m_box->GetPositionX(), c.x) << "t " << c.t;
  }
}

TEST_F(AnimationEvaluateTest, CurrentSequenceByKind) {
  const double s = std::sqrt(0.5) * 10;
  struct Case {
    int kind;
    double t;
    double x, y, z;
    float angleY;  // what the rotation setter received
    bool turned;   // the matrix turned with the angle
  };
  // Kind 0 moves from the start (10, 2, 20) towards (30, 4, 40); kinds 1 and
  // 2 orbit the pivot (20, 2, 20) by up to 90 degrees about Y.
  const Case cases[] = {
      {CQor3DAnimationSimulStep::kMove, 0.5, 20, 3, 30, 45.0f, false},
      {CQor3DAnimationSimulStep::kMove, 1.0, 30, 4, 40, 90.0f, false},
      {CQor3DAnimationSimulStep::kRotateAbout, 0.5, 20 - s, 2, 20 + s, 45.0f, true},
      {CQor3DAnimationSimulStep::kRotateAbout, 1.0, 20, 2, 30, 90.0f, true},
      {CQor3DAnimationSimulStep::kOrbit, 0.5, 20 - s, 2, 20 + s, 0.0f, false},
      {CQor3DAnimationSimulStep::kOrbit, 1.0, 20, 2, 30, 0.0f, false},
  };
  auto steps = Build({1.0});
  for (const Case& c : cases) {
    const bool move = c.kind == CQor3DAnimationSimulStep::kMove;
    // The step's matrix stays the identity, so a move keeps the orientation.
    steps[0]->Set(m_box, true, c.kind, move ? 30 : 20, move ? 4 : 2, move ? 40 : 20, 0, 90, 0);
    m_animation.Evaluate(c.t);
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " t " << c.t);
    ExpectPosition(m_box, c.x, c.y, c.z);
    EXPECT_FLOAT_EQ(m_box->GetRotationY(), c.angleY);
    if (c.turned)
      ExpectMatrixNear(m_box->GetMatrix(), TurnedAboutY(c.angleY).data(), 1e-12);
    else
      ExpectMatrixEq(m_box->GetMatrix(), kIdentity);
  }
}

TEST_F(AnimationEvaluateTest, KindZeroSlerpsFromTheSpotMatrixToTheStepMatrix) {
  auto steps = Build({1.0});
  std::copy(kZ90, kZ90 + 16, m_animation.GetSpotAt(0)->m_matrix);
  steps[0]->SetMatrix(kIdentity);
  m_animation.Evaluate(0.5);
  const double c = std::sqrt(0.5);
  const double z45[16] = {c, c, 0, 0, -c, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ExpectMatrixNear(m_box->GetMatrix(), z45, 1e-6);
}

TEST_F(AnimationEvaluateTest, EarlierSequencesApplyInFull) {
  // A kind-1 step installs its matrix even without its has-matrix flag; a
  // kind-2 step never touches the orientation.
  for (int kind : {CQor3DAnimationSimulStep::kRotateAbout, CQor3DAnimationSimulStep::kOrbit}) {
    m_animation.Clear();
    m_box = NewObject(10, 2, 20);
    auto steps = Build({0.5, 0.5});
    steps[0]->Set(m_box, false, kind, 20, 2, 20, 0, 90, 0);
    steps[0]->SetMatrix(kZ90);
    steps[0]->m_hasMatrix = false;
    steps[1]->Set(m_box, true, 7, 0, 0, 0, 0, 0, 0);  // an unknown kind only shows the object
    m_animation.Evaluate(0.75);
    SCOPED_TRACE(testing::Message() << "kind " << kind);
    ExpectPosition(m_box, 20, 2, 30);
    EXPECT_TRUE(m_box->IsVisible());
    ExpectMatrixEq(m_box->GetMatrix(), kind == CQor3DAnimationSimulStep::kRotateAbout ? kZ90 : kIdentity);
  }
}

TEST_F(AnimationEvaluateTest, MissingStartMatrixStartsFromTheIdentity) {
  const double c = std::sqrt(0.5);
  const double z45[16] = {c, c, 0, 0, -c, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // Small animations search the records, large ones a table: both agree.
  for (int others : {0, 20}) {
    SCOPED_TRACE(testing::Message() << others << " other objects");
    m_animation.Clear();
    m_box = NewObject(10, 2, 20);
    auto steps = Build({0.5, 0.5});
    for (int i = 0; i < others; ++i) m_animation.AddObject(NewObject(i, 0, i));
    // The box has no step in the sequence before the current one.
    m_animation.GetSequenceAt(0)->RemoveObject(m_box);
    steps[1]->SetMatrix(kZ90);
    // Another object has a step in the first sequence but no spot.
    CQor3DObject* loose = NewObject(40, 2, 40);
    m_animation.GetSequenceAt(0)->AddStepForObject(loose);
    m_animation.GetSequenceAt(0)->FindStep(loose)->SetMatrix(kZ90);

    m_animation.Evaluate(0.75);
    ExpectMatrixNear(m_box->GetMatrix(), z45, 1e-6);
    m_animation.Evaluate(0.25);
    ExpectMatrixNear(loose->GetMatrix(), z45, 1e-6);
  }
}

TEST_F(AnimationEvaluateTest, ReplacementTakesThePlaceholdersPlace) {
  auto steps = Build({1.0});
  CQor3DAnimationInitialSpot* spot = m_animation.GetSpotAt(0);
  CQor3DObject* stand_in = NewObject(70, 7, 70);
  stand_in->SetSizeX(5.0f);
  spot->SetReplacement(stand_in);
  spot->m_isPlaceholder = true;
  spot->m_rotY = 10.0;
  m_box->SetRotationY(30.0f);  // a placeholder's replacement takes these angles
  steps[0]->Set(m_box, true, CQor3DAnimationSimulStep::kMove, 30, 2, 20, 0, 0, 0);
  steps[0]->SetReplacement(stand_in);
  m_box->SetPositionX(80.0);

  m_animation.Evaluate(0.0);
  ExpectPosition(stand_in, 10, 2, 20);
  EXPECT_EQ(stand_in->GetSizeX(), 5.0);
  EXPECT_FLOAT_EQ(stand_in->GetRotationY(), 30.0f);
  EXPECT_EQ(m_box->GetPositionX(), 80.0);  // the placeholder itself stays put

  m_animation.Evaluate(0.5);
  EXPECT_FLOAT_EQ(stand_in->GetPositionX(), 20.0);
  EXPECT_EQ(m_box->GetPositionX(), 80.0);
}

TEST_F(AnimationEvaluateTest, ComputeBoundsEnclosesTheSpotsAndPlacesObjectsAroundTheCentre) {
  // Without spot objects the box is empty and at the origin.
  m_animation.SetBounds(1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);
  m_animation.ComputeBounds();
  for (double value : m_animation.m_bounds) EXPECT_EQ(value, 0.0);

  // The box, 1 x 2 x 3, is turned a quarter about Y by its spot matrix; a
  // unit cube stands at (20, 2, 20).
  m_box->SetSizeX(2.0f);
  m_box->SetSizeY(4.0f);
  m_box->SetSizeZ(6.0f);
  CQor3DObject* cube = NewObject(20, 2, 20);
  m_animation.AddObject(m_box);
  m_animation.AddObject(cube);
  std::copy(kY90, kY90 + 16, m_animation.GetSpotAt(0)->m_matrix);
  m_animation.GetSpotAt(0)->m_hasMatrix = false;  // used all the same
  m_animation.ComputeBounds();

  const double expected[12] = {13.5, 4, 2, 13.75, 2, 20, 13.5, 13.5, 13.5, 13.75, 6.75, 25.75};
  for (int i = 0; i < 12; ++i) EXPECT_DOUBLE_EQ(m_animation.m_bounds[i], expected[i]) << "value " << i;
  EXPECT_DOUBLE_EQ(m_box->GetSavedPositionX(), 3.75);
  EXPECT_DOUBLE_EQ(cube->GetSavedPositionX(), -6.25);
  EXPECT_DOUBLE_EQ(cube->GetSavedPositionY(), 0.0);
}

}  // namespace

// The conversions work in single precision, as the documents' stored
// matrices were computed: results must match that to the bit, and differ from
// what double precision would give.
TEST(AnimationQuaternions, ConversionsRoundLikeSinglePrecision) {
  const double q[4] = {0.1, 0.2, 0.3, std::sqrt(1.0 - 0.14)};
  const float x = static_cast<float>(q[0]), y = static_cast<float>(q[1]);
  const float z = static_cast<float>(q[2]), w = static_cast<float>(q[3]);
  const float y2 = y + y, z2 = z + z;
  const float yy = y * y2, zz = z * z2, xy = x * y2, wz = w * z2;
  double m[16];
  CQor3DAnimation::QuaternionToMatrix(q, m);
  EXPECT_EQ(m[0], static_cast<double>(1.0f - (yy + zz)));
  EXPECT_EQ(m[1], static_cast<double>(xy - wz));
  const double inDouble = 1.0 - (q[1] * (q[1] + q[1]) + q[2] * (q[2] + q[2]));
  EXPECT_NE(m[0], inDouble);

  double back[4];
  CQor3DAnimation::MatrixToQuaternion(m, back);
  const float tr = static_cast<float>(m[0] + m[5] + m[10]);
  float s = std::sqrt(tr + 1.0f);
  EXPECT_EQ(back[3], static_cast<double>(s / 2.0f));
  s = 0.5f / s;
  EXPECT_EQ(back[0], (m[9] - m[6]) * s);
}

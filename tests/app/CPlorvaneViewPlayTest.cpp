#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "CQor3DAnimation.h"
#include "CQor3DAnimationObject.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DTypeCode.h"
#include "DocumentFixture.h"

namespace {

// A document with one nested animation object that plays its own animation
// "Run" through one sequence as long as the whole animation.
class NestedPlayTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    m_view->MakeCurrent();
    CScene* scene = m_doc->GetScene();
    m_nested = dynamic_cast<CQor3DAnimationObject*>(scene->CreateObject(CQor3DTypeCode::kNestedAnimation));
    ASSERT_NE(m_nested, nullptr);
    CQor3DAnimation* run = scene->CreateAnimation();
    run->SetName("Run");
    m_nested->AddAnimation(run);
    m_doc->GetCurrentAnimation()->AddSequence(scene->CreateSequence(1.0));
    m_doc->AddNewObject(m_nested);
    m_step = m_doc->GetCurrentAnimation()->GetSequenceAt(0)->FindStep(m_nested);
    ASSERT_NE(m_step, nullptr);
    m_step->SetNestedAnimation("Run", 10, 50);
    m_step->SetOptionValue(1.0);
  }

  CQor3DAnimationObject* m_nested = nullptr;
  CQor3DAnimationSimulStep* m_step = nullptr;
};

}  // namespace

TEST_F(NestedPlayTest, ARepeatingStepStartsAgainAtZeroNotAtItsFrom) {
  m_step->SetOptionFlag(true);
  m_view->SetFrameRate(4);
  m_view->SetPlaying(true);
  std::vector<double> times;
  for (int i = 0; i < 4; ++i) {
    m_view->Render();
    times.push_back(m_nested->GetCurrentTime());
  }
  // Positions 0, 0.25, 0.5, 0.75: the start time, then a quarter per frame
  // until past "to" (0.5), where it wraps to 0 rather than to "from" (0.1).
  EXPECT_EQ(times, (std::vector<double>{0.0, 0.25, 0.5, 0.0}));
  EXPECT_EQ(m_nested->GetStateName(), "Run");
  EXPECT_DOUBLE_EQ(m_nested->GetSpeed(), 0.25);
  m_view->SetPlaying(false);
}

TEST_F(NestedPlayTest, AStepThatDoesNotRepeatHoldsAtItsEnd) {
  m_view->SetFrameRate(4);
  m_view->SetPlaying(true);
  for (int i = 0; i < 4; ++i) m_view->Render();
  EXPECT_DOUBLE_EQ(m_nested->GetCurrentTime(), 0.5);
  m_view->SetPlaying(false);
}

TEST_F(NestedPlayTest, StopDrawsOneFrameWithTheNestedObjectsReset) {
  m_view->SetFrameRate(4);
  m_view->SetPlaying(true);
  m_view->Render();
  m_view->Render();
  ASSERT_EQ(m_nested->GetStateName(), "Run");
  ASSERT_TRUE(m_nested->IsPlaying());

  // Stop: playing off, then one frame at once.
  m_view->SetPlaying(false);
  m_view->Render();
  EXPECT_EQ(m_view->GetTime(), 0.5);  // the position stays where it stopped
  // Idle frames at 2 or more frames per second leave the object at speed 0,
  // not playing, at its unplayed state.
  EXPECT_EQ(m_nested->GetSpeed(), 0.0);
  EXPECT_FALSE(m_nested->IsPlaying());
  EXPECT_EQ(m_nested->GetStateName(), "");

  // At one frame per second the idle speed is 1.
  m_view->SetFrameRate(1);
  m_view->Render();
  EXPECT_EQ(m_nested->GetSpeed(), 1.0);
}

namespace {

struct PlayedState {
  double x, y, z;
  std::vector<double> matrix;
  bool operator==(const PlayedState& other) const {
    return x == other.x && y == other.y && z == other.z && matrix == other.matrix;
  }
};

void PrintTo(const PlayedState& s, std::ostream* os) {
  *os << "(" << s.x << ", " << s.y << ", " << s.z << ") matrix";
  for (double v : s.matrix) *os << " " << v;
}

PlayedState StateOf(CQor3DObject* object) {
  const double* m = object->GetMatrix();
  return {object->GetPositionX(), object->GetPositionY(), object->GetPositionZ(),
          std::vector<double>(m, m + 16)};
}

}  // namespace

// Three sequences (a fifth, a fifth, the rest); at four frames per pass the
// third frame plays the last sequence, so the player keeps its start.
TEST_F(DocumentTest, APlayedFrameAfterAStepWasRecordedEqualsAFreshEvaluation) {
  CScene* scene = m_doc->GetScene();
  CQor3DAnimation* animation = m_doc->GetCurrentAnimation();
  for (double length : {0.2, 0.2, 0.6}) animation->AddSequence(scene->CreateSequence(length));
  CQor3DObject* cube = AddCube("Mover");
  for (int s = 0; s < 3; ++s) {
    CQor3DAnimationSimulStep* step = animation->GetSequenceAt(s)->FindStep(cube);
    ASSERT_NE(step, nullptr);
    step->SetX(10.0 * (s + 1)).SetY(0.5).SetZ(5.0 * (s + 1)).SetRotationY(30.0 * (s + 1));
  }
  m_view->SetFrameRate(4);
  m_view->SetPlaying(true);
  for (int i = 0; i < 3; ++i) m_view->Render();

  // The second sequence's step is recorded anew while playing goes on: the
  // state at the start of the last sequence moves with it.
  m_doc->SetSequenceIndex(1);
  cube->SetPositionX(40);
  cube->SetPositionZ(12);
  m_doc->RecordObjectPosition(cube);
  m_view->Render();  // 0.75, in the last sequence
  const double t = 0.75;
  m_view->SetPlaying(false);
  const PlayedState played = StateOf(cube);
  animation->Evaluate(t);
  EXPECT_EQ(played, StateOf(cube));
  EXPECT_EQ(animation->GetSequenceAt(1)->FindStep(cube)->GetX(), 40);
}

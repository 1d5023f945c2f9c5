#include <gtest/gtest.h>

#include "CQor3DAnimation.h"
#include "CQor3DAnimationObject.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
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
    m_nested = dynamic_cast<CQor3DAnimationObject*>(scene->CreateObject(18));
    ASSERT_NE(m_nested, nullptr);
    CQor3DAnimation* run = scene->CreateAnimation();
    run->SetName("Run");
    m_nested->AddAnimation(run);
    m_doc->m_pCurrentAnimation->AddSequence(scene->CreateSequence(1.0));
    m_doc->AddNewObject(m_nested);
    m_step = m_doc->m_pCurrentAnimation->GetSequenceAt(0)->FindStep(m_nested);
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

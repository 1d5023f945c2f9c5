#include <gtest/gtest.h>

#include <wx/eventfilter.h>

#include <chrono>
#include <cmath>

#include "CQor3DAnimationSequence.h"
#include "CQor3DTypeCode.h"
#include "CommandIds.h"
#include "InputFixture.h"
#include "LoopedInput.h"

using namespace std::chrono_literals;

namespace {
// Longer than the play timer's 20 ms, as a frame of tens of thousands of
// cubes on a software renderer.
const auto kSlowFrame = 60ms;

// Holds each picture the view draws while it plays until kSlowFrame has
// passed since the picture began: frames as slow as a large scene's,
// whatever the renderer's speed.
class SlowFrames : public wxEventFilter {
 public:
  explicit SlowFrames(const CPlorvaneView* view) : m_view(view) { wxEvtHandler::AddFilter(this); }
  ~SlowFrames() override { wxEvtHandler::RemoveFilter(this); }
  SlowFrames(const SlowFrames&) = delete;
  SlowFrames& operator=(const SlowFrames&) = delete;
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() == wxEVT_PAINT && event.GetEventObject() == m_view && m_view->IsPlaying()) {
      const auto end = std::chrono::steady_clock::now() + kSlowFrame;
      while (std::chrono::steady_clock::now() < end) {
      }
    }
    return Event_Skip;
  }

 private:
  const CPlorvaneView* m_view;
};
}  // namespace

// Playing a document whose frames take longer than the play timer's 20 ms:
// between frames the input and the idle pass still get their turn, run by
// the toolkit's own loop as for a person.
class PlayInputTest : public InputTest {
 protected:
  // A row of cubes on the floor, each moved in two sequences.
  void AddCubes() {
    CScene* scene = m_doc->GetScene();
    m_view->MakeCurrent();
    for (int i = 0; i < 100; ++i) {
      CQor3DObject* cube = scene->CreateObject(CQor3DTypeCode::kCube);
      scene->AddObject(cube, static_cast<float>(i), 0.5f, 0, 0);
      if (!m_firstCube) m_firstCube = cube;
    }
    m_doc->RegisterObjectsInAnimations();
    for (int s = 0; s < 2; ++s) {
      CQor3DAnimationSequence* sequence = scene->CreateSequence(0.5);
      for (CQor3DObject* object : Objects()) sequence->AddStepForObject(object);
      m_doc->GetCurrentAnimation()->AddSequence(sequence);
    }
  }
  bool Enabled(int command) const { return m_frame->GetRibbonIndex().IsEnabled(command); }

  CQor3DObject* m_firstCube = nullptr;
};
INPUT_TEST_SIZES(PlayInputTest);

TEST_P(PlayInputTest, BetweenSlowFramesTheIdlePassRunsAndAClickOnStopIsAnsweredWithinAFrame) {
  AddCubes();
  const SlowFrames slow(m_view);
  // A step small enough that the play position never wraps: the frames
  // drawn are counted from it.
  ASSERT_TRUE(m_ribbon->Enter(ID_SET_FRAMES_EDIT, "1000000"));
  const RibbonDriver::Place play = m_ribbon->Show(ID_PLAY_ANIMATION_BUTTON);
  ASSERT_TRUE(play.shown) << play.why;
  ASSERT_TRUE(m_ribbon->Click(ID_PLAY_ANIMATION_BUTTON)) << m_ribbon->LastWhy();
  ASSERT_TRUE(m_view->IsPlaying());
  const double step = 1.0 / m_view->GetFrameRate();
  auto framesSince = [&](double time) { return std::lround((m_view->GetTime() - time) / step); };

  // A selection made outside any input shows on the ribbon through the
  // idle pass alone.
  EXPECT_FALSE(Enabled(ID_BUTTON_CHANGE_COLOR));
  m_doc->GetScene()->SelectObject(m_firstCube);
  EXPECT_TRUE(LoopedInput::RunUntil([&] { return Enabled(ID_BUTTON_CHANGE_COLOR); }, 60s))
      << "no idle pass ran while playing";
  const double before = m_view->GetTime();
  EXPECT_TRUE(LoopedInput::RunUntil([&] { return framesSince(before) >= 2; }, 60s)) << "play stopped";

  LoopedInput looped;
  ASSERT_TRUE(looped.Click(RibbonDriver::MainPart(play.rect)));
  const double clicked = m_view->GetTime();
  EXPECT_TRUE(LoopedInput::RunUntil([&] { return !m_view->IsPlaying(); }, 60s))
      << "the click on Stop went unanswered";
  EXPECT_LE(framesSince(clicked), 1) << "frames went on before the click was answered";
  EXPECT_TRUE(LoopedInput::RunUntil(
      [&] { return m_frame->GetRibbonIndex().GetButtonText(ID_PLAY_ANIMATION_BUTTON) == "Play Animation"; },
      60s));
}

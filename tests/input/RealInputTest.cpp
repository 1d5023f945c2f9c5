// The harness's own promises, which every input test leans on.

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <memory>

#include "RealInput.h"

namespace {
// How many pictures a play draws before it stops by itself: far more than
// a settling's bound lets through, so that a settling that waits for the
// play to stop sees it stopped.
const int kPictures = 600;
// Longer than a frame of the toolkit (60 a second), as a picture of a big
// scene on a loaded machine: the next frame is due when it is done.
const auto kPictureTakes = std::chrono::milliseconds(30);

// A window that plays: each picture takes a while, and the play asks for
// the next one as the driver has it.
class Play {
 public:
  enum Driver { kPictureAfterPicture, kTimer, kIdleTime };
  explicit Play(Driver driver)
      : m_driver(driver),
        m_frame(new wxFrame(nullptr, wxID_ANY, "play", wxPoint(0, 0), wxSize(300, 200))),
        m_view(new wxWindow(m_frame, wxID_ANY)) {
    m_view->Bind(wxEVT_PAINT, &Play::OnPaint, this);
    m_view->Bind(wxEVT_IDLE, &Play::OnIdle, this);
    m_timer.Bind(wxEVT_TIMER, &Play::OnTimer, this);
    if (m_driver == kTimer) m_timer.Start(20);
    m_frame->Show();
  }
  ~Play() {
    m_timer.Stop();
    m_view->Unbind(wxEVT_PAINT, &Play::OnPaint, this);
    m_view->Unbind(wxEVT_IDLE, &Play::OnIdle, this);
    m_frame->Destroy();
  }
  Play(const Play&) = delete;
  Play& operator=(const Play&) = delete;
  bool Playing() const { return m_pictures < kPictures; }
  int Pictures() const { return m_pictures; }

 private:
  void OnPaint(wxPaintEvent&) {
    wxPaintDC dc(m_view);
    const auto end = std::chrono::steady_clock::now() + kPictureTakes;
    while (std::chrono::steady_clock::now() < end) {
    }
    if (++m_pictures < kPictures && m_driver == kPictureAfterPicture) m_view->Refresh(false);
  }
  void OnTimer(wxTimerEvent&) {
    if (Playing()) m_view->Refresh(false);
  }
  void OnIdle(wxIdleEvent& event) {
    event.Skip();
    if (m_driver != kIdleTime || !Playing()) return;
    m_view->Refresh(false);
    event.RequestMore();
  }

  Driver m_driver;
  wxFrame* m_frame;
  wxWindow* m_view;
  wxTimer m_timer;
  int m_pictures = 0;
};
}  // namespace

// A settling ends while a play goes on, however the play asks for its
// pictures; it does not wait for the play to stop.
TEST(RealInputTest, SettlingEndsWhileAPlayGoesOn) {
  RealInput input;
  const struct {
    const char* driver;
    Play::Driver is;
  } cases[] = {
      {"each picture asks for the next", Play::kPictureAfterPicture},
      {"a timer", Play::kTimer},
      {"idle time", Play::kIdleTime},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.driver);
    Play play(c.is);
    ASSERT_TRUE(input.WaitFor([&] { return play.Pictures() > 0; }, "the play's first picture"));
    input.Settle();
    EXPECT_TRUE(play.Playing()) << "the settling waited for all " << play.Pictures() << " pictures";
  }
}

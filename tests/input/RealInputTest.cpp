// The harness's own promises, which every input test leans on.

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <memory>

#include "RealInput.h"

namespace {
// Work that keeps the program from its events a while.
void Busy(std::chrono::milliseconds length) {
  const auto end = std::chrono::steady_clock::now() + length;
  while (std::chrono::steady_clock::now() < end) {
  }
}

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
    Busy(kPictureTakes);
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

// A program slow to handle the press that opens a menu from its menu bar,
// as every program is on a loaded machine, still gets a click there: the
// button is let go as a hand lets go, not once the program has handled the
// press (the toolkit takes a release that late for the end of a press held,
// and closes the menu). An entry is chosen however soon after the menu
// opens the pointer reaches it.
TEST(RealInputTest, AMenuOfASlowProgramOpensAtAClickAndTakesTheChoice) {
  RealInput input;
  auto* frame = new wxFrame(nullptr, wxID_ANY, "menus", wxPoint(0, 0), wxSize(400, 300));
  auto* help = new wxMenu;
  help->Append(wxID_ABOUT, "About");
  help->Append(wxID_EXIT, "Exit");
  auto* bar = new wxMenuBar;
  bar->Append(help, "Help");
  frame->SetMenuBar(bar);
  int chosen = 0;
  frame->Bind(wxEVT_MENU, [&](wxCommandEvent& event) { chosen = event.GetId(); });
  frame->Bind(wxEVT_MENU_OPEN, [](wxMenuEvent& event) {
    event.Skip();
    Busy(std::chrono::milliseconds(800));
  });
  frame->Show();
  ASSERT_TRUE(input.WaitFor([&] { return frame->IsShownOnScreen(); }, "the frame to show"));
  // The title, in the middle of the bar; the menu opens below it.
  const int top = frame->GetScreenPosition().y, client = frame->ClientToScreen(wxPoint(0, 0)).y;
  const wxPoint title(frame->GetScreenPosition().x + 16, (top + client) / 2);
  for (int entry : {wxID_ABOUT, wxID_EXIT}) {
    SCOPED_TRACE(entry);
    chosen = 0;
    EXPECT_TRUE(input.ChooseFromMenu(
        frame, [&] { input.Click(title); }, wxPoint(title.x - 8, client), entry));
    EXPECT_EQ(chosen, entry);
  }
  frame->Destroy();
}

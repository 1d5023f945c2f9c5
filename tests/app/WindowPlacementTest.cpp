#include <gtest/gtest.h>

#include <wx/config.h>

#include <string>
#include <vector>

#include "AppFixture.h"
#include "CWindowPlacement.h"

namespace {

const wxRect kLaptop(0, 0, 1280, 800);

// Waits until the window shows the rectangle.
bool WaitForRect(wxWindow* window, const wxRect& rect) {
  return WaitFor([&] { return window->GetRect() == rect; },
                 "the window at " + std::to_string(rect.x) + "," + std::to_string(rect.y) + " " +
                     std::to_string(rect.width) + "x" + std::to_string(rect.height));
}

}  // namespace

// Where a window kept on another screen, or at another size, comes back:
// always inside the work area of the screen that holds most of it.
TEST(WindowPlacementTest, AKeptPlaceIsFittedIntoTheWorkArea) {
  const wxRect withPanel(0, 32, 1280, 768);  // a panel along the top
  const wxRect right(1280, 0, 1920, 1080);   // a second screen to the right
  const struct {
    const char* what;
    wxRect rect;
    std::vector<wxRect> areas;
    wxRect fitted;
  } cases[] = {
      {"fits", {100, 50, 800, 600}, {kLaptop}, {100, 50, 800, 600}},
      {"taller than the screen", {0, 0, 1280, 860}, {kLaptop}, {0, 0, 1280, 800}},
      {"below the panel", {10, 0, 800, 600}, {withPanel}, {10, 32, 800, 600}},
      {"off the screen", {5000, 4000, 800, 600}, {kLaptop}, {480, 200, 800, 600}},
      {"left and above", {-300, -200, 800, 600}, {kLaptop}, {0, 0, 800, 600}},
      {"larger than both", {-50, -50, 4000, 3000}, {kLaptop}, {0, 0, 1280, 800}},
      {"mostly on the second screen", {1100, 100, 1000, 700}, {kLaptop, right}, {1280, 100, 1000, 700}},
      {"a screen that is gone", {2000, 100, 1000, 700}, {kLaptop}, {280, 100, 1000, 700}},
  };
  for (const auto& c : cases) EXPECT_EQ(CWindowPlacement::Fit(c.rect, c.areas), c.fitted) << c.what;
}

// What the profile keeps is a place only when all of it is there and the
// size is one a window can be used at.
TEST(WindowPlacementTest, OnlyAWholeUsablePlaceIsRead) {
  wxConfigBase& profile = *wxConfigBase::Get();
  profile.DeleteAll();
  EXPECT_FALSE(CWindowPlacement::Read(profile));
  CWindowPlacement::Write(profile, {wxRect(10, 20, 900, 700), true});
  const auto kept = CWindowPlacement::Read(profile);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->rect, wxRect(10, 20, 900, 700));
  EXPECT_TRUE(kept->maximised);
  for (const char* entry : {"/Window/Width", "/Window/Height"}) {
    for (long value : {0L, 10L, -900L, 5000000L}) {
      CWindowPlacement::Write(profile, {wxRect(10, 20, 900, 700), false});
      profile.Write(entry, value);
      EXPECT_FALSE(CWindowPlacement::Read(profile)) << entry << " " << value;
    }
  }
  CWindowPlacement::Write(profile, {wxRect(10, 20, 900, 700), false});
  profile.DeleteEntry("/Window/X");
  EXPECT_FALSE(CWindowPlacement::Read(profile));
  profile.DeleteAll();
}

class WindowPlacementFrameTest : public AppTest {
 protected:
  void SetUp() override { wxConfigBase::Get()->DeleteAll(); }
  // A frame as the program opens it on a screen whose work area is given.
  void Open(const std::vector<wxRect>& areas) {
    CMainFrame::Options options;
    options.showSplash = false;
    options.app = &TheApp();
    m_frame = new CMainFrame(options);
    m_frame->RestorePlacement(areas);
    ShowFrame(m_frame);
  }
};

// The first start on a 1280x800 screen: the window is no larger than the
// work area, whatever its default size.
TEST_F(WindowPlacementFrameTest, TheFirstStartFitsTheWorkArea) {
  const wxRect withPanel(0, 32, 1280, 768);
  Open({withPanel});
  const wxRect shown = m_frame->GetRect();
  EXPECT_TRUE(withPanel.Contains(shown))
      << shown.x << "," << shown.y << " " << shown.width << "x" << shown.height;
}

// The size and place the window had when it went are those of the next
// start, fitted to the screen of that start; a window closed maximised
// opens maximised.
TEST_F(WindowPlacementFrameTest, TheSizeAndPlaceAreKeptForTheNextStart) {
  const wxRect desktop(0, 0, 1920, 1080);
  CWindowPlacement::Write(*wxConfigBase::Get(), {wxRect(100, 100, 800, 600), false});
  Open({desktop});
  EXPECT_TRUE(WaitForRect(m_frame, wxRect(100, 100, 800, 600)));
  EXPECT_FALSE(m_frame->IsMaximized());
  // The person moves it and makes it larger.
  const wxRect left(60, 40, 900, 640);
  m_frame->SetSize(left);
  ASSERT_TRUE(WaitForRect(m_frame, left));
  CloseFrame(m_frame);
  auto kept = CWindowPlacement::Read(*wxConfigBase::Get());
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->rect, left);
  EXPECT_FALSE(kept->maximised);

  Open({desktop});
  EXPECT_TRUE(WaitForRect(m_frame, left));
  m_frame->Maximize(true);
  Settle();
  const bool maximised = m_frame->IsMaximized();
  CloseFrame(m_frame);
  kept = CWindowPlacement::Read(*wxConfigBase::Get());
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->maximised, maximised);
  EXPECT_EQ(kept->rect, left);  // its own size, for when it is restored

  CWindowPlacement::Write(*wxConfigBase::Get(), {left, true});
  Open({desktop});
  EXPECT_TRUE(m_frame->IsMaximized());
  CloseFrame(m_frame);

  // Kept on a large screen, opened on a laptop: it fits.
  CWindowPlacement::Write(*wxConfigBase::Get(), {wxRect(900, 500, 1600, 1000), false});
  Open({kLaptop});
  EXPECT_TRUE(WaitForRect(m_frame, wxRect(0, 0, 1280, 800)));
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include <wx/ribbon/art.h>
#include <wx/ribbon/bar.h>
#include <wx/stattext.h>

#include "CMainFrame.h"
#include "CRibbonBar.h"
#include "CRibbonIndex.h"
#include "CCommandTable.h"
#include "CommandIds.h"
#include "InputFixture.h"
#include "ScreenPixels.h"

namespace {

int Luma(unsigned long pixel) {
  const int r = static_cast<int>((pixel >> 16) & 0xFF);
  const int g = static_cast<int>((pixel >> 8) & 0xFF);
  const int b = static_cast<int>(pixel & 0xFF);
  return (299 * r + 587 * g + 114 * b) / 1000;
}

// The colour most of the shown pixels have.
unsigned long Background(const std::vector<unsigned long>& pixels) {
  std::map<unsigned long, int> counts;
  for (unsigned long pixel : pixels) ++counts[pixel];
  return std::max_element(counts.begin(), counts.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

// How far the ink of the shown button (its label and its icon) stands from
// the button's background: the contrast that most of its ink pixels reach
// (a few dark pixels of an icon do not count).
int InkContrast(const std::vector<unsigned long>& pixels) {
  if (pixels.empty()) return 0;
  const unsigned long background = Background(pixels);
  std::vector<int> ink;
  for (unsigned long pixel : pixels) {
    const int contrast = std::abs(Luma(pixel) - Luma(background));
    if (contrast > 24) ink.push_back(contrast);
  }
  if (ink.empty()) return 0;
  std::sort(ink.begin(), ink.end());
  return ink[ink.size() * 3 / 4];
}

// The ink of the shown text that stands farthest from its background.
unsigned long StrongestInk(const std::vector<unsigned long>& pixels) {
  if (pixels.empty()) return 0;
  const unsigned long background = Background(pixels);
  return *std::max_element(pixels.begin(), pixels.end(), [&](unsigned long a, unsigned long b) {
    return std::abs(Luma(a) - Luma(background)) < std::abs(Luma(b) - Luma(background));
  });
}

int Luma(const wxColour& colour) {
  return Luma((static_cast<unsigned long>(colour.Red()) << 16) | (colour.Green() << 8) | colour.Blue());
}

}  // namespace

// The ribbon as a person sees it in each of the application's looks.
class RibbonLooksInputTest : public InputTest {};
INPUT_TEST_SIZES(RibbonLooksInputTest);

// On a new document the sequence can be moved neither way and nothing was
// copied: those buttons are disabled, and in every look they are drawn
// fainter than the buttons beside them that can be used.
TEST_P(RibbonLooksInputTest, DisabledButtonsLookDisabledInEveryLook) {
  const int enabled[] = {ID_INSERT_SEQUENCE_BUTTON, ID_DELETE_SEQUENCE_BUTTON, ID_COPY_SEQUENCE_BUTTON};
  const int disabled[] = {ID_MOVE_SEQUENCE_LEFT_BUTTON, ID_MOVE_SEQUENCE_RIGHT_BUTTON,
                          ID_PASTE_SEQUENCE_BUTTON};
  for (int look : {205, 206, 207, 208, 209, 210, 215, 216, 217, 218, 219}) {
    SCOPED_TRACE(look);
    m_frame->OnApplicationLook(look);
    m_frame->UpdateCommandUI();
    for (int id : disabled) ASSERT_FALSE(m_frame->GetRibbonIndex().IsEnabled(id)) << id;
    // Nothing under the pointer is highlighted.
    m_input->MoveTo(m_view->GetScreenRect().GetBottomRight() - wxPoint(5, 5));
    // The ink contrast of each button as the screen shows it; -1 when it
    // cannot be seen.
    auto contrast = [&](int id) {
      const RibbonDriver::Place place = m_ribbon->Show(id);
      EXPECT_TRUE(place.shown) << id << ": " << place.why;
      if (!place.shown) return -1;
      m_frame->Update();
      m_input->Settle();
      return InkContrast(ShownPixels(place.rect));
    };
    int weakestEnabled = 255, strongestDisabled = 0;
    for (int id : enabled) weakestEnabled = std::min(weakestEnabled, contrast(id));
    for (int id : disabled) strongestDisabled = std::max(strongestDisabled, contrast(id));
    ASSERT_GE(weakestEnabled, 0);
    EXPECT_LT(strongestDisabled * 4, weakestEnabled * 3)
        << "disabled " << strongestDisabled << ", enabled " << weakestEnabled;
  }
}

// The captions beside the ribbon's edits and combo box are drawn in the
// colour of an enabled button's label in every look, not in the fainter one
// of a disabled button's: on the dark look they read as enabled text.
TEST_P(RibbonLooksInputTest, CaptionsReadAsEnabledTextInEveryLook) {
  const int controls[] = {ID_SELECTED_ANIMATION_COMBO, ID_RENAME_ANIMATION_EDIT, ID_SET_FRAMES_EDIT,
                          ID_SET_PERCENTAGE_EDIT};
  for (int look : {205, 206, 207, 208, 209, 210, 215, 216, 217, 218, 219}) {
    SCOPED_TRACE(look);
    m_frame->OnApplicationLook(look);
    wxRibbonArtProvider* art = m_frame->GetRibbonBar()->GetArtProvider();
    const int enabled = Luma(art->GetColour(wxRIBBON_ART_BUTTON_BAR_LABEL_COLOUR));
    const int disabled = Luma(art->GetColour(wxRIBBON_ART_BUTTON_BAR_LABEL_DISABLED_COLOUR));
    ASSERT_GT(std::abs(enabled - disabled), 24) << "the look tells enabled labels from disabled ones";
    m_input->MoveTo(m_view->GetScreenRect().GetBottomRight() - wxPoint(5, 5));
    for (int id : controls) {
      SCOPED_TRACE(id);
      const RibbonDriver::Place place = m_ribbon->Show(id);
      ASSERT_TRUE(place.shown) << place.why;
      const wxWindow* control = m_frame->GetRibbonIndex().FindControl(id);
      ASSERT_NE(control, nullptr);
      const wxWindow* caption = nullptr;
      for (const wxWindow* sibling : control->GetParent()->GetChildren())
        if (sibling->GetName() == "caption_" + CCommandTable::NameOf(id)) caption = sibling;
      ASSERT_NE(caption, nullptr);
      m_frame->Update();
      m_input->Settle();
      const int ink = Luma(StrongestInk(ShownPixels(caption->GetScreenRect())));
      EXPECT_LT(std::abs(ink - enabled), std::abs(ink - disabled))
          << "ink " << ink << ", enabled label " << enabled << ", disabled label " << disabled;
    }
  }
}

#include <gtest/gtest.h>

#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/panel.h>
#include <wx/utils.h>

#include <cstdlib>

#include "CFileChooser.h"
#include "CRibbonBar.h"
#include "CRibbonIndex.h"
#include "InputFixture.h"
#include "MessageBoxRecorder.h"

using RibbonLayoutTest = InputTest;
INPUT_TEST_SIZES(RibbonLayoutTest);

// Each button, check box, combo box and edit of the ribbon can be seen whole
// once its category is open: in its panel, or in the panel's drop-down when
// the panel is minimised.
TEST_P(RibbonLayoutTest, EveryElementCanBeSeenWhole) {
  for (int id : m_frame->GetRibbonIndex().GetCommandIds()) {
    const RibbonDriver::Place place = m_ribbon->Show(id);
    EXPECT_TRUE(place.shown) << id << ": " << place.why;
    // A panel opened from its minimised form is closed again for the next.
    if (wxRibbonPanel* panel = m_ribbon->PanelOf(id); panel && panel->GetExpandedPanel())
      panel->HideExpanded();
    m_input->Settle();
  }
}

// A panel squeezed to its drop-down closes once one of its buttons has been
// used, its button not left drawn highlighted, and opens again at the next
// click.
TEST_P(RibbonLayoutTest, AMinimisedPanelClosesAfterAChoiceAndOpensAgain) {
  MessageBoxRecorder boxes;
  // A file chooser that a button might open is cancelled.
  const CFileChooser::Handler previous =
      CFileChooser::SetHandler([](bool, const wxString&) { return wxString(); });
  int minimised = 0;
  for (int id : m_frame->GetRibbonIndex().GetCommandIds()) {
    if (!m_frame->GetRibbonIndex().FindButtonBar(id)) continue;
    wxRibbonPanel* panel = m_ribbon->PanelOf(id);
    const RibbonDriver::Place place = m_ribbon->Show(id);
    if (!place.minimisedPanel) continue;
    ++minimised;
    ASSERT_TRUE(place.shown) << id << ": " << place.why;
    m_input->Click(RibbonDriver::MainPart(place.rect));
    m_input->WaitFor([&] { return !panel->GetExpandedPanel(); },
                     std::to_string(id) + ": its panel to close after the click");
    if (panel->GetExpandedPanel()) panel->HideExpanded();
    m_input->Settle();
    EXPECT_EQ(m_frame->GetRibbonIndex().FindButtonBar(id)->GetHoveredItem(), nullptr)
        << id << ": the button went back into its panel highlighted";
    m_input->ClickMiddleOf(panel);
    m_input->WaitFor([&] { return panel->GetExpandedPanel() != nullptr; },
                     std::to_string(id) + ": its panel to open again");
    if (panel->GetExpandedPanel()) panel->HideExpanded();
    m_input->Settle();
  }
  CFileChooser::SetHandler(previous);
  RecordProperty("minimised_buttons", minimised);
}

// Run by hand with DROMLET_RIBBON_SCREENSHOTS set to a folder: a picture of
// the frame with each category open.
TEST_P(RibbonLayoutTest, DISABLED_Screenshots) {
  const char* folder = std::getenv("DROMLET_RIBBON_SCREENSHOTS");
  ASSERT_NE(folder, nullptr);
  CRibbonBar* bar = m_frame->GetRibbonBar();
  for (size_t page = 0; page < bar->GetPageCount(); ++page) {
    ASSERT_TRUE(m_ribbon->OpenCategory(page));
    m_input->MoveTo(wxPoint(GetParam().x / 2, GetParam().y - 5));
    // Drawn now, not at the toolkit's next frame.
    m_frame->Update();
    m_input->Settle();
    const wxRect r = m_frame->GetScreenRect();
    EXPECT_EQ(wxExecute(wxString::Format("import -window root -crop %dx%d+%d+%d %s/ribbon-%dx%d-%zu.png",
                                         r.width, r.height, r.x, r.y, folder, r.width, r.height, page),
                        wxEXEC_SYNC),
              0);
  }
}

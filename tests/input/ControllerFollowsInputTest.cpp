// The Animation Controller shows the state of the editing as it is, however
// it came about: its rows mark the objects selected wherever the selection
// was made, and an animation made or chosen shows its own play position and
// no cells chosen in the one before.

#include <gtest/gtest.h>

#include <wx/grid.h>
#include <wx/listbox.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CAnimationGridCells.h"
#include "CDefinedObjectsDlg.h"
#include "CommandIds.h"
#include "GridCellSpot.h"
#include "InputFixture.h"
#include "MessageBoxRecorder.h"
#include "ScreenPixels.h"

class ControllerFollowsInputTest : public InputTest {
 protected:
  void TearDown() override {
    m_view->SetPlaying(false);
    InputTest::TearDown();
  }
  CNewAnimationDefinitionDlg* Controller() const { return m_frame->GetAnimationControllerDlg(); }
  CGXTavrikGridWnd* Grid() const { return Controller()->GetGrid(); }

  // The colour the screen shows most inside the cell (its frame left out):
  // its interior, which the few pixels of its text do not outnumber.
  unsigned long ShownColour(int row, int col) const {
    wxGrid* table = Grid()->GetTable();
    const GridCellSpot spot = SpotOfCell(Grid(), row, col);
    const wxRect cell = table->CellToRect(row, col);
    const wxPoint middle = spot.window->ClientToScreen(spot.local);
    const wxRect inside(middle.x - cell.width / 2 + 3, middle.y - cell.height / 2 + 3, cell.width - 6,
                        cell.height - 6);
    std::map<unsigned long, int> counts;
    for (unsigned long pixel : ShownPixels(inside)) ++counts[pixel];
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts.end() ? 0 : most->first;
  }
  static unsigned long Pixel(COLORREF colour) {
    return static_cast<unsigned long>(GetRValue(colour)) << 16 |
           static_cast<unsigned long>(GetGValue(colour)) << 8 | static_cast<unsigned long>(GetBValue(colour));
  }
  // Whether each row shows its object selected (or not, as marked) in the
  // name column and the selected column, as the screen shows them.
  bool ShowsMarks(const std::vector<bool>& marked, int column) const {
    for (size_t i = 0; i < marked.size(); ++i) {
      const int row = static_cast<int>(i) + 1;
      const bool on = marked[i];
      if (ShownColour(row, 1) !=
              Pixel(on ? CAnimationGridCells::kSelectedName : CAnimationGridCells::kNameColumn) ||
          ShownColour(row, column) !=
              Pixel(on ? CAnimationGridCells::kSelectedCell : CAnimationGridCells::kWhite))
        return false;
    }
    return true;
  }
  std::vector<bool> Flags() const {
    std::vector<bool> flags;
    for (CQor3DObject* object : Objects()) flags.push_back(object->IsSelected());
    return flags;
  }
  // The Object Definition list's first row clicked, then the Animation
  // Controller's tab again, where the two panes share a place.
  void ClickFirstListRow() {
    CDefinedObjectsDlg* pane = m_frame->GetObjectDefinitionDlg();
    ASSERT_TRUE(m_panes->ClickTab(m_frame->GetObjectDefinitionPane()));
    ASSERT_TRUE(m_input->WaitFor([&] { return pane->GetObjectList()->IsShownOnScreen(); },
                                 "the Object Definition list to show"));
    m_input->Click(
        pane->GetObjectList()->ClientToScreen(wxPoint(20, pane->GetObjectList()->GetCharHeight() / 2 + 2)));
    ShowAnimationController();
  }
};
INPUT_TEST_SIZES(ControllerFollowsInputTest);

// A row clicked in the table, then the selection made in the view, the
// Object Definition list and the keys: each time the table marks the rows of
// the objects selected, and only those.
TEST_P(ControllerFollowsInputTest, TheRowsMarkTheSelectionWhereverItIsMade) {
  CQor3DObject* a = AddWithRibbon(ID_ADD_CUBE);
  CQor3DObject* b = AddWithRibbon(ID_ADD_CUBE);
  ASSERT_NE(b, nullptr);
  PlaceAt(a, 29.2, 30);
  PlaceAt(b, 30.8, 30);
  ShowAnimationController();
  const int column = CNewAnimationDefinitionDlg::kInitialColumn;
  MessageBoxRecorder boxes;
  boxes.Answer(IDYES);
  const struct {
    const char* what;
    std::function<void()> act;
    std::vector<bool> marked;
  } cases[] = {
      {"the first row clicked in the table", [&] { ASSERT_TRUE(m_grid->Click(1, column)); }, {true, false}},
      {"empty floor clicked in the view", [&] { ClickAt(32.5, 0, 30); }, {false, false}},
      {"the second object clicked in the view", [&] { ClickObject(b); }, {false, true}},
      {"the first row clicked in the Object Definition list", [&] { ClickFirstListRow(); }, {true, false}},
      {"the second added with Ctrl in the view", [&] { ClickObject(b, wxMOD_CONTROL); }, {true, true}},
      {"the floor, then the second object clicked in the view",
       [&] {
         ClickAt(32.5, 0, 30);
         ClickObject(b);
       },
       {false, true}},
      {"moved with an arrow key", [&] { m_input->Key(WXK_RIGHT); }, {false, true}},
      {"turned back by Undo", [&] { m_input->Key(WXK_BACK, wxMOD_ALT); }, {false, true}},
      {"the second object clicked off in the table",
       [&] { ASSERT_TRUE(m_grid->Click(2, column)); },
       {false, false}},
      {"the first object clicked in the view, then deleted with the key",
       [&] {
         ClickObject(a);
         m_input->Key(WXK_DELETE);
       },
       {false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(c.act());
    ASSERT_EQ(Flags(), c.marked) << "the set-up of the case";
    m_input->WaitFor([&] { return ShowsMarks(c.marked, column); }, "the rows to mark the selection");
  }
  EXPECT_EQ(boxes.Shown().size(), 1u) << "the delete question";
}

// Played, stopped part way and a whole column chosen by its header: an
// animation made new, or another chosen in the box, shows no play position,
// no current sequence and no chosen column.
TEST_P(ControllerFollowsInputTest, AnAnimationMadeOrChosenShowsItsOwnState) {
  ASSERT_NE(AddWithRibbon(ID_ADD_CUBE), nullptr);
  ShowAnimationController();
  ASSERT_TRUE(m_ribbon->Click(ID_INSERT_SEQUENCE_BUTTON));
  ASSERT_TRUE(m_ribbon->Click(ID_RESCALE_ANIMATION_TO_100_PERCENT_BUTTON));
  // A hundred frames a pass: the play is seen part way long before its end.
  ASSERT_TRUE(m_ribbon->Enter(ID_SET_FRAMES_EDIT, "100")) << m_ribbon->LastWhy();
  const int column = CNewAnimationDefinitionDlg::kInitialColumn;
  const struct {
    const char* what;
    std::function<bool()> before;  // brings an animation with a sequence
    std::function<bool()> act;
  } cases[] = {
      {"Create New Animation", [] { return true; },
       [&] {
         return m_ribbon->Enter(ID_RENAME_ANIMATION_EDIT, "Second") &&
                m_ribbon->Click(ID_CREATE_NEW_ANIMATION);
       }},
      {"another chosen in the box", [&] { return m_ribbon->Pick(ID_SELECTED_ANIMATION_COMBO, 0); },
       [&] { return m_ribbon->Pick(ID_SELECTED_ANIMATION_COMBO, 1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.before());
    ASSERT_EQ(m_doc->GetCurrentAnimation()->GetSequenceCount(), 1);
    ASSERT_TRUE(m_ribbon->Click(ID_PLAY_ANIMATION_BUTTON));
    ASSERT_TRUE(
        m_input->WaitFor([&] { return Controller()->GetTimelinePosition() > 0; }, "the play to go on"));
    ASSERT_TRUE(m_ribbon->Click(ID_PLAY_ANIMATION_BUTTON));
    ASSERT_FALSE(m_view->IsPlaying());
    ASSERT_NE(Controller()->GetPercentText(), "0%");
    ASSERT_EQ(Controller()->GetSequenceText(), "Current Sequence: 1");
    ASSERT_TRUE(m_grid->Click(0, column));
    ASSERT_TRUE(Grid()->GetTable()->IsInSelection(1, column)) << "the header chose its column";
    const unsigned long chosen = ShownColour(1, column);

    ASSERT_TRUE(c.act()) << m_ribbon->LastWhy();
    EXPECT_EQ(Controller()->GetPercentText(), "0%");
    EXPECT_EQ(Controller()->GetTimelinePosition(), 0);
    EXPECT_EQ(Controller()->GetSequenceText(), "Current Sequence: ");
    EXPECT_FALSE(Grid()->GetTable()->IsSelection());
    m_input->WaitFor([&] { return ShownColour(1, column) == Pixel(CAnimationGridCells::kWhite); },
                     "the cell to show white");
    EXPECT_NE(chosen, Pixel(CAnimationGridCells::kWhite)) << "the chosen column was shown otherwise";
  }
}

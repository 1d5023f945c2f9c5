/*
 * Tests the Animation Control category of the ribbon through real pointer and keyboard input,
 * checking the document, the view and the ribbon's own controls after each action. The fixture
 * turns the document's animations and the current animation's sequences into plain vectors, so one
 * EXPECT_EQ compares a whole list with its order and count. Each step goes through the ribbon
 * driver or the grid, whose actions return false when the element cannot be reached; hence the
 * ASSERT_TRUE around them, since later steps build on the state the earlier ones left.
 */
#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/textctrl.h>

#include <numeric>

#include "CQor3DAnimationSequence.h"
#include "CommandIds.h"
#include "InputFixture.h"
#include "MessageBoxRecorder.h"

// The Animation Control category used with the pointer and the keyboard:
// the animation list, the frames per second and play, and the sequences of
// the current animation.
class RibbonAnimationTest : public InputTest {
 protected:
  // Sequences and Lengths read through this, so they follow whichever animation was chosen last.
  CQor3DAnimation* Current() const { return m_doc->GetCurrentAnimation(); }
  // In document order, so a test sees both where a new or copied animation went and how many there
  // are.
  std::vector<CString> AnimationNames() const {
    std::vector<CString> names;
    for (int i = 0; i < m_doc->GetAnimationCount(); ++i) names.push_back(m_doc->GetAnimationAt(i)->GetName());
    return names;
  }
  // Pointers rather than copies, so a test can tell a sequence that moved from one that is new by
  // its identity.
  std::vector<CQor3DAnimationSequence*> Sequences() const {
    std::vector<CQor3DAnimationSequence*> sequences;
    for (int i = 0; i < Current()->GetSequenceCount(); ++i) sequences.push_back(Current()->GetSequenceAt(i));
    return sequences;
  }
  // In sequence order; a freshly inserted sequence is 0.1 long here.
  std::vector<double> Lengths() const {
    std::vector<double> lengths;
    for (CQor3DAnimationSequence* sequence : Sequences()) lengths.push_back(sequence->GetLength());
    return lengths;
  }
  wxComboBox* Combo() const { return m_frame->GetAnimationCombo(); }
  wxString NameEdit() const {
    return static_cast<wxTextCtrl*>(m_frame->FindRibbonControl(ID_RENAME_ANIMATION_EDIT))->GetValue();
  }
};
// Instantiates every TEST_P below with the parameters INPUT_TEST_SIZES gives.
INPUT_TEST_SIZES(RibbonAnimationTest);

// Each step starts from the state the one before left: Walk goes in at index 1, is renamed, copied
// to the end, the first animation is picked and then deleted.
TEST_P(RibbonAnimationTest, CreateRenameCopyChooseAndDeleteAnimations) {
  MessageBoxRecorder boxes;
  // The name is typed and committed before Create, which takes its name from this edit.
  ASSERT_TRUE(m_ribbon->Enter(ID_RENAME_ANIMATION_EDIT, "Walk"));
  ASSERT_TRUE(m_ribbon->Click(ID_CREATE_NEW_ANIMATION));
  EXPECT_EQ(AnimationNames(), (std::vector<CString>{"Initial Animation", "Walk"}));
  EXPECT_EQ(Current()->GetName(), "Walk");
  EXPECT_EQ(Combo()->GetSelection(), 1);

  ASSERT_TRUE(m_ribbon->Enter(ID_RENAME_ANIMATION_EDIT, "Run"));
  ASSERT_TRUE(m_ribbon->Click(ID_RENAME_ANIMATION));
  EXPECT_EQ(Current()->GetName(), "Run");
  EXPECT_EQ(Combo()->GetString(1), "Run");

  ASSERT_TRUE(m_ribbon->Click(ID_COPY_CURRENT_ANIMATION));
  EXPECT_EQ(AnimationNames(), (std::vector<CString>{"Initial Animation", "Run", "Run- Copy"}));
  EXPECT_EQ(Current()->GetName(), "Run- Copy");

  // Pick turns the wheel over the combo box; choosing also fills the name edit with the chosen
  // animation's name.
  ASSERT_TRUE(m_ribbon->Pick(ID_SELECTED_ANIMATION_COMBO, 0));
  EXPECT_EQ(Current()->GetName(), "Initial Animation");
  EXPECT_EQ(NameEdit(), "Initial Animation");

  // The deleted animation was at index 0, so Run moves to index 0 and becomes current.
  ASSERT_TRUE(m_ribbon->Click(ID_DELETE_ANIMATION));
  EXPECT_EQ(AnimationNames(), (std::vector<CString>{"Run", "Run- Copy"}));
  EXPECT_EQ(Current()->GetName(), "Run");
  EXPECT_EQ(Combo()->GetSelection(), 0);
  // None of these steps may have answered with a message box.
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_P(RibbonAnimationTest, FramesPerSecondAndPlayStartAndStopTheAnimation) {
  // Enter commits with Return, which is what sets the view's rate.
  ASSERT_TRUE(m_ribbon->Enter(ID_SET_FRAMES_EDIT, "250"));
  EXPECT_EQ(m_view->GetFrameRate(), 250);
  // The same button starts and stops; its text names what the next click does.
  ASSERT_TRUE(m_ribbon->Click(ID_PLAY_ANIMATION_BUTTON));
  EXPECT_TRUE(m_view->IsPlaying());
  EXPECT_EQ(m_frame->GetRibbonIndex().GetButtonText(ID_PLAY_ANIMATION_BUTTON), "Stop Animation");
  ASSERT_TRUE(m_ribbon->Click(ID_PLAY_ANIMATION_BUTTON));
  EXPECT_FALSE(m_view->IsPlaying());
  EXPECT_EQ(m_frame->GetRibbonIndex().GetButtonText(ID_PLAY_ANIMATION_BUTTON), "Play Animation");
}

// The sequences: inserted at the end and in place, chosen in the grid,
// sized, moved, copied and pasted, deleted and rescaled.
TEST_P(RibbonAnimationTest, SequenceButtonsEditTheSequencesOfTheChosenColumn) {
  MessageBoxRecorder boxes;
  ASSERT_NE(AddWithRibbon(ID_ADD_CUBE), nullptr);
  ShowAnimationController();
  ASSERT_TRUE(m_ribbon->Click(ID_INSERT_SEQUENCE_BUTTON));  // at the end at first
  ASSERT_TRUE(m_ribbon->Choose(ID_INSERT_SEQUENCE_BUTTON, ID_INSERT_AT_END_BUTTON));
  ASSERT_EQ(Sequences().size(), 2u);
  EXPECT_EQ(Lengths(), (std::vector<double>{0.1, 0.1}));

  // The second sequence's column chosen, a sequence goes in before it.
  const std::vector<CQor3DAnimationSequence*> two = Sequences();
  // Column 4 holds the second sequence (index 1) and column 3 the first, as the index checks here
  // and below show.
  ASSERT_TRUE(m_grid->Click(0, 4)) << "column 4 is not shown";
  EXPECT_EQ(m_doc->GetSequenceIndex(), 1);
  // In place puts the new sequence before the chosen one: [two0, new, two1].
  ASSERT_TRUE(m_ribbon->Choose(ID_INSERT_SEQUENCE_BUTTON, ID_INSERT_IN_PLACE_BUTTON));
  ASSERT_EQ(Sequences().size(), 3u);
  EXPECT_EQ(Sequences()[0], two[0]);
  EXPECT_EQ(Sequences()[2], two[1]);

  ASSERT_TRUE(m_grid->Click(0, 3)) << "column 3 is not shown";
  // Column 3 is sequence 0, so 25 percent gives it a length of 0.25.
  ASSERT_TRUE(m_ribbon->Enter(ID_SET_PERCENTAGE_EDIT, "25"));
  ASSERT_TRUE(m_ribbon->Click(ID_SET_PERCENTAGE_BUTTON));
  EXPECT_DOUBLE_EQ(Lengths()[0], 0.25);

  // From [two0, new, two1], right gives [new, two0, two1] and left restores the order.
  ASSERT_TRUE(m_ribbon->Click(ID_MOVE_SEQUENCE_RIGHT_BUTTON));
  EXPECT_EQ(Sequences()[1], two[0]);
  ASSERT_TRUE(m_ribbon->Click(ID_MOVE_SEQUENCE_LEFT_BUTTON));
  EXPECT_EQ(Sequences()[0], two[0]);

  // The first column copied onto the second.
  ASSERT_TRUE(m_grid->Click(0, 3)) << "column 3 is not shown";
  ASSERT_TRUE(m_ribbon->Click(ID_COPY_SEQUENCE_BUTTON));
  // Brings the ribbon's enabled states up to date now, so the paste button's state is read after
  // the copy.
  m_frame->UpdateCommandUI();
  EXPECT_TRUE(m_frame->GetRibbonIndex().IsEnabled(ID_PASTE_SEQUENCE_BUTTON));
  ASSERT_TRUE(m_grid->Click(0, 4)) << "column 4 is not shown";
  // The count stays 3: the paste overwrites the chosen sequence rather than adding one.
  ASSERT_TRUE(m_ribbon->Click(ID_PASTE_SEQUENCE_BUTTON));
  ASSERT_EQ(Sequences().size(), 3u);
  EXPECT_DOUBLE_EQ(Lengths()[1], 0.25);

  ASSERT_TRUE(m_grid->Click(0, 4)) << "column 4 is not shown";
  // Deletes index 1, the pasted one, leaving two[0] at 0.25 and two[1] at 0.1.
  ASSERT_TRUE(m_ribbon->Click(ID_DELETE_SEQUENCE_BUTTON));
  ASSERT_EQ(Sequences().size(), 2u);

  // The remaining lengths are scaled to add up to 1: 0.25 and 0.1 (0.35) become about 0.714 and
  // 0.286.
  ASSERT_TRUE(m_ribbon->Click(ID_RESCALE_ANIMATION_TO_100_PERCENT_BUTTON));
  const std::vector<double> lengths = Lengths();
  EXPECT_NEAR(std::accumulate(lengths.begin(), lengths.end(), 0.0), 1.0, 1e-9);
  // gtest evaluates the streamed message only on failure, so Shown()[0] is read only when a box
  // was shown.
  EXPECT_TRUE(boxes.Shown().empty()) << boxes.Shown()[0].text.GetString();
}

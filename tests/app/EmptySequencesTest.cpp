// The 100% rules leave no sequence that the arithmetic of decimal percents
// shrank to a leftover: a length that shows as 0.00% is an empty sequence
// and goes, as one of exactly 0 does. Driven through the ribbon's edit and
// buttons.

#include <gtest/gtest.h>

#include <wx/textctrl.h>

#include "CommandIds.h"
#include "SequenceEditingFixture.h"

namespace {

class EmptySequencesTest : public SequenceEditingTest {
 protected:
  void Percent(const char* text) {
    auto* edit = dynamic_cast<wxTextCtrl*>(m_frame->FindRibbonControl(ID_SET_PERCENTAGE_EDIT));
    ASSERT_NE(edit, nullptr);
    edit->ChangeValue(text);
    EXPECT_TRUE(m_frame->RouteCommand(ID_SET_PERCENTAGE_EDIT));
  }
};

TEST_F(EmptySequencesTest, RescaleNeighborLeavesNoLeftoverSequence) {
  Build({0.1, 0.1, 0.1});
  Select(3);
  Percent("90");
  Answer({kNeighbor});
  MessageBoxRecorder boxes;
  boxes.Answer(IDYES);
  EXPECT_TRUE(m_frame->RouteCommand(ID_SET_PERCENTAGE_BUTTON));
  EXPECT_EQ(m_asked, 1);
  // The neighbour the question said would be deleted is deleted.
  EXPECT_LENGTHS(Lengths(), {0.9, 0.1});
  EXPECT_STREQ(m_grid->GetValueRowCol(0, 4), "Sequence 2: 10.00%");
  EXPECT_EQ(m_pane->GetColumnWidths().size(), 2u);
}

TEST_F(EmptySequencesTest, StopAtOneHundredPercentAddsNoLeftoverSequence) {
  for (const char* percent : {"10", "2.5", "0.3"}) {
    Build({0.7, 0.2, 0.1});
    Select(4);
    m_doc->SetInsertAtEnd(true);
    Percent(percent);
    Answer({kStop});
    EXPECT_TRUE(m_frame->RouteCommand(ID_INSERT_SEQUENCE_BUTTON));
    EXPECT_EQ(m_asked, 1) << percent;
    EXPECT_LENGTHS(Lengths(), {0.7, 0.2, 0.1});
  }
}

// A short sequence a person set stays.
TEST_F(EmptySequencesTest, AShortSequenceSetOnPurposeStays) {
  Build({0.5, 0.25});
  Select(3);
  Percent("0.01");
  EXPECT_TRUE(m_frame->RouteCommand(ID_SET_PERCENTAGE_BUTTON));
  EXPECT_EQ(m_asked, 0);
  EXPECT_LENGTHS(Lengths(), {0.0001, 0.25});
}

// A document that already holds a 0% sequence (as Set Percentage used to
// leave one) opens as it is: nothing is removed on the way in.
TEST_F(EmptySequencesTest, ADocumentHoldingAnEmptySequenceOpensAsItIs) {
  Build({0.5, 0.0, 0.5});
  const std::string path = File("empty.3DQorAnimation");
  ASSERT_TRUE(m_frame->GetDocShell()->SaveTo(path));
  ASSERT_TRUE(m_frame->GetDocShell()->NewDocument());
  {
    ChooserAnswer answer(path);
    ASSERT_TRUE(m_frame->RouteCommand(ID_FILE_OPEN));
  }
  EXPECT_EQ(Lengths(), (std::vector<double>{0.5, 0.0, 0.5}));
  EXPECT_FALSE(m_doc->IsModified());
}

}  // namespace

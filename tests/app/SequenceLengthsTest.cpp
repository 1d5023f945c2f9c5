#include <gtest/gtest.h>

#include <cmath>

#include "CommandIds.h"
#include "SequenceEditingFixture.h"

namespace {
const char* const kNeighbourQuestion =
    "Rescaling neighbor will result in the deletion of neighboring sequence(s). Would you like to proceed "
    "with "
    "sequence size?";
}

TEST_F(SequenceEditingTest, TheDialogShowsItsButtonsAndWritesTheChoice) {
  CAnimationDragDlg dialog(m_pane);
  EXPECT_EQ(dialog.GetTitle(), "Animation At 100%");
  struct Case {
    int id;
    const char* label;
  };
  for (const Case& c : {Case{6053, "Stop At 100%"}, Case{6052, "Rescale Neighbor"},
                        Case{6070, "Rescale All Columns"}, Case{3, "Cancel"}}) {
    wxWindow* button = dialog.FindWindow(c.id);
    ASSERT_NE(button, nullptr) << c.id;
    EXPECT_EQ(button->GetLabel(), c.label);
  }
  // -1 hides the neighbour and stop buttons; any other value shows them.
  for (int before : {-1, -2, 0}) {
    m_pane->SetDragChoice(before);
    EXPECT_TRUE(dialog.OnInitDialog());
    EXPECT_EQ(dialog.FindWindow(6052)->IsShown(), before != -1) << before;
    EXPECT_EQ(dialog.FindWindow(6053)->IsShown(), before != -1) << before;
    EXPECT_TRUE(dialog.FindWindow(6070)->IsShown());
  }
  EXPECT_EQ(m_pane->GetDragChoice(), 0);  // the pane starts with "Stop At 100%"
}

TEST_F(SequenceEditingTest, TheModalDialogEndsWithOkAfterAChoiceAndCancelAfterEscape) {
  struct Case {
    int button;  // 0: Escape
    int result, choice;
  };
  for (const Case& c : {Case{6070, IDOK, 2}, Case{6052, IDOK, 1}, Case{6053, IDOK, 0}, Case{3, IDCANCEL, 7},
                        Case{0, IDCANCEL, 7}}) {
    m_pane->SetDragChoice(7);
    CAnimationDragDlg dialog(m_pane, m_frame);
    dialog.CallAfter([&dialog, c] {
      if (c.button) {
        wxCommandEvent click(wxEVT_BUTTON, c.button);
        click.SetEventObject(dialog.FindWindow(c.button));
        dialog.FindWindow(c.button)->GetEventHandler()->ProcessEvent(click);
      } else {
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        escape.SetEventObject(&dialog);
        dialog.GetEventHandler()->ProcessEvent(escape);
      }
    });
    EXPECT_EQ(dialog.DoModal(), c.result) << c.button;
    EXPECT_EQ(m_pane->GetDragChoice(), c.choice) << c.button;
  }
}

TEST_F(SequenceEditingTest, WideningAColumnPastOneHundredPercentAsksHowToMakeRoom) {
  struct Case {
    int button;
    std::vector<double> lengths;
    int width3;
  };
  const Case cases[] = {
      {kNeighbor, {0.6, 0.4}, 360},
      {kAll, {0.6, 0.4}, 360},
      {kStop, {0.5, 0.5}, 300},
      {kCancel, {0.5, 0.5}, 300},  // the column snaps back
  };
  for (const Case& c : cases) {
    Build({0.5, 0.5});
    Answer({c.button});
    DragBorder(3, 60);
    EXPECT_EQ(m_asked, 1) << c.button;
    EXPECT_LENGTHS(Lengths(), c.lengths);
    EXPECT_EQ(m_grid->GetColWidth(3), c.width3) << c.button;
    EXPECT_FALSE(m_pane->IsRelayoutRequested());
    EXPECT_EQ(m_allShown.back(), true);
  }
  EXPECT_EQ(m_pane->GetDragChoice(), -2);  // Cancel left what was stored before asking
}

TEST_F(SequenceEditingTest, SmallOrFittingWidthChangesNeedNoQuestion) {
  Build({0.5, 0.5});
  DragBorder(3, 2);  // rounding, not a drag
  EXPECT_LENGTHS(Lengths(), {0.5, 0.5});
  EXPECT_EQ(m_pane->GetColumnWidths(), (std::vector<int>{300, 300}));

  DragBorder(4, -300);  // column 4 dragged shut
  EXPECT_LENGTHS(Lengths(), {0.5});
  EXPECT_EQ(m_grid->GetColCount(), 3u);

  Build({0.25, 0.25});
  ASSERT_EQ(m_grid->GetColWidth(3), 300);
  DragBorder(3, 60);
  EXPECT_EQ(m_asked, 0);
  EXPECT_LENGTHS(Lengths(), {0.3, 0.25});
  EXPECT_EQ(m_pane->GetColumnWidths(), (std::vector<int>{360, 300}));
  EXPECT_EQ(m_grid->GetColWidth(3), 360);  // kept, not laid out anew
  EXPECT_STREQ(m_grid->GetValueRowCol(0, 3), "Sequence 1: 30.00%");
}

TEST_F(SequenceEditingTest, TakingFromNeighboursEmptiesLaterThenEarlierSequences) {
  struct Case {
    std::vector<int> buttons;
    std::vector<int> answers;  // to the neighbour question
    std::initializer_list<double> before;
    int column, dx;
    std::vector<double> after;
  };
  const Case cases[] = {
      // 0.3 at 360 px to 0.9: 0.2 and 0.3 after it go, then 0.1 of the first.
      {{kNeighbor}, {IDYES}, {0.2, 0.3, 0.2, 0.3}, 4, 720, {0.1, 0.9}},
      {{kNeighbor}, {IDNO}, {0.2, 0.3, 0.2, 0.3}, 4, 720, {0.2, 0.3, 0.2, 0.3}},
      // A length above 1 leaves one sequence at 100%.
      {{kNeighbor}, {IDYES}, {0.5, 0.5}, 3, 360, {1.0}},
      {{kAll}, {}, {0.5, 0.5}, 3, 360, {1.0}},
      // The last sequence takes from the one before it.
      {{kNeighbor}, {}, {0.5, 0.5}, 4, 60, {0.4, 0.6}},
  };
  for (const Case& c : cases) {
    Build(c.before);
    Answer(c.buttons);
    MessageBoxRecorder boxes;
    for (int answer : c.answers) boxes.Answer(answer);
    DragBorder(c.column, c.dx);
    EXPECT_LENGTHS(Lengths(), c.after);
    ASSERT_EQ(boxes.Shown().size(), c.answers.size());
    for (const auto& box : boxes.Shown()) {
      EXPECT_EQ(box.text, kNeighbourQuestion);
      EXPECT_EQ(box.type & MB_TYPEMASK, MB_YESNO);
    }
  }
}

TEST_F(SequenceEditingTest, AColumnWithoutReferenceWidthTakesTheOtherColumnsScale) {
  // A sequence laid out at 0% has no reference width; dragging it open used
  // to divide by 0 and store a length that is no number.
  Build({0.0, 0.5});
  ASSERT_EQ(m_pane->GetColumnWidths()[0], 0);
  m_grid->SetColWidth(3, 3, 120);
  m_pane->OnSequenceColumnResized();
  ASSERT_EQ(m_pane->GetColumnWidths()[1], 600);
  EXPECT_LENGTHS(Lengths(), {120 * 0.5 / 600, 0.5});

  // Past 100% the dialog's answers all give numbers.
  for (int button : {kNeighbor, kAll, kStop, kCancel}) {
    Build({0.2, 0.9});
    m_pane->SetColumnWidth(0, 0);
    Answer({button});
    m_pane->OnSequenceColumnResized();
    EXPECT_EQ(m_asked, 1);
    for (double length : Lengths()) EXPECT_TRUE(std::isfinite(length)) << button;
  }

  // Without any scale the length stays as it was.
  Build({0.5});
  m_pane->SetColumnWidth(0, 0);
  m_pane->OnSequenceColumnResized();
  EXPECT_LENGTHS(Lengths(), {0.5});
}

TEST_F(SequenceEditingTest, StopAtOneHundredPercentNeverStoresANegativeLength) {
  // The other sequences already pass 100%: what is left is nothing.
  Build({0.3, 1.2});
  Answer({kStop});
  DragBorder(3, 60);
  EXPECT_LENGTHS(Lengths(), {1.2});

  Build({0.5, 1.2});
  Select(3);
  Answer({kStop});
  m_doc->SetPercentage(40);
  EXPECT_LENGTHS(Lengths(), {0.0, 1.2});

  Build({0.5, 1.2});
  Select(4);
  Answer({kStop});
  m_doc->InsertSequence(true);
  EXPECT_LENGTHS(Lengths(), {0.5, 1.2});
}

TEST_F(SequenceEditingTest, InsertPastOneHundredPercentFollowsTheChoice) {
  struct Case {
    int button;
    std::initializer_list<double> before;
    double percent;
    int column;
    std::vector<int> answers;
    std::vector<double> after;
  };
  const Case cases[] = {
      {kStop, {0.5, 0.5}, 10, 2, {}, {0.5, 0.5}},  // the new sequence gets 0 and goes again
      {kCancel, {0.5, 0.5}, 10, 2, {}, {0.5, 0.5}},
      {kNeighbor, {0.5, 0.5}, 10, 2, {}, {0.5, 0.4, 0.1}},
      {kAll, {0.5, 0.5}, 10, 2, {}, {0.45, 0.45, 0.1}},
      // In place before the first: the neighbour and the next are emptied
      // and removed at once.
      {kNeighbor, {0.5, 0.3, 0.2}, 80, 3, {IDYES}, {0.8, 0.2}},
  };
  for (const Case& c : cases) {
    Build(c.before);
    Select(c.column);
    m_doc->SetInsertAtEnd(false);
    m_doc->SetPercent(c.percent);
    Answer({c.button});
    MessageBoxRecorder boxes;
    for (int answer : c.answers) boxes.Answer(answer);
    m_doc->InsertSequence(false);
    EXPECT_EQ(m_asked, 1) << c.button;
    EXPECT_LENGTHS(Lengths(), c.after);
    EXPECT_EQ(boxes.Shown().size(), c.answers.size());
    EXPECT_EQ(m_pane->GetColumnWidths().size(), c.after.size());
  }
  // Reaching exactly 100% asks nothing.
  Build({0.5, 0.25});
  m_doc->SetPercent(25);
  m_doc->InsertSequence(true);
  EXPECT_EQ(m_asked, 0);
  EXPECT_LENGTHS(Lengths(), {0.5, 0.25, 0.25});
}

TEST_F(SequenceEditingTest, RejectedPercentsChangeNothing) {
  Build({0.5, 0.5});
  Select(3);
  struct Case {
    double percent;
    const char* message;
  };
  for (const Case& c :
       {Case{-5, "A negative percent cannot be set. Please choose a different percent."},
        Case{150, "Percent greater than 100 may not be set. Please choose a different percent."}}) {
    MessageBoxRecorder boxes;
    m_doc->SetPercentage(c.percent);
    m_doc->SetPercent(c.percent);
    m_doc->InsertSequence(true);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].text, c.message);
    EXPECT_EQ(boxes.Shown()[1].text, c.message);
    m_doc->SetPercent(10);
  }
  {
    MessageBoxRecorder boxes;
    m_doc->SetPercentage(-1);
  }
  EXPECT_EQ(m_doc->GetPercent(), 10.0);  // the stored percent stays too
  EXPECT_LENGTHS(Lengths(), {0.5, 0.5});

  // 0% inserts nothing and refreshes nothing.
  m_grid->SetValueRange(CGXRange(1, 1), "untouched");
  m_doc->SetPercent(0);
  MessageBoxRecorder boxes;
  m_doc->InsertSequence(true);
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_STREQ(m_grid->GetValueRowCol(1, 1), "untouched");
  EXPECT_EQ(Lengths().size(), 2u);
}

// Set Percentage keeps the sequence it sets, even at 0%; what the "Rescale
// Neighbor" cascade empties goes, as its question says.
TEST_F(SequenceEditingTest, SetPercentageSetsTheSelectedLengthAndRemovesOnlyWhatItEmptied) {
  struct Case {
    std::initializer_list<double> before;
    int column;
    double percent;
    std::vector<int> buttons, answers;
    std::vector<double> after;
    double stored;
  };
  const Case cases[] = {
      {{0.5, 0.5}, 4, 0, {}, {}, {0.5, 0.0}, 0},  // a 0% column stays
      {{0.5, 0.5}, 3, 40, {}, {}, {0.4, 0.5}, 40},
      {{0.5, 0.5}, 2, 30, {}, {}, {0.5, 0.5}, 30},  // "Initial Pos": only the percent
      {{0.5, 0.5}, 1, 30, {}, {}, {0.5, 0.5}, 30},  // the name column stands for "Initial Pos"
      {{0.5, 0.5}, 3, 70, {kAll}, {}, {0.7, 0.3}, 70},
      {{0.5, 0.5}, 3, 70, {kNeighbor}, {}, {0.7, 0.3}, 70},
      {{0.5, 0.5}, 3, 70, {kCancel}, {}, {0.5, 0.5}, 70},
      // Zeroed by the cascade, and deleted as the question said.
      {{0.5, 0.3, 0.2}, 3, 90, {kNeighbor}, {IDYES}, {0.9, 0.1}, 90},
  };
  for (const Case& c : cases) {
    Build(c.before);
    Select(c.column);
    m_doc->SetPercent(10);
    Answer(c.buttons);
    MessageBoxRecorder boxes;
    for (int answer : c.answers) boxes.Answer(answer);
    m_doc->SetPercentage(c.percent);
    EXPECT_EQ(m_asked, static_cast<int>(c.buttons.size())) << c.percent;
    EXPECT_LENGTHS(Lengths(), c.after);
    EXPECT_DOUBLE_EQ(m_doc->GetPercent(), c.stored);
    if (!c.buttons.empty()) {
      EXPECT_EQ(m_allShown.back(), true);
    }
  }
  // The header shows what stayed at 0%.
  Build({0.5, 0.5});
  Select(4);
  m_doc->SetPercentage(0);
  EXPECT_STREQ(m_grid->GetValueRowCol(0, 4), "Sequence 2: 0.00%");
  EXPECT_EQ(m_grid->GetColWidth(4), 0);
}

TEST_F(SequenceEditingTest, RescaleToOneHundredPercentKeepsTheProportions) {
  struct Case {
    std::initializer_list<double> before;
    std::vector<double> after;
  };
  for (const Case& c :
       {Case{{0.2, 0.3}, {0.4, 0.6}}, Case{{0.25, 0.75}, {0.25, 0.75}}, Case{{0.0, 0.0}, {}}}) {
    Build(c.before);
    EXPECT_TRUE(m_frame->RouteCommand(ID_RESCALE_ANIMATION_TO_100_PERCENT_BUTTON));
    EXPECT_LENGTHS(Lengths(), c.after);
  }
  Build({0.2, 0.3});
  const std::vector<int> widths = m_pane->GetColumnWidths();
  m_frame->RouteCommand(ID_RESCALE_ANIMATION_TO_100_PERCENT_BUTTON);
  EXPECT_EQ(m_pane->GetColumnWidths(), widths);
  EXPECT_STREQ(m_grid->GetValueRowCol(0, 3), "Sequence 1: 40.00%");

  // Widths a drag kept stand for the lengths before: the rescaled columns
  // are as the document laid out anew shows them.
  Build({0.25, 0.25});
  DragBorder(3, 60);
  ASSERT_EQ(m_pane->GetColumnWidths(), (std::vector<int>{360, 300}));
  m_frame->RouteCommand(ID_RESCALE_ANIMATION_TO_100_PERCENT_BUTTON);
  const std::vector<int> rescaled = m_pane->GetColumnWidths();
  const std::vector<int> shown = {m_grid->GetColWidth(3), m_grid->GetColWidth(4)};
  Relayout();
  EXPECT_EQ(rescaled, m_pane->GetColumnWidths());
  EXPECT_EQ(shown, (std::vector<int>{m_grid->GetColWidth(3), m_grid->GetColWidth(4)}));
}

// Lengths of whole percents that add up to 100% are the whole animation,
// whatever the rounding of their sum: Insert and Paste ask nothing
// and Rescale to 100% changes nothing.
TEST_F(SequenceEditingTest, WholePercentsAddingUpToAHundredAskNothing) {
  Build({0.34, 0.56});
  m_doc->SetPercent(10);
  m_doc->InsertSequence(true);
  EXPECT_EQ(m_asked, 0);
  EXPECT_LENGTHS(Lengths(), {0.34, 0.56, 0.1});
  const std::vector<double> lengths = Lengths();
  EXPECT_TRUE(m_frame->RouteCommand(ID_RESCALE_ANIMATION_TO_100_PERCENT_BUTTON));
  EXPECT_EQ(Lengths(), lengths);

  // A sequence pasted onto itself beside the rest of 100%: whole percents
  // whose sums round above 1 as the paste adds them.
  const struct {
    int percents[3];
    int column;
  } pastes[] = {{{10, 34, 56}, 3}, {{33, 11, 56}, 4}, {{34, 56, 10}, 5}, {{20, 30, 50}, 4}};
  for (const auto& c : pastes) {
    SCOPED_TRACE(c.column);
    const std::vector<double> whole = {c.percents[0] / 100.0, c.percents[1] / 100.0, c.percents[2] / 100.0};
    Build({whole[0], whole[1], whole[2]});
    m_grid->SelectRange(CGXRange(), FALSE);
    m_grid->SetCurrentCell(1, static_cast<ROWCOL>(c.column));
    m_doc->CopySequence();
    Select(c.column);
    EXPECT_TRUE(m_doc->PasteSequence());
    EXPECT_EQ(m_asked, 0);
    EXPECT_LENGTHS(Lengths(), whole);
  }
}

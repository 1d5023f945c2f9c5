#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include <wx/textctrl.h>

#include "CQor3DSequenceClipboard.h"
#include "CDocumentChange.h"
#include "CDocumentEdit.h"
#include "CDocumentListener.h"
#include "CNewAnimationDefinitionDlg.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "CommandIds.h"
#include "CPlorvaneView.h"
#include "SequenceEditingFixture.h"

namespace {
CQor3DAnimationSimulStep* Step(CQor3DAnimationSequence* sequence, int index) {
  return sequence->GetStepAt(index);
}

// The last change heard that stored records.
struct Heard : CDocumentListener {
  void OnDocumentChanged(const CDocumentChange& change) override {
    if (change.StoresRecords()) last = change;
  }
  CDocumentChange last;
};
}  // namespace

TEST_F(SequenceEditingTest, InsertPlacesTheNewSequenceAndStartsItWhereObjectsWere) {
  Build({0.5, 0.4});
  CQor3DObject* a = m_objects[0];
  Step(Sequence(0), 0)->SetX(40);
  m_doc->SetSequenceIndex(-1);

  // "Initial Pos" selected: appended even in place.
  Select(2);
  EXPECT_TRUE(m_frame->RouteCommand(ID_INSERT_IN_PLACE_BUTTON));
  EXPECT_FALSE(m_doc->GetInsertAtEnd());
  EXPECT_LENGTHS(Lengths(), {0.5, 0.4, 0.1});
  EXPECT_DOUBLE_EQ(Sequence(2)->FindStep(a)->GetX(), 30.0);  // the end of the sequence before
  EXPECT_EQ(m_doc->GetSequenceIndex(), -1);
  EXPECT_EQ(m_grid->GetColCount(), 5u);

  // In place on the first sequence: it starts from the initial spots.
  Build({0.5, 0.25});
  a = m_objects[0];
  Step(Sequence(0), 0)->SetX(40);
  Sequence(0)->FindStep(a)->SetRotationY(15);
  Select(3);
  m_doc->SetPercent(25);
  m_doc->InsertSequence(false);
  ASSERT_EQ(Lengths().size(), 3u);
  EXPECT_DOUBLE_EQ(Sequence(0)->GetLength(), 0.25);
  EXPECT_DOUBLE_EQ(Sequence(0)->FindStep(a)->GetX(), 30.0);
  EXPECT_DOUBLE_EQ(Sequence(0)->FindStep(a)->GetRotationY(), 0.0);
  EXPECT_TRUE(Sequence(0)->FindStep(a)->IsVisible());
  EXPECT_DOUBLE_EQ(Sequence(1)->FindStep(a)->GetX(), 40.0);
  EXPECT_EQ(m_doc->GetSequenceIndex(), 0);  // Select set it; Insert keeps it
  EXPECT_EQ(m_pane->GetSelectedColumn(), 3);

  // In place further on: from the step of the sequence before.
  Build({0.5, 0.25});
  Step(Sequence(0), 0)->SetX(40);
  Select(4);
  m_doc->SetPercent(25);
  m_doc->InsertSequence(false);
  EXPECT_DOUBLE_EQ(Step(Sequence(1), 0)->GetX(), 40.0);
  EXPECT_DOUBLE_EQ(Sequence(1)->GetLength(), 0.25);

  // The split button's own part follows the mode.
  Build({0.5});
  m_doc->SetPercent(10);
  m_doc->SetInsertAtEnd(true);
  Select(3);
  m_frame->RouteCommand(ID_INSERT_SEQUENCE_BUTTON);
  EXPECT_LENGTHS(Lengths(), {0.5, 0.1});
  m_frame->RouteCommand(ID_INSERT_AT_END_BUTTON);
  EXPECT_TRUE(m_doc->GetInsertAtEnd());
  EXPECT_LENGTHS(Lengths(), {0.5, 0.1, 0.1});
}

// Insert In Place shows the new column's end, and the view keeps what that
// evaluation left once the insert is announced: a click on the column puts it
// back rather than evaluating again, so a value written behind the
// document's back does not show.
TEST_F(SequenceEditingTest, AColumnShownByAnInsertIsNotEvaluatedAgainByAClick) {
  Build({0.25, 0.25, 0.25});
  CQor3DObject* a = m_objects[0];
  Sequence(0)->FindStep(a)->SetX(40);
  Select(4);
  m_doc->SetPercent(10);
  m_frame->RouteCommand(ID_INSERT_IN_PLACE_BUTTON);
  ASSERT_EQ(Lengths().size(), 4u);
  EXPECT_FLOAT_EQ(a->GetPositionX(), 40.0f);
  Sequence(1)->FindStep(a)->SetX(99);
  Click(1, 4);
  EXPECT_FLOAT_EQ(a->GetPositionX(), 40.0f);
}

// What an edit writes after it showed its picture is evaluated again, as a
// fresh evaluation shows it, however the edit told of it.
TEST_F(SequenceEditingTest, WritesAfterAnEditShowedItsPictureAreEvaluatedAgain) {
  struct Case {
    const char* name;
    bool said;  // the second write named in a change, or only kept
  };
  for (const Case& c : {Case{"named", true}, Case{"kept", false}}) {
    SCOPED_TRACE(c.name);
    Build({0.25, 0.25, 0.25});
    CQor3DObject* a = m_objects[0];
    Select(4);
    m_doc->ShowColumnEnd(4);
    {
      CDocumentEdit edit = m_doc->OpenEdit();
      edit.Step(1, a)->SetX(5);
      edit.Add(CDocumentChange::Records({a}, 1));
      m_doc->ShowEditedColumnEnd(4);
      EXPECT_FLOAT_EQ(a->GetPositionX(), 5.0f);
      edit.Step(1, a)->SetX(7);
      if (c.said) edit.Add(CDocumentChange::Records({a}, 1));
    }
    Click(1, 4);
    EXPECT_FLOAT_EQ(a->GetPositionX(), 7.0f);
  }
}

TEST_F(SequenceEditingTest, DeleteTakesBackTheTurnAndSelectsTheColumnBefore) {
  Build({0.25, 0.25, 0.5});
  CQor3DObject* a = m_objects[0];
  ASSERT_EQ(m_pane->GetColumnWidths(), (std::vector<int>{225, 225, 450}));
  a->SetMatrixMode(false);
  a->SetAbsoluteRotationY(50);
  a->SetMatrixMode(true);
  Sequence(0)->FindStep(a)->SetRotationY(20);
  CQor3DAnimationSequence* second = Sequence(1);
  Select(3);
  EXPECT_TRUE(m_frame->RouteCommand(ID_DELETE_SEQUENCE_BUTTON));
  EXPECT_NEAR(a->GetRotationY(), 30.0, 1e-5);
  EXPECT_EQ(Sequence(0), second);
  EXPECT_EQ(m_doc->GetSequenceIndex(), -1);
  EXPECT_EQ(m_pane->GetSelectedColumn(), 2);
  // The later columns keep their widths.
  EXPECT_EQ(m_pane->GetColumnWidths(), (std::vector<int>{225, 450}));
  EXPECT_EQ(m_grid->GetColWidth(4), 450);

  // On "Initial Pos", or without a current animation, nothing goes.
  m_frame->RouteCommand(ID_DELETE_SEQUENCE_BUTTON);
  Select(3);
  CQor3DAnimation* animation = m_doc->GetCurrentAnimation();
  m_doc->SetCurrentAnimation(nullptr);
  m_frame->RouteCommand(ID_DELETE_SEQUENCE_BUTTON);
  m_doc->SetCurrentAnimation(animation);
  EXPECT_EQ(Lengths().size(), 2u);
}

// Delete takes back each object's turn, and every object of the sequence is
// placed by its matrix afterwards, also when the sequence turns nothing
// (its objects are then not looked up one by one). Only a delete that
// turned or placed an object anew asks for the picture to be drawn again.
TEST_F(SequenceEditingTest, DeleteLeavesEveryObjectOfTheSequencePlacedByItsMatrix) {
  struct Case {
    double turn;  // A's turn in the deleted sequence
    bool angles;  // B placed by its angles before
    bool drawnAgain;
  };
  for (const Case& k :
       {Case{20, true, true}, Case{0, true, true}, Case{20, false, true}, Case{0, false, false}}) {
    SCOPED_TRACE(testing::Message() << "turn " << k.turn << (k.angles ? ", B by its angles" : ""));
    Build({0.25, 0.25}, 3);
    CQor3DObject* a = m_objects[0];
    CQor3DObject* b = m_objects[1];
    CQor3DObject* c = m_objects[2];
    for (CQor3DObject* object : m_objects) {
      object->SetMatrixMode(false);
      object->SetAbsoluteRotationY(50);
      object->SetMatrixMode(true);
    }
    if (k.angles) b->SetMatrixMode(false);
    Sequence(0)->FindStep(a)->SetRotationY(k.turn);
    Select(3);
    Heard heard;
    m_doc->AddListener(&heard);
    m_doc->DeleteSequence();
    m_doc->RemoveListener(&heard);
    ASSERT_EQ(Lengths().size(), 1u);
    EXPECT_NEAR(a->GetRotationY(), 50 - k.turn, 1e-5);
    EXPECT_NEAR(b->GetRotationY(), 50, 1e-5);
    EXPECT_NEAR(c->GetRotationY(), 50, 1e-5);
    for (size_t i = 0; i < m_objects.size(); ++i) EXPECT_TRUE(m_objects[i]->IsMatrixMode()) << i;
    EXPECT_EQ(CPlorvaneView::PictureShows(heard.last), k.drawnAgain);
  }
}

// What the picture shows are the objects as placed: sequences that came,
// went or swapped, lengths, the mark and another selected sequence place
// none by themselves; records, objects and a column's state shown may.
TEST(PictureShowsTest, SequencesListsAndLengthsAloneDrawNothingAgain) {
  const struct {
    const char* name;
    CDocumentChange change;
    bool shows;
  } cases[] = {
      {"a sequence inserted", CDocumentChange::Sequences(2, 3).SequenceInserted(2), false},
      {"a sequence removed, lengths",
       CDocumentChange::Sequences(1, 1).SequenceRemoved(1).And(CDocumentChange::kLengths), false},
      {"two swapped", CDocumentChange::Sequences(1, 3).SequencesSwapped(1, 2), false},
      {"lengths, the mark", CDocumentChange::Lengths().And(CDocumentChange::kModifiedMark), false},
      {"another selected sequence", CDocumentChange::SelectedSequence(), false},
      {"a column's state shown", CDocumentChange::Sequences(2, 3).And(CDocumentChange::kPicture), true},
      {"records", CDocumentChange::AllRecords(), true},
      {"objects", CDocumentChange::Objects(), true},
  };
  for (const auto& c : cases) EXPECT_EQ(CPlorvaneView::PictureShows(c.change), c.shows) << c.name;
}

// Of the sequences a change shows anew, the ones written are told apart
// from the ones that only follow another now; joined changes keep the
// furthest written.
TEST(DocumentChangeTest, TellsTheLastSequenceWrittenAsChangesJoin) {
  using C = CDocumentChange;
  const struct {
    const char* name;
    C change;
    int lastWritten;
  } cases[] = {
      {"every one shown written", C::Sequences(2, 3), 3},
      {"the first alone written", C::Sequences(2, 3, 2), 2},
      {"none written", C::Sequences(2, 3, 1), 1},
      {"joined with a write further on", C::Sequences(2, 3, 2).Merge(C::Sequences(5, 6)), 6},
      {"joined with an earlier one", C::Sequences(4, 6, 4).Merge(C::Sequences(1, 2, 1)), 4},
      {"joined into a change without sequences", C::Lengths().Merge(C::Sequences(1, 2, 1)), 1},
  };
  for (const auto& c : cases) EXPECT_EQ(c.change.GetLastWrittenSequence(), c.lastWritten) << c.name;
}

// Insert In Place shows the new column and the one after it anew, and tells
// that it wrote the new one alone: the records after it stay as they were.
TEST_F(SequenceEditingTest, InsertInPlaceTellsThatItWroteTheNewSequenceAlone) {
  Build({0.25, 0.25, 0.25});
  Select(CNewAnimationDefinitionDlg::kFirstSequenceColumn + 1);
  Heard heard;
  m_doc->AddListener(&heard);
  EXPECT_TRUE(m_frame->RouteCommand(ID_INSERT_IN_PLACE_BUTTON));
  m_doc->RemoveListener(&heard);
  ASSERT_EQ(Lengths().size(), 4u);
  EXPECT_EQ(heard.last.GetFirstSequence(), 1);
  EXPECT_EQ(heard.last.GetLastSequence(), 2);
  EXPECT_EQ(heard.last.GetLastWrittenSequence(), 1);
}

TEST_F(SequenceEditingTest, MovesSwapNeighboursAndDoNothingAtTheEnds) {
  Build({0.25, 0.75});
  CQor3DAnimationSequence* first = Sequence(0);
  const std::vector<int> widths = m_pane->GetColumnWidths();
  struct Case {
    int column;
    int command;
    int column_after, index_after;
    bool swapped;
  };
  const Case cases[] = {
      {3, ID_MOVE_SEQUENCE_LEFT_BUTTON, 3, 0, false},   {4, ID_MOVE_SEQUENCE_RIGHT_BUTTON, 4, 1, false},
      {2, ID_MOVE_SEQUENCE_RIGHT_BUTTON, 2, -1, false}, {3, ID_MOVE_SEQUENCE_RIGHT_BUTTON, 4, 1, true},
      {4, ID_MOVE_SEQUENCE_LEFT_BUTTON, 3, 0, true},
  };
  for (const Case& c : cases) {
    Select(c.column);
    CQor3DAnimationSequence* before = Sequence(0);
    m_frame->RouteCommand(c.command);
    EXPECT_EQ(m_pane->GetSelectedColumn(), c.column_after) << c.column << " " << c.command;
    EXPECT_EQ(m_doc->GetSequenceIndex(), c.index_after);
    EXPECT_EQ(Sequence(0) != before, c.swapped);
  }
  EXPECT_EQ(Sequence(0), first);
  EXPECT_EQ(m_pane->GetColumnWidths(), widths);
  Select(3);
  m_doc->MoveSequenceRight();
  EXPECT_EQ(m_pane->GetColumnWidths(), (std::vector<int>{widths[1], widths[0]}));
  EXPECT_EQ(m_grid->GetColWidth(3), widths[1]);
}

TEST_F(SequenceEditingTest, UpdateRulesFollowTheSelectedSequenceAndTheBuffer) {
  Build({0.25, 0.25, 0.5});
  struct Case {
    int index;
    bool left, right;
  };
  for (const Case& c :
       {Case{-1, false, false}, Case{0, false, true}, Case{1, true, true}, Case{2, true, false}}) {
    m_doc->SetSequenceIndex(c.index);
    CCmdUI left(ID_MOVE_SEQUENCE_LEFT_BUTTON), right(ID_MOVE_SEQUENCE_RIGHT_BUTTON);
    m_doc->OnUpdateMoveSequenceLeft(left);
    m_doc->OnUpdateMoveSequenceRight(right);
    EXPECT_EQ(*left.GetEnabled(), c.left) << c.index;
    EXPECT_EQ(*right.GetEnabled(), c.right) << c.index;
  }
  m_frame->UpdateCommandUI();
  EXPECT_FALSE(m_frame->GetRibbonIndex().IsEnabled(ID_PASTE_SEQUENCE_BUTTON));
  EXPECT_TRUE(m_frame->GetRibbonIndex().IsEnabled(ID_COPY_SEQUENCE_BUTTON));
  m_frame->RouteCommand(ID_COPY_SEQUENCE_BUTTON);
  EXPECT_TRUE(m_frame->GetRibbonIndex().IsEnabled(ID_PASTE_SEQUENCE_BUTTON));
}

TEST_F(SequenceEditingTest, CopyTakesTheSelectedColumnsInThreeShapes) {
  Build({0.25, 0.75});
  CQor3DObject* a = m_objects[0];
  CQor3DAnimationSimulStep* step = Sequence(1)->FindStep(a);
  step->SetX(44).SetRotationZ(12);
  step->SetKind(CQor3DAnimationSimulStep::kOrbit);
  step->SetVisible(false);

  // A single sequence cell: its sequence as records, with length and kinds.
  m_grid->SetCurrentCell(1, 4);
  m_frame->RouteCommand(ID_COPY_SEQUENCE_BUTTON);
  ASSERT_EQ(m_doc->GetClipboard().Spots().size(), 2u);
  EXPECT_TRUE(m_doc->GetClipboard().Sequences().empty());
  const auto& record = *m_doc->GetClipboard().Spots()[0];
  EXPECT_TRUE(record.m_hasSequenceValues);
  EXPECT_DOUBLE_EQ(record.m_length, 0.75);
  EXPECT_DOUBLE_EQ(record.m_kind, 2.0);
  EXPECT_DOUBLE_EQ(record.m_x, 44.0);
  EXPECT_DOUBLE_EQ(record.m_rotZ, 12.0);
  EXPECT_DOUBLE_EQ(record.m_sizeX, a->GetSizeX());
  EXPECT_TRUE(record.m_visible);
  EXPECT_EQ(m_doc->GetCopyRange().left, 4);
  EXPECT_EQ(m_doc->GetCopyRange().top, 1);

  // From the name column into the sequences: spots, the spots as a 0.1
  // sequence, then the sequences.
  m_grid->SelectRange(CGXRange().SetCols(1, 4));
  m_doc->CopySequence();
  ASSERT_EQ(m_doc->GetClipboard().Spots().size(), 2u);
  EXPECT_FALSE(m_doc->GetClipboard().Spots()[0]->m_hasSequenceValues);
  EXPECT_DOUBLE_EQ(m_doc->GetClipboard().Spots()[0]->m_x, 30.0);
  ASSERT_EQ(m_doc->GetClipboard().Sequences().size(), 3u);
  EXPECT_DOUBLE_EQ(m_doc->GetClipboard().Sequences()[0]->GetLength(), 0.1);
  EXPECT_EQ(m_doc->GetClipboard().Sequences()[0]->GetStepAt(0)->GetKind(), 0);
  EXPECT_DOUBLE_EQ(m_doc->GetClipboard().Sequences()[0]->GetStepAt(0)->GetX(), 30.0);
  EXPECT_DOUBLE_EQ(m_doc->GetClipboard().Sequences()[2]->GetLength(), 0.75);
  EXPECT_EQ(m_doc->GetClipboard().Sequences()[2]->GetStepAt(0)->GetKind(), 2);
  EXPECT_FALSE(m_doc->GetClipboard().Sequences()[2]->GetStepAt(0)->IsVisible());

  // From "Initial Pos": spots, then the sequences.
  m_grid->SelectRange(CGXRange(), FALSE);
  m_grid->SelectRange(CGXRange().SetCols(2, 3));
  m_doc->CopySequence();
  EXPECT_EQ(m_doc->GetClipboard().Spots().size(), 2u);
  ASSERT_EQ(m_doc->GetClipboard().Sequences().size(), 1u);
  EXPECT_DOUBLE_EQ(m_doc->GetClipboard().Sequences()[0]->GetLength(), 0.25);

  // The copy changed nothing.
  EXPECT_LENGTHS(Lengths(), {0.25, 0.75});
}

TEST_F(SequenceEditingTest, CopyWithoutAGridSelectionTakesTheInitialSpots) {
  Build({1.0});
  m_grid->SelectRange(CGXRange(), FALSE);
  m_grid->SetCurrentCell(0, 0);
  m_doc->CopySequence();
  EXPECT_EQ(m_doc->GetCopyRange().left, 0);
  EXPECT_EQ(m_doc->GetCopyRange().right, 0);
  ASSERT_EQ(m_doc->GetClipboard().Spots().size(), 2u);
  EXPECT_FALSE(m_doc->GetClipboard().Spots()[0]->m_hasSequenceValues);
  EXPECT_TRUE(m_doc->GetClipboard().Sequences().empty());
}

TEST_F(SequenceEditingTest, PasteWritesTheBufferIntoTheSelectedColumnsAndBeyond) {
  Build({0.25, 0.25});
  CQor3DObject* a = m_objects[0];
  CQor3DAnimationSimulStep* source = Sequence(0)->FindStep(a);
  source->SetX(44).SetRotationY(30);
  source->SetKind(CQor3DAnimationSimulStep::kRotateAbout);
  source->SetVisible(false);
  Sequence(1)->FindStep(a)->SetZ(21);

  // A sequence cell onto another sequence: length and steps, made visible.
  m_grid->SetCurrentCell(1, 3);
  m_doc->CopySequence();
  Select(4);
  m_frame->RouteCommand(ID_PASTE_SEQUENCE_BUTTON);
  EXPECT_LENGTHS(Lengths(), {0.25, 0.25});
  CQor3DAnimationSimulStep* pasted = Sequence(1)->FindStep(a);
  EXPECT_DOUBLE_EQ(pasted->GetX(), 44.0);
  EXPECT_DOUBLE_EQ(pasted->GetRotationY(), 30.0);
  EXPECT_EQ(pasted->GetKind(), 1);
  EXPECT_TRUE(pasted->IsVisible());
  EXPECT_EQ(pasted->GetObject(), a);
  EXPECT_EQ(m_pane->GetSelectedColumn(), 4);
  EXPECT_EQ(m_doc->GetSequenceIndex(), 1);
  EXPECT_EQ(m_doc->GetClipboard().Spots().size(), 2u);  // the buffer stays

  // Onto "Initial Pos": the step's target, turns, sizes and matrix.
  Select(2);
  m_doc->PasteSequence();
  const CQor3DAnimationInitialSpot* spot = m_doc->GetCurrentAnimation()->FindSpot(a);
  EXPECT_DOUBLE_EQ(spot->m_x, 44.0);
  EXPECT_DOUBLE_EQ(spot->m_rotY, 30.0);
  EXPECT_DOUBLE_EQ(spot->m_sizeX, a->GetSizeX());

  // Two columns pasted on the last sequence run past it: one is appended.
  Build({0.25, 0.25});
  a = m_objects[0];
  Sequence(1)->FindStep(a)->SetZ(21);
  m_grid->SelectRange(CGXRange().SetCols(3, 4));
  m_doc->CopySequence();
  Select(4);
  m_doc->PasteSequence();
  EXPECT_LENGTHS(Lengths(), {0.25, 0.25, 0.25});
  EXPECT_DOUBLE_EQ(Sequence(2)->FindStep(a)->GetZ(), 21.0);
  EXPECT_EQ(Sequence(2)->GetStepCount(), 2);
  EXPECT_EQ(m_pane->GetColumnWidths().size(), 3u);

  // The initial spots onto a sequence: its length stays, the steps move.
  Build({0.25, 0.25});
  a = m_objects[0];
  Sequence(0)->FindStep(a)->SetKind(CQor3DAnimationSimulStep::kOrbit);
  Sequence(0)->FindStep(a)->SetX(50);
  m_grid->SelectRange(CGXRange().SetCols(2, 2));
  m_doc->CopySequence();
  Select(3);
  m_doc->PasteSequence();
  EXPECT_LENGTHS(Lengths(), {0.25, 0.25});
  EXPECT_EQ(Sequence(0)->FindStep(a)->GetKind(), 0);
  EXPECT_DOUBLE_EQ(Sequence(0)->FindStep(a)->GetX(), 30.0);
}

// After a paste the objects show the selected column's end as its records
// give it: a paste that writes the column, and one of what is there already.
TEST_F(SequenceEditingTest, APasteLeavesTheObjectsShowingTheSelectedColumnsEnd) {
  Build({0.25, 0.25, 0.25}, 3);
  for (size_t i = 0; i < m_objects.size(); ++i) {
    const double d = static_cast<double>(i);
    Sequence(0)->FindStep(m_objects[i])->SetX(10 + d).SetZ(-3 * d).SetRotationY(20 + 15 * d);
  }
  m_grid->SetCurrentCell(1, 3);
  m_doc->CopySequence();
  Select(4);
  // Shown twice: the second time from what the view kept.
  m_doc->ShowColumnEnd(4);
  m_doc->ShowColumnEnd(4);
  auto expectColumnEnd = [&](const char* when) {
    SCOPED_TRACE(when);
    std::vector<CQor3DObject::EvaluatedState> shown(m_objects.size()), fresh(m_objects.size());
    for (size_t i = 0; i < m_objects.size(); ++i) m_objects[i]->SaveEvaluatedState(shown[i]);
    m_doc->GetCurrentAnimation()->Evaluate(Lengths()[0] + Lengths()[1]);
    for (size_t i = 0; i < m_objects.size(); ++i) {
      m_objects[i]->SaveEvaluatedState(fresh[i]);
      EXPECT_EQ(0, std::memcmp(shown[i].position, fresh[i].position, sizeof shown[i].position)) << i;
      EXPECT_EQ(0, std::memcmp(shown[i].rotation, fresh[i].rotation, sizeof shown[i].rotation)) << i;
      EXPECT_EQ(0, std::memcmp(shown[i].matrix, fresh[i].matrix, sizeof shown[i].matrix)) << i;
    }
  };
  m_frame->RouteCommand(ID_PASTE_SEQUENCE_BUTTON);
  EXPECT_DOUBLE_EQ(Sequence(1)->FindStep(m_objects[2])->GetX(), 12.0);
  expectColumnEnd("a paste that wrote the column");
  m_frame->RouteCommand(ID_PASTE_SEQUENCE_BUTTON);
  expectColumnEnd("a paste of what is there already");
}

// A paste that writes steps (and lengths) alone names the objects it wrote,
// from the selected sequence on, so that the picture evaluates those alone;
// one that appends a sequence names the columns. Other lengths are laid out
// anew. Either way the objects show the selected column's end as a fresh
// evaluation does.
TEST_F(SequenceEditingTest, APasteNamesTheObjectsItWroteOrTheColumnsWhenSequencesCome) {
  struct Case {
    const char* name;
    std::vector<double> lengths;
    int firstCopied, lastCopied, pastedAt;
    bool objectsNamed;
    std::vector<double> after;
  };
  const Case cases[] = {
      {"steps of two objects", {0.25, 0.25, 0.25}, 3, 3, 4, true, {0.25, 0.25, 0.25}},
      {"two columns' steps", {0.25, 0.25, 0.25, 0.25}, 3, 4, 4, true, {0.25, 0.25, 0.25, 0.25}},
      {"a column of another length", {0.25, 0.125, 0.25}, 4, 4, 3, true, {0.125, 0.125, 0.25}},
      {"columns past the last sequence", {0.25, 0.25}, 3, 4, 4, false, {0.25, 0.25, 0.25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build({}, 3);
    for (double length : c.lengths) AddSequence(length);
    Relayout();
    // Rows 0 and 2 move in every sequence, each its own way; row 1 stays
    // alike everywhere, so a paste does not write it.
    for (int s = 0; s < static_cast<int>(c.lengths.size()); ++s)
      for (size_t i : {size_t{0}, size_t{2}})
        Sequence(s)
            ->FindStep(m_objects[i])
            ->SetX(10.0 * s + static_cast<double>(i))
            .SetRotationY(20.0 * s + 5);
    m_grid->SelectRange(
        CGXRange().SetCols(static_cast<ROWCOL>(c.firstCopied), static_cast<ROWCOL>(c.lastCopied)));
    m_doc->CopySequence();
    Select(c.pastedAt);
    // Shown twice: the second time from what the view kept.
    m_doc->ShowColumnEnd(c.pastedAt);
    m_doc->ShowColumnEnd(c.pastedAt);
    const std::vector<int> widthsBefore = m_pane->GetColumnWidths();
    Heard heard;
    m_doc->AddListener(&heard);
    m_frame->RouteCommand(ID_PASTE_SEQUENCE_BUTTON);
    m_doc->RemoveListener(&heard);
    EXPECT_LENGTHS(Lengths(), c.after);

    const CDocumentChange& change = heard.last;
    const int pasted = c.pastedAt - CNewAnimationDefinitionDlg::kFirstSequenceColumn;
    if (c.objectsNamed) {
      EXPECT_TRUE(change.Has(CDocumentChange::kRecords));
      EXPECT_FALSE(change.Has(CDocumentChange::kSequences));
      EXPECT_EQ(change.GetRecordsFrom(), pasted);
      std::vector<CQor3DObject*> named = change.GetObjects();
      std::vector<CQor3DObject*> written = {m_objects[0], m_objects[2]};
      std::sort(named.begin(), named.end(), std::less<CQor3DObject*>());
      std::sort(written.begin(), written.end(), std::less<CQor3DObject*>());
      EXPECT_EQ(named, written);
    } else {
      EXPECT_TRUE(change.Has(CDocumentChange::kSequences));
    }
    // Other lengths are told of, and the widths follow them: the columns
    // of equal length alike. The same lengths keep the widths.
    EXPECT_EQ(change.Has(CDocumentChange::kLengths), c.after != c.lengths);
    if (c.after == c.lengths) {
      EXPECT_EQ(m_pane->GetColumnWidths(), widthsBefore);
    } else {
      const std::vector<int>& widths = m_pane->GetColumnWidths();
      ASSERT_EQ(widths.size(), c.after.size());
      for (size_t i = 1; i < widths.size(); ++i)
        if (c.after[i] == c.after[0]) {
          EXPECT_EQ(widths[i], widths[0]) << i;
        }
    }

    std::vector<CQor3DObject::EvaluatedState> shown(m_objects.size()), fresh(m_objects.size());
    for (size_t i = 0; i < m_objects.size(); ++i) m_objects[i]->SaveEvaluatedState(shown[i]);
    double end = 0;
    for (int s = 0; s <= pasted; ++s) end += Lengths()[static_cast<size_t>(s)];
    m_doc->GetCurrentAnimation()->Evaluate(end);
    for (size_t i = 0; i < m_objects.size(); ++i) {
      m_objects[i]->SaveEvaluatedState(fresh[i]);
      EXPECT_EQ(0, std::memcmp(shown[i].position, fresh[i].position, sizeof shown[i].position)) << i;
      EXPECT_EQ(0, std::memcmp(shown[i].rotation, fresh[i].rotation, sizeof shown[i].rotation)) << i;
      EXPECT_EQ(0, std::memcmp(shown[i].matrix, fresh[i].matrix, sizeof shown[i].matrix)) << i;
    }
  }
}

TEST_F(SequenceEditingTest, PasteRecordsWithoutPartnersAreSkipped) {
  Build({0.5, 0.5}, 3);
  m_grid->SetCurrentCell(1, 3);
  m_doc->CopySequence();
  ASSERT_EQ(m_doc->GetClipboard().Spots().size(), 3u);
  // The target lost a step: the record without a partner is left out.
  delete Sequence(1)->GetStepAt(2);
  Sequence(1)->m_steps.pop_back();
  Select(4);
  EXPECT_NO_THROW(m_doc->PasteSequence());
  EXPECT_EQ(Sequence(1)->GetStepCount(), 2);
}

TEST_F(SequenceEditingTest, PastePastOneHundredPercentFollowsTheChoice) {
  struct Case {
    int button;
    std::vector<double> after;
    const char* message;
  };
  // 0.6 and 0.1 copied onto the first two of 0.1, 0.2, 0.6, 0.1.
  const Case cases[] = {
      {kStop, {0.3, 0.6, 0.1}, nullptr},  // the second pasted column gets 0 and goes
      {kAll, {0.6, 0.1, 0.6 * 0.3 / 0.7, 0.1 * 0.3 / 0.7}, nullptr},
      {kNeighbor, {0.6, 0.1, 0.2, 0.1}, nullptr},
      {kCancel, {0.1, 0.2, 0.6, 0.1}, nullptr},
  };
  for (const Case& c : cases) {
    Build({0.1, 0.2, 0.6, 0.1});
    m_grid->SelectRange(CGXRange().SetCols(5, 6));
    m_doc->CopySequence();
    Select(3);
    Answer({c.button});
    MessageBoxRecorder boxes;
    boxes.Answer(IDYES);
    m_doc->PasteSequence();
    EXPECT_EQ(m_asked, 1);
    EXPECT_LENGTHS(Lengths(), c.after);
  }

  // "Stop At 100%" shortened the buffer itself: pasted again, the first
  // column is 0.3 and the second empties its target.
  Build({0.1, 0.2, 0.6, 0.1});
  m_grid->SelectRange(CGXRange().SetCols(5, 6));
  m_doc->CopySequence();
  Select(3);
  Answer({kStop});
  m_doc->PasteSequence();
  EXPECT_DOUBLE_EQ(m_doc->GetClipboard().Spots()[0]->m_length, 0.3);
  EXPECT_DOUBLE_EQ(m_doc->GetClipboard().Sequences()[0]->GetLength(), 0.0);
  m_doc->PasteSequence();
  EXPECT_EQ(m_asked, 1);
  EXPECT_LENGTHS(Lengths(), {0.3, 0.1});

  // No neighbour on either side.
  Build({0.6, 0.6});
  m_grid->SelectRange(CGXRange().SetCols(3, 4));
  m_doc->CopySequence();
  Select(3);
  m_doc->GetClipboard().Spots()[0]->m_length = 0.7;
  Answer({kNeighbor});
  MessageBoxRecorder boxes;
  m_doc->PasteSequence();
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, "This option cannot be completed.");
  EXPECT_LENGTHS(Lengths(), {0.6, 0.6});
}

TEST_F(SequenceEditingTest, ThePercentEditIsReadAsItsLeadingNumber) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {{"12.5abc", 12.5}, {"abc", 0}, {" -3", -3}, {"0x10", 0}, {"nan", 0}, {"inf", 0},
                        {"1e2", 100},      {"7.", 7},  {".5", 0.5}, {"5e", 5},   {"", 0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(CPlorvaneDoc::ReadPercent(c.text), c.value) << c.text;

  auto* edit = dynamic_cast<wxTextCtrl*>(m_frame->FindRibbonControl(ID_SET_PERCENTAGE_EDIT));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->GetValue(), "10");
  EXPECT_DOUBLE_EQ(m_doc->GetPercent(), 10.0);
  edit->ChangeValue("35 percent");
  m_frame->RouteCommand(ID_SET_PERCENTAGE_EDIT);
  EXPECT_DOUBLE_EQ(m_doc->GetPercent(), 35.0);

  // Set Percentage reads the edit too, with a current animation only.
  Build({0.5, 0.5});
  Select(3);
  edit->ChangeValue("20");
  m_frame->RouteCommand(ID_SET_PERCENTAGE_BUTTON);
  EXPECT_LENGTHS(Lengths(), {0.2, 0.5});
  CQor3DAnimation* animation = m_doc->GetCurrentAnimation();
  m_doc->SetCurrentAnimation(nullptr);
  edit->ChangeValue("30");
  m_frame->RouteCommand(ID_SET_PERCENTAGE_BUTTON);
  m_doc->SetCurrentAnimation(animation);
  EXPECT_LENGTHS(Lengths(), {0.2, 0.5});
}

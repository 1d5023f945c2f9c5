// An edit that is dropped leaves the document as it was when the edit
// opened, whatever it changed on the way: sequences that came, went or
// moved, their lengths and steps. The saved bytes are the same, nothing is
// marked, and the Animation Controller shows what a table made anew shows.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/combobox.h>
#include <wx/textctrl.h>

#include "CDocShell.h"
#include "CDocumentEdit.h"
#include "CQor3DAnimationSimulStep.h"
#include "CommandIds.h"
#include "GridTable.h"
#include "MessageBoxRecorder.h"
#include "SequenceEditingFixture.h"

namespace {

class CancelledEditsTest : public SequenceEditingTest {
 protected:
  std::vector<char> Saved() {
    EXPECT_TRUE(m_frame->GetDocShell()->SaveTo(m_path));
    return ReadBytes(m_path);
  }
  // The table as the edits left it is the one made anew.
  void ExpectTableAsMadeAnew() {
    const Table now = Read(m_grid->GetTable());
    m_pane->ResetGrid();
    EXPECT_TRUE(SameTable(now, Read(m_grid->GetTable())));
  }

  // Makes the edit inside one that is dropped whole, or (inner) drops it
  // inside an edit that is closed after; made checks what it made before.
  void MakeAndDrop(bool inner, const std::function<void()>& make, const std::function<void()>& made) {
    CDocumentEdit outer = m_doc->OpenEdit();
    {
      CDocumentEdit edit = m_doc->OpenEdit();
      make();
      made();
      if (inner) edit.Cancel();
    }
    if (!inner) outer.Cancel();
  }

  std::string m_path;
};

TEST_F(CancelledEditsTest, ADroppedEditPutsBackTheSequencesThatCameWentOrMoved) {
  struct Case {
    const char* name;
    std::function<void()> edit;
    int sequencesAfter;  // before the edit is dropped
  };
  MessageBoxRecorder boxes;
  const Case cases[] = {
      {"a sequence inserted",
       [&] {
         Select(4);
         m_doc->SetPercent(20);
         m_doc->InsertSequence(false);
       },
       5},
      {"a sequence deleted, its step written first",
       [&] {
         Select(4);
         CDocumentEdit edit = m_doc->OpenEdit();
         edit.Step(1, m_objects[0])->SetX(77);
         m_doc->DeleteSequence();
       },
       3},
      {"two sequences swapped",
       [&] {
         Select(3);
         m_doc->MoveSequenceRight();
       },
       4},
      {"a paste that adds a sequence past the end",
       [&] {
         m_grid->SelectRange(CGXRange().SetCols(3, 4));
         m_doc->CopySequence();
         Select(6);
         m_doc->PasteSequence();
       },
       5},
      {"a length that empties its neighbours, which go",
       [&] {
         Answer({kNeighbor});
         boxes.Answer(IDYES);
         Select(3);
         m_doc->SetPercentage(85);
       },
       2},
      {"one of each, in turn",
       [&] {
         Select(5);
         m_doc->MoveSequenceLeft();
         m_doc->SetPercent(10);
         m_doc->InsertSequence(true);
         Select(3);
         m_doc->DeleteSequence();
       },
       4},
  };
  for (const Case& c : cases) {
    // Dropped whole, or dropped inside an edit that is then closed.
    for (const bool inner : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (inner ? ", inside an edit closed after" : ""));
      Build({0.1, 0.1, 0.2, 0.2}, 3);
      for (int s = 0; s < 4; ++s) Sequence(s)->FindStep(m_objects[1])->SetX(31 + s);
      m_path = File("cancelled.3DQorAnimation");
      const std::vector<char> before = Saved();
      const std::vector<CQor3DAnimationSequence*> sequences = {Sequence(0), Sequence(1), Sequence(2),
                                                               Sequence(3)};
      MakeAndDrop(inner, c.edit,
                  [&] { EXPECT_EQ(m_doc->GetCurrentAnimation()->GetSequenceCount(), c.sequencesAfter); });
      Settle();
      EXPECT_FALSE(m_doc->IsModified());
      for (int s = 0; s < 4; ++s) EXPECT_EQ(Sequence(s), sequences[static_cast<size_t>(s)]) << s;
      EXPECT_LENGTHS(Lengths(), {0.1, 0.1, 0.2, 0.2});
      ExpectTableAsMadeAnew();
      EXPECT_TRUE(Saved() == before) << "the saved bytes differ";
      // The next edit finds the document as it is.
      m_doc->SetPercent(30);
      Select(3);
      m_doc->InsertSequence(false);
      EXPECT_TRUE(m_doc->IsModified());
      EXPECT_LENGTHS(Lengths(), {0.3, 0.1, 0.1, 0.2, 0.2});
      ExpectTableAsMadeAnew();
    }
  }
}

TEST_F(CancelledEditsTest, ADroppedEditPutsBackTheAnimationsThatCameOrWent) {
  auto run = [&](int id) { EXPECT_TRUE(m_frame->RouteCommand(id)) << id; };
  auto type = [&](const char* name) {
    dynamic_cast<wxTextCtrl*>(m_frame->FindRibbonControl(ID_RENAME_ANIMATION_EDIT))->ChangeValue(name);
  };
  struct Case {
    const char* name;
    std::function<void()> edit;
    int animationsAfter;  // before the edit is dropped
  };
  const Case cases[] = {
      {"an animation created",
       [&] {
         type("Walk");
         run(ID_CREATE_NEW_ANIMATION);
       },
       3},
      {"the current animation copied", [&] { run(ID_COPY_CURRENT_ANIMATION); }, 3},
      {"the current animation deleted, after a sequence of it",
       [&] {
         Select(4);
         m_doc->DeleteSequence();
         run(ID_DELETE_ANIMATION);
       },
       1},
      {"an animation created and given a sequence",
       [&] {
         type("Run");
         run(ID_CREATE_NEW_ANIMATION);
         m_doc->SetPercent(50);
         m_doc->InsertSequence(true);
       },
       3},
  };
  for (const Case& c : cases) {
    for (const bool inner : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (inner ? ", inside an edit closed after" : ""));
      Build({0.1, 0.1, 0.2, 0.2}, 3);
      CQor3DAnimation* first = m_doc->GetCurrentAnimation();
      type("Second");
      run(ID_CREATE_NEW_ANIMATION);
      CQor3DAnimation* second = m_doc->GetCurrentAnimation();
      m_frame->GetAnimationCombo()->SetSelection(0);
      run(ID_SELECTED_ANIMATION_COMBO);
      ASSERT_EQ(m_doc->GetCurrentAnimation(), first);
      Select(5);
      m_path = File("cancelled.3DQorAnimation");
      const std::vector<char> before = Saved();
      const std::vector<CQor3DAnimationSequence*> sequences = {Sequence(0), Sequence(1), Sequence(2),
                                                               Sequence(3)};
      MakeAndDrop(inner, c.edit, [&] { EXPECT_EQ(m_doc->GetAnimationCount(), c.animationsAfter); });
      Settle();
      EXPECT_FALSE(m_doc->IsModified());
      ASSERT_EQ(m_doc->GetAnimationCount(), 2);
      EXPECT_EQ(m_doc->GetAnimationAt(0), first);
      EXPECT_EQ(m_doc->GetAnimationAt(1), second);
      ASSERT_EQ(m_doc->GetCurrentAnimation(), first);
      // The sequence selected before is selected again, in the table too.
      EXPECT_EQ(m_doc->GetSequenceIndex(), 2);
      EXPECT_EQ(m_pane->GetSelectedColumn(), 5);
      for (int s = 0; s < 4; ++s) EXPECT_EQ(Sequence(s), sequences[static_cast<size_t>(s)]) << s;
      EXPECT_EQ(m_frame->GetAnimationCombo()->GetCount(), 2u);
      EXPECT_EQ(m_frame->GetAnimationCombo()->GetSelection(), 0);
      ExpectTableAsMadeAnew();
      EXPECT_TRUE(Saved() == before) << "the saved bytes differ";
      // The next edit finds the document as it is.
      type("Third");
      run(ID_CREATE_NEW_ANIMATION);
      EXPECT_TRUE(m_doc->IsModified());
      EXPECT_EQ(m_doc->GetAnimationCount(), 3);
    }
  }
}

}  // namespace

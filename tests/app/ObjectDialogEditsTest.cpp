// The object dialogs write the records of every selected object, and with
// "Set All Forward" those of the later sequences, inside the edit they run
// in, which hands them every record they write. When that edit is dropped,
// all of it goes back: the saved bytes are those of before and the document
// is not marked; when it is closed, the same writes are stored and marked.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CDocShell.h"
#include "CDocumentEdit.h"
#include "CObjectAnimationDetailDlg.h"
#include "CObjectAnimationInitialPositionDlg.h"
#include "ObjectDialogFixture.h"

namespace {

using Movement = CObjectAnimationDetailDlg;
using Position = CObjectAnimationInitialPositionDlg;

class ObjectDialogEditsTest : public ObjectDialogTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectDialogTest::SetUp());
    m_objects = {Add("A"), Add("B"), Add("C")};
    AddSequences({0.25, 0.25, 0.5});
    // Values of their own in every record, so that any write shows.
    CDocumentEdit edit = m_doc->OpenEdit();
    for (size_t o = 0; o < m_objects.size(); ++o) {
      CQor3DObject* object = m_objects[o];
      CQor3DAnimationInitialSpot* spot = edit.Spot(object);
      spot->m_x = 1.5 + static_cast<double>(o);
      spot->m_rotY = 5;
      spot->m_visible = true;
      for (int s = 0; s < 3; ++s)
        edit.Step(s, object)->Set(object, true, CQor3DAnimationSimulStep::kMove, s + 0.5, 2, 3, 0, 10, 0);
    }
    edit.Add(CDocumentChange::AllRecords());
    edit.Close();
    m_path = File("dialog edits.3DQorAnimation");
  }
  std::vector<char> Saved() {
    EXPECT_TRUE(m_frame->GetDocShell()->SaveTo(m_path));
    return ReadBytes(m_path);
  }

  std::vector<CQor3DObject*> m_objects;
  std::string m_path;
};

}  // namespace

TEST_F(ObjectDialogEditsTest, WhatTheDialogsWriteOfEveryObjectAndLaterSequenceGoesWithTheirEdit) {
  struct Case {
    const char* name;
    // Runs the dialog on the first object with all three selected, in the
    // edit; true when it ended with OK.
    std::function<bool(CDocumentEdit&)> run;
    // What the run wrote, seen before the edit ends.
    std::function<void()> written;
  };
  CQor3DObject* a = m_objects[0];
  const Case cases[] = {
      {"the movement dialog of the middle sequence, hidden from there on",
       [&](CDocumentEdit& edit) {
         ScriptedDialogs dialogs;
         dialogs.Then([](CExchangeDialog& dialog) {
           Type(&dialog, Movement::IDC_OBJECT_NAME, "Renamed");
           Type(&dialog, Movement::IDC_POSITION_X, "9");
           SetCheck(&dialog, Movement::IDC_HIDE, true);
           SetCheck(&dialog, Movement::IDC_SET_ALL_FORWARD, true);
           Click(&dialog, Movement::IDC_OK);
         });
         ObjectArray selected = Selected();
         return dialogs.EditStep(m_doc, edit, 1, StepOf(a, 1), &selected);
       },
       [&] {
         EXPECT_EQ(a->GetName(), "Renamed");
         for (CQor3DObject* object : m_objects) {
           EXPECT_EQ(StepOf(object, 1)->GetX(), 9.0);
           EXPECT_FALSE(StepOf(object, 2)->IsVisible());
           EXPECT_TRUE(StepOf(object, 0)->IsVisible());
         }
       }},
      {"the position dialog, its turn carried into every sequence",
       [&](CDocumentEdit& edit) {
         ScriptedDialogs dialogs;
         dialogs.Then([](CExchangeDialog& dialog) {
           Type(&dialog, Position::IDC_OBJECT_NAME, "Moved");
           Type(&dialog, Position::IDC_POSITION_X, "7");
           Type(&dialog, Position::IDC_ROTATION_Y, "30");
           SetCheck(&dialog, Position::IDC_SET_ALL_FORWARD, true);
           Click(&dialog, Position::IDC_OK);
         });
         ObjectArray selected = Selected();
         return dialogs.EditInitialPosition(m_doc, edit, SpotOf(a), &selected);
       },
       [&] {
         EXPECT_EQ(a->GetName(), "Moved");
         for (CQor3DObject* object : m_objects) {
           EXPECT_EQ(SpotOf(object)->m_x, 7.0);
           for (int s = 0; s < 3; ++s) EXPECT_EQ(StepOf(object, s)->GetRotationY(), 30.0) << s;
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SelectInScene({m_objects[0], m_objects[1], m_objects[2]});
    const std::vector<char> before = Saved();
    const std::string name = a->GetName().str();
    ASSERT_FALSE(m_doc->IsModified());
    {
      CDocumentEdit edit = m_doc->OpenEdit();
      EXPECT_TRUE(c.run(edit));
      c.written();
      edit.Cancel();
    }
    Settle();
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_EQ(a->GetName().str(), name);
    EXPECT_TRUE(Saved() == before) << "the saved bytes differ";

    // Closed, the same edit is stored.
    {
      CDocumentEdit edit = m_doc->OpenEdit();
      EXPECT_TRUE(c.run(edit));
      EXPECT_TRUE(edit.Close());
    }
    Settle();
    EXPECT_TRUE(m_doc->IsModified());
    c.written();
    EXPECT_FALSE(Saved() == before);
  }
}

// The person's way: the pane's Edit opens the position dialog for the
// selected objects, Apply writes all their spots and moves the objects, and
// Cancel drops the pane's edit with everything Apply wrote: the objects
// stand where their spots put them again.
TEST_F(ObjectDialogEditsTest, CancelAfterApplyOnEverySelectedObjectLeavesTheSavedDocument) {
  SelectInScene({m_objects[0], m_objects[1], m_objects[2]});
  m_doc->ShowSequence(-1);
  Settle();
  std::vector<CQor3DObject::EvaluatedState> shown(m_objects.size());
  for (size_t o = 0; o < m_objects.size(); ++o) {
    m_objects[o]->SaveEvaluatedState(shown[o]);
    ASSERT_EQ(shown[o].position[0], static_cast<float>(1.5 + static_cast<double>(o)));
  }
  const std::vector<char> before = Saved();
  ScriptedDialogs dialogs;
  dialogs.Then([&](CExchangeDialog& dialog) {
    Type(&dialog, Position::IDC_POSITION_X, "7");
    Type(&dialog, Position::IDC_SIZE_Y, "4");
    SetCheck(&dialog, Position::IDC_HIDE, true);
    Click(&dialog, Position::IDC_APPLY);
    for (CQor3DObject* object : m_objects) {
      EXPECT_EQ(SpotOf(object)->m_x, 7.0);
      EXPECT_FALSE(SpotOf(object)->m_visible);
      EXPECT_EQ(object->GetPositionX(), 7.0);
    }
    Click(&dialog, Position::IDC_CANCEL);
  });
  Click(m_pane, CDefinedObjectsDlg::IDC_EDIT);
  Settle();
  EXPECT_EQ(dialogs.m_ids, std::vector<int>{Position::IDD});
  EXPECT_FALSE(m_pane->m_bEditAccepted);
  EXPECT_FALSE(m_doc->IsModified());
  for (size_t o = 0; o < m_objects.size(); ++o) {
    EXPECT_EQ(SpotOf(m_objects[o])->m_x, 1.5 + static_cast<double>(o));
    EXPECT_TRUE(SpotOf(m_objects[o])->m_visible);
    CQor3DObject::EvaluatedState now;
    m_objects[o]->SaveEvaluatedState(now);
    EXPECT_EQ(std::vector<float>(now.position, now.position + 3),
              std::vector<float>(shown[o].position, shown[o].position + 3))
        << o;
    EXPECT_EQ(std::vector<double>(now.size, now.size + 3),
              std::vector<double>(shown[o].size, shown[o].size + 3))
        << o;
  }
  EXPECT_TRUE(Saved() == before) << "the saved bytes differ";
}

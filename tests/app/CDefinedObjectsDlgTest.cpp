/*
 * Drives the object-definition pane through its list box, buttons and edit handlers, then checks
 * that its rows, the scene's selection, the document's animations and the paste buffer agree.
 * ObjectPaneTest adds helpers over the pane's multiple-selection list: reading the row labels,
 * reading the marked indices, and ClickRow, which sends the pane the same event a user's click
 * would. Modal dialogs the pane opens are answered by scripts queued on ScriptedDialogs with Then,
 * and message boxes by MessageBoxRecorder. Tests then read back which dialog ids, captions and box
 * texts were shown.
 */
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/listbox.h>

#include "CGXTavrikGridWnd.h"
#include "CNewAnimationDefinitionDlg.h"
#include "CObjectAnimationDetailDlg.h"
#include "CObjectAnimationInitialPositionDlg.h"
#include "CObjectPositionInfo.h"
#include "MessageBoxRecorder.h"
#include "ObjectDialogFixture.h"

namespace {

class ObjectPaneTest : public ObjectDialogTest {
 protected:
  wxListBox* List() { return m_pane->GetObjectList(); }

  // Reads every row label in list order, so a whole list can be compared with one vector; the
  // placeholder row of an empty scene counts as a row.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (unsigned i = 0; i < List()->GetCount(); ++i) rows.push_back(List()->GetString(i).ToStdString());
    return rows;
  }
  // Indices of the marked rows as GetSelections reports them, in ascending order; empty when
  // nothing is marked.
  std::vector<int> SelectedRows() {
    wxArrayInt rows;
    List()->GetSelections(rows);
    return std::vector<int>(rows.begin(), rows.end());
  }
  // A click on a row of the multiple-selection list: the row turns, then
  // the list tells the pane which row it was.
  void ClickRow(int row) {
    // The selection changes before the event is sent, as with a user's click, so the pane's
    // handler finds the row already toggled.
    if (List()->IsSelected(row))
      List()->Deselect(row);
    else
      List()->SetSelection(row);
    // The event carries the list's control id and the clicked row, and is processed by the list's
    // own handler chain so that it reaches the pane as the list's notification would.
    wxCommandEvent event(wxEVT_LISTBOX, CDefinedObjectsDlg::IDC_OBJECT_LIST);
    event.SetEventObject(List());
    event.SetInt(row);
    List()->GetEventHandler()->ProcessEvent(event);
  }
  bool DeleteEnabled() { return m_pane->GetDeleteButton()->IsEnabled(); }
};

// Object Position Definition with the values it shows, OK pressed.
void PressOK(CExchangeDialog& dialog) { Click(&dialog, 1); }
void PressCancel(CExchangeDialog& dialog) { Click(&dialog, 1901); }

}  // namespace

TEST_F(ObjectPaneTest, EmptySceneShowsOneRowThatSelectsNothing) {
  EXPECT_EQ(Rows(), std::vector<std::string>{"No Objects Defined"});
  EXPECT_FALSE(DeleteEnabled());
  ClickRow(0);
  EXPECT_EQ(Scene()->GetSelectedObject(), nullptr);
  EXPECT_FALSE(Scene()->HasSelection());
  EXPECT_FALSE(DeleteEnabled());
  // Buttons of the pane before anything else: nothing breaks.
  MessageBoxRecorder boxes;
  Click(m_pane, CDefinedObjectsDlg::IDC_DELETE);
  Click(m_pane, CDefinedObjectsDlg::IDC_UNUSED);
  EXPECT_TRUE(boxes.Shown().empty());
}

// The null entry takes index 0, so the unnamed object added third is named ':2' after its list
// position. The refresh also writes that name onto the object, not just onto the row.
TEST_F(ObjectPaneTest, UnnamedObjectsAreNamedByTheirIndexCountingNullEntries) {
  Scene()->GetObjectList()->Add(nullptr);
  Add("First");
  CQor3DObject* unnamed = Add("");
  m_pane->RefreshObjectList(m_doc);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"First", ":2"}));
  EXPECT_EQ(unnamed->GetName(), ":2");
}

// A second marked row turns multi-select on, and the object of the last click becomes the scene's
// selected object. Unmarking rows back down to one turns multi-select off.
TEST_F(ObjectPaneTest, ClicksToggleRowsAndTheSceneFollows) {
  CQor3DObject* a = Add("A");
  CQor3DObject* b = Add("B");
  Add("C");
  m_pane->RefreshObjectList(m_doc);
  ClickRow(0);
  EXPECT_TRUE(a->IsSelected());
  EXPECT_FALSE(Scene()->IsMultiSelect());
  EXPECT_TRUE(DeleteEnabled());
  ClickRow(1);
  EXPECT_TRUE(Scene()->IsMultiSelect());
  EXPECT_TRUE(a->IsSelected());
  EXPECT_TRUE(b->IsSelected());
  EXPECT_EQ(Scene()->GetSelectedObject(), b);
  ClickRow(0);  // selected: the click unselects it
  EXPECT_FALSE(a->IsSelected());
  EXPECT_TRUE(b->IsSelected());
  EXPECT_FALSE(Scene()->IsMultiSelect());
  // Unmarking the last marked row leaves the scene with no selection and Delete disabled again.
  ClickRow(1);
  EXPECT_EQ(Selected().GetSize(), 0);
  EXPECT_FALSE(Scene()->HasSelection());
  EXPECT_FALSE(DeleteEnabled());
}

// Whether 'box' alone or both objects are selected in the scene, row 0, the row of 'Box', is the
// only row marked; row 1 is never marked.
TEST_F(ObjectPaneTest, NamesDifferingInCaseBothReselectTheFirstRow) {
  CQor3DObject* upper = Add("Box");
  CQor3DObject* lower = Add("box");
  SelectInScene({lower});
  EXPECT_EQ(SelectedRows(), std::vector<int>{0});
  SelectInScene({upper, lower});
  EXPECT_EQ(SelectedRows(), std::vector<int>{0});
}

// Row 1 is marked by hand before syncing, so the expected {0, 2} shows that syncing replaces the
// list's marks with the scene's instead of adding to them.
TEST_F(ObjectPaneTest, ViewPickMarksTheRowsOfTheSelectedObjects) {
  CQor3DObject* a = Add("A");
  Add("B");
  CQor3DObject* c = Add("C");
  m_pane->RefreshObjectList(m_doc);
  List()->SetSelection(1);
  Scene()->SetMultiSelect(TRUE);
  Scene()->SelectObject(a);
  Scene()->SelectObject(c);
  m_pane->SyncSelectionFromScene();
  EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 2}));
  EXPECT_TRUE(Scene()->HasSelection());
  // Clearing the objects' own flags and syncing again empties the list's marks and the scene's
  // selection state.
  a->SetSelected(false);
  c->SetSelected(false);
  m_pane->SyncSelectionFromScene();
  EXPECT_TRUE(SelectedRows().empty());
  EXPECT_FALSE(Scene()->HasSelection());
}

// Edit declines in two cases. With no row marked it does nothing silently; with no current
// animation it shows kNoAnimation. In neither case does a dialog open or m_bEditAccepted become
// true.
TEST_F(ObjectPaneTest, EditNeedsAnAnimationAndASelectedObject) {
  Add("A");
  m_pane->RefreshObjectList(m_doc);
  ScriptedDialogs dialogs;
  MessageBoxRecorder boxes;
  m_pane->OnEdit();  // no row selected
  EXPECT_FALSE(m_pane->m_bEditAccepted);
  EXPECT_TRUE(dialogs.m_ids.empty());
  CQor3DAnimation* current = m_doc->GetCurrentAnimation();
  m_doc->SetCurrentAnimation(nullptr);
  ClickRow(0);
  m_pane->OnEdit();
  // The animation is put back before any assertion, so an ASSERT that ends the test early still
  // leaves the document as the fixture built it.
  m_doc->SetCurrentAnimation(current);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, CDefinedObjectsDlg::kNoAnimation);
  EXPECT_FALSE(m_pane->m_bEditAccepted);
  EXPECT_TRUE(dialogs.m_ids.empty());
}

// Three calls open only two dialogs, because the call with nothing selected opens none. The other
// two return whether the dialog ended by Cancel or OK.
TEST_F(ObjectPaneTest, SelectAndEditTellsWhetherTheEditWasAccepted) {
  CQor3DObject* box = Add("Box");
  ScriptedDialogs dialogs;
  EXPECT_FALSE(m_pane->SelectAndEdit(m_doc));  // nothing selected
  SelectInScene({box});
  dialogs.Then(PressCancel);
  EXPECT_FALSE(m_pane->SelectAndEdit(m_doc));
  dialogs.Then(PressOK);
  EXPECT_TRUE(m_pane->SelectAndEdit(m_doc));
  EXPECT_EQ(dialogs.m_ids, (std::vector<int>{1906, 1906}));
}

// 'Box 1' begins with 'Box' and comes first in the list, so picking an object by a name prefix
// would reach it. Only the object named exactly 'Box' gets the typed x of 7, and only its row, 1,
// is marked.
TEST_F(ObjectPaneTest, SelectAndEditWritesOnlyTheObjectOfThatName) {
  CQor3DObject* longer = Add("Box 1");
  CQor3DObject* box = Add("Box");
  const double before = SpotOf(longer)->m_x;
  SelectInScene({box});
  ScriptedDialogs dialogs;
  dialogs.Then([](CExchangeDialog& dialog) {
    Type(&dialog, CObjectAnimationInitialPositionDlg::IDC_POSITION_X, "7");
    Click(&dialog, 1);
  });
  EXPECT_TRUE(m_pane->SelectAndEdit(m_doc));
  EXPECT_EQ(SpotOf(box)->m_x, 7.0);
  EXPECT_EQ(SpotOf(longer)->m_x, before);
  EXPECT_FALSE(longer->IsSelected());
  EXPECT_EQ(SelectedRows(), std::vector<int>{1});
}

// The caption counts sequences from 1 and shows the fraction as a percentage with two decimals:
// index 0 with 0.25 gives 'Sequence 1: 25.00%'.
TEST_F(ObjectPaneTest, EditAtASequenceOpensTheMovementDialogWithItsCaption) {
  CQor3DObject* box = Add("Box");
  AddSequences({0.25, 0.75});
  SelectInScene({box});
  ScriptedDialogs dialogs;
  m_doc->SetSequenceIndex(0);
  m_pane->OnEdit();
  m_doc->SetSequenceIndex(1);
  m_pane->OnEdit();
  EXPECT_EQ(dialogs.m_ids, (std::vector<int>{1905, 1905}));
  EXPECT_EQ(dialogs.m_captions, (std::vector<std::string>{"Sequence 1: 25.00%", "Sequence 2: 75.00%"}));
  // A sequence index past the sequences opens nothing.
  m_doc->SetSequenceIndex(5);
  m_pane->OnEdit();
  EXPECT_EQ(dialogs.m_ids.size(), 2u);
}

// Four objects give the controller's grid four rows; marking row 4 lets the test see where the
// marked row ends up once three rows are gone.
TEST_F(ObjectPaneTest, DeleteTakesTheObjectsOutOfEveryAnimationAndTheScene) {
  CQor3DAnimation* second = Scene()->CreateAnimation();
  second->SetName("Second");
  m_doc->AddAnimation(second);
  CQor3DObject* keep = Add("Keep");
  CQor3DObject* a = Add("A");
  CQor3DObject* b = Add("B");
  CQor3DObject* c = Add("C");
  AddSequences({0.5, 0.5});
  SelectInScene({a, b, c});
  CNewAnimationDefinitionDlg* controller = m_frame->GetAnimationControllerDlg();
  controller->RefreshGrid();
  ASSERT_EQ(controller->GetGrid()->GetRowCount(), 4u);
  controller->SetSelectedRow(4);
  MessageBoxRecorder boxes;
  // With No, all four rows stay; only the second box, answered Yes, deletes, and that box asks
  // kDeleteQuestion.
  boxes.Answer(IDNO);
  m_pane->OnDelete();
  EXPECT_EQ(Rows().size(), 4u);
  boxes.Answer(IDYES);
  m_pane->OnDelete();
  ASSERT_EQ(boxes.Shown().size(), 2u);
  EXPECT_EQ(boxes.Shown()[1].text, CDefinedObjectsDlg::kDeleteQuestion);
  EXPECT_EQ(Rows(), std::vector<std::string>{"Keep"});
  // The controller's table lost the rows at once: its clicks name objects
  // that are there.
  EXPECT_EQ(controller->GetGrid()->GetRowCount(), 1u);
  EXPECT_EQ(controller->GetGrid()->GetValueRowCol(1, 1), "Keep");
  EXPECT_EQ(controller->GetSelectedRow(), 1);
  EXPECT_EQ(Scene()->GetObjectList()->GetAt(0), keep);
  // Every animation, the added 'Second' included, keeps only Keep's spot. A step count of 1 in
  // each sequence shows that the deleted objects' steps went too.
  for (int i = 0; i < m_doc->GetAnimationCount(); ++i) {
    CQor3DAnimation* animation = m_doc->GetAnimationAt(i);
    ASSERT_EQ(animation->GetSpotCount(), 1) << i;
    EXPECT_EQ(animation->GetSpotAt(0)->GetObject(), keep);
    for (int s = 0; s < animation->GetSequenceCount(); ++s)
      EXPECT_EQ(animation->GetSequenceAt(s)->GetStepCount(), 1);
  }
}

// With no selection, Copy Properties only warns. With a selection it shows the object's values
// read-only, and only the dialog's button 1 fills the paste buffer; Close leaves the buffer as it
// was.
TEST_F(ObjectPaneTest, CopyPropertiesFillsThePasteBufferOnlyThroughItsCopyButton) {
  MessageBoxRecorder boxes;
  ScriptedDialogs dialogs;
  m_pane->RefreshObjectList(m_doc);
  m_pane->OnCopyProperties();
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].caption, "Selection Error");
  EXPECT_EQ(boxes.Shown()[0].text, CDefinedObjectsDlg::kNoSelection);
  EXPECT_TRUE(dialogs.m_ids.empty());

  CQor3DObject* box = Add("Box");
  box->SetPositionX(12.345);
  box->SetPositionY(1.5);
  box->SetPositionZ(3.25);
  box->SetSizeX(2);
  box->SetSizeY(3);
  box->SetSizeZ(4);
  box->SetRotationY(30);
  SelectInScene({box});
  std::vector<std::string> shown;
  dialogs.Then([&](CExchangeDialog& dialog) {
    // The seven ids are read in the order of the expected vector below, name first, then the three
    // position fields and the three size fields, and each must refuse editing.
    for (int id : {5268, 5280, 5282, 5284, 5286, 5289, 5301}) {
      shown.push_back(TextOf(&dialog, id));
      EXPECT_FALSE(Edit(&dialog, id)->IsEditable()) << id;
    }
    EXPECT_EQ(TextOf(&dialog, 1), "Copy Object Position Properties");
    EXPECT_EQ(TextOf(&dialog, 2), "Close");
    Click(&dialog, 2);
  });
  m_pane->OnCopyProperties();
  // Rounded to the two decimals shown.
  EXPECT_EQ(shown, (std::vector<std::string>{"Box", "12.35", "1.5", "3.25", "2", "3", "4"}));
  // After Close the paste x is still 0.0, so the first dialog wrote nothing to the buffer.
  double x, y, z, matrix[16];
  m_doc->GetPastePosition(x, y, z);
  EXPECT_EQ(x, 0.0);

  dialogs.Then([](CExchangeDialog& dialog) { Click(&dialog, 1); });
  m_pane->OnCopyProperties();
  m_doc->GetPastePosition(x, y, z);
  EXPECT_EQ(x, box->GetPositionX());
  EXPECT_EQ(z, 3.25);
  m_doc->GetPasteSize(x, y, z);
  EXPECT_EQ(y, 3.0);
  m_doc->GetPasteRotation(x, y, z, matrix);
  EXPECT_EQ(y, box->GetRotationAngleY());
  for (int i = 0; i < 16; ++i) EXPECT_EQ(matrix[i], box->GetMatrix()[i]) << i;
  // Only the two calls made with a selection opened a dialog; the warning call opened none.
  EXPECT_EQ(dialogs.m_ids, (std::vector<int>{1907, 1907}));
}

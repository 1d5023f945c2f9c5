// The Animation Controller's copied cells reach the objects they were copied
// from, whatever became of the rows between Copy and Paste and whatever the
// objects are called: a paste and a nested animation built from the buffer
// match by the object itself.

#include "CDefinedObjectsDlg.h"
#include "CMainFrame.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "CQor3DObjectList.h"
#include "CommandIds.h"
#include "SequenceEditingFixture.h"

namespace {

class ClipboardObjectsTest : public SequenceEditingTest {
 protected:
  void SetTargets(int sequence, std::initializer_list<double> xs) {
    int i = 0;
    for (double x : xs) Sequence(sequence)->FindStep(m_objects[static_cast<size_t>(i++)])->SetX(x);
  }
  void DeleteWithButton(CQor3DObject* object) {
    DocumentTest::Select({object});
    MessageBoxRecorder boxes;
    boxes.Answer(IDYES);
    m_frame->GetObjectDefinitionDlg()->OnDelete();
  }
};

TEST_F(ClipboardObjectsTest, PasteAfterARowWentReachesTheCopiedObjects) {
  for (bool selectColumn : {false, true}) {
    SCOPED_TRACE(selectColumn);
    Build({0.5, 0.5}, 3);
    SetTargets(0, {10, 20, 30});
    SetTargets(1, {1, 2, 3});
    CQor3DObject* a = m_objects[0];
    CQor3DObject* c = m_objects[2];
    // The first sequence, as one cell or as its column.
    m_grid->SelectRange(CGXRange(), FALSE);
    if (selectColumn)
      m_grid->SelectRange(CGXRange().SetCols(3, 3));
    else
      m_grid->SetCurrentCell(1, 3);
    ASSERT_TRUE(m_frame->RouteCommand(ID_COPY_SEQUENCE_BUTTON));
    DeleteWithButton(m_objects[1]);
    Select(4);
    m_grid->SelectRange(CGXRange(), FALSE);
    m_grid->SetCurrentCell(1, 4);
    Answer({kStop});
    ASSERT_TRUE(m_frame->RouteCommand(ID_PASTE_SEQUENCE_BUTTON));
    m_buttons.clear();
    EXPECT_DOUBLE_EQ(Sequence(1)->FindStep(a)->GetX(), 10);
    EXPECT_DOUBLE_EQ(Sequence(1)->FindStep(c)->GetX(), 30);
  }
}

TEST_F(ClipboardObjectsTest, PastedInitialPositionsReachTheCopiedObjects) {
  Build({1.0}, 3);
  CQor3DObject* a = m_objects[0];
  CQor3DObject* c = m_objects[2];
  m_doc->GetCurrentAnimation()->FindSpot(a)->m_x = 11;
  m_doc->GetCurrentAnimation()->FindSpot(m_objects[1])->m_x = 22;
  m_doc->GetCurrentAnimation()->FindSpot(c)->m_x = 33;
  m_grid->SelectRange(CGXRange(), FALSE);
  m_grid->SetCurrentCell(1, 2);
  ASSERT_TRUE(m_frame->RouteCommand(ID_COPY_SEQUENCE_BUTTON));
  DeleteWithButton(m_objects[1]);
  m_doc->GetCurrentAnimation()->FindSpot(a)->m_x = 0;
  m_doc->GetCurrentAnimation()->FindSpot(c)->m_x = 0;
  Select(2);
  m_grid->SetCurrentCell(1, 2);
  ASSERT_TRUE(m_frame->RouteCommand(ID_PASTE_SEQUENCE_BUTTON));
  EXPECT_DOUBLE_EQ(m_doc->GetCurrentAnimation()->FindSpot(a)->m_x, 11);
  EXPECT_DOUBLE_EQ(m_doc->GetCurrentAnimation()->FindSpot(c)->m_x, 33);
}

// Two objects of one name: each keeps its own step in the nested animation.
TEST_F(ClipboardObjectsTest, ANestedAnimationKeepsTwoObjectsOfOneNameApart) {
  Build({1.0}, 2);
  m_objects[0]->SetName("Twin");
  m_objects[1]->SetName("Twin");
  SetTargets(0, {10, 20});
  m_grid->SelectRange(CGXRange(), FALSE);
  m_grid->SelectRange(CGXRange(1, 2, 2, 3));
  ASSERT_TRUE(m_frame->RouteCommand(ID_COPY_SEQUENCE_BUTTON));
  ASSERT_TRUE(m_frame->RouteCommand(ID_BUILD_INITIAL_ANIMATION));
  const CQor3DObjectList& list = *m_doc->GetScene()->GetObjectList();
  CQor3DObject* nested = list.GetAt(list.GetSize() - 1);
  ASSERT_EQ(nested->GetTypeCode(), 18);
  CQor3DAnimation* animation = nested->GetAnimations()->GetAt(0);
  ASSERT_EQ(animation->GetSpotCount(), 2);
  CQor3DObject* first = animation->GetSpotAt(0)->m_object;
  CQor3DObject* second = animation->GetSpotAt(1)->m_object;
  ASSERT_NE(first, second);
  const CQor3DAnimationSequence* sequence = animation->GetSequenceAt(0);
  ASSERT_NE(sequence->FindStep(first), nullptr);
  ASSERT_NE(sequence->FindStep(second), nullptr);
  // Relative to the centre of the copied rows, 15.
  EXPECT_DOUBLE_EQ(sequence->FindStep(first)->GetX(), -5);
  EXPECT_DOUBLE_EQ(sequence->FindStep(second)->GetX(), 5);
}

}  // namespace

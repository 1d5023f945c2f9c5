// Command 32849: the Animation Controller's copied cells become a nested
// animation object.

#include <algorithm>
#include <cmath>
#include <string>

#include <wx/image.h>

#include "CQor3DSequenceClipboard.h"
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

class InitialAnimationTest : public SequenceEditingTest {
 protected:
  // Three cubes A, B, C whose steps in the one sequence aim at (10, 1, 0),
  // (20, 2, 0) and (60, 3, 9): the mean is (30, 2, 3).
  void BuildThree() {
    Build({1.0}, 3);
    const double targets[3][3] = {{10, 1, 0}, {20, 2, 0}, {60, 3, 9}};
    for (int i = 0; i < 3; ++i)
      Sequence(0)->FindStep(m_objects[i])->SetX(targets[i][0]).SetY(targets[i][1]).SetZ(targets[i][2]);
  }
  // Copies "Initial Pos" and the sequence over the rows.
  void CopyRows(int top, int bottom) {
    m_grid->SelectRange(CGXRange(), FALSE);
    m_grid->SelectRange(CGXRange(static_cast<ROWCOL>(top), 2, static_cast<ROWCOL>(bottom), 3));
    m_doc->CopySequence();
  }
  // The object deleted with the Object Definition pane's Delete button.
  void DeleteWithButton(CQor3DObject* object) {
    DocumentTest::Select({object});
    MessageBoxRecorder boxes;
    boxes.Answer(IDYES);
    m_frame->GetObjectDefinitionDlg()->OnDelete();
  }
  // Command 32849 after B is gone: a nested animation of A and C alone.
  void ExpectBuiltFromAAndC() {
    ASSERT_TRUE(m_frame->RouteCommand(ID_BUILD_INITIAL_ANIMATION));
    CQor3DObject* nested = LastObject();
    ASSERT_EQ(nested->GetTypeCode(), 18);
    CQor3DAnimation* animation = nested->GetAnimations()->GetAt(0);
    ASSERT_EQ(animation->GetSpotCount(), 2);
    EXPECT_EQ(animation->GetSpotAt(0)->m_object->GetName(), CString("A"));
    EXPECT_EQ(animation->GetSpotAt(1)->m_object->GetName(), CString("C"));
    EXPECT_EQ(animation->GetSequenceAt(0)->GetStepCount(), 2);
  }
  double ObjectCount() const { return m_doc->GetScene()->GetObjectList()->GetSize(); }
  CQor3DObject* LastObject() const {
    const CQor3DObjectList& list = *m_doc->GetScene()->GetObjectList();
    return list.GetAt(list.GetSize() - 1);
  }
};

TEST_F(InitialAnimationTest, ABufferWithoutASequenceBuildsNothingAndLeavesNoObject) {
  BuildThree();
  m_grid->SelectRange(CGXRange(), FALSE);
  m_grid->SetCurrentCell(1, 3);
  m_doc->CopySequence();
  ASSERT_FALSE(m_doc->GetClipboard().Spots().empty());
  ASSERT_TRUE(m_doc->GetClipboard().Sequences().empty());
  const double before = ObjectCount();
  EXPECT_EQ(m_doc->BuildInitialAnimation(0), nullptr);
  EXPECT_TRUE(m_frame->RouteCommand(ID_BUILD_INITIAL_ANIMATION));
  EXPECT_EQ(ObjectCount(), before);
}

TEST_F(InitialAnimationTest, CopiedRowsCentreOnTheirMeanTargetAndEveryRecordGetsASpot) {
  struct Case {
    int top, bottom;
    double centre[3];
    int steps;
  };
  const Case cases[] = {
      {1, 3, {30, 2, 3}, 3},
      {2, 3, {40, 2.5, 4.5}, 2},
      {1, 1, {10, 1, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top);
    BuildThree();
    CopyRows(c.top, c.bottom);
    ASSERT_EQ(m_doc->GetClipboard().Sequences().size(), 1u);
    const double before = ObjectCount();
    ASSERT_TRUE(m_frame->RouteCommand(ID_BUILD_INITIAL_ANIMATION));
    ASSERT_EQ(ObjectCount(), before + 1);
    CQor3DObject* nested = LastObject();
    ASSERT_EQ(nested->GetTypeCode(), 18);
    ASSERT_EQ(nested->GetAnimations()->GetSize(), 1);
    CQor3DAnimation* animation = nested->GetAnimations()->GetAt(0);
    EXPECT_EQ(animation->GetName(), CString("Initial Animation"));

    // Every record, whatever the rows, as a copy of its object.
    ASSERT_EQ(animation->GetSpotCount(), 3);
    for (int e = 0; e < 3; ++e) {
      const CQor3DAnimationInitialSpot* spot = animation->GetSpotAt(e);
      ASSERT_NE(spot->m_object, nullptr);
      EXPECT_NE(spot->m_object, m_objects[static_cast<size_t>(e)]);
      EXPECT_EQ(spot->m_object->GetName(), m_objects[static_cast<size_t>(e)]->GetName());
      EXPECT_DOUBLE_EQ(spot->m_x, 30 - c.centre[0]);
      EXPECT_DOUBLE_EQ(spot->m_z, 30 - c.centre[2]);
    }

    // Only the copied rows' steps, each aimed at its copy, relative to the centre.
    ASSERT_EQ(animation->GetSequenceCount(), 1);
    const CQor3DAnimationSequence* sequence = animation->GetSequenceAt(0);
    ASSERT_EQ(sequence->GetStepCount(), c.steps);
    for (int k = 0; k < c.steps; ++k) {
      const CQor3DAnimationSimulStep* step = sequence->GetStepAt(k);
      const size_t row = static_cast<size_t>(c.top) - 1 + static_cast<size_t>(k);
      ASSERT_NE(step->GetObject(), nullptr);
      EXPECT_EQ(step->GetObject(), animation->GetSpotAt(static_cast<int>(row))->m_object);
      const CQor3DAnimationSimulStep* source = Sequence(0)->FindStep(m_objects[row]);
      EXPECT_DOUBLE_EQ(step->GetX(), source->GetX() - c.centre[0]);
      EXPECT_DOUBLE_EQ(step->GetY(), source->GetY() - c.centre[1]);
      EXPECT_DOUBLE_EQ(step->GetZ(), source->GetZ() - c.centre[2]);
    }

    // A finite normalisation and size on every axis.
    EXPECT_TRUE(std::isfinite(nested->GetSizeX()) && nested->GetSizeX() > 0);
    EXPECT_TRUE(std::isfinite(nested->GetSizeY()) && nested->GetSizeY() > 0);
    EXPECT_TRUE(std::isfinite(nested->GetSizeZ()) && nested->GetSizeZ() > 0);
  }
}

TEST_F(InitialAnimationTest, FlatObjectsKeepTheDefaultSizeOnTheirFlatAxis) {
  BuildThree();
  for (CQor3DObject* object : m_objects) object->SetSizeY(0);
  for (int i = 0; i < 3; ++i) m_doc->GetCurrentAnimation()->GetSpotAt(i)->m_sizeY = 0;
  CopyRows(1, 3);
  ASSERT_TRUE(m_frame->RouteCommand(ID_BUILD_INITIAL_ANIMATION));
  CQor3DObject* nested = LastObject();
  ASSERT_EQ(nested->GetTypeCode(), 18);
  double sx, sy, sz, cx, cy, cz;
  nested->GetAnimationBounds(sx, sy, sz, cx, cy, cz);
  ASSERT_EQ(sy, 0.0);
  EXPECT_FLOAT_EQ(nested->GetSizeY(), 0.5f);
  EXPECT_TRUE(std::isfinite(nested->GetSizeX()));
}

TEST_F(InitialAnimationTest, ABufferWhoseObjectsAreGoneBuildsOnlyFromTheLiveOnes) {
  BuildThree();
  CopyRows(1, 3);
  // B deleted with the Delete button: its record and step are left out,
  // the others stay.
  DeleteWithButton(m_objects[1]);
  ASSERT_NO_FATAL_FAILURE(ExpectBuiltFromAAndC());

  // After New every copied object is gone: nothing is built or added.
  BuildThree();
  CopyRows(1, 3);
  ASSERT_TRUE(m_frame->GetDocShell()->NewDocument());
  const double before = ObjectCount();
  EXPECT_EQ(m_doc->BuildInitialAnimation(0), nullptr);
  ASSERT_TRUE(m_frame->RouteCommand(ID_BUILD_INITIAL_ANIMATION));
  EXPECT_EQ(ObjectCount(), before);
}

TEST_F(InitialAnimationTest, ANewObjectAtADeletedObjectsAddressIsNotTakenForIt) {
  BuildThree();
  CopyRows(1, 3);
  CQor3DObject* gone = m_objects[1];
  DeleteWithButton(gone);
  // The allocator may hand B's address to the next object; the buffer then
  // holds that address as it is. Stand-in for that: a new object D, and
  // the buffer's pointers to B rewritten to D's address.
  CQor3DObject* reused = AddCube("D");
  for (auto& record : m_doc->GetClipboard().Spots())
    if (record->m_object == gone) record->m_object = reused;
  for (auto& copy : m_doc->GetClipboard().Sequences())
    for (int d = 0; d < copy->GetStepCount(); ++d)
      if (copy->GetStepAt(d)->GetObject() == gone) copy->GetStepAt(d)->SetObject(reused);
  auto& identities = m_doc->GetClipboard().Identities();
  const auto identity = identities.find(gone);
  ASSERT_NE(identity, identities.end());
  // Taken out before the new entry goes in, which may move the entries.
  const auto remembered = identity->second;
  identities.erase(identity);
  identities.emplace(reused, remembered);
  EXPECT_EQ(m_doc->CopiedObjectInScene(reused), nullptr);
  EXPECT_EQ(m_doc->CopiedObjectInScene(m_objects[0]), m_objects[0]);

  ASSERT_NO_FATAL_FAILURE(ExpectBuiltFromAAndC());

  // Every object gets an identity of its own, a later one a greater one.
  EXPECT_GT(reused->GetIdentity(), m_objects[2]->GetIdentity());
  EXPECT_NE(m_objects[0]->GetIdentity(), m_objects[2]->GetIdentity());
}

// The built object's members keep their places about its centre, those left
// of it and behind it included, and have it as their parent, as a read
// document's members do: the view shows the same picture before Save and
// after Open.
TEST_F(InitialAnimationTest, TheBuiltObjectShowsTheSameBeforeSaveAndAfterOpen) {
  BuildThree();
  // The spots where the steps aim: A 20 left of the centre, C 6 in front.
  const double spots[3][3] = {{10, 0.5, 0}, {20, 0.5, 0}, {60, 0.5, 9}};
  for (int i = 0; i < 3; ++i) {
    CQor3DAnimationInitialSpot* spot = m_doc->GetCurrentAnimation()->FindSpot(m_objects[i]);
    spot->m_x = spots[i][0], spot->m_y = spots[i][1], spot->m_z = spots[i][2];
  }
  CopyRows(1, 3);
  ASSERT_TRUE(m_frame->RouteCommand(ID_BUILD_INITIAL_ANIMATION));
  CQor3DObject* nested = LastObject();
  ASSERT_EQ(nested->GetTypeCode(), 18);
  CQor3DAnimation* built = nested->GetAnimations()->GetAt(0);
  CQor3DObject* a = built->GetSpotAt(0)->m_object;
  EXPECT_EQ(a->GetParent(), nested);
  EXPECT_DOUBLE_EQ(a->GetPositionX(), -20.0);
  EXPECT_DOUBLE_EQ(a->GetPositionZ(), -3.0);

  auto picture = [&] {
    m_doc->GetScene()->DeselectAll();
    m_doc->GetCurrentAnimation()->Evaluate(0.0);
    EXPECT_TRUE(m_frame->RouteCommand(ID_VIEW_RESET_FRONT));
    return m_view->ReadPicture();
  };
  const wxImage before = picture();
  const std::string path = File("built.3DQorAnimation");
  ASSERT_TRUE(m_frame->GetDocShell()->SaveTo(path));
  {
    ChooserAnswer answer(path);
    ASSERT_TRUE(m_frame->RouteCommand(ID_FILE_OPEN));
  }
  ASSERT_EQ(m_doc->GetScene()->GetObjectList()->GetSize(), 4.0);
  const wxImage after = picture();
  ASSERT_EQ(before.GetSize(), after.GetSize());
  const size_t bytes = static_cast<size_t>(before.GetWidth()) * static_cast<size_t>(before.GetHeight()) * 3;
  size_t differing = 0;
  for (size_t i = 0; i < bytes; i += 3)
    if (!std::equal(before.GetData() + i, before.GetData() + i + 3, after.GetData() + i)) ++differing;
  EXPECT_EQ(differing, 0u);
}

/*
 * Tests the document's snap commands as routed through the main frame: which ones need a
 * selection, how coordinates round, and how the rounded position is recorded into the current
 * animation's initial spot or the selected sequence's step. It also covers propagation to later
 * sequences, the stored last-snap code that grid snap repeats, and the refusal while the view is
 * playing. SnapTest builds on DocumentTest with the scene and the current animation taken once in
 * SetUp. Its helpers add sequences before cubes so that each cube has a step to inspect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "CMainFrame.h"
#include "CPlorvaneDoc.h"
#include "CPlorvaneView.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "CScene.h"
#include "CommandIds.h"
#include "DocumentFixture.h"
#include "MessageBoxRecorder.h"

namespace {

// The only message box text a snap may show while playing; tests compare the whole list of shown
// texts with it, so a second box or a different wording fails.
const char* const kPlaying = "Can't snap to position when animation is playing";

class SnapTest : public DocumentTest {
 protected:
  // Every test here dereferences m_animation, so the base fixture's document must come with a
  // current animation; the ASSERT stops the test before any use if it does not.
  void SetUp() override {
    DocumentTest::SetUp();
    m_scene = m_doc->GetScene();
    m_animation = m_doc->GetCurrentAnimation();
    ASSERT_NE(m_animation, nullptr);
  }
  void TearDown() override {
    // Playing is switched off before the base tear-down, so a test that returns early from a
    // failed ASSERT while playing does not hand the base fixture a playing view.
    m_view->SetPlaying(false);
    DocumentTest::TearDown();
  }
  // Sequences first, so that the cubes get a step in each.
  void AddSequences(int count) {
    // Each sequence is one unit long, is created by the scene and is appended to the current
    // animation.
    for (int i = 0; i < count; ++i) m_animation->AddSequence(m_scene->CreateSequence(1.0));
  }
  CQor3DObject* CubeAt(float x, float y, float z) {
    CQor3DObject* cube = AddCube("Cube");
    cube->MoveTo(x, y, z, 0);
    return cube;
  }
  CQor3DAnimationSimulStep* Step(int sequence, CQor3DObject* object) {
    // The result is dereferenced without a check by the tests, so the object must have been
    // created after the sequence existed.
    return m_animation->GetSequenceAt(sequence)->FindStep(object);
  }
  // Only the texts are kept, so one vector equality checks both the wording and that the message
  // appeared exactly once.
  std::vector<CString> Texts(const MessageBoxRecorder& boxes) {
    std::vector<CString> texts;
    for (const auto& box : boxes.Shown()) texts.push_back(box.text);
    return texts;
  }

  CScene* m_scene = nullptr;
  CQor3DAnimation* m_animation = nullptr;
};

// The six snap commands are disabled with an empty selection and enabled with one, while Snap to
// Floor has no update rule and reads as enabled even with nothing selected.
TEST_F(SnapTest, TheSnapsNeedASelectionButSnapToFloorDoesNot) {
  CQor3DObject* cube = CubeAt(30, 1, 30);
  const int needSelection[] = {ID_GRID_SNAP_BUTTON, ID_SNAP_X, ID_SNAP_Y, ID_SNAP_Z, ID_SNAP_XY, ID_SNAP_XYZ};
  for (int id : needSelection) EXPECT_EQ(RuleEnabled(id), std::optional<bool>(false)) << id;
  Select({cube});
  for (int id : needSelection) EXPECT_EQ(RuleEnabled(id), std::optional<bool>(true)) << id;
  m_scene->DeselectAll();
  EXPECT_EQ(RuleEnabled(ID_SNAP_TO_FLOOR), std::optional<bool>(true)) << "no rule: enabled as handled";
  Select({cube});
  m_frame->UpdateCommandUI();
  // Checks the ribbon itself after a full UpdateCommandUI pass, not only the rule's answer.
  EXPECT_TRUE(m_frame->GetRibbonIndex().IsEnabled(ID_GRID_SNAP_BUTTON));
}

TEST_F(SnapTest, RoundsHalvesUpAndTheObjectClampsXAndZ) {
  struct Case {
    int command;
    double x, y, z;
    double snappedX, snappedY, snappedZ;
  };
  // Worked cases: X 2.5 gives 3 and 2.49 gives 2, Y -0.5 gives 0 and -1.5 gives -1, so halves go
  // up toward positive; XY changes X and Z and leaves Y at 1.7; 100.6 ends at 100 where rounding
  // alone would give 101, while 99.5 rounds to 100 within the limit.
  const Case cases[] = {
      {ID_SNAP_X, 2.5, 1.3, 40.5, 3, 1.3, 40.5},    {ID_SNAP_X, 2.49, 1.3, 40.5, 2, 1.3, 40.5},
      {ID_SNAP_Y, 30.4, -0.5, 30.4, 30.4, 0, 30.4}, {ID_SNAP_Y, 30.4, -1.5, 30.4, 30.4, -1, 30.4},
      {ID_SNAP_Z, 30.4, 1.3, 12.5, 30.4, 1.3, 13},  {ID_SNAP_XY, 100.6, 1.7, 0.4, 100, 1.7, 0},
      {ID_SNAP_XYZ, 99.5, 2.5, 7.49, 100, 3, 7},    {ID_SNAP_Y, 30.4, -0.3, 30.4, 30.4, 0, 30.4},
      {ID_SNAP_XYZ, 0.4, -0.5, 0.3, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    SCOPED_TRACE(c.x);
    // The cube takes float coordinates, which is why every check uses a 1e-5 tolerance rather than
    // exact equality.
    CQor3DObject* cube = CubeAt(static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z));
    Select({cube});
    m_frame->RouteCommand(c.command);
    EXPECT_NEAR(cube->GetPositionX(), c.snappedX, 1e-5);
    EXPECT_NEAR(cube->GetPositionY(), c.snappedY, 1e-5);
    EXPECT_NEAR(cube->GetPositionZ(), c.snappedZ, 1e-5);
    // With no sequence chosen the snap records into the initial spot, which must hold the same
    // rounded values as the object.
    CQor3DAnimationInitialSpot* spot = m_animation->FindSpot(cube);
    ASSERT_NE(spot, nullptr);
    EXPECT_NEAR(spot->m_x, c.snappedX, 1e-5);
    EXPECT_NEAR(spot->m_y, c.snappedY, 1e-5);
    EXPECT_NEAR(spot->m_z, c.snappedZ, 1e-5);
    // What rounds to zero from below is 0, not -0: the grid would show
    // "-0.00" and the file would keep the sign.
    const double stored[] = {
        spot->m_x, spot->m_y, spot->m_z, cube->GetPositionX(), cube->GetPositionY(), cube->GetPositionZ()};
    // Indexes 0 to 2 are the spot and 3 to 5 the object; the label picks the axis letter from i
    // modulo 3.
    for (int i = 0; i < 6; ++i)
      EXPECT_FALSE(stored[i] == 0.0 && std::signbit(stored[i]))
          << (i < 3 ? "spot " : "object ") << "xyz"[i % 3];
  }
  // The code left behind is the last case's, XYZ, stored as 5.
  EXPECT_EQ(m_doc->GetLastSnap(), 5);
}

TEST_F(SnapTest, SnapYOnTheInitialPositionsRewritesTheWholeSpot) {
  CQor3DObject* cube = CubeAt(30.3f, 2.7f, 41.2f);
  CQor3DAnimationInitialSpot* spot = m_animation->FindSpot(cube);
  // The spot's X, Z and sizes are zeroed so the test can tell a write of Y alone from a rewrite of
  // the whole spot.
  spot->m_x = spot->m_z = 0;
  spot->m_sizeX = spot->m_sizeY = spot->m_sizeZ = 0;
  Select({cube});
  m_frame->RouteCommand(ID_SNAP_Y);
  EXPECT_DOUBLE_EQ(spot->m_y, 3.0);
  EXPECT_NEAR(spot->m_x, 30.3, 1e-5) << "the recording writes the object's whole position";
  EXPECT_NEAR(spot->m_z, 41.2, 1e-5);
  EXPECT_DOUBLE_EQ(spot->m_sizeX, cube->GetSizeX());
  EXPECT_DOUBLE_EQ(spot->m_sizeY, cube->GetSizeY());
  // A positive size keeps the equality above from passing as zero equals zero.
  EXPECT_GT(spot->m_sizeY, 0.0);
  EXPECT_EQ(m_doc->GetLastSnap(), 2);
}

TEST_F(SnapTest, AnOrbitingStepKeepsItsPivotUntilTheRecordingWritesTheObject) {
  AddSequences(1);
  CQor3DObject* cube = CubeAt(12.4f, 1, 30);
  CQor3DAnimationSimulStep* step = Step(0, cube);
  // The step orbits about (10, 1, 10) with a 90 degree turn about Y, so any overwrite of pivot,
  // kind or turn is visible.
  step->Set(cube, true, CQor3DAnimationSimulStep::kOrbit, 10, 1, 10, 0, 90, 0);
  m_doc->SetSequenceIndex(0);
  Select({cube});

  // Playing, the snap is refused whole.
  m_view->SetPlaying(true);
  {
    MessageBoxRecorder boxes;
    m_frame->RouteCommand(ID_SNAP_X);
    EXPECT_EQ(Texts(boxes), std::vector<CString>{kPlaying});
  }
  EXPECT_NEAR(cube->GetPositionX(), 12.4, 1e-5);
  EXPECT_DOUBLE_EQ(step->GetX(), 10.0) << "the pivot stays";
  m_view->SetPlaying(false);

  // Not playing, the recording makes the object's position the target.
  cube->MoveTo(14.6f, 1, 30, 0);
  m_frame->RouteCommand(ID_SNAP_X);
  EXPECT_EQ(step->GetKind(), CQor3DAnimationSimulStep::kOrbit);
  EXPECT_DOUBLE_EQ(step->GetX(), 15.0);
  EXPECT_DOUBLE_EQ(step->GetZ(), 30.0);
  EXPECT_DOUBLE_EQ(step->GetRotationY(), 90.0);
}

TEST_F(SnapTest, PropagationTurnsTheStepsIntoMovesFromTheSelectedSequenceOn) {
  AddSequences(3);
  CQor3DObject* cube = CubeAt(20.6f, 1.4f, 30.2f);
  CQor3DObject* other = CubeAt(50, 1, 50);
  for (int s = 0; s < 3; ++s) {
    // Every step of both cubes starts as a rotate-about at 5, 5, 5, so each overwritten field
    // shows.
    Step(s, cube)->Set(cube, true, CQor3DAnimationSimulStep::kRotateAbout, 5, 5, 5, 0, 0, 0);
    Step(s, other)->Set(other, true, CQor3DAnimationSimulStep::kRotateAbout, 5, 5, 5, 0, 0, 0);
  }
  m_view->SetPropagatePositions(true);
  Select({cube});

  // From the initial positions with propagation on, all three steps of the selected cube become
  // moves to 21, 1, 30 (from 20.6, 1.4, 30.2); the unselected cube's steps keep their kind.
  m_frame->RouteCommand(ID_SNAP_XYZ);
  for (int s = 0; s < 3; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(Step(s, cube)->GetKind(), CQor3DAnimationSimulStep::kMove);
    EXPECT_DOUBLE_EQ(Step(s, cube)->GetX(), 21.0);
    EXPECT_DOUBLE_EQ(Step(s, cube)->GetY(), 1.0);
    EXPECT_DOUBLE_EQ(Step(s, cube)->GetZ(), 30.0);
    EXPECT_EQ(Step(s, other)->GetKind(), CQor3DAnimationSimulStep::kRotateAbout) << "not selected";
  }

  // The steps are reset and the cube moved to 22.6 so the second snap, from sequence 1, can be
  // told apart from the first.
  for (int s = 0; s < 3; ++s)
    Step(s, cube)->Set(cube, true, CQor3DAnimationSimulStep::kRotateAbout, 5, 5, 5, 0, 0, 0);
  cube->MoveTo(22.6f, 1, 30, 0);
  m_doc->SetSequenceIndex(1);
  m_frame->RouteCommand(ID_SNAP_X);
  EXPECT_EQ(Step(0, cube)->GetKind(), CQor3DAnimationSimulStep::kRotateAbout)
      << "before the selected sequence";
  EXPECT_DOUBLE_EQ(Step(0, cube)->GetX(), 5.0);
  for (int s = 1; s < 3; ++s) {
    EXPECT_EQ(Step(s, cube)->GetKind(), CQor3DAnimationSimulStep::kMove);
    EXPECT_DOUBLE_EQ(Step(s, cube)->GetX(), 23.0);
  }
  // The selected sequence's step records where the object stands; the
  // later ones take the command's axes only.
  EXPECT_DOUBLE_EQ(Step(1, cube)->GetY(), 1.0);
  EXPECT_DOUBLE_EQ(Step(2, cube)->GetY(), 5.0) << "only the command's axes";
}

// A new document's code is 4, so grid snap acts as XY here: 30.6 gives 31, 29.4 gives 29, and Y
// keeps 2.6.
TEST_F(SnapTest, GridSnapDoesXYOnANewDocumentThenRepeatsTheLastSnap) {
  EXPECT_EQ(m_doc->GetLastSnap(), 4);
  CQor3DObject* cube = CubeAt(30.6f, 2.6f, 29.4f);
  Select({cube});
  m_frame->RouteCommand(ID_GRID_SNAP_BUTTON);
  EXPECT_NEAR(cube->GetPositionX(), 31.0, 1e-5);
  EXPECT_NEAR(cube->GetPositionY(), 2.6, 1e-5);
  EXPECT_NEAR(cube->GetPositionZ(), 29.0, 1e-5);

  // After Snap Y the code is 2, so grid snap now rounds only Y, 4.6 to 5, and leaves X at 40.6.
  m_frame->RouteCommand(ID_SNAP_Y);
  cube->MoveTo(40.6f, 4.6f, 40.6f, 0);
  m_frame->RouteCommand(ID_GRID_SNAP_BUTTON);
  EXPECT_NEAR(cube->GetPositionX(), 40.6, 1e-5);
  EXPECT_NEAR(cube->GetPositionY(), 5.0, 1e-5);
  EXPECT_EQ(m_doc->GetLastSnap(), 2);
}

TEST_F(SnapTest, WithNothingSelectedOnlyTheCodeChanges) {
  CQor3DObject* cube = CubeAt(30.6f, 2.6f, 29.4f);
  MessageBoxRecorder boxes;
  // Nothing is selected, so the cube stays at 30.6, yet the command's code 5 is still stored.
  m_frame->RouteCommand(ID_SNAP_XYZ);
  EXPECT_NEAR(cube->GetPositionX(), 30.6, 1e-5);
  EXPECT_EQ(m_doc->GetLastSnap(), 5);
  m_frame->RouteCommand(ID_SNAP_TO_FLOOR);
  EXPECT_TRUE(boxes.Shown().empty()) << "the recording of nothing says nothing";
  EXPECT_EQ(m_doc->GetLastSnap(), 6);

  // Without a current animation Snap to Floor does nothing at all; the
  // others still store their code.
  m_doc->SetCurrentAnimation(nullptr);
  Select({cube});
  // With no current animation Snap X still stores its code 1 but leaves the selected cube at 30.6;
  // Snap to Floor then changes neither the code nor Y.
  m_frame->RouteCommand(ID_SNAP_X);
  EXPECT_NEAR(cube->GetPositionX(), 30.6, 1e-5);
  EXPECT_EQ(m_doc->GetLastSnap(), 1);
  m_frame->RouteCommand(ID_SNAP_TO_FLOOR);
  EXPECT_NEAR(cube->GetPositionY(), 2.6, 1e-5);
  EXPECT_EQ(m_doc->GetLastSnap(), 1);
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(SnapTest, SnapToFloorWritesTheFloorOffsetWhateverTheKind) {
  AddSequences(2);
  CQor3DObject* cube = CubeAt(30, 7, 30);
  cube->SetSizeY(4);
  const double floor = m_scene->GetFloorOffset(cube);
  ASSERT_GT(floor, 0.0);
  // The orbit pivot's Y of 9 is what the floor offset must replace once the snap is allowed.
  Step(0, cube)->Set(cube, true, CQor3DAnimationSimulStep::kOrbit, 10, 9, 10, 0, 0, 0);
  m_doc->SetSequenceIndex(0);
  Select({cube});
  m_view->SetPlaying(true);
  MessageBoxRecorder boxes;
  m_frame->RouteCommand(ID_SNAP_TO_FLOOR);
  EXPECT_EQ(Texts(boxes), std::vector<CString>{kPlaying}) << "one refusal for the whole selection";
  EXPECT_NEAR(cube->GetPositionY(), 7, 1e-5) << "nothing changes while playing";
  EXPECT_DOUBLE_EQ(Step(0, cube)->GetY(), 9);
  m_view->SetPlaying(false);
  // After stopping, the floor offset goes into both the object's Y and the step's Y, the orbit
  // kind stays, and the code becomes 6.
  m_frame->RouteCommand(ID_SNAP_TO_FLOOR);
  EXPECT_NEAR(cube->GetPositionY(), floor, 1e-5);
  EXPECT_DOUBLE_EQ(Step(0, cube)->GetY(), floor);
  EXPECT_EQ(Step(0, cube)->GetKind(), CQor3DAnimationSimulStep::kOrbit);
  EXPECT_EQ(m_doc->GetLastSnap(), 6);
}

// The player plays the stored records: a snap while it plays would leave
// the picture and the records apart, so it changes nothing and says so once.
TEST_F(SnapTest, WhilePlayingASnapChangesNothingAndSaysSoOnce) {
  CQor3DObject* a = CubeAt(10.6f, 1, 10);
  CQor3DObject* b = CubeAt(20.4f, 1, 10);
  Select({a, b});
  // The flag is cleared first so the test can show that a refused snap does not mark the document
  // modified.
  m_doc->SetModifiedFlag(false);
  m_view->SetPlaying(true);
  MessageBoxRecorder boxes;
  m_frame->RouteCommand(ID_SNAP_X);
  EXPECT_EQ(Texts(boxes), (std::vector<CString>{kPlaying}));
  EXPECT_NEAR(a->GetPositionX(), 10.6, 1e-5);
  EXPECT_NEAR(b->GetPositionX(), 20.4, 1e-5);
  // The spot still holds 30 from when the cube was added: CubeAt's MoveTo records nothing, and the
  // refused snap records nothing either.
  EXPECT_DOUBLE_EQ(m_animation->FindSpot(a)->m_x, 30.0) << "where the cube was added";
  EXPECT_DOUBLE_EQ(m_animation->FindSpot(b)->m_x, 30.0);
  EXPECT_FALSE(m_doc->IsModified());
}

}  // namespace

/*
 * These tests drive the document's view with synthetic wxMouseEvents sent straight to its event
 * handler, aimed at the window pixel where each object's centre is projected. The fixture keeps
 * the left and right button state so every event reports the buttons held. It reads the selection,
 * the animation's initial spots and the sequences' steps back from the document. The tests check
 * Ctrl and Shift selection, where drags, resizes, right-button releases and wheel turns get
 * recorded, and that nothing is recorded without a current animation or while playing.
 */
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/listbox.h>

#include "CDefinedObjectsDlg.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CommandIds.h"
#include "DocumentFixture.h"
#include "MessageBoxRecorder.h"
#include "ViewProjection.h"

namespace {

// Bit flags, combined with |, that Send tests one bit at a time.
enum Modifier { kNone = 0, kCtrl = 1, kShift = 2 };

}  // namespace

// The real view with synthetic mouse events, at the window point where the
// drawing shows an object's centre.
class ViewMouseTest : public DocumentTest {
 protected:
  // Routes the command through the frame as a menu would, expects it to be handled, and returns
  // the scene's last object, taken to be the one just added.
  CQor3DObject* Add(int command = ID_ADD_CUBE) {
    EXPECT_TRUE(m_frame->RouteCommand(command));
    CQor3DObjectList* objects = m_doc->GetScene()->GetObjectList();
    return objects->GetAt(objects->GetSize() - 1);
  }
  // Where the frame as drawn now shows the world point, in window pixels
  // from the top left.
  wxPoint Projected(double x, double y, double z) { return ProjectedInView(m_view, x, y, z); }
  // Tests click here, so they rely on the object's drawing covering its projected centre.
  wxPoint CentreOf(CQor3DObject* object) {
    return Projected(object->GetPositionX(), object->GetPositionY(), object->GetPositionZ());
  }
  // Events go through ProcessEvent synchronously, so the document can be checked on the next line;
  // with a delta of 120, a wheel value of ±120 is one notch.
  void Send(wxEventType type, wxPoint at, int modifiers = kNone, int wheel = 0) {
    wxMouseEvent event(type);
    event.SetEventObject(m_view);
    event.SetId(m_view->GetId());
    event.m_x = at.x;
    event.m_y = at.y;
    event.m_controlDown = (modifiers & kCtrl) != 0;
    event.m_shiftDown = (modifiers & kShift) != 0;
    event.m_leftDown = m_left;
    event.m_rightDown = m_right;
    event.m_wheelRotation = wheel;
    event.m_wheelDelta = 120;
    event.m_linesPerAction = 3;
    m_view->GetEventHandler()->ProcessEvent(event);
  }
  // m_left is set before sending, so this event and the motions after it report the left button
  // held.
  void Press(wxPoint at, int modifiers = kNone) {
    m_left = true;
    Send(wxEVT_LEFT_DOWN, at, modifiers);
  }
  // Cleared first, so the up event already reports the button released.
  void Release(wxPoint at, int modifiers = kNone) {
    m_left = false;
    Send(wxEVT_LEFT_UP, at, modifiers);
  }
  // Both halves carry the same modifiers.
  void Click(wxPoint at, int modifiers = kNone) {
    Press(at, modifiers);
    Release(at, modifiers);
  }
  // A click that selects, then a press on the selected object at from,
  // moves in steps to to, a release there.
  void Drag(wxPoint from, wxPoint to, int modifiers = kNone) {
    // The selecting click has no modifiers; only the press, motions and release of the drag get
    // them.
    Click(from);
    PressAndMove(from, to, modifiers);
  }
  // Each of the eight motions lands at i/8 of the way, truncated; for 60 pixels the x offsets are
  // 7, 15, 22, 30, 37, 45, 52 and 60, so the last motion reaches to exactly.
  void PressAndMove(wxPoint from, wxPoint to, int modifiers) {
    Press(from, modifiers);
    for (int i = 1; i <= 8; ++i)
      Send(wxEVT_MOTION, from + wxPoint((to.x - from.x) * i / 8, (to.y - from.y) * i / 8), modifiers);
    Release(to, modifiers);
  }
  // Copied into a std::vector so EXPECT_EQ can compare the selection, in order, with a list.
  std::vector<CQor3DObject*> Selected() {
    CTypedPtrArray<CPtrArray, CQor3DObject*> selected;
    m_doc->GetScene()->GetSelectedObjects(selected);
    std::vector<CQor3DObject*> result;
    result.reserve(static_cast<size_t>(selected.GetSize()));
    for (int i = 0; i < selected.GetSize(); ++i) result.push_back(selected.GetAt(i));
    return result;
  }
  // Looks the spot up through the current animation, so the animation must be set.
  CQor3DAnimationInitialSpot* Spot(CQor3DObject* object) {
    return m_doc->GetCurrentAnimation()->FindSpot(object);
  }
  // sequence is the index of the sequence in the current animation.
  CQor3DAnimationSimulStep* Step(int sequence, CQor3DObject* object) {
    return m_doc->GetCurrentAnimation()->GetSequenceAt(sequence)->FindStep(object);
  }
  // Sequences of the current animation, each with a step for every object.
  void AddSequences(int count) {
    // Each sequence gets a length of 1.0/count, so two sequences last 0.5 each.
    for (int i = 0; i < count; ++i)
      m_doc->GetCurrentAnimation()->AddSequence(m_doc->GetScene()->CreateSequence(1.0 / count));
    // Without this, objects added before the sequences would have no steps, and Step would find
    // none.
    m_doc->RegisterObjectsInAnimations();
  }
  CDefinedObjectsDlg* ObjectList() { return m_frame->GetObjectDefinitionDlg(); }

  // Copied into every event's m_leftDown by Send; only Press and Release change it.
  bool m_left = false;
  // Only the right-drag test sets it directly before sending a right-button release.
  bool m_right = false;
};

// For each aspect ratio the test waits until the view has its new client size and draws at it, so
// the projection matches what is drawn.
TEST_F(ViewMouseTest, AClickAtAnObjectsCentreSelectsItInAWideASquareAndATallWindow) {
  CQor3DObject* cube = Add();
  const wxSize sizes[] = {{640, 240}, {400, 400}, {240, 560}};
  for (const wxSize& size : sizes) {
    m_view->SetSize(size);
    ASSERT_TRUE(WaitFor([&] { return m_view->GetClientSize() == size && DrawsAtItsSize(m_view); },
                        "the view drawn at its new size"));
    Click(CentreOf(cube));
    EXPECT_EQ(Selected(), std::vector<CQor3DObject*>{cube}) << size.x << "x" << size.y;
    // A click away from it deselects again.
    Click(wxPoint(2, 2));
    EXPECT_TRUE(Selected().empty()) << size.x << "x" << size.y;
  }
}

// The object list dialog follows the selection: its Delete button and its first row come and go
// with the cube, while the mouse mode stays at 1 through both clicks.
TEST_F(ViewMouseTest, AClickOnEmptySpaceDeselectsAllAndDisablesDelete) {
  CQor3DObject* cube = Add();
  wxButton* remove = ObjectList()->GetDeleteButton();
  ASSERT_NE(remove, nullptr);
  EXPECT_FALSE(remove->IsEnabled());
  Click(CentreOf(cube));
  ASSERT_EQ(Selected().size(), 1u);
  EXPECT_TRUE(remove->IsEnabled());
  EXPECT_TRUE(ObjectList()->GetObjectList()->IsSelected(0));
  EXPECT_EQ(m_doc->GetScene()->GetMouseMode(), 1);

  Click(wxPoint(2, 2));
  EXPECT_TRUE(Selected().empty());
  EXPECT_FALSE(remove->IsEnabled());
  EXPECT_FALSE(ObjectList()->GetObjectList()->IsSelected(0));
  EXPECT_FALSE(m_doc->GetScene()->IsMultiSelect());
  EXPECT_EQ(m_doc->GetScene()->GetMouseMode(), 1);
}

// X positions 28 and 32 keep the two cubes' centres apart, so each click hits one object; Ctrl
// with Shift replaces the selection instead of adding to it.
TEST_F(ViewMouseTest, CtrlAddsToTheSelectionButCtrlWithShiftDoesNot) {
  CQor3DObject* left = Add();
  CQor3DObject* right = Add();
  left->SetPositionX(28);
  right->SetPositionX(32);
  Click(CentreOf(left));
  Click(CentreOf(right), kCtrl);
  EXPECT_EQ(Selected(), (std::vector<CQor3DObject*>{left, right}));

  Click(CentreOf(left));
  EXPECT_EQ(Selected(), std::vector<CQor3DObject*>{left});
  Click(CentreOf(right), kCtrl | kShift);
  EXPECT_EQ(Selected(), std::vector<CQor3DObject*>{right});
}

// The key-down events set the view's remembered Ctrl and Shift, and the scene's flags are set by
// hand; a plain motion must clear all four.
TEST_F(ViewMouseTest, ModifiersComeFromEachMouseEventNotFromRememberedKeys) {
  // Ctrl and Shift went down in the view and came up in another window.
  for (int key : {int(WXK_CONTROL), int(WXK_SHIFT)}) {
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = key;
    down.m_controlDown = true;
    down.m_shiftDown = key == WXK_SHIFT;
    down.SetEventObject(m_view);
    m_view->GetEventHandler()->ProcessEvent(down);
  }
  ASSERT_TRUE(m_view->IsCtrlDown());
  ASSERT_TRUE(m_view->IsShiftDown());
  m_doc->GetScene()->SetMultiSelect(TRUE);
  m_doc->GetScene()->SetShiftDown(TRUE);
  Send(wxEVT_MOTION, wxPoint(5, 5));
  EXPECT_FALSE(m_view->IsCtrlDown());
  EXPECT_FALSE(m_view->IsShiftDown());
  EXPECT_FALSE(m_doc->GetScene()->IsMultiSelect());
  EXPECT_FALSE(m_doc->GetScene()->IsShiftDown());

  // Held while the mouse moves, they count.
  Send(wxEVT_MOTION, wxPoint(6, 5), kShift);
  EXPECT_TRUE(m_view->IsShiftDown());
  EXPECT_TRUE(m_doc->GetScene()->IsShiftDown());
  // A motion without Shift sets it back to up.
  Send(wxEVT_MOTION, wxPoint(7, 5));
}

// With propagation on, both sequences' steps must take the dragged position as well as the spot;
// ASSERT_GT first proves the drag moved the cube at all.
TEST_F(ViewMouseTest, DraggingWithTheInitialPositionsSelectedMovesTheSpotAndPropagates) {
  CQor3DObject* cube = Add();
  AddSequences(2);
  m_view->SetPropagatePositions(true);
  const double x0 = cube->GetPositionX();
  const wxPoint from = CentreOf(cube);
  Drag(from, from + wxPoint(60, 0));
  ASSERT_GT(cube->GetPositionX(), x0 + 0.1);
  CQor3DAnimationInitialSpot* spot = Spot(cube);
  EXPECT_DOUBLE_EQ(spot->m_x, cube->GetPositionX());
  EXPECT_DOUBLE_EQ(spot->m_z, cube->GetPositionZ());
  for (int s = 0; s < 2; ++s) {
    EXPECT_DOUBLE_EQ(Step(s, cube)->GetX(), cube->GetPositionX()) << s;
    EXPECT_DOUBLE_EQ(Step(s, cube)->GetZ(), cube->GetPositionZ()) << s;
  }
}

// Selecting is looking: clicks on an object, with the initial positions or
// a sequence selected, leave the document unmodified; a drag marks it.
TEST_F(ViewMouseTest, AClickOnlySelectsWhileADragMarksTheDocument) {
  // Each of -1 (the initial positions) and sequences 0 and 1 gets two clicks, the second on an
  // already selected object; the modified flag is cleared before each.
  CQor3DObject* cube = Add();
  AddSequences(2);
  m_view->SetPropagatePositions(true);
  const wxPoint at = CentreOf(cube);
  for (int sequence : {-1, 0, 1}) {
    m_doc->SetSequenceIndex(sequence);
    m_doc->SetModifiedFlag(false);
    Click(at);
    Click(at);
    ASSERT_TRUE(cube->IsSelected()) << sequence;
    EXPECT_FALSE(m_doc->IsModified()) << sequence;
  }
  Drag(at, at + wxPoint(40, 0));
  EXPECT_TRUE(m_doc->IsModified());
}

// Sequence 1 is selected and propagation is off, so dragging 40 pixels left changes only step 1;
// the spot and step 0 keep their values.
TEST_F(ViewMouseTest, DraggingWithASequenceSelectedMovesItsStepAndAPivotStepOnlyByPropagation) {
  CQor3DObject* moved = Add();
  CQor3DObject* pivoting = Add();
  moved->SetPositionX(27);
  pivoting->SetPositionX(33);
  AddSequences(2);
  m_doc->SetSequenceIndex(1);
  const double spotX = Spot(moved)->m_x;
  const double firstX = Step(0, moved)->GetX();

  wxPoint from = CentreOf(moved);
  Drag(from, from + wxPoint(-40, 0));
  EXPECT_DOUBLE_EQ(Step(1, moved)->GetX(), moved->GetPositionX());
  EXPECT_DOUBLE_EQ(Spot(moved)->m_x, spotX);  // the initial spot stays
  EXPECT_NE(Step(1, moved)->GetX(), firstX);
  EXPECT_DOUBLE_EQ(Step(0, moved)->GetX(), firstX);

  // A step that turns about a pivot keeps its pivot ...
  Step(1, pivoting)->SetKind(CQor3DAnimationSimulStep::kRotateAbout);
  Step(1, pivoting)->SetX(5);
  from = CentreOf(pivoting);
  Drag(from, from + wxPoint(40, 0));
  EXPECT_DOUBLE_EQ(Step(1, pivoting)->GetX(), 5.0);
  // ... and takes the object's matrix.
  EXPECT_TRUE(std::equal(pivoting->GetMatrix(), pivoting->GetMatrix() + 16, Step(1, pivoting)->GetMatrix()));
  // Propagation overwrites it, from the selected sequence on.
  m_view->SetPropagatePositions(true);
  const double pivotFirstX = Step(0, pivoting)->GetX();
  from = CentreOf(pivoting);
  Drag(from, from + wxPoint(30, 0));
  EXPECT_DOUBLE_EQ(Step(1, pivoting)->GetX(), pivoting->GetPositionX());
  EXPECT_DOUBLE_EQ(Step(0, pivoting)->GetX(), pivotFirstX);
}

// The resize goes into the spot's size even though sequence 0 is selected.
TEST_F(ViewMouseTest, AResizeGoesIntoTheInitialSpotEvenWithASequenceSelected) {
  CQor3DObject* cube = Add();
  AddSequences(1);
  m_doc->SetSequenceIndex(0);
  const double size = cube->GetSizeX();
  const wxPoint from = CentreOf(cube);
  Click(from);
  // A Shift drag on the corner handle.
  m_doc->GetScene()->ActivateCornerHandle();
  PressAndMove(from, from + wxPoint(50, 0), kShift);
  ASSERT_GT(cube->GetSizeX(), size);
  EXPECT_DOUBLE_EQ(Spot(cube)->m_sizeX, cube->GetSizeX());
  EXPECT_DOUBLE_EQ(Spot(cube)->m_sizeY, cube->GetSizeY());
}

// Step 0 turns 10 and sequence 1 is selected, so setting the cube to 35 and releasing the right
// button records 35 - 10 = 25 in step 1; step 2's 7 is expected to become 0.
TEST_F(ViewMouseTest, ARightDragRecordsTheTurnLeftAfterTheEarlierSequences) {
  CQor3DObject* cube = Add();
  AddSequences(3);
  m_view->SetPropagateRotations(true);
  Step(0, cube)->SetRotationY(10);
  Step(2, cube)->SetRotationY(7);
  m_doc->SetSequenceIndex(1);
  Click(CentreOf(cube));
  ASSERT_EQ(Selected().size(), 1u);
  // The turn about the Y handle that a right drag makes.
  m_doc->GetScene()->ActivateAxisHandleY();
  ASSERT_TRUE(cube->IsAxisHandleActiveY());
  cube->SetRotationY(35);
  m_right = false;
  Send(wxEVT_RIGHT_UP, CentreOf(cube));
  EXPECT_DOUBLE_EQ(Step(1, cube)->GetRotationY(), cube->GetRotationY() - 10);
  EXPECT_TRUE(std::equal(cube->GetMatrix(), cube->GetMatrix() + 16, Step(1, cube)->GetMatrix()));
  // The later sequence turns no further.
  EXPECT_DOUBLE_EQ(Step(2, cube)->GetRotationY(), 0.0);
  EXPECT_FALSE(cube->IsAxisHandleActiveY());

  // With the initial positions selected the spot takes the angle.
  m_doc->SetSequenceIndex(-1);
  m_doc->GetScene()->ActivateAxisHandleY();
  cube->SetRotationY(20);
  Send(wxEVT_RIGHT_UP, CentreOf(cube));
  EXPECT_DOUBLE_EQ(Spot(cube)->m_rotY, cube->GetRotationY());
  EXPECT_TRUE(Spot(cube)->m_hasMatrix);
}

// A notch of -120 raises the camera by 0.5 and +120 lowers it again; with the cube selected, -120
// lifts it by 0.2 and the spot follows.
TEST_F(ViewMouseTest, TheWheelLiftsTheSelectionOrMovesTheCamera) {
  CQor3DObject* cube = Add();
  AddSequences(1);
  const double camera = m_doc->GetScene()->GetCameraPositionY();
  // Nothing selected: the camera rises for a turn towards the user.
  Send(wxEVT_MOUSEWHEEL, wxPoint(5, 5), kNone, -120);
  EXPECT_DOUBLE_EQ(m_doc->GetScene()->GetCameraPositionY(), camera + 0.5);
  Send(wxEVT_MOUSEWHEEL, wxPoint(5, 5), kNone, 120);
  EXPECT_DOUBLE_EQ(m_doc->GetScene()->GetCameraPositionY(), camera);

  Click(CentreOf(cube));
  const double y = cube->GetPositionY();
  Send(wxEVT_MOUSEWHEEL, wxPoint(5, 5), kNone, -120);
  EXPECT_NEAR(cube->GetPositionY(), y + 0.2, 1e-6);
  EXPECT_DOUBLE_EQ(Spot(cube)->m_y, cube->GetPositionY());
  // With a sequence selected the step's target follows, whatever its kind.
  m_doc->SetSequenceIndex(0);
  // An orbit step still takes the new Y: +120 brings the cube back to y and step 0 follows it.
  Step(0, cube)->SetKind(CQor3DAnimationSimulStep::kOrbit);
  Send(wxEVT_MOUSEWHEEL, wxPoint(5, 5), kNone, 120);
  EXPECT_NEAR(cube->GetPositionY(), y, 1e-6);
  EXPECT_DOUBLE_EQ(Step(0, cube)->GetY(), cube->GetPositionY());
}

// The spot pointer is read before the animation is cleared, since Spot needs a current animation;
// the drag changes nothing and shows nothing, and the double click shows exactly two messages in
// this order.
TEST_F(ViewMouseTest, WithoutACurrentAnimationEditsRecordNothingAndADoubleClickSaysWhy) {
  CQor3DObject* cube = Add();
  CQor3DAnimationInitialSpot* spot = Spot(cube);
  const double x = spot->m_x;
  m_doc->SetCurrentAnimation(nullptr);
  MessageBoxRecorder boxes;
  const wxPoint from = CentreOf(cube);
  Drag(from, from + wxPoint(40, 0));
  EXPECT_DOUBLE_EQ(spot->m_x, x);
  EXPECT_TRUE(boxes.Shown().empty());

  Send(wxEVT_LEFT_DCLICK, CentreOf(cube));
  ASSERT_EQ(boxes.Shown().size(), 2u);
  EXPECT_EQ(boxes.Shown()[0].text,
            "Please select an animation sequence first before editing the object detail");
  EXPECT_EQ(boxes.Shown()[1].text,
            "No object selected. Please select an animation sequence first, then select the object needed");
}

// The drag runs while the view is set to play at frame rate 0, and the spot must keep its x.
TEST_F(ViewMouseTest, WhilePlayingADragRecordsNothing) {
  CQor3DObject* cube = Add();
  const double x = Spot(cube)->m_x;
  m_view->SetFrameRate(0);
  m_view->SetPlaying(true);
  const wxPoint from = CentreOf(cube);
  Drag(from, from + wxPoint(40, 0));
  m_view->SetPlaying(false);
  EXPECT_DOUBLE_EQ(Spot(cube)->m_x, x);
}

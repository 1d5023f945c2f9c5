/*
 * Drives the real view with synthetic key events to test how arrows and the X and Z keys move,
 * resize (Shift) or turn (Ctrl) the selection. Each edit is recorded into the initial spot or the
 * selected sequence's step, with optional propagation to later sequences. Other tests cover
 * Delete, Shift+Delete and Alt+Backspace, the absence of Ctrl+X and Ctrl+Z accelerators, and how
 * the view tracks modifiers across focus loss. ViewKeysTest sends each key through the char hook
 * first and then as a key-down, and its helpers copy positions, sizes, angles, step targets, turns
 * and matrices into vectors so whole triples and matrices compare with one EXPECT_EQ.
 */
#include <gtest/gtest.h>

#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/xrc/xmlres.h>

#include <memory>
#include <vector>

#include "CDefinedObjectsDlg.h"
#include "CKeyAccelerators.h"
#include "CMainFrame.h"
#include "CNewAnimationDefinitionDlg.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DTypeCode.h"
#include "DocumentFixture.h"
#include "MessageBoxRecorder.h"

namespace {

// Bit flags, combined with | so one int carries any mix of modifiers.
enum Modifier { kNone = 0, kCtrl = 1, kShift = 2, kAlt = 4 };

const char* const kSelectFirst =
    "Please make sure an Animation and an Animation Sequence are selected before modifying objects.";
const char* const kDeleteQuestion =
    "Deleting the object(s) cannot be undone. Would you like to proceed with the object delete?";

typedef std::vector<double> Values;

// Copies the 16 doubles of a 4 by 4 matrix so two matrices compare by value.
Values Matrix(const double* m) { return Values(m, m + 16); }

// The real view with synthetic key events, sent the way the toolkit sends
// them: the frame's hook first (where the accelerators are), then the
// key-down to the view unless the hook took the key.
class ViewKeysTest : public DocumentTest {
 protected:
  // Fills the key code and modifier fields directly from the flags, with no toolkit lookup.
  static wxKeyEvent MakeKey(wxEventType type, int code, int modifiers) {
    wxKeyEvent event(type);
    event.m_keyCode = code;
    event.m_controlDown = (modifiers & kCtrl) != 0;
    event.m_shiftDown = (modifiers & kShift) != 0;
    event.m_altDown = (modifiers & kAlt) != 0;
    return event;
  }
  void KeyDown(int code, int modifiers) {
    wxKeyEvent hook = MakeKey(wxEVT_CHAR_HOOK, code, modifiers);
    hook.SetEventObject(m_view);
    // The hook counts as taken only when a handler processed it without allowing the next event;
    // then the key-down is withheld, as the toolkit does.
    const bool taken = m_view->GetEventHandler()->ProcessEvent(hook) && !hook.IsNextEventAllowed();
    if (taken) return;
    wxKeyEvent down = MakeKey(wxEVT_KEY_DOWN, code, modifiers);
    down.SetEventObject(m_view);
    m_view->GetEventHandler()->ProcessEvent(down);
  }
  void KeyUp(int code, int modifiers) {
    wxKeyEvent up = MakeKey(wxEVT_KEY_UP, code, modifiers);
    up.SetEventObject(m_view);
    m_view->GetEventHandler()->ProcessEvent(up);
  }
  // The modifiers pressed, the key pressed and released, the modifiers
  // released.
  void Type(int code, int modifiers = kNone) {
    if (modifiers & kCtrl) KeyDown(WXK_CONTROL, kCtrl);
    if (modifiers & kShift) KeyDown(WXK_SHIFT, modifiers & (kCtrl | kShift));
    if (modifiers & kAlt) KeyDown(WXK_ALT, modifiers);
    KeyDown(code, modifiers);
    KeyUp(code, modifiers);
    if (modifiers & kAlt) KeyUp(WXK_ALT, modifiers & ~kAlt);
    if (modifiers & kShift) KeyUp(WXK_SHIFT, modifiers & kCtrl);
    if (modifiers & kCtrl) KeyUp(WXK_CONTROL, kNone);
  }
  // Only the first object goes through the scene's SelectObject, after DeselectAll; the rest set
  // their own flag, so the scene call is made once per selection.
  void Select(std::initializer_list<CQor3DObject*> objects) {
    CScene* scene = m_doc->GetScene();
    scene->DeselectAll();
    bool first = true;
    for (CQor3DObject* object : objects) {
      if (first)
        scene->SelectObject(object);
      else
        object->SetSelected(true);
      first = false;
    }
  }
  CQor3DAnimation* Animation() { return m_doc->GetCurrentAnimation(); }
  CQor3DAnimationSequence* AddSequence(double length) {
    CQor3DAnimationSequence* sequence = m_doc->GetScene()->CreateSequence(length);
    Animation()->AddSequence(sequence);
    // Registering after the sequence is added gives objects created earlier a step in it, which
    // Step relies on.
    m_doc->RegisterObjectsInAnimations();
    return sequence;
  }
  CQor3DAnimationInitialSpot* Spot(CQor3DObject* object) { return Animation()->FindSpot(object); }
  CQor3DAnimationSimulStep* Step(int sequence, CQor3DObject* object) {
    return Animation()->GetSequenceAt(sequence)->FindStep(object);
  }
  static Values Position(CQor3DObject* o) {
    return {o->GetPositionX(), o->GetPositionY(), o->GetPositionZ()};
  }
  static Values Size(CQor3DObject* o) { return {o->GetSizeX(), o->GetSizeY(), o->GetSizeZ()}; }
  static Values Angles(CQor3DObject* o) {
    return {o->GetRotationAngleX(), o->GetRotationAngleY(), o->GetRotationAngleZ()};
  }
  static Values Target(CQor3DAnimationSimulStep* s) { return {s->GetX(), s->GetY(), s->GetZ()}; }
  static Values Turn(CQor3DAnimationSimulStep* s) {
    return {s->GetRotationX(), s->GetRotationY(), s->GetRotationZ()};
  }
  static Values SpotPosition(CQor3DAnimationInitialSpot* s) { return {s->m_x, s->m_y, s->m_z}; }
  static Values SpotSize(CQor3DAnimationInitialSpot* s) { return {s->m_sizeX, s->m_sizeY, s->m_sizeZ}; }
  static Values SpotAngles(CQor3DAnimationInitialSpot* s) { return {s->m_rotX, s->m_rotY, s->m_rotZ}; }
  CNewAnimationDefinitionDlg* Controller() { return m_frame->GetAnimationControllerDlg(); }
};

// Works on a copy and changes one axis, so the original snapshot stays intact for other
// expectations.
Values Plus(Values values, int axis, double delta) {
  values[axis] += delta;
  return values;
}

}  // namespace

// Axis 0 is X, 1 is Y and 2 is Z: Up and Down move along Z, Left and Right along X, and X and Z
// along Y. Each key is tried with no modifier, Shift and Ctrl, on the initial spot and on sequence
// 0.
TEST_F(ViewKeysTest, EachKeyMovesResizesOrTurnsAndRecordsIntoTheSpotOrTheStep) {
  struct Key {
    int code;
    int axis;
    int sign;
  };
  const Key keys[] = {{WXK_UP, 2, -1},    {WXK_DOWN, 2, +1}, {WXK_LEFT, 0, -1},
                      {WXK_RIGHT, 0, +1}, {'X', 1, +1},      {'Z', 1, -1}};
  AddSequence(1.0);
  int made = 0;
  for (int sequence : {-1, 0}) {
    for (int modifiers : {kNone, kShift, kCtrl}) {
      for (const Key& key : keys) {
        SCOPED_TRACE(testing::Message()
                     << "key " << key.code << " modifiers " << modifiers << " sequence " << sequence);
        // A fresh, uniquely named cube per case keeps one case's edits out of the next.
        CQor3DObject* cube = AddCube(wxString::Format("Cube %d", ++made).c_str());
        // Turned by 10 about each axis while nothing adds up.
        cube->SetRotationX(10);
        cube->SetRotationY(10);
        cube->SetRotationZ(10);
        Select({cube});
        m_doc->SetSequenceIndex(sequence);
        CQor3DAnimationInitialSpot* spot = Spot(cube);
        CQor3DAnimationSimulStep* step = Step(0, cube);
        // Snapshots taken before typing, so each expectation is the old value plus at most one
        // change of 0.25 or 5 degrees.
        const Values position = Position(cube), size = Size(cube), angles = Angles(cube);
        const Values spotPosition = SpotPosition(spot), spotSize = SpotSize(spot),
                     spotAngles = SpotAngles(spot);
        const Values target = Target(step), turn = Turn(step), stepMatrix = Matrix(step->GetMatrix());
        const Values spotMatrix = Matrix(spot->m_matrix);
        Type(key.code, modifiers);

        Values expectedPosition = position, expectedSize = size, expectedAngles = angles;
        if (modifiers == kNone) expectedPosition = Plus(position, key.axis, key.sign * 0.25);
        if (modifiers == kShift) expectedSize = Plus(size, key.axis, key.sign * 0.25);
        // With Ctrl held the object adds the turn to its angle.
        if (modifiers == kCtrl) expectedAngles = Plus(angles, key.axis, key.sign * 5.0);
        EXPECT_EQ(Position(cube), expectedPosition);
        EXPECT_EQ(Size(cube), expectedSize);
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(Angles(cube)[axis], expectedAngles[axis], 1e-5);
        // The size goes to the spot whichever record is edited.
        EXPECT_EQ(SpotSize(spot), modifiers == kShift ? Plus(spotSize, key.axis, key.sign * 0.25) : spotSize);
        // On the initial spot a move copies the object's position into the spot, a turn copies its
        // angle, and the spot's matrix becomes the object's, while the step stays as it was.
        if (sequence < 0) {
          EXPECT_EQ(SpotPosition(spot), modifiers == kNone ? Position(cube) : spotPosition);
          // The expected spot angle is the object's new angle, so the spot takes the absolute
          // angle rather than adding 5 to its own.
          EXPECT_EQ(SpotAngles(spot), modifiers == kCtrl ? Plus(spotAngles, key.axis,
                                                                Angles(cube)[key.axis] - spotAngles[key.axis])
                                                         : spotAngles);
          EXPECT_EQ(Matrix(spot->m_matrix), Matrix(cube->GetMatrix()));
          EXPECT_EQ(Target(step), target);
          EXPECT_EQ(Turn(step), turn);
          EXPECT_EQ(Matrix(step->GetMatrix()), stepMatrix);
        } else {
          // On a sequence the step's target moves by 0.25 and its turn by 5, its matrix becomes
          // the object's, and the spot stays as it was.
          EXPECT_EQ(Target(step), modifiers == kNone ? Plus(target, key.axis, key.sign * 0.25) : target);
          EXPECT_EQ(Turn(step), modifiers == kCtrl ? Plus(turn, key.axis, key.sign * 5.0) : turn);
          EXPECT_EQ(Matrix(step->GetMatrix()), Matrix(cube->GetMatrix()));
          EXPECT_EQ(SpotPosition(spot), spotPosition);
          EXPECT_EQ(SpotAngles(spot), spotAngles);
          EXPECT_EQ(Matrix(spot->m_matrix), spotMatrix);
        }
        // Once Type has released every modifier, none may still read as held, in the view or in
        // the scene's multi-select.
        EXPECT_FALSE(m_view->IsCtrlDown());
        EXPECT_FALSE(m_view->IsShiftDown());
        EXPECT_FALSE(m_doc->GetScene()->IsMultiSelect());
      }
    }
  }
}

TEST_F(ViewKeysTest, TwoSelectedObjectsMoveTogetherEachIntoItsOwnStep) {
  CQor3DObject* a = AddCube("A");
  CQor3DObject* b = AddCube("B");
  b->SetPositionX(40);
  AddSequence(1.0);
  Step(0, b)->SetX(41);
  Select({a, b});
  m_doc->SetSequenceIndex(0);
  const double stepA = Step(0, a)->GetX();
  Type(WXK_RIGHT);
  // Both cubes move by 0.25 from 30 and 40.
  EXPECT_EQ(a->GetPositionX(), 30.25);
  EXPECT_EQ(b->GetPositionX(), 40.25);
  EXPECT_EQ(Step(0, a)->GetX(), stepA + 0.25);
  // B's step was set to 41, not to its object's 40, so 41.25 shows each step is moved by its own
  // delta rather than set to the object's position.
  EXPECT_EQ(Step(0, b)->GetX(), 41.25);
}

TEST_F(ViewKeysTest, ShrinkingPastZeroStoresZeroWhileTheObjectKeepsItsSmallest) {
  // A cylinder keeps its smallest size itself (a cube would keep 0).
  m_view->MakeCurrent();
  CQor3DObject* drum = m_doc->GetScene()->CreateObject(CQor3DTypeCode::kCylinder);
  drum->SetName("Drum");
  // Registered after adding so the drum gets a spot to inspect.
  m_doc->GetScene()->AddObject(drum, 30, 0.5f, 30, 0);
  m_doc->RegisterObjectsInAnimations();
  drum->SetSizeZ(0.2f);
  Select({drum});
  // Shrinking 0.2 by 0.25 would give -0.05; the cylinder reports 0.01 while the spot stores 0.
  Type(WXK_UP, kShift);
  EXPECT_FLOAT_EQ(static_cast<float>(drum->GetSizeZ()), 0.01f);
  EXPECT_EQ(Spot(drum)->m_sizeZ, 0.0);
}

TEST_F(ViewKeysTest, KeysPropagateAbsoluteAnglesAndPositionsFromTheSelectedSequenceOn) {
  CQor3DObject* cube = AddCube("Box");
  for (int i = 0; i < 3; ++i) AddSequence(1.0 / 3);
  Select({cube});
  m_view->SetPropagatePositions(true);
  m_view->SetPropagateRotations(true);
  const Values before = Turn(Step(0, cube));
  m_doc->SetSequenceIndex(1);
  Type('X', kCtrl);
  Type(WXK_LEFT);
  const double angle = cube->GetRotationAngleY();
  // A nonzero angle proves the Ctrl+X turn happened, so the equalities below are not met by zeros.
  ASSERT_NE(angle, 0.0);
  // Sequence 0 lies before the selected sequence 1 and keeps its turn.
  EXPECT_EQ(Turn(Step(0, cube)), before);
  for (int s = 1; s < 3; ++s) {
    // The object's angles as the step's turn, unlike a mouse turn.
    EXPECT_EQ(Turn(Step(s, cube)), (Values{cube->GetRotationAngleX(), angle, cube->GetRotationAngleZ()}))
        << s;
    EXPECT_EQ(Target(Step(s, cube)), Position(cube)) << s;
    // Propagated steps also take the object's matrix as it stands after both keys.
    EXPECT_EQ(Matrix(Step(s, cube)->GetMatrix()), Matrix(cube->GetMatrix())) << s;
  }
}

TEST_F(ViewKeysTest, CtrlXTurnsAndRecordsWithPropagationWhileShiftDeleteCutsWithoutIt) {
  CQor3DObject* cube = AddCube("Box");
  AddSequence(1.0);
  Select({cube});
  m_view->SetPropagateRotations(true);
  cube->SetRotationY(15);
  MessageBoxRecorder boxes;

  Type('X', kCtrl);
  // The turn goes from 15 to 20, and the spot and the step both record the object's absolute 20
  // degrees.
  EXPECT_NEAR(cube->GetRotationAngleY(), 20, 1e-5);
  EXPECT_EQ(Spot(cube)->m_rotY, cube->GetRotationAngleY());
  EXPECT_EQ(Turn(Step(0, cube))[1], cube->GetRotationAngleY());

  const Values stepTurn = Turn(Step(0, cube));
  const Values stepMatrix = Matrix(Step(0, cube)->GetMatrix());
  const Values spotMatrix = Matrix(Spot(cube)->m_matrix);
  // Counted before Shift+Delete to show the cut removes no object.
  const int objects = static_cast<int>(m_doc->GetScene()->GetObjectList()->GetSize());
  // Cut: the object's setter keeps 5 while its matrix turns 5 further; the
  // spot records the 25 degrees the object now shows, with the matrix those
  // angles give (the object's, but for the rounding its turns gathered);
  // nothing propagates; the Delete question never comes.
  Type(WXK_DELETE, kShift);
  EXPECT_NEAR(cube->GetRotationAngleY(), 5, 1e-5);
  EXPECT_NEAR(Spot(cube)->m_rotY, 25, 1e-5);
  EXPECT_EQ(Turn(Step(0, cube)), stepTurn);
  EXPECT_EQ(Matrix(Step(0, cube)->GetMatrix()), stepMatrix);
  EXPECT_NE(Matrix(Spot(cube)->m_matrix), spotMatrix);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(Spot(cube)->m_matrix[i], cube->GetMatrix()[i], 1e-12) << i;
  EXPECT_EQ(m_doc->GetScene()->GetObjectList()->GetSize(), objects);
  EXPECT_TRUE(boxes.Shown().empty());

  // Undo (Alt+Backspace) into a step: its turn goes down by 5.
  m_doc->SetSequenceIndex(0);
  Type(WXK_BACK, kAlt);
  // On sequence 0, Alt+Backspace takes the object from 5 to -5 while the step's turn drops by 5.
  EXPECT_NEAR(cube->GetRotationAngleY(), -5, 1e-5);
  EXPECT_EQ(Turn(Step(0, cube))[1], stepTurn[1] - 5);
  // Ctrl+Z is a turn about Y, not Undo.
  Type('Z', kCtrl);
  // Ctrl+Z turns a further 5, from -5 to -10, and shows no box.
  EXPECT_NEAR(cube->GetRotationAngleY(), -10, 1e-5);
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(ViewKeysTest, NoAcceleratorAnywhereIsCtrlXOrCtrlZ) {
  // Checks the accelerator table, then every item of the menu bar and of the context menu,
  // submenus included.
  for (const CKeyAccelerators::Entry& entry : CKeyAccelerators::Entries())
    EXPECT_FALSE(entry.modifiers == wxMOD_CONTROL && (entry.keyCode == 'X' || entry.keyCode == 'Z'));
  std::vector<wxMenu*> menus;
  for (size_t i = 0; i < m_frame->GetMenuBar()->GetMenuCount(); ++i)
    menus.push_back(m_frame->GetMenuBar()->GetMenu(i));
  // The context menu is loaded from XRC and owned here, since it belongs to no menu bar.
  std::unique_ptr<wxMenu> context(wxXmlResource::Get()->LoadMenu("menu_119"));
  ASSERT_TRUE(context);
  menus.push_back(context.get());
  int items = 0;
  // Submenus are pushed onto the same stack, so the scan reaches any depth without recursion.
  while (!menus.empty()) {
    wxMenu* menu = menus.back();
    menus.pop_back();
    for (wxMenuItem* item : menu->GetMenuItems()) {
      if (item->IsSubMenu()) menus.push_back(item->GetSubMenu());
      ++items;
      // GetAccel returns a new entry the caller must delete, hence the unique_ptr.
      std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
      if (!accel) continue;
      EXPECT_FALSE(accel->GetFlags() == wxACCEL_CTRL &&
                   (accel->GetKeyCode() == 'X' || accel->GetKeyCode() == 'Z'))
          << item->GetItemLabel();
    }
  }
  // Guards against a scan that passes only because it found no items.
  EXPECT_GT(items, 3);
}

TEST_F(ViewKeysTest, FunctionKeysDoNothing) {
  CQor3DObject* cube = AddCube("Box");
  Select({cube});
  const Values position = Position(cube), size = Size(cube), angles = Angles(cube);
  MessageBoxRecorder boxes;
  for (int modifiers : {kNone, kShift, kCtrl}) {
    // F9 and F11 with no modifier, Shift and Ctrl must leave the cube unchanged and show no box.
    Type(WXK_F9, modifiers);
    Type(WXK_F11, modifiers);
  }
  EXPECT_EQ(Position(cube), position);
  EXPECT_EQ(Size(cube), size);
  EXPECT_EQ(Angles(cube), angles);
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(ViewKeysTest, WithoutACurrentAnimationKeysAndCutOnlyTellWhy) {
  CQor3DObject* cube = AddCube("Box");
  Select({cube});
  CQor3DAnimation* animation = m_doc->GetCurrentAnimation();
  m_doc->SetCurrentAnimation(nullptr);
  const Values position = Position(cube), angles = Angles(cube);
  MessageBoxRecorder boxes;
  Type(WXK_RIGHT);
  Type(WXK_DELETE, kShift);
  // The animation is restored before the assertions so an early return from ASSERT_EQ still leaves
  // the document with it.
  m_doc->SetCurrentAnimation(animation);
  // The arrow and the cut each show kSelectFirst once, and the cube neither moves nor turns.
  ASSERT_EQ(boxes.Shown().size(), 2u);
  for (const auto& box : boxes.Shown()) EXPECT_EQ(box.text, kSelectFirst);
  EXPECT_EQ(Position(cube), position);
  EXPECT_EQ(Angles(cube), angles);
}

TEST_F(ViewKeysTest, DeleteAsksEvenWithNothingSelectedAndNoKeepsEverything) {
  AddCube("A");
  MessageBoxRecorder boxes;
  // Yes with nothing selected still asks once but deletes nothing, so the single cube remains.
  boxes.Answer(IDYES);
  Type(WXK_DELETE);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, kDeleteQuestion);
  // MB_TYPEMASK keeps only the button set, so other style bits do not affect the check.
  EXPECT_EQ(boxes.Shown()[0].type & MB_TYPEMASK, MB_YESNO);
  EXPECT_EQ(m_doc->GetScene()->GetObjectList()->GetSize(), 1);

  CQor3DObject* b = AddCube("B");
  Select({b});
  // No keeps the selected cube in the scene and keeps its spot.
  boxes.Answer(IDNO);
  Type(WXK_DELETE);
  EXPECT_EQ(m_doc->GetScene()->GetObjectList()->GetSize(), 2);
  EXPECT_NE(Spot(b), nullptr);
}

TEST_F(ViewKeysTest, DeleteOfThreeRemovesThemFromEveryAnimationAndTheSceneAndLowersTheRowByThree) {
  CQor3DObject* a = AddCube("A");
  CQor3DObject* b = AddCube("B");
  CQor3DObject* c = AddCube("C");
  CQor3DObject* d = AddCube("D");
  CQor3DAnimation* other = m_doc->GetScene()->CreateAnimation();
  other->SetName("Other");
  // A second animation is added so the delete must reach every animation, not only the current
  // one.
  m_doc->AddAnimation(other);
  AddSequence(1.0);
  m_doc->RegisterObjectsInAnimations();
  Select({a, b, d});
  // Row 4 is chosen so removing three objects lowers it to 1.
  Controller()->SetSelectedRow(4);
  MessageBoxRecorder boxes;
  boxes.Answer(IDYES);
  Type(WXK_DELETE);
  EXPECT_EQ(boxes.Shown().size(), 1u);
  CQor3DObjectList* objects = m_doc->GetScene()->GetObjectList();
  ASSERT_EQ(objects->GetSize(), 1);
  EXPECT_EQ(objects->GetAt(0), c);
  for (CQor3DAnimation* animation : {Animation(), other}) {
    ASSERT_EQ(animation->GetSpotCount(), 1);
    // C is the only object left in the scene and in each animation's spots, and the sequence keeps
    // one step.
    EXPECT_EQ(animation->GetSpotAt(0)->GetObject(), c);
  }
  EXPECT_EQ(Animation()->GetSequenceAt(0)->GetStepCount(), 1);
  EXPECT_EQ(Controller()->GetSelectedRow(), 1);
  EXPECT_EQ(m_frame->GetObjectDefinitionDlg()->GetObjectList()->GetCount(), 1u);
}

TEST_F(ViewKeysTest, ModifiersComeFromEachKeyAndLosingTheFocusReleasesThem) {
  CQor3DObject* cube = AddCube("Box");
  Select({cube});
  KeyDown(WXK_CONTROL, kCtrl);
  // Ctrl then Shift held set the view's flags, the scene's multi-select and shift, and the
  // controller's Ctrl together.
  KeyDown(WXK_SHIFT, kCtrl | kShift);
  EXPECT_TRUE(m_view->IsCtrlDown());
  EXPECT_TRUE(m_view->IsShiftDown());
  EXPECT_TRUE(m_doc->GetScene()->IsMultiSelect());
  EXPECT_TRUE(m_doc->GetScene()->IsShiftDown());
  EXPECT_TRUE(Controller()->IsCtrlDown());

  // Both released while another window had the focus.
  wxFocusEvent lost(wxEVT_KILL_FOCUS, m_view->GetId());
  lost.SetEventObject(m_view);
  // Losing the focus clears every one of those flags, as if both keys had been released.
  m_view->GetEventHandler()->ProcessEvent(lost);
  EXPECT_FALSE(m_view->IsCtrlDown());
  EXPECT_FALSE(m_view->IsShiftDown());
  EXPECT_FALSE(m_doc->GetScene()->IsMultiSelect());
  EXPECT_FALSE(m_doc->GetScene()->IsShiftDown());
  EXPECT_FALSE(Controller()->IsCtrlDown());

  // Held again, and this time the view misses the release altogether: the
  // next key shows it up, and the arrow moves.
  KeyDown(WXK_CONTROL, kCtrl);
  const Values angles = Angles(cube);
  const double x = cube->GetPositionX();
  // The arrow's own event says Ctrl is up, so the held Ctrl is dropped and the arrow moves by 0.25
  // instead of turning.
  KeyDown(WXK_RIGHT, kNone);
  EXPECT_FALSE(m_view->IsCtrlDown());
  EXPECT_FALSE(Controller()->IsCtrlDown());
  EXPECT_EQ(cube->GetPositionX(), x + 0.25);
  EXPECT_EQ(Angles(cube), angles);
}

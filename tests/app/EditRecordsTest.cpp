// What the view's and the ribbon's edits record into the current animation,
// read back after Save and Open: the height of objects that keep their y
// above the value set, the aligned positions, the angle Cut and Undo leave.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CTextCodec.h"
#include "CommandIds.h"
#include "DocumentFixture.h"
#include "MessageBoxRecorder.h"
#include "ViewEvents.h"

namespace {

// A connection keeps its y this far above the value its setter is given.
const double kLift = 0.5;

class EditRecordsTest : public DocumentTest {
 protected:
  CQor3DObject* Run(int id) {
    EXPECT_TRUE(m_frame->RouteCommand(id)) << id;
    CQor3DObjectList* objects = m_doc->GetScene()->GetObjectList();
    return objects->GetAt(objects->GetSize() - 1);
  }
  void Wheel(int rotation) { SendWheel(m_view, rotation); }
  void Key(int code) { SendKey(m_view, code); }

  // Saves, opens the file again and gives the object of the name.
  CQor3DObject* SaveAndOpen(const std::string& name, const char* objectName) {
    const std::string path = File(name + ".3DQorAnimation");
    EXPECT_TRUE(m_frame->GetDocShell()->SaveTo(path));
    EXPECT_TRUE(m_frame->GetDocShell()->OpenDocumentFile(path));
    return Named(objectName);
  }
  CQor3DObject* Named(const char* name) {
    CQor3DObjectList* objects = m_doc->GetScene()->GetObjectList();
    for (double i = 0; i < objects->GetSize(); i += 1)
      if (CQor3DObject* object = objects->GetAt(i))
        if (object->GetName().str() == name) return object;
    ADD_FAILURE() << "no object " << name;
    return nullptr;
  }
  CQor3DAnimationInitialSpot* Spot(CQor3DObject* object) {
    return m_doc->GetCurrentAnimation()->FindSpot(object);
  }
};

// The wheel, the keys and Snap Y move a connection as far as a cube, and
// what they record brings it back to where it was shown after Save and Open.
TEST_F(EditRecordsTest, AConnectionMovesAndIsRecordedAsACubeIs) {
  struct Way {
    const char* what;
    std::function<void()> move;
  };
  const Way ways[] = {
      {"five wheel clicks down",
       [this] {
         for (int i = 0; i < 5; ++i) Wheel(120);
       }},
      {"five wheel clicks up",
       [this] {
         for (int i = 0; i < 5; ++i) Wheel(-120);
       }},
      {"the X key", [this] { Key('X'); }},
      {"the Z key", [this] { Key('Z'); }},
      {"Snap Y", [this] { Run(ID_SNAP_Y); }},
  };
  for (const Way& way : ways) {
    ASSERT_TRUE(m_frame->GetDocShell()->NewDocument());
    CQor3DObject* cube = Run(ID_ADD_CUBE);
    CQor3DObject* tube = Run(ID_ADD_CONNECTION);
    cube->SetName("cube");
    tube->SetName("tube");
    // Off the whole units, so that a snap moves both.
    cube->SetPositionY(cube->GetPositionY() + 1.3);
    tube->SetPositionY(tube->GetPositionY() - kLift + 1.3);
    const double cubeBefore = cube->GetPositionY();
    const double tubeBefore = tube->GetPositionY();
    Select({cube, tube});
    way.move();
    const double cubeMoved = cube->GetPositionY() - cubeBefore;
    const double tubeShown = tube->GetPositionY();
    EXPECT_NEAR(tubeShown - tubeBefore, cubeMoved, 1e-6) << way.what;
    EXPECT_NEAR(Spot(tube)->m_y + kLift, tubeShown, 1e-6) << way.what;

    // Twice through Save and Open: the connection stays where it was shown.
    for (int round = 0; round < 2; ++round) {
      tube = SaveAndOpen("tube", "tube");
      ASSERT_NE(tube, nullptr);
      EXPECT_NEAR(tube->GetPositionY(), tubeShown, 1e-6) << way.what << ", round " << round;
      EXPECT_NEAR(Spot(tube)->m_y + kLift, tubeShown, 1e-6) << way.what << ", round " << round;
      Select({tube});
      Wheel(120);
      Wheel(-120);
    }
  }
}

// In a sequence the step's target is what SetPositionY takes.
TEST_F(EditRecordsTest, AConnectionsStepRecordsTheValueItsSetterTakes) {
  CQor3DObject* tube = Run(ID_ADD_CONNECTION);
  tube->SetName("tube");
  Run(ID_INSERT_SEQUENCE_BUTTON);
  m_doc->SetSequenceIndex(0);
  Select({tube});
  for (int i = 0; i < 5; ++i) Wheel(120);
  const CQor3DAnimationSimulStep* step = m_doc->FindStep(0, tube);
  ASSERT_NE(step, nullptr);
  EXPECT_NEAR(step->GetY() + kLift, tube->GetPositionY(), 1e-6);
}

}  // namespace

namespace {

// Two Cuts, a Cut and an Undo turn the object by 10 degrees about Y: the
// record holds 10, with the initial positions or a sequence selected.
TEST_F(EditRecordsTest, CutAndUndoRecordTheAngleTheObjectNowHas) {
  for (int sequence : {-1, 0}) {
    ASSERT_TRUE(m_frame->GetDocShell()->NewDocument());
    CQor3DObject* cube = Run(ID_ADD_CUBE);
    cube->SetName("cube");
    Run(ID_INSERT_SEQUENCE_BUTTON);
    m_doc->SetSequenceIndex(sequence);
    Select({cube});
    for (int id : {ID_EDIT_CUT, ID_EDIT_CUT, ID_EDIT_CUT, ID_EDIT_UNDO}) Run(id);
    cube = SaveAndOpen("cut", "cube");
    ASSERT_NE(cube, nullptr);
    if (sequence < 0)
      EXPECT_DOUBLE_EQ(Spot(cube)->m_rotY, 10.0);
    else
      EXPECT_DOUBLE_EQ(m_doc->FindStep(0, cube)->GetRotationY(), 10.0);
  }
}

}  // namespace

namespace {

// Align records the aligned positions as a drag does: into the initial
// spots, or into the steps of the selected sequence, and with Propagate
// Positions into the later steps too.
TEST_F(EditRecordsTest, AlignRecordsThePositionsItGives) {
  struct Case {
    int command;
    int sequence;
    bool propagate;
  };
  const Case cases[] = {{ID_ALIGN_FRONT, -1, false}, {ID_ALIGN_LEFT, -1, false}, {ID_ALIGN_TOP, -1, false},
                        {ID_ALIGN_BACK, 0, false},   {ID_ALIGN_RIGHT, 0, true},  {ID_ALIGN_BOTTOM, 0, true}};
  for (const Case& c : cases) {
    ASSERT_TRUE(m_frame->GetDocShell()->NewDocument());
    CQor3DObject* a = Run(ID_ADD_CUBE);
    CQor3DObject* b = Run(ID_ADD_CONNECTION);
    a->SetName("a");
    b->SetName("b");
    a->SetPositionX(31.25);
    a->SetPositionY(2.75);
    a->SetPositionZ(28.5);
    b->SetPositionX(27.5);
    b->SetPositionY(1.25);
    b->SetPositionZ(33.75);
    Run(ID_INSERT_SEQUENCE_BUTTON);
    Run(ID_INSERT_SEQUENCE_BUTTON);
    m_doc->SetSequenceIndex(c.sequence);
    if (c.propagate != m_view->GetPropagatePositions()) Run(ID_PROPOGATE_POSITIONS_CHECK);
    Select({a, b});
    Run(c.command);
    const double shown[2][3] = {{a->GetPositionX(), a->GetPositionY(), a->GetPositionZ()},
                                {b->GetPositionX(), b->GetPositionY() - kLift, b->GetPositionZ()}};
    // Something moved.
    EXPECT_TRUE(shown[0][0] == shown[1][0] || shown[0][1] == shown[1][1] || shown[0][2] == shown[1][2])
        << c.command;

    SaveAndOpen("align", "a");
    const char* names[2] = {"a", "b"};
    for (int k = 0; k < 2; ++k) {
      CQor3DObject* object = Named(names[k]);
      ASSERT_NE(object, nullptr);
      double recorded[3];
      if (c.sequence < 0) {
        const CQor3DAnimationInitialSpot* spot = Spot(object);
        recorded[0] = spot->m_x;
        recorded[1] = spot->m_y;
        recorded[2] = spot->m_z;
      } else {
        const CQor3DAnimationSimulStep* step = m_doc->FindStep(c.sequence, object);
        recorded[0] = step->GetX();
        recorded[1] = step->GetY();
        recorded[2] = step->GetZ();
        const CQor3DAnimationSimulStep* later = m_doc->FindStep(c.sequence + 1, object);
        if (c.propagate) {
          for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(axis == 0   ? later->GetX()
                        : axis == 1 ? later->GetY()
                                    : later->GetZ(),
                        shown[k][axis], 1e-6)
                << c.command << " " << names[k] << " axis " << axis;
          }
        }
      }
      for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(recorded[axis], shown[k][axis], 1e-6) << c.command << " " << names[k] << " axis " << axis;
    }
  }
}

}  // namespace

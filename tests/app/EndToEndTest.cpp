// One working session through the real frame, as the user drives it: ribbon
// commands, a drag in the view, cells copied in the Animation Controller, the
// nested animation built from them, Save, and Open of the saved file.

#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CQor3DSequenceClipboard.h"
#include "AnimationControllerFixture.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObjectList.h"
#include "CommandIds.h"
#include "MessageBoxRecorder.h"
#include "ViewProjection.h"

namespace {

std::string Numbers(std::initializer_list<double> values) {
  std::string out;
  char text[40];
  for (double value : values) {
    std::snprintf(text, sizeof text, " %.17g", value);
    out += text;
  }
  return out;
}

void DescribeAnimation(CQor3DAnimation* animation, const std::string& indent, std::string& out);

// An object, its children and its own animations, one line each, with
// every value the document keeps for it to full precision. A document
// keeps a scene object's pose only in the animations' initial spots, so
// the pose is left out unless asked for (the children of a nested
// animation object keep theirs).
void DescribeObject(CQor3DObject* object, bool withPose, const std::string& indent, std::string& out) {
  if (!object) {
    out += indent + "(none)\n";
    return;
  }
  out += indent + "object " + std::to_string(object->GetTypeCode()) + " \"" + object->GetName().str() + "\"";
  if (withPose)
    out += Numbers({object->GetPositionX(), object->GetPositionY(), object->GetPositionZ(),
                    object->GetRotationX(), object->GetRotationY(), object->GetRotationZ(),
                    object->GetSizeX(), object->GetSizeY(), object->GetSizeZ()});
  out += Numbers({object->GetColorR(), object->GetColorG(), object->GetColorB()}) + "\n";
  CQor3DObjectList* children = object->GetChildren();
  for (double i = 0; children && i < children->GetSize(); ++i)
    DescribeObject(children->GetAt(i), true, indent + "  ", out);
  CQor3DAnimationArray* animations = object->GetAnimations();
  for (int i = 0; animations && i < animations->GetSize(); ++i)
    DescribeAnimation(animations->GetAt(i), indent + "  ", out);
}

void DescribeAnimation(CQor3DAnimation* animation, const std::string& indent, std::string& out) {
  out += indent + "animation \"" + animation->GetName().str() + "\"\n";
  for (int e = 0; e < animation->GetSpotCount(); ++e) {
    const CQor3DAnimationInitialSpot* spot = animation->GetSpotAt(e);
    out += indent + "  spot \"" + (spot->m_object ? spot->m_object->GetName().str() : std::string("-")) +
           "\" " + (spot->m_visible ? "shown" : "hidden") +
           Numbers({spot->m_x, spot->m_y, spot->m_z, spot->m_rotX, spot->m_rotY, spot->m_rotZ, spot->m_sizeX,
                    spot->m_sizeY, spot->m_sizeZ}) +
           "\n";
  }
  for (int s = 0; s < animation->GetSequenceCount(); ++s) {
    const CQor3DAnimationSequence* sequence = animation->GetSequenceAt(s);
    out += indent + "  sequence" + Numbers({sequence->GetLength()}) + "\n";
    for (int d = 0; d < sequence->GetStepCount(); ++d) {
      const CQor3DAnimationSimulStep* step = sequence->GetStepAt(d);
      out += indent + "    step \"" +
             (step->GetObject() ? step->GetObject()->GetName().str() : std::string("-")) + "\" kind " +
             std::to_string(step->GetKind()) + (step->IsVisible() ? " shown" : " hidden") +
             Numbers({step->GetX(), step->GetY(), step->GetZ(), step->GetRotationX(), step->GetRotationY(),
                      step->GetRotationZ()}) +
             "\n";
    }
  }
}

}  // namespace

class EndToEndTest : public AnimationControllerTest {
 protected:
  void Run(int id) { EXPECT_TRUE(m_frame->RouteCommand(id)) << id; }
  void Type(int id, const char* text) {
    auto* edit = dynamic_cast<wxTextCtrl*>(m_frame->FindRibbonControl(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->ChangeValue(text);
  }
  CQor3DObject* LastObject() const {
    const CQor3DObjectList& list = *m_doc->GetScene()->GetObjectList();
    return list.GetAt(list.GetSize() - 1);
  }

  // The whole document as text: objects in list order, then the animations.
  std::string Describe() const {
    std::string out;
    const CQor3DObjectList& list = *m_doc->GetScene()->GetObjectList();
    for (double i = 0; i < list.GetSize(); ++i) DescribeObject(list.GetAt(i), false, "", out);
    for (int i = 0; i < m_doc->GetAnimationCount(); ++i) {
      DescribeAnimation(m_doc->GetAnimationAt(i), "", out);
    }
    return out;
  }
  // The document as the view shows it once the program is idle.
  std::string Shown() {
    Settle();
    m_view->Render();
    return Describe();
  }

  void SendToView(wxEventType type, wxPoint at, bool leftDown) {
    wxMouseEvent event(type);
    event.SetEventObject(m_view);
    event.SetId(m_view->GetId());
    event.m_x = at.x;
    event.m_y = at.y;
    event.m_leftDown = leftDown;
    m_view->GetEventHandler()->ProcessEvent(event);
  }
  // A press on the object's centre, moves in steps by the offset, a release.
  void DragInView(CQor3DObject* object, wxPoint by) {
    const wxPoint from =
        ProjectedInView(m_view, object->GetPositionX(), object->GetPositionY(), object->GetPositionZ());
    SendToView(wxEVT_LEFT_DOWN, from, true);
    for (int i = 1; i <= 8; ++i) SendToView(wxEVT_MOTION, from + wxPoint(by.x * i / 8, by.y * i / 8), true);
    SendToView(wxEVT_LEFT_UP, from + by, false);
  }
};

TEST_F(EndToEndTest, ASessionSavedAndOpenedAgainComesBackIdentically) {
  MessageBoxRecorder boxes;
  Run(ID_FILE_NEW);

  // Three cubes, side by side.
  std::vector<CQor3DObject*> cubes;
  for (int i = 0; i < 3; ++i) {
    Run(ID_ADD_CUBE);
    cubes.push_back(LastObject());
  }
  cubes[0]->SetPositionX(24);
  cubes[2]->SetPositionX(36);
  m_doc->SetSequenceIndex(-1);
  m_doc->GetScene()->DeselectAll();

  // An animation of its own with two sequences.
  Type(ID_RENAME_ANIMATION_EDIT, "Assembly");
  Run(ID_CREATE_NEW_ANIMATION);
  ASSERT_EQ(m_doc->GetCurrentAnimation()->GetName(), CString("Assembly"));
  Type(ID_SET_PERCENTAGE_EDIT, "40");
  Run(ID_SET_PERCENTAGE_EDIT);
  Run(ID_INSERT_AT_END_BUTTON);
  Run(ID_INSERT_AT_END_BUTTON);
  CQor3DAnimation* animation = m_doc->GetCurrentAnimation();
  ASSERT_EQ(animation->GetSequenceCount(), 2);

  // The middle cube dragged in the second sequence, then snapped.
  Click(2, 4);
  ASSERT_EQ(m_doc->GetSequenceIndex(), 1);
  Settle();
  CQor3DObject* moved = cubes[1];
  const double x0 = moved->GetPositionX();
  DragInView(moved, wxPoint(160, 0));
  ASSERT_GT(moved->GetPositionX(), x0 + 0.2);
  const double dragged = moved->GetPositionX();
  ASSERT_NE(dragged, std::floor(dragged));
  Run(ID_SNAP_XYZ);
  EXPECT_EQ(moved->GetPositionX(), std::floor(dragged + 0.5));
  const CQor3DAnimationSimulStep* step = animation->GetSequenceAt(1)->FindStep(moved);
  EXPECT_EQ(step->GetX(), moved->GetPositionX());
  EXPECT_EQ(animation->GetSequenceAt(0)->FindStep(moved)->GetX(), x0);

  // "Initial Pos" and both sequences over the three rows copied, and the
  // nested animation built from them.
  m_grid->SelectRange(CGXRange(), FALSE);
  m_grid->SelectRange(CGXRange(1, 2, 3, 4));
  Run(ID_COPY_SEQUENCE_BUTTON);
  ASSERT_EQ(m_doc->GetClipboard().Spots().size(), 3u);
  ASSERT_EQ(m_doc->GetClipboard().Sequences().size(), 2u);
  Run(ID_BUILD_INITIAL_ANIMATION);
  CQor3DObject* nested = LastObject();
  ASSERT_EQ(nested->GetTypeCode(), 18);
  ASSERT_EQ(nested->GetAnimations()->GetSize(), 1);
  CQor3DAnimation* built = nested->GetAnimations()->GetAt(0);
  EXPECT_EQ(built->GetSpotCount(), 3);
  EXPECT_EQ(built->GetSequenceCount(), 2);
  ASSERT_EQ(m_doc->GetScene()->GetObjectList()->GetSize(), 4.0);
  EXPECT_TRUE(boxes.Shown().empty()) << boxes.Shown().front().text.str();

  const std::string path = File("session.3DQorAnimation");
  {
    ChooserAnswer answer(path);
    Run(ID_FILE_SAVE);
  }
  const std::vector<char> saved = ReadBytes(path);
  ASSERT_FALSE(saved.empty());
  // The drawing places the nested object's parts: both descriptions are of
  // what the view shows once the program is idle.
  const std::string before = Shown();

  Run(ID_FILE_NEW);
  ASSERT_EQ(m_doc->GetScene()->GetObjectList()->GetSize(), 0.0);
  {
    ChooserAnswer answer(path);
    Run(ID_FILE_OPEN);
  }
  EXPECT_EQ(m_frame->GetDocShell()->GetPathName(), wxFileName(path).GetAbsolutePath());
  EXPECT_EQ(Shown(), before);
  // The first animation current, its initial positions selected and shown.
  ASSERT_EQ(m_doc->GetAnimationCount(), 2);
  CQor3DAnimation* first = m_doc->GetAnimationAt(0);
  EXPECT_EQ(m_doc->GetCurrentAnimation(), first);
  EXPECT_EQ(m_doc->GetSequenceIndex(), -1);
  EXPECT_EQ(m_frame->GetAnimationCombo()->GetSelection(), 0);
  const CQor3DObjectList& reopened = *m_doc->GetScene()->GetObjectList();
  ASSERT_EQ(reopened.GetSize(), 4.0);
  for (double i = 0; i < reopened.GetSize(); ++i) {
    CQor3DObject* object = reopened.GetAt(i);
    const CQor3DAnimationInitialSpot* spot = first->FindSpot(object);
    ASSERT_NE(spot, nullptr);
    EXPECT_DOUBLE_EQ(object->GetPositionX(), spot->m_x) << i;
    EXPECT_DOUBLE_EQ(object->GetPositionY(), spot->m_y) << i;
    EXPECT_DOUBLE_EQ(object->GetPositionZ(), spot->m_z) << i;
    EXPECT_DOUBLE_EQ(object->GetSizeX(), spot->m_sizeX) << i;
  }
  const std::string again = File("session-again.3DQorAnimation");
  ASSERT_TRUE(m_frame->GetDocShell()->SaveTo(again));
  EXPECT_EQ(ReadBytes(again), saved);
  EXPECT_TRUE(boxes.Shown().empty()) << boxes.Shown().front().text.str();

  // The reopened session on screen, when a picture of it is asked for:
  // DROMLET_E2E_SCREENSHOT=<file.png>, taken with ImageMagick's import.
  // "Assembly" chosen again and the nested animation object selected.
  if (const char* shot = std::getenv("DROMLET_E2E_SCREENSHOT")) {
    m_frame->GetAnimationCombo()->SetSelection(1);
    Run(ID_SELECTED_ANIMATION_COMBO);
    m_doc->GetScene()->SelectObject(LastObject());
    Relayout();
    m_frame->Move(0, 0);
    m_frame->Raise();
    ASSERT_TRUE(
        WaitFor([&] { return m_frame->GetScreenPosition() == wxPoint(0, 0); }, "the frame at the top left"));
    Settle();
    m_view->Render();
    EXPECT_EQ(wxExecute(wxString::Format("import -window root %s", shot), wxEXEC_SYNC), 0);
  }
}

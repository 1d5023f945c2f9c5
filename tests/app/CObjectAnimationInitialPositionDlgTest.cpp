/*
 * Tests the initial-position dialog by scripting each show. A script runs while the dialog is up,
 * typing, checking and clicking, and the test then inspects the spot and the scene object.
 * PositionDialogTest adds a "Box" in SetUp. EditSpot hands the dialog the first selected object's
 * spot together with the whole selection. The cases cover rounded display, writes to many objects,
 * when rotation matrices are rebuilt, the placeholder anchor face, copying to later steps, the
 * paste buttons, and one dialog reused across shows.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CDetailValues.h"
#include "CObjectAnimationInitialPositionDlg.h"
#include "MessageBoxRecorder.h"
#include "ObjectDialogFixture.h"

namespace {

using Dlg = CObjectAnimationInitialPositionDlg;

class PositionDialogTest : public ObjectDialogTest {
 protected:
  void SetUp() override {
    // The base SetUp runs first so that the document and scene exist before Add places the box.
    ObjectDialogTest::SetUp();
    m_box = Add("Box");
  }
  // Returns EditInitialPosition's result: true when the script ends with OK and false when it
  // cancels, as the paste test shows. The selection must not be empty, since its first entry
  // supplies the spot that is shown.
  bool EditSpot(ScriptedDialogs::Script script) {
    ScriptedDialogs dialogs;
    dialogs.Then(std::move(script));
    ObjectArray selected;
    Scene()->GetSelectedObjects(selected);
    // One edit is opened for each call and closed when EditSpot returns, so each show's writes are
    // stored before the test checks them.
    CDocumentEdit edit = m_doc->OpenEdit();
    return dialogs.EditInitialPosition(m_doc, edit, SpotOf(selected.GetAt(0)), &selected);
  }
  static void PressOK(CExchangeDialog& dialog) { Click(&dialog, Dlg::IDC_OK); }

  CQor3DObject* m_box = nullptr;
};

}  // namespace

// Fields show two decimals, so 2.999 reads "3" and -1.239 reads "-1.24". Pressing OK writes back
// only the field that was typed in (size Y, 0.9). The untouched fields keep their exact values,
// not the rounded text.
TEST_F(PositionDialogTest, ValuesShowTwoDecimalsRoundedAndOKLeavesUntouchedFieldsExact) {
  CQor3DAnimationInitialSpot* spot = SpotOf(m_box);
  spot->m_x = 2.999;
  spot->m_y = 0.29;
  spot->m_z = -1.239;
  spot->m_sizeX = 1.239;
  spot->m_visible = false;
  SelectInScene({m_box});
  EXPECT_TRUE(EditSpot([](CExchangeDialog& dialog) {
    EXPECT_EQ(dialog.GetTitle(), "Object Position Definition");
    EXPECT_TRUE(dialog.HasFlag(wxSTAY_ON_TOP));
    EXPECT_EQ(TextOf(&dialog, Dlg::IDC_OBJECT_NAME), "Box");
    EXPECT_EQ(TextOf(&dialog, Dlg::IDC_POSITION_X), "3");
    EXPECT_EQ(TextOf(&dialog, Dlg::IDC_POSITION_Y), "0.29");
    EXPECT_EQ(TextOf(&dialog, Dlg::IDC_POSITION_Z), "-1.24");
    EXPECT_EQ(TextOf(&dialog, Dlg::IDC_SIZE_X), "1.24");
    // The Hide box is checked because m_visible is false.
    EXPECT_TRUE(IsChecked(&dialog, Dlg::IDC_HIDE));
    // One field changed; the others are left as they show.
    Type(&dialog, Dlg::IDC_SIZE_Y, "0.9");
    Click(&dialog, Dlg::IDC_OK);
  }));
  EXPECT_EQ(spot->m_x, 2.999);
  EXPECT_EQ(spot->m_y, 0.29);
  EXPECT_EQ(spot->m_z, -1.239);
  EXPECT_EQ(spot->m_sizeX, 1.239);
  EXPECT_EQ(spot->m_sizeY, 0.9);
  EXPECT_FALSE(spot->m_visible);
  // The scene object also keeps the unrounded 2.999 and 1.239, within 1e-6.
  EXPECT_NEAR(m_box->GetPositionX(), 2.999, 1e-6);
  EXPECT_NEAR(m_box->GetSizeX(), 1.239, 1e-6);
}

// The typed name goes only to the object whose spot opened the dialog. Position, size and rotation
// go to every selected object, and each object's own position and size follow.
TEST_F(PositionDialogTest, OKWritesEverySelectedObjectButNamesOnlyTheOpeners) {
  CQor3DObject* other = Add("Other");
  SelectInScene({m_box, other});
  EXPECT_TRUE(EditSpot([](CExchangeDialog& dialog) {
    Type(&dialog, Dlg::IDC_OBJECT_NAME, "Renamed");
    Type(&dialog, Dlg::IDC_POSITION_Z, "12.5");
    Type(&dialog, Dlg::IDC_SIZE_Y, "3");
    Type(&dialog, Dlg::IDC_ROTATION_Z, "20");
    Click(&dialog, Dlg::IDC_OK);
  }));
  EXPECT_EQ(m_box->GetName(), "Renamed");
  EXPECT_EQ(other->GetName(), "Other");
  for (CQor3DObject* object : {m_box, other}) {
    EXPECT_EQ(SpotOf(object)->m_z, 12.5);
    EXPECT_EQ(SpotOf(object)->m_sizeY, 3.0);
    EXPECT_EQ(SpotOf(object)->m_rotZ, 20.0);
    EXPECT_NEAR(object->GetPositionZ(), 12.5, 1e-6);
    EXPECT_NEAR(object->GetSizeY(), 3.0, 1e-6);
  }
}

// Going from 10.2 to 10.8 stays inside degree 10, so the spot matrix keeps its marker values, the
// object matrix is unchanged and the object angle stays 10.2. Going from 10.8 to 11.1 crosses 11,
// so the matrix is rebuilt from RotationMatrix(0, 11.1, 0).
TEST_F(PositionDialogTest, RotationIsRebuiltOnlyWhenAnAngleCrossesAWholeDegree) {
  CQor3DAnimationInitialSpot* spot = SpotOf(m_box);
  m_box->ResetMatrices();
  m_box->SetRotationY(10.2f);
  spot->m_rotY = 10.2;
  double marker[16];
  // The marker values 100 to 115 can never come from a rotation, so any rewrite of the matrix
  // shows.
  for (int i = 0; i < 16; ++i) spot->m_matrix[i] = marker[i] = 100 + i;
  double objectMatrix[16];
  for (int i = 0; i < 16; ++i) objectMatrix[i] = m_box->GetMatrix()[i];
  SelectInScene({m_box});
  EXPECT_TRUE(EditSpot([](CExchangeDialog& dialog) {
    Type(&dialog, Dlg::IDC_ROTATION_Y, "10.8");
    Click(&dialog, Dlg::IDC_OK);
  }));
  EXPECT_EQ(spot->m_rotY, 10.8);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(spot->m_matrix[i], marker[i]) << i;
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m_box->GetMatrix()[i], objectMatrix[i]) << i;
  EXPECT_NEAR(m_box->GetRotationAngleY(), 10.2, 1e-5);

  EXPECT_TRUE(EditSpot([](CExchangeDialog& dialog) {
    Type(&dialog, Dlg::IDC_ROTATION_Y, "11.1");
    Click(&dialog, Dlg::IDC_OK);
  }));
  double expected[16];
  CDetailValues::RotationMatrix(0, 11.1, 0, expected);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(spot->m_matrix[i], expected[i]) << i;
  EXPECT_NEAR(m_box->GetRotationAngleY(), 11.1, 1e-5);
}

// The anchor list has six entries, and every entry after "Top" begins with a space. Selecting
// entry 4 (" Left") stores kLeft. Marking the object replaceable clears its nested-in-animation
// flag. Unchecking replaceable later keeps the stored face.
TEST_F(PositionDialogTest, PlaceholderAnchorFaceIsStoredAsEntryPlusOne) {
  CQor3DAnimationInitialSpot* spot = SpotOf(m_box);
  m_box->SetNestedInAnimation(true);
  SelectInScene({m_box});
  EXPECT_TRUE(EditSpot([](CExchangeDialog& dialog) {
    auto* faces = dynamic_cast<wxComboBox*>(dialog.FindWindow(Dlg::IDC_ANCHOR_FACE));
    ASSERT_EQ(faces->GetCount(), 6u);
    const char* names[] = {"Top", " Bottom", " Front", " Back", " Left", " Right"};
    for (unsigned i = 0; i < 6; ++i) EXPECT_EQ(faces->GetString(i), names[i]) << i;
    EXPECT_EQ(TextOf(&dialog, Dlg::IDC_REPLACEABLE), "Tavrik Object to replace");
    SetCheck(&dialog, Dlg::IDC_REPLACEABLE, true);
    faces->SetSelection(4);
    Click(&dialog, Dlg::IDC_OK);
  }));
  EXPECT_TRUE(spot->m_isPlaceholder);
  EXPECT_EQ(spot->m_anchorFace, CQor3DAnimationInitialSpot::kLeft);
  EXPECT_FALSE(m_box->IsNestedInAnimation());
  EXPECT_TRUE(EditSpot([](CExchangeDialog& dialog) {
    EXPECT_TRUE(IsChecked(&dialog, Dlg::IDC_REPLACEABLE));
    EXPECT_EQ(TextOf(&dialog, Dlg::IDC_ANCHOR_FACE), " Left");
    SetCheck(&dialog, Dlg::IDC_REPLACEABLE, false);
    Click(&dialog, Dlg::IDC_OK);
  }));
  EXPECT_FALSE(spot->m_isPlaceholder);
  EXPECT_EQ(spot->m_anchorFace, CQor3DAnimationInitialSpot::kLeft);
}

TEST_F(PositionDialogTest, SetAllForwardGivesEveryStepTheSpotsAnglesAndVisibility) {
  AddSequences({0.5, 0.5});
  double marker[16];
  for (int i = 0; i < 16; ++i) marker[i] = 50 + i;
  // Each step gets a different x and kind, and every step gets marker matrix values 50 to 65, so a
  // change to any of them would show.
  for (int s = 0; s < 2; ++s) {
    StepOf(m_box, s)->Set(m_box, true, s, 1 + s, 2, 3, 0, 0, 0);
    StepOf(m_box, s)->SetMatrix(marker);
  }
  SelectInScene({m_box});
  EXPECT_TRUE(EditSpot([](CExchangeDialog& dialog) {
    Type(&dialog, Dlg::IDC_ROTATION_X, "30");
    Type(&dialog, Dlg::IDC_POSITION_X, "8");
    SetCheck(&dialog, Dlg::IDC_HIDE, true);
    SetCheck(&dialog, Dlg::IDC_SET_ALL_FORWARD, true);
    Click(&dialog, Dlg::IDC_OK);
  }));
  // Only the angles and the visibility reach the steps. The typed x of 8, the step kinds and the
  // step matrices stay as they were.
  for (int s = 0; s < 2; ++s) {
    CQor3DAnimationSimulStep* step = StepOf(m_box, s);
    EXPECT_EQ(step->GetRotationX(), 30.0) << s;
    EXPECT_FALSE(step->IsVisible()) << s;
    EXPECT_EQ(step->GetX(), 1.0 + s) << s;
    EXPECT_EQ(step->GetKind(), s) << s;
    for (int i = 0; i < 16; ++i) EXPECT_EQ(step->GetMatrix()[i], marker[i]) << s << " " << i;
  }
}

TEST_F(PositionDialogTest, PasteButtonsApplyAndRefusedNumbers) {
  CQor3DAnimationInitialSpot* spot = SpotOf(m_box);
  spot->m_x = 1;
  spot->m_sizeX = 2;
  spot->m_rotX = 3;
  SelectInScene({m_box});
  // The pasted size holds -8. After all three paste clicks, size X and rotation X still show their
  // old values and only position X takes the paste.
  m_doc->SetPastePosition(4, 5, 6);
  m_doc->SetPasteSize(7, -8, 9);
  const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  m_doc->SetPasteRotation(45, 45, 45, identity);
  MessageBoxRecorder boxes;
  EXPECT_FALSE(EditSpot([&](CExchangeDialog& dialog) {
    Click(&dialog, Dlg::IDC_PASTE_POSITION);
    Click(&dialog, Dlg::IDC_PASTE_SIZE);
    Click(&dialog, Dlg::IDC_PASTE_ROTATION);
    EXPECT_EQ(TextOf(&dialog, Dlg::IDC_POSITION_X), "4");
    EXPECT_EQ(TextOf(&dialog, Dlg::IDC_SIZE_X), "2");
    EXPECT_EQ(TextOf(&dialog, Dlg::IDC_ROTATION_X), "3");
    // Command 1900 has no control: it applies and the dialog stays.
    EXPECT_EQ(dialog.FindWindow(Dlg::IDC_APPLY), nullptr);
    Click(&dialog, Dlg::IDC_APPLY);
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_EQ(spot->m_x, 4.0);
    // The text "x" in a number field makes OK show one message and keep the dialog open. The
    // Cancel that follows makes EditSpot return false.
    Type(&dialog, Dlg::IDC_SIZE_Z, "x");
    Click(&dialog, Dlg::IDC_OK);
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_EQ(boxes.Shown().size(), 1u);
    Click(&dialog, Dlg::IDC_CANCEL);
  }));
  EXPECT_EQ(spot->m_x, 4.0);  // applied before the cancel
  EXPECT_EQ(spot->m_sizeX, 2.0);
}

// One dialog serves show after show: a show starts as a dialog built for its
// spot would, with the paste values of its own show, whatever the show
// before it showed, was set to and cancelled.
TEST_F(PositionDialogTest, AShowAfterAnotherStartsFromItsOwnSpot) {
  CQor3DObject* other = Add("Other");
  CQor3DAnimationInitialSpot* first = SpotOf(m_box);
  first->m_x = 1;
  first->m_visible = false;
  first->m_isPlaceholder = true;
  first->m_anchorFace = CQor3DAnimationInitialSpot::kLeft;
  const double firstSizeY = first->m_sizeY;
  CQor3DAnimationInitialSpot* second = SpotOf(other);
  second->m_x = 4;
  second->m_sizeY = 5;

  // A single ScriptedDialogs object holds both scripts, and the two EditInitialPosition calls use
  // them in order. The shown vector records the window so the test can confirm both shows used the
  // same dialog.
  ScriptedDialogs dialogs;
  std::vector<wxWindow*> shown;
  dialogs.Then([&](CExchangeDialog& dialog) {
    shown.push_back(&dialog);
    EXPECT_EQ(TextOf(&dialog, Dlg::IDC_ANCHOR_FACE), " Left");
    EXPECT_EQ(TextOf(&dialog, Dlg::IDC_POSITION_X), "1");
    SetCheck(&dialog, Dlg::IDC_SET_ALL_FORWARD, true);
    Type(&dialog, Dlg::IDC_OBJECT_NAME, "Typed");
    Type(&dialog, Dlg::IDC_SIZE_Y, "99");
    // The paste reads every control into the dialog's values.
    Click(&dialog, Dlg::IDC_PASTE_POSITION);
    Click(&dialog, Dlg::IDC_CANCEL);
  });
  dialogs.Then([&](CExchangeDialog& dialog) {
    shown.push_back(&dialog);
    const struct {
      int id;
      const char* text;
    } fields[] = {{Dlg::IDC_OBJECT_NAME, "Other"},
                  {Dlg::IDC_POSITION_X, "4"},
                  {Dlg::IDC_SIZE_Y, "5"},
                  {Dlg::IDC_ANCHOR_FACE, ""}};
    for (const auto& f : fields) EXPECT_EQ(TextOf(&dialog, f.id), f.text) << f.id;
    for (int id : {Dlg::IDC_HIDE, Dlg::IDC_REPLACEABLE, Dlg::IDC_SET_ALL_FORWARD})
      EXPECT_FALSE(IsChecked(&dialog, id)) << id;
    Click(&dialog, Dlg::IDC_PASTE_POSITION);
    EXPECT_EQ(TextOf(&dialog, Dlg::IDC_POSITION_X), "6");
    Click(&dialog, Dlg::IDC_OK);
  });
  SelectInScene({m_box});
  ObjectArray selected = Selected();
  CDocumentEdit edit = m_doc->OpenEdit();
  // The first show is cancelled, so the typed name, the size of 99 and the "set all forward" check
  // never reach the box or its spot.
  EXPECT_FALSE(dialogs.EditInitialPosition(m_doc, edit, first, &selected));
  // The paste values change between the two shows, and the second show's paste reads 6. The dialog
  // therefore takes paste values at each show, not once when it is first built.
  m_doc->SetPastePosition(6, 7, 8);
  SelectInScene({other});
  selected = Selected();
  EXPECT_TRUE(dialogs.EditInitialPosition(m_doc, edit, second, &selected));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], shown[1]) << "the second show is the same dialog";

  EXPECT_EQ(m_box->GetName(), "Box");
  EXPECT_EQ(first->m_x, 1.0);
  EXPECT_EQ(first->m_sizeY, firstSizeY);
  // The second OK writes the pasted x of 6 and keeps the spot's own size Y of 5. It also leaves
  // the placeholder flag cleared, despite the first show's flag.
  EXPECT_EQ(second->m_x, 6.0);
  EXPECT_EQ(second->m_sizeY, 5.0);
  EXPECT_FALSE(second->m_isPlaceholder);
}

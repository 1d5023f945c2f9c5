/*
 * Checks the object animation detail dialog and its helpers: CDataExchange's reading and writing
 * of numbers, CDetailValues' rotation matrix, and the step dialog itself. The dialog tests use
 * MovementDialogTest, which adds Box and three sequences. Its EditStep queues one script with
 * ScriptedDialogs and opens the dialog for a step of the first selected object. Each script runs
 * while the dialog is shown, reading, typing and clicking controls and ending with OK, Cancel or
 * Escape. The test then reads the steps back; EditStep's result is true after an accepted OK and
 * false after Cancel, Escape or a refused OK.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CDataExchange.h"
#include "CDetailValues.h"
#include "CObjectAnimationDetailDlg.h"
#include "MessageBoxRecorder.h"
#include "ObjectDialogFixture.h"

namespace {

using Dlg = CObjectAnimationDetailDlg;

class MovementDialogTest : public ObjectDialogTest {
 protected:
  void SetUp() override {
    ObjectDialogTest::SetUp();
    m_box = Add("Box");
    // Lengths 0.25, 0.25 and 0.5, so sequence index 1 is captioned Sequence 2: 25.00%.
    AddSequences({0.25, 0.25, 0.5});
  }
  // Edits the step of the first selected object in the sequence through the
  // pane, with the script.
  bool EditStep(int sequence, ScriptedDialogs::Script script) {
    ScriptedDialogs dialogs;
    dialogs.Then(std::move(script));
    ObjectArray selected;
    Scene()->GetSelectedObjects(selected);
    CDocumentEdit edit = m_doc->OpenEdit();
    // The step is the first selected object's, but the whole selection is passed, so an accepted
    // OK can write every selected object.
    return dialogs.EditStep(m_doc, edit, sequence, StepOf(selected.GetAt(0), sequence), &selected);
  }

  CQor3DObject* m_box = nullptr;
};

// Reads a 4x4 matrix stored row by row: M(m, 1, 2) is m[6] and M(m, 3, 3) is m[15].
double M(const double* matrix, int row, int column) { return matrix[row * 4 + column]; }

}  // namespace

TEST(DataExchangeTest, NumbersAreReadWholeInTheCLocale) {
  // Only text that is one whole number passes, with spaces around it allowed; a trailing x, a
  // comma, nan, inf, a doubled sign and the overflowing 1e999 all fail, and a failed parse must
  // leave value at -99.
  const struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {{"1.5", true, 1.5},  {" -2.25 ", true, -2.25}, {"+3", true, 3},   {"1e3", true, 1000},
               {"x", false, 0},     {"", false, 0},           {"  ", false, 0},  {"1,5", false, 0},
               {"1.5x", false, 0},  {"nan", false, 0},        {"inf", false, 0}, {"+-1", false, 0},
               {"1e999", false, 0}, {".5", true, 0.5}};
  for (const auto& c : cases) {
    double value = -99;
    EXPECT_EQ(CDataExchange::ParseDouble(c.text, value), c.ok) << c.text;
    if (c.ok)
      EXPECT_EQ(value, c.value) << c.text;
    else
      EXPECT_EQ(value, -99) << c.text;
  }
  // Formatting drops trailing zeros and the sign of zero: 30 shows as 30, 0.1 + 0.2 as 0.3 and
  // -0.0 as 0, while -1e-20 keeps its sign and 1e20 takes an exponent.
  const struct {
    double value;
    const char* text;
  } shown[] = {{0.28, "0.28"},     {-1.23, "-1.23"}, {2.99, "2.99"}, {30, "30"},
               {0.1 + 0.2, "0.3"}, {1e20, "1e+20"},  {-0.0, "0"},    {-1e-20, "-1e-20"}};
  for (const auto& s : shown) EXPECT_EQ(CDataExchange::FormatDouble(s.value), s.text) << s.value;
}

TEST(DetailValuesTest, RotationMatrixIsRxRyRzOfTheNegatedAngles) {
  double m[16];
  // At 90 degrees about X alone: a = -pi/2, so cos a = 0 and sin a = -1.
  CDetailValues::RotationMatrix(90, 0, 0, m);
  // Read row by row, M(1, 2) = 1 and M(2, 1) = -1 are the -sin a and sin a terms of Rx(a) for cos
  // a = 0, sin a = -1.
  const double rx[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], rx[i], 1e-12) << i;
  // 90 about each axis: Rx(-90) . Ry(-90) . Rz(-90) worked by hand.
  CDetailValues::RotationMatrix(90, 90, 90, m);
  const double all[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], all[i], 1e-12) << i;
  // The corner term stays 1, as a pure rotation moves nothing.
  EXPECT_NEAR(M(m, 3, 3), 1.0, 1e-12);
}

TEST_F(MovementDialogTest, ValuesShowTwoDecimalsRoundedAndOKLeavesUntouchedFieldsExact) {
  const double values[] = {1.239, -1.239, 0.29, 2.999, 10, -0.001};
  // Shown text is rounded to two decimals with trailing zeros dropped, so 2.999 shows 3, and
  // -0.001 shows 0 without its sign.
  const char* texts[] = {"1.24", "-1.24", "0.29", "3", "10", "0"};
  const int ids[] = {Dlg::IDC_POSITION_X, Dlg::IDC_POSITION_Y, Dlg::IDC_POSITION_Z,
                     Dlg::IDC_ROTATION_X, Dlg::IDC_ROTATION_Y, Dlg::IDC_ROTATION_Z};
  CQor3DAnimationSimulStep* step = StepOf(m_box, 1);
  step->Set(m_box, true, 0, values[0], values[1], values[2], values[3], values[4], values[5]);
  SelectInScene({m_box});
  EXPECT_TRUE(EditStep(1, [&](CExchangeDialog& dialog) {
    for (int i = 0; i < 6; ++i) EXPECT_EQ(TextOf(&dialog, ids[i]), texts[i]) << values[i];
    EXPECT_EQ(TextOf(&dialog, Dlg::IDC_OBJECT_NAME), "Box");
    EXPECT_EQ(dialog.GetTitle(), "Sequence 2: 25.00%");
    Type(&dialog, Dlg::IDC_POSITION_Y, "0.9");
    Click(&dialog, Dlg::IDC_OK);
  }));
  // Only Y was typed, so X keeps 1.239 rather than the 1.24 its field showed: untouched fields
  // write back their exact values.
  EXPECT_EQ(step->GetX(), 1.239);
  EXPECT_EQ(step->GetY(), 0.9);
  EXPECT_EQ(step->GetZ(), 0.29);
  EXPECT_EQ(step->GetRotationX(), 2.999);
  EXPECT_EQ(step->GetRotationZ(), -0.001);
}

TEST_F(MovementDialogTest, KindAndTheRotateAboutPositionCheckBox) {
  CQor3DAnimationSimulStep* step = StepOf(m_box, 0);
  // The box shows unticked for kOrbit, and OK then stores kMove.
  step->SetKind(CQor3DAnimationSimulStep::kOrbit);
  SelectInScene({m_box});
  EXPECT_TRUE(EditStep(0, [](CExchangeDialog& dialog) {
    EXPECT_FALSE(IsChecked(&dialog, Dlg::IDC_ROTATE_ABOUT_POSITION));
    EXPECT_EQ(TextOf(&dialog, Dlg::IDC_POSITION_GROUP), "Object Position");
    Click(&dialog, Dlg::IDC_OK);
  }));
  EXPECT_EQ(step->GetKind(), CQor3DAnimationSimulStep::kMove);

  EXPECT_TRUE(EditStep(0, [](CExchangeDialog& dialog) {
    // Each toggle switches the group caption; three toggles leave the box ticked, so OK stores
    // kRotateAbout.
    ClickCheck(&dialog, Dlg::IDC_ROTATE_ABOUT_POSITION);
    EXPECT_EQ(TextOf(&dialog, Dlg::IDC_POSITION_GROUP), "Anchor Point For Rotation");
    ClickCheck(&dialog, Dlg::IDC_ROTATE_ABOUT_POSITION);
    EXPECT_EQ(TextOf(&dialog, Dlg::IDC_POSITION_GROUP), "Object Position");
    ClickCheck(&dialog, Dlg::IDC_ROTATE_ABOUT_POSITION);
    Click(&dialog, Dlg::IDC_OK);
  }));
  EXPECT_EQ(step->GetKind(), CQor3DAnimationSimulStep::kRotateAbout);
  // Cancel makes EditStep return false, after the box was seen ticked for the stored kRotateAbout.
  EXPECT_TRUE(EditStep(0, [](CExchangeDialog& dialog) {
                EXPECT_TRUE(IsChecked(&dialog, Dlg::IDC_ROTATE_ABOUT_POSITION));
                EXPECT_EQ(TextOf(&dialog, Dlg::IDC_POSITION_GROUP), "Anchor Point For Rotation");
                Click(&dialog, Dlg::IDC_CANCEL);
              }) == false);
}

TEST_F(MovementDialogTest, OKWritesEverySelectedObjectButNamesOnlyTheOpeners) {
  CQor3DObject* b = Add("B");
  CQor3DObject* c = Add("C");
  // C's step 1 starts visible so Hide can be seen to turn it off.
  StepOf(c, 1)->SetVisible(true);
  SelectInScene({m_box, b, c});
  EXPECT_TRUE(EditStep(1, [](CExchangeDialog& dialog) {
    Type(&dialog, Dlg::IDC_OBJECT_NAME, "Renamed");
    Type(&dialog, Dlg::IDC_POSITION_X, "4.5");
    Type(&dialog, Dlg::IDC_ROTATION_Y, "45");
    SetCheck(&dialog, Dlg::IDC_HIDE, true);
    ClickCheck(&dialog, Dlg::IDC_ROTATE_ABOUT_POSITION);
    Click(&dialog, Dlg::IDC_OK);
  }));
  // The typed name goes only to Box, whose step opened the dialog; the other two objects keep
  // theirs.
  EXPECT_EQ(m_box->GetName(), "Renamed");
  EXPECT_EQ(b->GetName(), "B");
  EXPECT_EQ(c->GetName(), "C");
  // Position, rotation, kind and Hide reach step 1 of all three objects, while step 0 stays
  // visible.
  for (CQor3DObject* object : {m_box, b, c}) {
    CQor3DAnimationSimulStep* step = StepOf(object, 1);
    EXPECT_EQ(step->GetX(), 4.5);
    EXPECT_EQ(step->GetRotationY(), 45.0);
    EXPECT_EQ(step->GetKind(), CQor3DAnimationSimulStep::kRotateAbout);
    EXPECT_FALSE(step->IsVisible());
    EXPECT_TRUE(StepOf(object, 0)->IsVisible());
  }
}

TEST_F(MovementDialogTest, MatrixIsRebuiltOnlyWhenAnAngleCrossesAWholeDegree) {
  CQor3DAnimationSimulStep* step = StepOf(m_box, 0);
  step->Set(m_box, true, 0, 0, 0, 0, 10.2, 0, 0);
  double marker[16];
  // Marker values 100 to 115 show whether OK rebuilt the stored matrix or kept it.
  for (int i = 0; i < 16; ++i) marker[i] = 100 + i;
  step->SetMatrix(marker);
  SelectInScene({m_box});
  auto enterX = [](const char* angle) {
    return [angle](CExchangeDialog& dialog) {
      Type(&dialog, Dlg::IDC_ROTATION_X, angle);
      Click(&dialog, Dlg::IDC_OK);
    };
  };
  // 10.2 to 10.7 keeps the whole degree 10, so the marker matrix stays; 11.2 moves it to 11 and
  // the matrix becomes RotationMatrix(11.2, 0, 0). Rounding would split 10.2 from 10.7 and join
  // 10.7 with 11.2, so the whole part is what counts.
  EXPECT_TRUE(EditStep(0, enterX("10.7")));
  EXPECT_EQ(step->GetRotationX(), 10.7);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(step->GetMatrix()[i], 100 + i) << i;
  EXPECT_TRUE(EditStep(0, enterX("11.2")));
  double expected[16];
  CDetailValues::RotationMatrix(11.2, 0, 0, expected);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(step->GetMatrix()[i], expected[i]) << i;
  EXPECT_TRUE(EditStep(0, enterX("90")));
  const double byHand[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(step->GetMatrix()[i], byHand[i], 1e-12) << i;
  EXPECT_TRUE(step->HasMatrix());
}

TEST_F(MovementDialogTest, HideIsCarriedForwardAndNothingElse) {
  // Steps 0 to 2 start visible, at positions 0, 1 and 2 on every axis.
  for (int s = 0; s < 3; ++s) StepOf(m_box, s)->Set(m_box, true, 0, s, s, s, 0, 0, 0);
  SelectInScene({m_box});
  EXPECT_TRUE(EditStep(1, [](CExchangeDialog& dialog) {
    SetCheck(&dialog, Dlg::IDC_HIDE, true);
    SetCheck(&dialog, Dlg::IDC_SET_ALL_FORWARD, true);
    Type(&dialog, Dlg::IDC_POSITION_X, "9");
    Click(&dialog, Dlg::IDC_OK);
  }));
  EXPECT_TRUE(StepOf(m_box, 0)->IsVisible());
  // Hide with Set All Forward hides steps 1 and 2 but not 0, while the typed X 9 goes to step 1
  // only and step 2 keeps its 2.
  EXPECT_FALSE(StepOf(m_box, 1)->IsVisible());
  EXPECT_FALSE(StepOf(m_box, 2)->IsVisible());
  EXPECT_EQ(StepOf(m_box, 1)->GetX(), 9.0);
  EXPECT_EQ(StepOf(m_box, 2)->GetX(), 2.0);
}

TEST_F(MovementDialogTest, PlainObjectHidesTheAnimationGroupAndKeepsItsNestedSettings) {
  CQor3DAnimationSimulStep* step = StepOf(m_box, 0);
  // Nested settings on a plain box show that OK keeps them while their controls are hidden.
  step->SetNestedAnimation("Walk", 10, 20);
  step->SetOptionValue(3);
  SelectInScene({m_box});
  EXPECT_TRUE(EditStep(0, [](CExchangeDialog& dialog) {
    // None of these eleven controls is shown for a plain object, and the speed text reads 1x
    // although the step holds option value 3.
    for (int id : {6060, 6069, 5109, 6066, 6063, 6067, 6062, 6061, 6065, 5220, 6064})
      EXPECT_FALSE(dialog.FindWindow(id)->IsShown()) << id;
    EXPECT_EQ(TextOf(&dialog, Dlg::IDC_SPEED_TEXT), "1x");
    Click(&dialog, Dlg::IDC_OK);
  }));
  CString name;
  double from, to;
  step->GetNestedAnimation(name, from, to);
  EXPECT_EQ(name, "Walk");
  EXPECT_EQ(from, 10.0);
  // GetSpeed still reads the 3 set by SetOptionValue.
  EXPECT_EQ(step->GetSpeed(), 3.0);
}

TEST_F(MovementDialogTest, SliderPositionsGiveTheSpeedFactor) {
  for (int p = -9; p <= 10; ++p) {
    // Positions 0 to 10 give their own number as the factor; negative ones give tenths, (p + 10) /
    // 10, so -9 gives 0.1 and -5 gives 0.5. Position 0 gives 0 and is left out of the round trip
    // through SliderPosition.
    const double expected = p >= 0 ? p : (p + 10) / 10.0;
    EXPECT_NEAR(Dlg::SpeedOfSlider(p), expected, 1e-12) << p;
    if (p != 0) {
      EXPECT_EQ(Dlg::SliderPosition(Dlg::SpeedOfSlider(p)), p) << p;
    }
  }
}

TEST_F(MovementDialogTest, NestedObjectChoosesAnAnimationAndASpeed) {
  // Adding with 18 gives an object for which the animation group is shown, unlike Box.
  CQor3DObject* nested = Add("Nested", 18);
  for (const char* name : {"Walk", "Run"}) {
    CQor3DAnimation* animation = Scene()->CreateAnimation();
    animation->SetName(name);
    nested->AddAnimation(animation);
  }
  CQor3DAnimationSimulStep* step = StepOf(nested, 0);
  step->SetNestedAnimation("Run", 5, 50);
  step->SetOptionValue(0.5);
  SelectInScene({nested});
  EXPECT_TRUE(EditStep(0, [](CExchangeDialog& dialog) {
    auto* combo = dynamic_cast<wxComboBox*>(dialog.FindWindow(Dlg::IDC_NESTED_ANIMATION));
    // The list holds No Animation first, then the object's animations in the order added, so Run
    // is entry 2.
    ASSERT_EQ(combo->GetCount(), 3u);
    EXPECT_EQ(combo->GetString(0), "No Animation");
    EXPECT_EQ(combo->GetString(2), "Run");
    EXPECT_EQ(combo->GetSelection(), 2);
    EXPECT_TRUE(dialog.FindWindow(Dlg::IDC_ANIMATION_GROUP)->IsShown());
    auto* slider = dynamic_cast<wxSlider*>(dialog.FindWindow(Dlg::IDC_SPEED_SLIDER));
    EXPECT_EQ(slider->GetMin(), -9);
    EXPECT_EQ(slider->GetMax(), 10);
    // Speed 0.5 sits at slider position -5, since (-5 + 10) / 10 = 0.5.
    EXPECT_EQ(slider->GetValue(), -5);
    EXPECT_EQ(TextOf(&dialog, Dlg::IDC_SPEED_TEXT), "0.50 x");
    EXPECT_EQ(TextOf(&dialog, Dlg::IDC_FROM_PERCENT), "5");
    slider->SetValue(-8);
    // SetValue on a wxSlider sends no event, so a scroll-changed event is sent for the dialog to
    // update the speed text, here to (-8 + 10) / 10 = 0.20.
    wxScrollEvent scroll(wxEVT_SCROLL_CHANGED, Dlg::IDC_SPEED_SLIDER, -8);
    scroll.SetEventObject(slider);
    slider->GetEventHandler()->ProcessEvent(scroll);
    EXPECT_EQ(TextOf(&dialog, Dlg::IDC_SPEED_TEXT), "0.20 x");
    combo->SetSelection(1);
    Type(&dialog, Dlg::IDC_TO_PERCENT, "75");
    SetCheck(&dialog, Dlg::IDC_REPEAT, true);
    Click(&dialog, Dlg::IDC_OK);
  }));
  CString name;
  double from, to;
  step->GetNestedAnimation(name, from, to);
  EXPECT_EQ(name, "Walk");
  EXPECT_EQ(to, 75.0);
  EXPECT_NEAR(step->GetSpeed(), 0.2, 1e-12);
  EXPECT_TRUE(step->IsRepeat());

  // Text typed into the list's edit names the entry of that name; other
  // text is no animation.
  for (const char* typed : {"Run", "Jump"}) {
    EXPECT_TRUE(EditStep(0, [typed](CExchangeDialog& dialog) {
      auto* combo = dynamic_cast<wxComboBox*>(dialog.FindWindow(Dlg::IDC_NESTED_ANIMATION));
      combo->SetSelection(wxNOT_FOUND);
      combo->ChangeValue(typed);
      Click(&dialog, Dlg::IDC_OK);
    }));
    step->GetNestedAnimation(name, from, to);
    // Typed Run matches an entry and is stored; Jump matches none, so no animation name is stored.
    EXPECT_EQ(name, std::string(typed) == "Run" ? "Run" : "") << typed;
  }
}

TEST_F(MovementDialogTest, TextThatIsNotANumberIsRefusedAndTheDialogStays) {
  CQor3DAnimationSimulStep* step = StepOf(m_box, 0);
  step->Set(m_box, true, 0, 1, 2, 3, 0, 0, 0);
  SelectInScene({m_box});
  MessageBoxRecorder boxes;
  // Y holds x, so OK shows kNotANumber, the dialog stays open with return code 0, and nothing is
  // written: the typed X 5 never reaches the step.
  EXPECT_FALSE(EditStep(0, [](CExchangeDialog& dialog) {
    Type(&dialog, Dlg::IDC_POSITION_X, "5");
    Type(&dialog, Dlg::IDC_POSITION_Y, "x");
    Click(&dialog, Dlg::IDC_OK);
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_EQ(dialog.GetReturnCode(), 0);
  }));
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, CDataExchange::kNotANumber);
  EXPECT_EQ(step->GetX(), 1.0);
}

TEST_F(MovementDialogTest, PasteTakesOnlyAPositionWithoutNegativeValuesAndEscapeCancels) {
  CQor3DAnimationSimulStep* step = StepOf(m_box, 0);
  step->Set(m_box, true, 0, 1, 2, 3, 0, 0, 0);
  SelectInScene({m_box});
  // A paste position with a negative Y is refused as a whole, so X still shows 1; Escape then
  // cancels and EditStep returns false.
  m_doc->SetPastePosition(4, -1, 6);
  EXPECT_FALSE(EditStep(0, [](CExchangeDialog& dialog) {
    Click(&dialog, Dlg::IDC_PASTE_POSITION);
    EXPECT_EQ(TextOf(&dialog, Dlg::IDC_POSITION_X), "1");
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(&dialog);
    dialog.GetEventHandler()->ProcessEvent(escape);
  }));
  EXPECT_EQ(step->GetX(), 1.0);
  // With no negative value the paste fills all three fields and OK stores them, Z becoming 6.
  m_doc->SetPastePosition(4, 5, 6);
  EXPECT_TRUE(EditStep(0, [](CExchangeDialog& dialog) {
    Click(&dialog, Dlg::IDC_PASTE_POSITION);
    EXPECT_EQ(TextOf(&dialog, Dlg::IDC_POSITION_Y), "5");
    Click(&dialog, Dlg::IDC_OK);
  }));
  EXPECT_EQ(step->GetZ(), 6.0);
}

// A paste or a kind toggle while a field holds no number tells the user and
// keeps what was typed in every field; once mended, the paste goes ahead.
TEST_F(MovementDialogTest, PasteAndToggleKeepTypedTextWhenAFieldIsNoNumber) {
  CQor3DAnimationSimulStep* step = StepOf(m_box, 0);
  step->Set(m_box, true, 0, 1, 2, 3, 0, 0, 0);
  SelectInScene({m_box});
  m_doc->SetPastePosition(4, 5, 6);
  MessageBoxRecorder boxes;
  EXPECT_TRUE(EditStep(0, [](CExchangeDialog& dialog) {
    Type(&dialog, Dlg::IDC_POSITION_Y, "x");
    Type(&dialog, Dlg::IDC_ROTATION_X, "9");
    Click(&dialog, Dlg::IDC_PASTE_POSITION);
    EXPECT_EQ(TextOf(&dialog, Dlg::IDC_POSITION_X), "1");
    EXPECT_EQ(TextOf(&dialog, Dlg::IDC_POSITION_Y), "x");
    EXPECT_EQ(TextOf(&dialog, Dlg::IDC_ROTATION_X), "9");
    ClickCheck(&dialog, Dlg::IDC_ROTATE_ABOUT_POSITION);
    EXPECT_EQ(TextOf(&dialog, Dlg::IDC_POSITION_GROUP), "Anchor Point For Rotation");
    EXPECT_EQ(TextOf(&dialog, Dlg::IDC_POSITION_Y), "x");
    EXPECT_EQ(TextOf(&dialog, Dlg::IDC_ROTATION_X), "9");
    Type(&dialog, Dlg::IDC_POSITION_Y, "2");
    Click(&dialog, Dlg::IDC_PASTE_POSITION);
    EXPECT_EQ(TextOf(&dialog, Dlg::IDC_POSITION_Y), "5");
    EXPECT_EQ(TextOf(&dialog, Dlg::IDC_ROTATION_X), "9");
    Click(&dialog, Dlg::IDC_OK);
  }));
  // Two boxes were shown, one for the refused paste and one for the toggle; the mended paste then
  // set X to 4, while the typed rotation 9 was kept.
  EXPECT_EQ(boxes.Shown().size(), 2u);
  EXPECT_EQ(step->GetX(), 4.0);
  EXPECT_EQ(step->GetRotationX(), 9.0);
  EXPECT_EQ(step->GetKind(), CQor3DAnimationSimulStep::kRotateAbout);
}

// One dialog serves show after show: a show starts as a dialog built for its
// step would, whatever the show before it showed, was set to and cancelled.
TEST_F(MovementDialogTest, AShowAfterAnotherStartsFromItsOwnStep) {
  CQor3DObject* nested = Add("Nested", 18);
  CQor3DAnimation* walk = Scene()->CreateAnimation();
  walk->SetName("Walk");
  nested->AddAnimation(walk);
  CQor3DAnimationSimulStep* first = StepOf(nested, 0);
  first->Set(nested, false, CQor3DAnimationSimulStep::kRotateAbout, 1, 2, 3, 10, 20, 30);
  first->SetNestedAnimation("Walk", 5, 50);
  first->SetOptionValue(0.5);
  // The first step is hidden, rotate-about and nested Walk at speed 0.5 with its flag set, so its
  // show ticks boxes that the next show must find unticked.
  first->SetOptionFlag(true);
  CQor3DAnimationSimulStep* second = StepOf(m_box, 1);
  second->Set(m_box, true, CQor3DAnimationSimulStep::kMove, 4, 5, 6, 0, 0, 0);
  // Set All Forward, were it still ticked, would show this one again.
  StepOf(m_box, 2)->SetVisible(false);

  ScriptedDialogs dialogs;
  std::vector<wxWindow*> shown;
  dialogs.Then([&](CExchangeDialog& dialog) {
    shown.push_back(&dialog);
    EXPECT_TRUE(IsChecked(&dialog, Dlg::IDC_HIDE));
    EXPECT_TRUE(IsChecked(&dialog, Dlg::IDC_ROTATE_ABOUT_POSITION));
    EXPECT_TRUE(dialog.FindWindow(Dlg::IDC_ANIMATION_GROUP)->IsShown());
    EXPECT_EQ(TextOf(&dialog, Dlg::IDC_SPEED_TEXT), "0.50 x");
    SetCheck(&dialog, Dlg::IDC_SET_ALL_FORWARD, true);
    Type(&dialog, Dlg::IDC_POSITION_X, "99");
    Type(&dialog, Dlg::IDC_OBJECT_NAME, "Typed");
    // The toggle reads every control into the dialog's values.
    ClickCheck(&dialog, Dlg::IDC_ROTATE_ABOUT_POSITION);
    Click(&dialog, Dlg::IDC_CANCEL);
  });
  dialogs.Then([&](CExchangeDialog& dialog) {
    shown.push_back(&dialog);
    EXPECT_EQ(dialog.GetTitle(), "Sequence 2: 25.00%");
    EXPECT_EQ(TextOf(&dialog, Dlg::IDC_OBJECT_NAME), "Box");
    const struct {
      int id;
      const char* text;
    } fields[] = {{Dlg::IDC_POSITION_X, "4"},   {Dlg::IDC_POSITION_Y, "5"},
                  {Dlg::IDC_POSITION_Z, "6"},   {Dlg::IDC_ROTATION_X, "0"},
                  {Dlg::IDC_ROTATION_Y, "0"},   {Dlg::IDC_ROTATION_Z, "0"},
                  {Dlg::IDC_FROM_PERCENT, "0"}, {Dlg::IDC_TO_PERCENT, "0"},
                  {Dlg::IDC_SPEED_TEXT, "1x"},  {Dlg::IDC_POSITION_GROUP, Dlg::kPositionCaption}};
    for (const auto& f : fields) EXPECT_EQ(TextOf(&dialog, f.id), f.text) << f.id;
    for (int id : {Dlg::IDC_HIDE, Dlg::IDC_SET_ALL_FORWARD, Dlg::IDC_REPEAT, Dlg::IDC_ROTATE_ABOUT_POSITION})
      EXPECT_FALSE(IsChecked(&dialog, id)) << id;
    EXPECT_FALSE(dialog.FindWindow(Dlg::IDC_ANIMATION_GROUP)->IsShown());
    Type(&dialog, Dlg::IDC_POSITION_Y, "7");
    Click(&dialog, Dlg::IDC_OK);
  });
  SelectInScene({nested});
  ObjectArray selected = Selected();
  CDocumentEdit edit = m_doc->OpenEdit();
  // Cancel on the first show returns false and must write nothing that was typed or ticked there.
  EXPECT_FALSE(dialogs.EditStep(m_doc, edit, 0, first, &selected));
  SelectInScene({m_box});
  selected = Selected();
  EXPECT_TRUE(dialogs.EditStep(m_doc, edit, 1, second, &selected));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], shown[1]) << "the second show is the same dialog";

  EXPECT_EQ(nested->GetName(), "Nested");
  EXPECT_EQ(first->GetX(), 1.0);
  // Set All Forward was cancelled, so the nested object's step 1 stays visible and Box's step 2
  // stays hidden.
  EXPECT_TRUE(StepOf(nested, 1)->IsVisible());
  EXPECT_EQ(second->GetY(), 7.0);
  EXPECT_EQ(second->GetX(), 4.0);
  EXPECT_FALSE(StepOf(m_box, 2)->IsVisible());
}

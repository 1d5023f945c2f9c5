/*
 * Tests that drive the animation commands the way a user does: type into the ribbon's text edits,
 * pick in the animation combo, route command ids through the main frame, then check the document's
 * animation list, current animation and selected sequence index. The fixture helpers read back
 * both the combo items and the document names, so each test can check that the two agree after
 * every command. A MessageBoxRecorder is constructed before the commands whose refusals a test
 * checks, and its texts are compared with the two refusal strings below. The last test calls the
 * static frame-rate parser directly, without the fixture.
 */
#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CDocumentChange.h"
#include "CDocumentListener.h"
#include "CMainFrame.h"
#include "CNewAnimationDefinitionDlg.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationObject.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DTypeCode.h"
#include "CTextCodec.h"
#include "CommandIds.h"
#include "DocumentFixture.h"
#include "MessageBoxRecorder.h"

namespace {

// Exact text of the box a refused create shows; tests compare it whole, so any change to the
// message must be made here too.
const char* const kNotAdded =
    "Animation name already exists. Animation names must be unique, Animation not added";
// Exact text of the box a refused rename shows; it differs from the create text only in its
// ending.
const char* const kNotChanged =
    "Animation name already exists. Animation names must be unique, Animation name not changed";

// The animation list commands through the ribbon's combo box and edits, as
// the user works them.
class AnimationListTest : public DocumentTest {
 protected:
  wxComboBox* Combo() { return m_frame->GetAnimationCombo(); }
  // The dynamic_cast gives null for a control that is not a wxTextCtrl, and Type and NameEdit use
  // the result at once, so the id passed must name a text edit.
  wxTextCtrl* Edit(int id) { return dynamic_cast<wxTextCtrl*>(m_frame->FindRibbonControl(id)); }
  // ChangeValue sets the text without sending a text-change event, so nothing reacts to the text
  // until a command is routed.
  void Type(int id, const std::string& text) { Edit(id)->ChangeValue(wxString::FromUTF8(text)); }
  // RouteCommand must report the command as handled; the id is streamed into the failure message
  // to show which one was not.
  void Run(int id) { EXPECT_TRUE(m_frame->RouteCommand(id)) << id; }
  // Sets the combo selection and then routes the combo's command, the same two steps a user's pick
  // produces.
  void Pick(int index) {
    Combo()->SetSelection(index);
    Run(ID_SELECTED_ANIMATION_COMBO);
  }
  void Create(const std::string& name) {
    Type(ID_RENAME_ANIMATION_EDIT, name);
    Run(ID_CREATE_NEW_ANIMATION);
  }
  std::vector<std::string> Items() {
    std::vector<std::string> items;
    // Combo strings in display order, for comparison with Names().
    for (unsigned i = 0; i < Combo()->GetCount(); ++i) items.push_back(Combo()->GetString(i).ToStdString());
    return items;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(m_doc->GetAnimationCount()));
    for (int i = 0; i < m_doc->GetAnimationCount(); ++i)
      names.push_back(CTextCodec::ToWx(m_doc->GetAnimationAt(i)->GetName()).ToStdString());
    return names;
  }
  // Finds the current animation by pointer identity. The -1 for none matches the value the combo
  // reports with no selection, so ExpectComboInStep still holds when nothing is current.
  int CurrentIndex() {
    for (int i = 0; i < m_doc->GetAnimationCount(); ++i)
      if (m_doc->GetAnimationAt(i) == m_doc->GetCurrentAnimation()) return i;
    return -1;
  }
  CQor3DAnimation* At(int index) { return m_doc->GetAnimationAt(index); }
  // The combo lists the names in order and selects the current animation.
  void ExpectComboInStep() {
    EXPECT_EQ(Items(), Names());
    EXPECT_EQ(Combo()->GetSelection(), CurrentIndex());
  }
  std::string NameEdit() { return Edit(ID_RENAME_ANIMATION_EDIT)->GetValue().ToStdString(); }
  static std::vector<std::string> Texts(const MessageBoxRecorder& boxes) {
    std::vector<std::string> texts;
    // Texts of the recorded boxes, in the order they were shown.
    for (const auto& box : boxes.Shown()) texts.push_back(box.text.str());
    return texts;
  }
  // Creates a sequence of the given length, attaches it to the animation, then registers the
  // objects in the animations before the tests look up per-object steps in the returned sequence.
  CQor3DAnimationSequence* AddSequence(CQor3DAnimation* animation, double length) {
    CQor3DAnimationSequence* sequence = m_doc->GetScene()->CreateSequence(length);
    animation->AddSequence(sequence);
    m_doc->RegisterObjectsInAnimations();
    return sequence;
  }
};

}  // namespace

// The name edit starts as "New Animation". Setting sequence index 0 first shows that create resets
// it to -1 and moves the controller to column 2.
TEST_F(AnimationListTest,
       CreateAtStartAddsNewAnimationWithEveryObjectAndASecondCreateIsRefusedBeforeTheCombo) {
  CQor3DObject* cube = AddCube("Box");
  // A distinct x shows that the new animation's spot takes the object's state at the moment of the
  // create.
  cube->SetPositionX(7);
  m_doc->SetSequenceIndex(0);
  ASSERT_EQ(NameEdit(), "New Animation");
  MessageBoxRecorder boxes;
  Run(ID_CREATE_NEW_ANIMATION);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Initial Animation", "New Animation"}));
  EXPECT_EQ(CurrentIndex(), 1);
  EXPECT_EQ(m_doc->GetSequenceIndex(), -1);
  EXPECT_EQ(m_frame->GetAnimationControllerDlg()->GetSelectedColumn(), 2);
  ExpectComboInStep();
  // One spot per object from its state now, and no sequence.
  CQor3DAnimation* created = At(1);
  // One cube means exactly one spot.
  ASSERT_EQ(created->GetSpotCount(), 1);
  EXPECT_EQ(created->GetSpotAt(0)->GetObject(), cube);
  EXPECT_EQ(created->GetSpotAt(0)->m_x, 7);
  EXPECT_EQ(created->GetSequenceCount(), 0);
  EXPECT_TRUE(boxes.Shown().empty());

  // Making animation 0 current first shows that a refused create leaves both the current animation
  // and the combo unchanged.
  Pick(0);
  Type(ID_RENAME_ANIMATION_EDIT, "New Animation");
  Run(ID_CREATE_NEW_ANIMATION);
  EXPECT_EQ(Texts(boxes), std::vector<std::string>{kNotAdded});
  EXPECT_EQ(Items(), (std::vector<std::string>{"Initial Animation", "New Animation"}));
  EXPECT_EQ(CurrentIndex(), 0);
  ExpectComboInStep();
}

TEST_F(AnimationListTest, CreateTrimsTheNameAndIgnoresABlankOne) {
  MessageBoxRecorder boxes;
  // Whitespace-only and empty names add nothing and show no box. The padded "  Walk \t" below is
  // stored trimmed as "Walk".
  Create("   \t ");
  Create("");
  EXPECT_EQ(Names(), std::vector<std::string>{"Initial Animation"});
  Create("  Walk \t");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Initial Animation", "Walk"}));
  ExpectComboInStep();
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(AnimationListTest, PickingAnAnimationPutsItsNameInTheEditSoCreateIsRefused) {
  Create("Walk");
  // A nonzero sequence index shows that picking resets it to -1.
  m_doc->SetSequenceIndex(0);
  Pick(0);
  EXPECT_EQ(CurrentIndex(), 0);
  EXPECT_EQ(m_doc->GetSequenceIndex(), -1);
  // A pick copies the picked name into the edit, so a create right after it duplicates that name
  // and is refused.
  EXPECT_EQ(NameEdit(), "Initial Animation");
  MessageBoxRecorder boxes;
  Run(ID_CREATE_NEW_ANIMATION);
  EXPECT_EQ(Texts(boxes), std::vector<std::string>{kNotAdded});
  EXPECT_EQ(Names().size(), 2u);
}

TEST_F(AnimationListTest, RenameComparesTheTextAsTypedWithEveryNameItsOwnIncluded) {
  Create("Walk");
  MessageBoxRecorder boxes;
  // A rename is checked against every name, the current animation's own included, so renaming
  // "Walk" to "Walk" is refused.
  Type(ID_RENAME_ANIMATION_EDIT, "Walk");
  Run(ID_RENAME_ANIMATION);
  EXPECT_EQ(Texts(boxes), std::vector<std::string>{kNotChanged});
  boxes.Clear();

  // Not trimmed: a blank in front makes another name.
  Type(ID_RENAME_ANIMATION_EDIT, " Walk");
  Run(ID_RENAME_ANIMATION);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Initial Animation", " Walk"}));
  ExpectComboInStep();

  // Unlike create, rename accepts an empty name, and the combo item becomes empty too.
  Type(ID_RENAME_ANIMATION_EDIT, "");
  Run(ID_RENAME_ANIMATION);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Initial Animation", ""}));
  EXPECT_EQ(Combo()->GetString(1), "");
  ExpectComboInStep();
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(AnimationListTest, NamesDifferingInCaseAreDistinctAndTheRenamedItemStaysSelected) {
  // After these two creates the names are Initial Animation, Walk, Run, and Run (index 2) is
  // current. Renaming it to "walk" keeps index 2 selected, and the comparison is case-sensitive.
  Create("Walk");
  Create("Run");
  MessageBoxRecorder boxes;
  Type(ID_RENAME_ANIMATION_EDIT, "walk");
  Run(ID_RENAME_ANIMATION);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Initial Animation", "Walk", "walk"}));
  EXPECT_EQ(CurrentIndex(), 2);
  EXPECT_EQ(Combo()->GetSelection(), 2);
  ExpectComboInStep();
  // And a create of the other case is refused only for the exact name.
  Create("WALK");
  Create("walk");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Initial Animation", "Walk", "walk", "WALK"}));
  EXPECT_EQ(Texts(boxes), std::vector<std::string>{kNotAdded});
}

// The copy name comes from the first "Copy" in the name. If there is none, "- Copy" is appended.
// Otherwise the text up to and including that "Copy" is kept, and a number k read after it is
// followed by k + 1. Blanks before the number are skipped, and the value is read as decimal and
// truncated: "  41.9" gives 41 and so 42, "1e2" gives 100 and so 101. Text that reads as no number
// gives k = 0: "0x10" and "inf" both give Copy1. A read past 2147483647 is held at that value, so
// the result is 2147483648 without wrapping.
TEST_F(AnimationListTest, CopyNamesFollowTheCopyRule) {
  struct Case {
    const char* name;
    const char* copy;
  };
  const Case cases[] = {
      {"Walk", "Walk- Copy"},
      {"Walk- Copy", "Walk- Copy1"},
      {"Walk- Copy1", "Walk- Copy2"},
      {"Walk Copy", "Walk Copy1"},
      {"Copy9x", "Copy10"},
      {"walk copy", "walk copy- Copy"},  // the rule is case-sensitive
      {"CopyCopy3", "Copy1"},            // the first "Copy" counts
      {"Run Copy  41.9", "Run Copy42"},  // blanks skipped, truncated
      {"Run Copy-3", "Run Copy-2"},
      {"Run Copy1e2", "Run Copy101"},
      {"Run Copy0x10", "Run Copy1"},  // decimal only
      {"Run Copy inf", "Run Copy1"},
      {"%s%n Copy7", "%s%n Copy8"},          // the front is plain text
      {"Copy2147483647", "Copy2147483648"},  // k + 1 does not wrap
      {"Copy99999999999999", "Copy2147483648"},
      {"Copy1e400", "Copy2147483648"},
  };
  // Each case writes the name into animation 0 and into combo item 0 so they agree, then picks it.
  // The copy is appended and becomes current, so animations pile up across cases.
  for (const Case& c : cases) {
    At(0)->SetName(c.name);
    Combo()->SetString(0, c.name);
    Pick(0);
    Run(ID_COPY_CURRENT_ANIMATION);
    EXPECT_EQ(Names().back(), c.copy) << c.name;
    EXPECT_EQ(CurrentIndex(), m_doc->GetAnimationCount() - 1) << c.name;
    ExpectComboInStep();
  }
}

TEST_F(AnimationListTest, CopyingOneAnimationTwiceRepeatsTheNameAndABlankNameEditCopiesNothing) {
  // Renaming the initial animation to "Walk" and copying it twice gives two identical "Walk- Copy"
  // names, so copy does not check for a unique name.
  Type(ID_RENAME_ANIMATION_EDIT, "Walk");
  Run(ID_RENAME_ANIMATION);
  Run(ID_COPY_CURRENT_ANIMATION);
  Pick(0);
  Run(ID_COPY_CURRENT_ANIMATION);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Walk", "Walk- Copy", "Walk- Copy"}));
  ExpectComboInStep();

  // With only blanks in the name edit, copy adds nothing.
  Type(ID_RENAME_ANIMATION_EDIT, "  ");
  Run(ID_COPY_CURRENT_ANIMATION);
  EXPECT_EQ(Names().size(), 3u);
}

// The copy plays as its source: every value of its spots and steps, their
// matrices and nested animations included, whatever the objects show now.
TEST_F(AnimationListTest, ACopyTakesEveryValueOfTheSpotsAndSteps) {
  CQor3DObject* a = AddCube("A");
  CQor3DObject* b = AddCube("B");
  CQor3DAnimation* source = m_doc->GetCurrentAnimation();
  CQor3DAnimationInitialSpot* spot = source->FindSpot(a);
  // Every spot field is set away from its default, including a matrix entry while m_hasMatrix is
  // false, so the copy must take the stored matrix even when the flag is off.
  spot->m_isPlaceholder = true;
  spot->m_visible = false;
  spot->m_sizeX = 2, spot->m_sizeY = 3, spot->m_sizeZ = 4;
  spot->m_rotX = 10, spot->m_rotY = 20, spot->m_rotZ = 30;
  spot->m_x = 5, spot->m_y = 6, spot->m_z = 7;
  spot->m_matrix[12] = 99;
  spot->m_hasMatrix = false;
  spot->SetNestedAnimation("Jog", 0.5);
  // Two sequences of different lengths let the test check that the copy keeps their order.
  CQor3DAnimationSequence* sequence = AddSequence(source, 0.4);
  AddSequence(source, 0.6);
  CQor3DAnimationSimulStep* step = sequence->FindStep(b);
  step->Set(b, false, CQor3DAnimationSimulStep::kRotateAbout, 1, 2, 3, 15, 25, 35);
  step->SetNestedAnimation("Run", 10, 50);
  step->SetOptionValue(2.5);
  step->SetOptionFlag(true);
  double turned[16];
  std::copy(step->GetMatrix(), step->GetMatrix() + 16, turned);
  // A changed matrix entry means the copied step's matrix must equal the stored one, not one
  // rebuilt from the Set values.
  turned[13] = 77;
  step->SetMatrix(turned);

  // Picking refills the name edit, since copy does nothing with a blank edit.
  Pick(0);
  Run(ID_COPY_CURRENT_ANIMATION);
  CQor3DAnimation* copy = m_doc->GetCurrentAnimation();
  ASSERT_NE(copy, source);
  ASSERT_EQ(copy->GetSpotCount(), 2);
  const CQor3DAnimationInitialSpot* copied = copy->FindSpot(a);
  ASSERT_NE(copied, nullptr);
  EXPECT_TRUE(copied->m_isPlaceholder);
  EXPECT_FALSE(copied->m_visible);
  EXPECT_EQ((std::vector<double>{copied->m_sizeX, copied->m_sizeY, copied->m_sizeZ, copied->m_rotX,
                                 copied->m_rotY, copied->m_rotZ, copied->m_x, copied->m_y, copied->m_z}),
            (std::vector<double>{2, 3, 4, 10, 20, 30, 5, 6, 7}));
  EXPECT_EQ(std::vector<double>(copied->m_matrix, copied->m_matrix + 16),
            std::vector<double>(spot->m_matrix, spot->m_matrix + 16));
  EXPECT_FALSE(copied->m_hasMatrix);
  CString nested;
  double time = -1;
  copied->GetNestedAnimation(nested, time);
  EXPECT_EQ(nested, "Jog");
  EXPECT_EQ(time, 0.5);

  ASSERT_EQ(copy->GetSequenceCount(), 2);
  EXPECT_EQ(copy->GetSequenceAt(0)->GetLength(), 0.4);
  EXPECT_EQ(copy->GetSequenceAt(1)->GetLength(), 0.6);
  // The copy's sequences and steps are new objects, not shared with the source.
  EXPECT_NE(copy->GetSequenceAt(0), sequence);
  ASSERT_EQ(copy->GetSequenceAt(0)->GetStepCount(), 2);
  const CQor3DAnimationSimulStep* rebuilt = copy->GetSequenceAt(0)->FindStep(b);
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_NE(rebuilt, step);
  EXPECT_FALSE(rebuilt->IsVisible());
  EXPECT_EQ(rebuilt->GetKind(), CQor3DAnimationSimulStep::kRotateAbout);
  EXPECT_EQ((std::vector<double>{rebuilt->GetX(), rebuilt->GetY(), rebuilt->GetZ(), rebuilt->GetRotationX(),
                                 rebuilt->GetRotationY(), rebuilt->GetRotationZ()}),
            (std::vector<double>{1, 2, 3, 15, 25, 35}));
  EXPECT_EQ(std::vector<double>(rebuilt->GetMatrix(), rebuilt->GetMatrix() + 16),
            std::vector<double>(step->GetMatrix(), step->GetMatrix() + 16));
  double from = -1, to = -1;
  rebuilt->GetNestedAnimation(nested, from, to);
  EXPECT_EQ(nested, "Run");
  EXPECT_EQ(from, 10);
  EXPECT_EQ(to, 50);
  // The option flag reads back as IsRepeat and the option value as GetSpeed.
  EXPECT_TRUE(rebuilt->IsRepeat());
  EXPECT_EQ(rebuilt->GetSpeed(), 2.5);
  EXPECT_EQ(m_doc->GetSequenceIndex(), -1);
  ExpectComboInStep();
}

// The names are Initial Animation, A, B, C. Deleting B (index 2) makes A, the one before it,
// current and puts its name in the edit.
TEST_F(AnimationListTest, DeleteMakesThePreviousAnimationCurrentOrTheFirst) {
  Create("A");
  Create("B");
  Create("C");
  MessageBoxRecorder boxes;
  // The third: the second becomes current.
  Pick(2);
  Run(ID_DELETE_ANIMATION);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Initial Animation", "A", "C"}));
  EXPECT_EQ(CurrentIndex(), 1);
  EXPECT_EQ(NameEdit(), "A");
  ExpectComboInStep();
  // The first: the new first becomes current.
  Pick(0);
  // A sequence index is set so the test can see delete reset it to -1 when it removes the first
  // animation.
  m_doc->SetSequenceIndex(3);
  Run(ID_DELETE_ANIMATION);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(CurrentIndex(), 0);
  EXPECT_EQ(m_doc->GetSequenceIndex(), -1);
  EXPECT_EQ(NameEdit(), "A");
  ExpectComboInStep();
  EXPECT_TRUE(boxes.Shown().empty());
}

// Each command that makes another animation current is one edit, which
// says so once together with the selected sequence going to the initial
// positions; picking the current one again only selects those.
TEST_F(AnimationListTest, TheAnimationCommandsSayOnceWhichAnimationAndSequenceAreCurrent) {
  struct Heard : CDocumentListener {
    // Records the kind bits of each notification.
    void OnDocumentChanged(const CDocumentChange& change) override { kinds.push_back(change.GetKinds()); }
    std::vector<unsigned> kinds;
  };
  const unsigned both = CDocumentChange::kCurrentAnimation | CDocumentChange::kSelectedSequence;
  struct Case {
    const char* name;
    std::function<void()> command;
    // The bits in expected must be set and the bits in absent must be clear; any other bits are
    // not checked.
    unsigned expected, absent;
  };
  const Case cases[] = {
      {"pick another", [&] { Pick(0); }, both, 0},
      {"pick the current one", [&] { Pick(1); }, CDocumentChange::kSelectedSequence,
       CDocumentChange::kCurrentAnimation},
      {"create", [&] { Create("Run"); }, both | CDocumentChange::kAnimations, 0},
      {"copy", [&] { Run(ID_COPY_CURRENT_ANIMATION); }, both | CDocumentChange::kAnimations, 0},
      {"delete", [&] { Run(ID_DELETE_ANIMATION); }, both | CDocumentChange::kAnimations, 0},
  };
  AddCube("Box");
  Create("Walk");
  // The cases run in order on shared state, so create, copy and delete change the list that later
  // cases start from. Each case first makes animation 1 current, gives it a sequence if it has
  // none, and sets index 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pick(1);
    if (At(1)->GetSequenceCount() == 0) AddSequence(At(1), 0.5);
    m_doc->SetSequenceIndex(0);
    Heard heard;
    // The listener is attached only around the command, so the setup's own changes are not
    // counted.
    m_doc->AddListener(&heard);
    c.command();
    m_doc->RemoveListener(&heard);
    ASSERT_EQ(heard.kinds.size(), 1u);
    EXPECT_EQ(heard.kinds[0] & (c.expected | c.absent), c.expected);
    EXPECT_EQ(m_doc->GetSequenceIndex(), -1);
    EXPECT_EQ(m_frame->GetAnimationControllerDlg()->GetSelectedColumn(), CSequenceColumns::kInitialColumn);
    ExpectComboInStep();
  }
}

TEST_F(AnimationListTest, DeleteIsOffAndDoesNothingWithOneAnimation) {
  // UpdateCommandUI refreshes the enabled states before they are read. With one animation, Delete
  // is off, and routing it anyway leaves the list unchanged.
  m_frame->UpdateCommandUI();
  EXPECT_FALSE(m_frame->GetRibbonIndex().IsEnabled(ID_DELETE_ANIMATION));
  Run(ID_DELETE_ANIMATION);
  EXPECT_EQ(Names(), std::vector<std::string>{"Initial Animation"});
  Create("A");
  m_frame->UpdateCommandUI();
  EXPECT_TRUE(m_frame->GetRibbonIndex().IsEnabled(ID_DELETE_ANIMATION));
  EXPECT_TRUE(m_frame->GetRibbonIndex().IsEnabled(ID_RENAME_ANIMATION_EDIT));
}

TEST_F(AnimationListTest, DeleteDeletesTheCurrentAnimationTheComboShows) {
  Create("A");
  Create("B");
  // The combo shows the current animation whatever set it; Delete deletes
  // that one, and the one before it becomes current, the combo with it.
  CQor3DAnimation* b = At(2);
  Combo()->SetSelection(1);
  Run(ID_SELECTED_ANIMATION_COMBO);
  ASSERT_EQ(m_doc->GetCurrentAnimation(), At(1));
  // Setting the current animation directly, not through the combo, still moves the combo's
  // selection, as ExpectComboInStep checks. Delete then removes B.
  m_doc->SetCurrentAnimation(b);
  ExpectComboInStep();
  Run(ID_DELETE_ANIMATION);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Initial Animation", "A"}));
  EXPECT_EQ(m_doc->GetCurrentAnimation(), At(1));
  ExpectComboInStep();
}

TEST_F(AnimationListTest, AfterSwitchingTheNextKeyEditGoesToTheSpots) {
  CQor3DObject* cube = AddCube("Box");
  Create("Walk");
  CQor3DAnimation* walk = m_doc->GetCurrentAnimation();
  AddSequence(walk, 1.0);
  Pick(0);
  Pick(1);
  m_doc->SetSequenceIndex(0);
  // Picking the current animation again while index 0 is selected returns to the initial
  // positions, so the nudge edits the spot. The spot's x should gain 0.25 and the sequence step's
  // x should stay the same.
  Pick(1);  // choosing again starts at the initial positions
  m_doc->GetScene()->SelectObject(cube);
  const double x = cube->GetPositionX();
  const double target = walk->GetSequenceAt(0)->FindStep(cube)->GetX();
  m_view->NudgeSelection(39);
  EXPECT_EQ(walk->FindSpot(cube)->m_x, x + 0.25);
  EXPECT_EQ(walk->GetSequenceAt(0)->FindStep(cube)->GetX(), target);
}

TEST_F(AnimationListTest, PlayStepsByTheTypedRateAndStartsAgainAtZero) {
  // At rate 500, play draws one frame at once and each Render adds 1/500. Stopping keeps the time,
  // and playing again restarts at one step.
  Type(ID_SET_FRAMES_EDIT, "500");
  Run(ID_PLAY_ANIMATION_BUTTON);
  EXPECT_TRUE(m_view->IsPlaying());
  EXPECT_EQ(m_view->GetFrameRate(), 500);
  EXPECT_EQ(m_frame->GetRibbonIndex().GetButtonText(ID_PLAY_ANIMATION_BUTTON), "Stop Animation");
  // Play draws one frame at once: one step.
  EXPECT_DOUBLE_EQ(m_view->GetTime(), 1.0 / 500);
  m_view->Render();
  EXPECT_DOUBLE_EQ(m_view->GetTime(), 2.0 / 500);

  Run(ID_PLAY_ANIMATION_BUTTON);
  EXPECT_FALSE(m_view->IsPlaying());
  EXPECT_EQ(m_frame->GetRibbonIndex().GetButtonText(ID_PLAY_ANIMATION_BUTTON), "Play Animation");
  EXPECT_DOUBLE_EQ(m_view->GetTime(), 2.0 / 500);

  Run(ID_PLAY_ANIMATION_BUTTON);
  EXPECT_DOUBLE_EQ(m_view->GetTime(), 1.0 / 500);
  // Playback is stopped so the test ends with the view not playing.
  m_view->SetPlaying(false);
}

TEST_F(AnimationListTest, TheRateWhilePlayingRestartsAtZeroAndReachesNestedObjectsOnlyFromTheEdit) {
  m_view->MakeCurrent();
  auto* nested =
      dynamic_cast<CQor3DAnimationObject*>(m_doc->GetScene()->CreateObject(CQor3DTypeCode::kNestedAnimation));
  ASSERT_NE(nested, nullptr);
  m_doc->AddNewObject(nested);
  // Play alone leaves the nested object's rate unchanged. The frames command while playing resets
  // time to 0 and sets both the view's rate and the nested object's rate.
  const int before = nested->GetFramesPerSecond();
  Type(ID_SET_FRAMES_EDIT, "4");
  Run(ID_PLAY_ANIMATION_BUTTON);
  EXPECT_EQ(nested->GetFramesPerSecond(), before);
  m_view->Render();
  ASSERT_GT(m_view->GetTime(), 0.0);

  // Only the leading integer is read, so " 8 frames" gives 8.
  Type(ID_SET_FRAMES_EDIT, " 8 frames");
  Run(ID_SET_FRAMES_EDIT);
  EXPECT_TRUE(m_view->IsPlaying());
  EXPECT_EQ(m_view->GetTime(), 0.0);
  EXPECT_EQ(m_view->GetFrameRate(), 8);
  EXPECT_EQ(nested->GetFramesPerSecond(), 8);
  m_view->Render();
  EXPECT_DOUBLE_EQ(m_view->GetTime(), 1.0 / 8);
  m_view->SetPlaying(false);
}

TEST(ReadFramesPerSecond, ReadsALeadingIntegerInTheCLocale) {
  struct Case {
    const char* text;
    int value;
  };
  // After leading blanks and an optional sign, decimal digits are read up to the first other
  // character. No digits gives 0, so "- 3" is 0 and "0x10" stops at the x. Out-of-range values are
  // held at the int limits.
  const Case cases[] = {
      {"500", 500},
      {"  12abc", 12},
      {"+7", 7},
      {"-3", -3},
      {"1.5", 1},
      {"1,5", 1},
      {"abc", 0},
      {"", 0},
      {"- 3", 0},
      {"0x10", 0},
      {"99999999999", 2147483647},
      {"-99999999999", -2147483647 - 1},
  };
  // The text is streamed into the failure message to show which case failed.
  for (const Case& c : cases) EXPECT_EQ(CPlorvaneDoc::ReadFramesPerSecond(c.text), c.value) << c.text;
}

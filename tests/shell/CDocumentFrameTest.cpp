// The document asks its frame, through the narrow interface it owns, for the
// ribbon's texts, and the frame's combo box follows the document's
// animations as a listener: a fake frame here records what it was told and
// lists what it heard, with no window at all.

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "CCmdUI.h"
#include "CDocumentChange.h"
#include "CDocumentFrame.h"
#include "CDocumentListener.h"
#include "CPlorvaneDoc.h"
#include "CQor3DAnimation.h"
#include "CommandIds.h"
#include "MessageBoxRecorder.h"

namespace {

class FakeFrame : public CDocumentFrame, public CDocumentListener {
 public:
  // The combo box lists the animations, the current one selected, after
  // every change of them.
  void OnDocumentChanged(const CDocumentChange& change) override {
    ++changes;
    if (!change.Has(CDocumentChange::kAnimations) && !change.Has(CDocumentChange::kCurrentAnimation) &&
        !change.Has(CDocumentChange::kDocument))
      return;
    std::vector<wxString> names;
    int current = -1;
    for (int i = 0; i < doc->GetAnimationCount(); ++i) {
      if (doc->GetAnimationAt(i) == doc->GetCurrentAnimation()) current = i;
      names.push_back(doc->GetAnimationAt(i)->GetName().str());
    }
    SetAnimationItems(names, current);
  }
  CDocumentView* GetDocumentView() const override { return nullptr; }
  wxWindow* GetDialogParent() override { return nullptr; }
  CDefinedObjectsDlg* GetObjectDefinitionDlg() const override { return nullptr; }
  CNewAnimationDefinitionDlg* GetAnimationControllerDlg() const override { return nullptr; }
  void UpdatePanes(CPlorvaneDoc* given) override { panes.push_back(given); }
  void ShowObjectDefinitionPane() override { shown.push_back("Object Definition"); }
  void ShowAnimationControllerPane() override { shown.push_back("Animation Controller"); }
  int GetSelectedAnimationItem() const override { return selected; }
  void SetAnimationItems(const std::vector<wxString>& names, int index) override {
    items = names;
    selected = index >= 0 && index < static_cast<int>(items.size()) ? index : -1;
  }
  wxString GetRibbonText(int command) const override {
    auto found = texts.find(command);
    return found == texts.end() ? wxString() : found->second;
  }
  void SetRibbonText(int command, const wxString& text) override { texts[command] = text; }
  void SetButtonLabel(int command, const wxString& label) override { labels[command] = label; }
  void SetAppTitle(const wxString& text) override { title = text; }
  void BlinkWindow() override { ++blinks; }
  bool IsCommandHandled(int command) const override { return handled.count(command) != 0; }
  void UpdateMenu(wxMenu*) override {}

  std::vector<CPlorvaneDoc*> panes;
  std::vector<std::string> shown;
  std::vector<wxString> items;
  int selected = -1;
  std::map<int, wxString> texts;
  std::map<int, wxString> labels;
  std::map<int, bool> handled;
  wxString title;
  int blinks = 0;
  CPlorvaneDoc* doc = nullptr;
  int changes = 0;
};

class DocumentFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_frame.doc = &m_doc;
    m_doc.SetFrame(&m_frame);
    m_doc.AddListener(&m_frame);
    ASSERT_TRUE(m_doc.OnNewDocument());
  }
  // Runs a document command with the rename edit holding the text.
  void RunWithName(int command, const char* name) {
    m_frame.texts[ID_RENAME_ANIMATION_EDIT] = name;
    ASSERT_TRUE(m_doc.OnCmdMsg(command));
  }
  std::string Current() const { return m_doc.GetCurrentAnimation()->GetName().str(); }
  std::vector<wxString> Items(std::initializer_list<const char*> names) const {
    return std::vector<wxString>(names.begin(), names.end());
  }

  MessageBoxRecorder m_boxes;
  FakeFrame m_frame;
  CPlorvaneDoc m_doc;
};

TEST_F(DocumentFrameTest, NewHandsTheFrameTheTitleThePanesAndTheInitialAnimation) {
  EXPECT_EQ(m_frame.title, "Dromlet");
  EXPECT_EQ(m_frame.panes, (std::vector<CPlorvaneDoc*>{nullptr, &m_doc}));
  EXPECT_EQ(m_frame.items, Items({"Initial Animation"}));
  EXPECT_EQ(m_frame.selected, 0);
  EXPECT_EQ(m_frame.blinks, 1);
  EXPECT_EQ(m_doc.GetSequenceIndex(), -1);
  EXPECT_EQ(m_doc.GetCurrentAnimation(), m_doc.GetAnimationAt(0));
}

TEST_F(DocumentFrameTest, AnimationCommandsReadTheFramesEditsAndKeepItsComboBoxInStep) {
  m_doc.SetSequenceIndex(2);
  RunWithName(ID_CREATE_NEW_ANIMATION, "  Walk ");
  EXPECT_EQ(m_frame.items, Items({"Initial Animation", "Walk"}));
  EXPECT_EQ(m_frame.selected, 1);
  EXPECT_EQ(Current(), "Walk");
  EXPECT_EQ(m_doc.GetSequenceIndex(), -1);

  RunWithName(ID_RENAME_ANIMATION, "Initial Animation");
  ASSERT_EQ(m_boxes.Shown().size(), 1u);
  EXPECT_EQ(Current(), "Walk");
  RunWithName(ID_RENAME_ANIMATION, "Run");
  EXPECT_EQ(m_frame.items, Items({"Initial Animation", "Run"}));
  EXPECT_EQ(m_frame.selected, 1);

  // Choosing the first item makes it current and names it in the edit.
  m_frame.selected = 0;
  ASSERT_TRUE(m_doc.OnCmdMsg(ID_SELECTED_ANIMATION_COMBO));
  EXPECT_EQ(Current(), "Initial Animation");
  EXPECT_EQ(m_frame.texts[ID_RENAME_ANIMATION_EDIT], "Initial Animation");

  RunWithName(ID_COPY_CURRENT_ANIMATION, "anything");
  EXPECT_EQ(m_frame.items, Items({"Initial Animation", "Run", "Initial Animation- Copy"}));
  EXPECT_EQ(Current(), "Initial Animation- Copy");

  // The item picked is the current one and the one deleted, as one change;
  // the item before it is then current.
  m_frame.selected = 1;
  ASSERT_TRUE(m_doc.OnCmdMsg(ID_SELECTED_ANIMATION_COMBO));
  EXPECT_EQ(Current(), "Run");
  m_frame.changes = 0;
  ASSERT_TRUE(m_doc.OnCmdMsg(ID_DELETE_ANIMATION));
  EXPECT_EQ(m_frame.changes, 1);
  EXPECT_EQ(m_frame.items, Items({"Initial Animation", "Initial Animation- Copy"}));
  EXPECT_EQ(m_frame.selected, 0);
  EXPECT_EQ(Current(), "Initial Animation");

  // An item picked that is no animation leaves the current one.
  m_frame.selected = -1;
  ASSERT_TRUE(m_doc.OnCmdMsg(ID_SELECTED_ANIMATION_COMBO));
  EXPECT_EQ(Current(), "Initial Animation");
}

TEST_F(DocumentFrameTest, PanesAreShownByTheFrameAndRulesAskItsRouting) {
  ASSERT_TRUE(m_doc.OnCmdMsg(ID_BUTTON_ANIMATIONS));
  ASSERT_TRUE(m_doc.OnCmdMsg(ID_BUTTON_OBJECTS));
  EXPECT_EQ(m_frame.shown, (std::vector<std::string>{"Animation Controller", "Object Definition"}));

  // A rule enables its command only while some target of the frame's
  // routing runs it.
  CCmdUI before(ID_ADD_CUBE);
  ASSERT_TRUE(m_doc.OnUpdateCmdUI(before));
  EXPECT_FALSE(before.GetEnabled().value_or(true));
  m_frame.handled[ID_ADD_CUBE] = true;
  CCmdUI after(ID_ADD_CUBE);
  ASSERT_TRUE(m_doc.OnUpdateCmdUI(after));
  EXPECT_TRUE(after.GetEnabled().value_or(false));
}

}  // namespace

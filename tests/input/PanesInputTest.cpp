#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/aui/floatpane.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/stattext.h>

#include <vector>

#include "CDefinedObjectsDlg.h"
#include "CPaneLayout.h"
#include "MessageBoxRecorder.h"
#include "CommandIds.h"
#include "InputFixture.h"

// The docked panes used with the pointer: each can be hidden with its tab's
// close button, floated, docked back and auto-hidden from its tab's menu,
// and comes back from the Views buttons; the places are kept for the next
// start. The group as a whole floats at a usable size.
class PanesInputTest : public InputTest {
 protected:
  CPaneLayout& Layout() { return m_frame->GetPaneLayout(); }
  using State = CPaneLayout::State;
  // The top-level window that shows the pane.
  static wxWindow* WindowOf(wxWindow* pane) { return wxGetTopLevelParent(pane); }
};
INPUT_TEST_SIZES(PanesInputTest);

TEST_P(PanesInputTest, ATabsCloseButtonHidesThePaneAndItsViewsButtonBringsItBack) {
  wxWindow* objects = m_frame->GetObjectDefinitionPane();
  wxWindow* controller = m_frame->GetAnimationControllerPane();
  wxWindow* paste = m_frame->GetPasteClickPane();
  ASSERT_TRUE(m_panes->ClickClose(controller));
  EXPECT_EQ(Layout().GetState(controller), State::kHidden);
  EXPECT_FALSE(controller->IsShownOnScreen());
  EXPECT_EQ(m_frame->GetPaneNotebook()->GetPageCount(), 2u);
  ASSERT_TRUE(m_panes->ClickClose(objects));
  EXPECT_EQ(Layout().GetState(objects), State::kHidden);
  ASSERT_TRUE(m_panes->ClickClose(paste));
  EXPECT_EQ(Layout().GetState(paste), State::kHidden);

  ASSERT_TRUE(m_ribbon->Click(ID_BUTTON_PASTE_CLICK)) << m_ribbon->LastWhy();
  EXPECT_EQ(Layout().GetState(paste), State::kDocked);
  EXPECT_TRUE(paste->IsShownOnScreen());
  ASSERT_TRUE(m_ribbon->Click(ID_BUTTON_ANIMATIONS));
  EXPECT_EQ(Layout().GetState(controller), State::kDocked);
  EXPECT_TRUE(controller->IsShownOnScreen());
  ASSERT_TRUE(m_ribbon->Click(ID_BUTTON_OBJECTS));
  EXPECT_TRUE(objects->IsShownOnScreen());
  // Back at their places in the group.
  wxAuiNotebook* group = m_frame->GetPaneNotebook();
  EXPECT_EQ(group->GetPageIndex(objects), 0);
  EXPECT_EQ(group->GetPageIndex(controller), 1);
  EXPECT_EQ(group->GetPageIndex(paste), 2);
  // Hide on the tab's menu hides it as the close button does.
  ASSERT_TRUE(m_panes->ChooseFromTabMenu(controller, ID_PANE_HIDE));
  EXPECT_EQ(Layout().GetState(controller), State::kHidden);
  EXPECT_FALSE(controller->IsShownOnScreen());
  ASSERT_TRUE(m_ribbon->Click(ID_BUTTON_ANIMATIONS));
  EXPECT_EQ(Layout().GetState(controller), State::kDocked);
  EXPECT_TRUE(controller->IsShownOnScreen());
}

// The group's caption names the pane on its selected tab, whether the tab
// was clicked or the pane was brought forward from the ribbon.
TEST_P(PanesInputTest, TheGroupsCaptionNamesTheSelectedPane) {
  wxAuiPaneInfo& group = m_frame->GetAuiManager().GetPane(m_frame->GetPaneNotebook());
  ASSERT_TRUE(group.IsOk());
  const auto captionIs = [&](const wxString& caption) {
    m_input->WaitFor([&] { return group.caption == caption; }, "the group's caption to follow its tab");
    EXPECT_EQ(group.caption, caption);
  };
  ASSERT_TRUE(m_panes->ClickTab(m_frame->GetAnimationControllerPane()));
  captionIs("Animation Controller");
  ASSERT_TRUE(m_panes->ClickTab(m_frame->GetPasteClickPane()));
  captionIs("Paste Click");
  ASSERT_TRUE(m_ribbon->Click(ID_BUTTON_OBJECTS)) << m_ribbon->LastWhy();
  captionIs("Object Definition");
  // A pane hidden and brought back from the ribbon is the one named.
  ASSERT_TRUE(m_panes->ClickClose(m_frame->GetAnimationControllerPane()));
  ASSERT_TRUE(m_ribbon->Click(ID_BUTTON_ANIMATIONS)) << m_ribbon->LastWhy();
  captionIs("Animation Controller");
}

// The Paste Click pane's OK and Cancel, clicked or pressed as Return and
// Escape, leave its text on the screen and the pane in its group.
TEST_P(PanesInputTest, PasteClickButtonsAndKeysLeaveThePaneShown) {
  wxWindow* paste = m_frame->GetPasteClickPane();
  ASSERT_TRUE(m_panes->ClickTab(paste));
  m_input->WaitFor([&] { return paste->IsShownOnScreen(); }, "the Paste Click pane to show");
  wxWindow* ok = paste->FindWindow(wxID_OK);
  wxWindow* cancel = paste->FindWindow(wxID_CANCEL);
  ASSERT_NE(ok, nullptr);
  ASSERT_NE(cancel, nullptr);
  const auto stillShown = [&](const char* what) {
    EXPECT_EQ(Layout().GetState(paste), State::kDocked) << what;
    EXPECT_TRUE(paste->IsShownOnScreen()) << what;
    EXPECT_TRUE(ok->IsShownOnScreen()) << what;
    EXPECT_TRUE(cancel->IsShownOnScreen()) << what;
  };
  m_input->ClickMiddleOf(ok);
  stillShown("OK");
  m_input->Key(WXK_RETURN);
  stillShown("Return");
  m_input->ClickMiddleOf(cancel);
  stillShown("Cancel");
  m_input->Key(WXK_ESCAPE);
  stillShown("Escape");
}

TEST_P(PanesInputTest, APaneFloatsAtAUsableSizeAndDocksBackFromItsTab) {
  wxWindow* controller = m_frame->GetAnimationControllerPane();
  ASSERT_TRUE(m_panes->ChooseFromTabMenu(controller, ID_PANE_FLOATING));
  ASSERT_EQ(Layout().GetState(controller), State::kFloating);
  EXPECT_TRUE(controller->IsShownOnScreen());
  wxWindow* floating = WindowOf(controller);
  EXPECT_NE(floating, m_frame);
  EXPECT_GE(floating->GetSize().x, 300);
  EXPECT_GE(floating->GetSize().y, 150);
  EXPECT_EQ(m_frame->GetPaneNotebook()->GetPageIndex(controller), wxNOT_FOUND);
  // The others stay in the group.
  EXPECT_EQ(WindowOf(m_frame->GetObjectDefinitionPane()), m_frame);

  ASSERT_TRUE(m_panes->ChooseFromTabMenu(controller, ID_PANE_DOCKING));
  EXPECT_EQ(Layout().GetState(controller), State::kDocked);
  EXPECT_EQ(WindowOf(controller), m_frame);
  EXPECT_EQ(m_frame->GetPaneNotebook()->GetPageIndex(controller), 1);
}

TEST_P(PanesInputTest, AnAutoHiddenPaneSlidesOutFromItsButtonAndBackWhenLeft) {
  wxWindow* paste = m_frame->GetPasteClickPane();
  ASSERT_TRUE(m_panes->ChooseFromTabMenu(paste, ID_PANE_AUTO_HIDE));
  ASSERT_EQ(Layout().GetState(paste), State::kAutoHidden);
  EXPECT_FALSE(paste->IsShownOnScreen());
  ASSERT_FALSE(m_panes->StripButtonOf(paste).IsEmpty()) << "its button on the strip";

  ASSERT_TRUE(m_panes->ClickStripButton(paste));
  EXPECT_TRUE(Layout().IsSlidOut(paste));
  EXPECT_TRUE(paste->IsShownOnScreen());
  // A click in the view takes the keyboard there: the pane slides back.
  m_input->ClickMiddleOf(m_view);
  m_input->WaitFor([&] { return !Layout().IsSlidOut(paste); }, "the pane to slide back");
  EXPECT_FALSE(paste->IsShownOnScreen());
  EXPECT_EQ(Layout().GetState(paste), State::kAutoHidden);

  // Its Views button slides the Animation Controller out the same way.
  wxWindow* controller = m_frame->GetAnimationControllerPane();
  ASSERT_TRUE(m_panes->ChooseFromTabMenu(controller, ID_PANE_AUTO_HIDE));
  ASSERT_TRUE(m_ribbon->Click(ID_BUTTON_ANIMATIONS));
  EXPECT_TRUE(Layout().IsSlidOut(controller));
  EXPECT_TRUE(controller->IsShownOnScreen());
  // Docked again from the tab it shows while slid out.
  ASSERT_TRUE(m_panes->ChooseFromTabMenu(controller, ID_PANE_DOCKING));
  EXPECT_EQ(Layout().GetState(controller), State::kDocked);
  EXPECT_TRUE(controller->IsShownOnScreen());
}

// The places of the panes, as a person left them, are those of the next
// start.
TEST_P(PanesInputTest, ThePanesPlacesAreKeptForTheNextStart) {
  ASSERT_TRUE(m_panes->ChooseFromTabMenu(m_frame->GetAnimationControllerPane(), ID_PANE_FLOATING));
  ASSERT_TRUE(m_panes->ChooseFromTabMenu(m_frame->GetPasteClickPane(), ID_PANE_AUTO_HIDE));
  ASSERT_TRUE(m_panes->ClickClose(m_frame->GetObjectDefinitionPane()));
  const wxSize floating = WindowOf(m_frame->GetAnimationControllerPane())->GetSize();
  CloseFrame(m_frame);

  m_frame = MakeFrame(wxRect(wxPoint(0, 0), GetParam()), &m_history);
  ASSERT_TRUE(WaitForFrameShown());
  EXPECT_EQ(Layout().GetState(m_frame->GetObjectDefinitionPane()), State::kHidden);
  EXPECT_EQ(Layout().GetState(m_frame->GetAnimationControllerPane()), State::kFloating);
  EXPECT_EQ(Layout().GetState(m_frame->GetPasteClickPane()), State::kAutoHidden);
  EXPECT_EQ(WindowOf(m_frame->GetAnimationControllerPane())->GetSize(), floating);
  EXPECT_TRUE(m_frame->GetAnimationControllerPane()->IsShownOnScreen());
}

// The group dragged by its caption floats whole, at the size it had.
TEST_P(PanesInputTest, TheGroupDraggedByItsCaptionFloatsAtAUsableSize) {
  wxAuiManager& manager = m_frame->GetAuiManager();
  wxAuiPaneInfo& group = manager.GetPane(m_frame->GetPaneNotebook());
  ASSERT_TRUE(group.IsOk());
  const int caption = manager.GetArtProvider()->GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
  // The caption lies above the group's window.
  const wxPoint from =
      m_frame->ClientToScreen(wxPoint(group.rect.x + group.rect.width / 3, group.rect.y - caption / 2 - 1));
  m_input->Drag(from, from - wxPoint(0, 250), 15);
  ASSERT_TRUE(m_input->WaitFor([&] { return manager.GetPane(m_frame->GetPaneNotebook()).IsFloating(); },
                               "the group to float"));
  wxWindow* floating = WindowOf(m_frame->GetPaneNotebook());
  EXPECT_NE(floating, m_frame);
  EXPECT_GE(floating->GetSize().x, 500);
  EXPECT_GE(floating->GetSize().y, 200);
}

// The Animation Controller's two texts show whole while the animation plays.
TEST_P(PanesInputTest, TheControllersTextsShowWholeWhilePlaying) {
  ASSERT_NE(AddWithRibbon(ID_ADD_CUBE), nullptr);
  ASSERT_TRUE(m_ribbon->Click(ID_INSERT_SEQUENCE_BUTTON));
  ShowAnimationController();
  ASSERT_TRUE(m_ribbon->Click(ID_PLAY_ANIMATION_BUTTON));
  CNewAnimationDefinitionDlg* pane = m_frame->GetAnimationControllerDlg();
  m_input->WaitFor([&] { return pane->GetSequenceText().StartsWith("Current Sequence: "); },
                   "the controller to show the sequence playing");
  ASSERT_TRUE(m_ribbon->Click(ID_PLAY_ANIMATION_BUTTON));
  for (int id : {CNewAnimationDefinitionDlg::IDC_CURRENT_SEQUENCE, CNewAnimationDefinitionDlg::IDC_PERCENT}) {
    auto* text = dynamic_cast<wxStaticText*>(pane->FindWindow(id));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->IsShownOnScreen());
    const wxSize needed = text->GetTextExtent(text->GetLabel());
    EXPECT_GE(text->GetClientSize().x, needed.x) << text->GetLabel();
    EXPECT_GE(text->GetClientSize().y, needed.y) << text->GetLabel();
    EXPECT_TRUE(wxRect(pane->GetClientSize()).Contains(text->GetRect())) << text->GetLabel();
  }
  EXPECT_TRUE(pane->GetSequenceText().StartsWith("Current Sequence: ")) << pane->GetSequenceText();
}

// The Object Definition pane, docked at its first height: the list and every
// button show whole, and a real click on Delete reaches the pane.
TEST_P(PanesInputTest, TheObjectPanesButtonsShowWholeAndAnswerAClick) {
  ASSERT_NE(AddWithRibbon(ID_ADD_CUBE), nullptr);
  CDefinedObjectsDlg* pane = m_frame->GetObjectDefinitionDlg();
  ASSERT_NE(pane, nullptr);
  ASSERT_TRUE(m_panes->ClickTab(m_frame->GetObjectDefinitionPane()));
  m_input->WaitFor([&] { return pane->IsShownOnScreen(); }, "the Object Definition pane to show");
  const wxRect inside(pane->GetClientSize());
  for (int id : {CDefinedObjectsDlg::IDC_OBJECT_LIST, CDefinedObjectsDlg::IDC_EDIT,
                 CDefinedObjectsDlg::IDC_COPY_PROPERTIES, CDefinedObjectsDlg::IDC_DELETE}) {
    wxWindow* control = pane->FindWindow(id);
    ASSERT_NE(control, nullptr) << id;
    EXPECT_TRUE(inside.Contains(control->GetRect())) << id << " at " << control->GetRect().y << "+"
                                                     << control->GetRect().height << " in " << inside.height;
  }
  // The cube's row clicked: Delete follows the selection.
  m_input->Click(
      pane->GetObjectList()->ClientToScreen(wxPoint(20, pane->GetObjectList()->GetCharHeight() / 2 + 2)));
  m_input->WaitFor([&] { return pane->GetDeleteButton()->IsEnabled(); }, "Delete to follow the selected row");
  MessageBoxRecorder boxes;
  boxes.Answer(IDNO);
  m_input->ClickMiddleOf(pane->GetDeleteButton());
  m_input->WaitFor([&] { return !boxes.Shown().empty(); }, "the delete question");
  EXPECT_EQ(boxes.Shown()[0].text, CDefinedObjectsDlg::kDeleteQuestion);
}

namespace {
// Keeps every line the toolkit logs while it lives, and passes it on.
class LogLines : public wxLog {
 public:
  LogLines() : m_previous(wxLog::SetActiveTarget(this)) {}
  ~LogLines() override { wxLog::SetActiveTarget(m_previous); }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;
  std::vector<wxString> m_lines;

 protected:
  void DoLogTextAtLevel(wxLogLevel /*level*/, const wxString& text) override {
    m_lines.push_back(text);
    if (m_previous) m_previous->LogTextAtLevel(wxLOG_Message, text);
  }

 private:
  wxLog* m_previous;
};
}  // namespace

// A pane closed with its tab's button and brought back with its Views
// button, twice: the toolkit's idea of the focus stays in step with the
// window system's, and it logs no focus that a window lost without having
// it.
TEST_P(PanesInputTest, APaneClosedAndBroughtBackKeepsTheFocusInStep) {
  LogLines log;
  wxWindow* paste = m_frame->GetPasteClickPane();
  wxWindow* objects = m_frame->GetObjectDefinitionPane();
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(m_ribbon->Click(ID_BUTTON_PASTE_CLICK)) << m_ribbon->LastWhy();
    ASSERT_TRUE(paste->IsShownOnScreen());
    ASSERT_TRUE(m_panes->ClickClose(paste));
    ASSERT_TRUE(m_panes->ClickClose(objects));
    ASSERT_TRUE(m_ribbon->Click(ID_BUTTON_OBJECTS)) << m_ribbon->LastWhy();
    ASSERT_TRUE(objects->IsShownOnScreen());
  }
  m_input->Settle();
  for (const wxString& line : log.m_lines) EXPECT_FALSE(line.Contains("lost focus")) << line;
}

/*
 * Builds the real main frame through AppTest and checks what it shows and how it routes commands.
 * The ribbon's buttons, controls and drop-downs, and the menu bar with its labels from
 * CCommandTable, are checked first. Then come the order in which the document and the frame get a
 * command, and its update pass. The three panes share one notebook docked at the bottom, and the
 * look and pane layout are kept in the profile. The about box closes on its own, and the frame is
 * torn down before its document. Program command ids and toolkit ids are translated through
 * CCommandTable::ResourceId and CommandOf, or the ribbon index's CommandOfWindow.
 */
#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/eventfilter.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/ribbon/bar.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/xrc/xmlres.h>

#include <memory>

#include "AppFixture.h"
#include "CAboutDlg.h"
#include "CCommandTable.h"
#include "CDefinedObjectsDlg.h"
#include "CDockableDialogWrapper.h"
#include "CNewAnimationDefinitionDlg.h"
#include "CPasteBoxDlg.h"
#include "CPlorvaneDoc.h"
#include "CPlorvaneView.h"
#include "CResources.h"
#include "CRibbonBar.h"
#include "CommandIds.h"

namespace {

// True only when the menu exists and has an item under the toolkit id the command table maps the
// command to; a null menu counts as not having it.
bool MenuHas(wxMenu* menu, int command) {
  return menu && menu->FindItem(CCommandTable::ResourceId(command)) != nullptr;
}

// Takes ownership of the drop-down menu loaded for a ribbon button so the test frees it; a null
// result stays null for the callers' ASSERT.
std::unique_ptr<wxMenu> DropDown(int button) {
  return std::unique_ptr<wxMenu>(CResources::LoadDropDownMenu(button));
}

}  // namespace

using MainFrameTest = AppTest;

TEST_F(MainFrameTest, RibbonCarriesEveryCommandOfItsCategories) {
  const int buttons[] = {
      // Insert New Item
      ID_ADD_PYRAMID, ID_ADD_SPHERE, ID_ADD_CUBE, ID_ADD_CYLINDER, ID_ADD_FILLED_CYLINDER, ID_ADD_CONE,
      ID_ADD_IMPORT, ID_ADD_IMPORT_PROP,
      // Selected Object
      ID_BUTTON_REPLACE_W_IMPORT, ID_BUTTON_CHANGE_COLOR, ID_BUTTON_ALIGN, ID_BUTTON_SET_TEXTURE,
      ID_BUTTON_REMOVE_TEXTURE, ID_GRID_SNAP_BUTTON, ID_BUTTON_FLIP_NORMALS,
      // View Reset
      ID_VIEW_RESET_FRONT, ID_VIEW_RESET_LEFT, ID_VIEW_RESET_BACK, ID_VIEW_RESET_RIGHT, ID_VIEW_RESET_TOP,
      // Views
      ID_BUTTON_OBJECTS, ID_BUTTON_ANIMATIONS, ID_BUTTON_PASTE_CLICK, ID_BUTTON_EXPORT_SELECTION,
      ID_GROUP_SELECTION_BUTTON, ID_UNGROUP_BUTTON,
      // Animation Definition
      ID_CREATE_NEW_ANIMATION, ID_RENAME_ANIMATION, ID_DELETE_ANIMATION, ID_COPY_CURRENT_ANIMATION,
      ID_RESCALE_ANIMATION_TO_100_PERCENT_BUTTON, ID_PLAY_ANIMATION_BUTTON,
      // Sequence Definition
      ID_INSERT_SEQUENCE_BUTTON, ID_DELETE_SEQUENCE_BUTTON, ID_MOVE_SEQUENCE_LEFT_BUTTON,
      ID_MOVE_SEQUENCE_RIGHT_BUTTON, ID_SET_PERCENTAGE_BUTTON, ID_COPY_SEQUENCE_BUTTON,
      ID_PASTE_SEQUENCE_BUTTON};
  // Each button must sit on some button bar of the ribbon; the id streamed on failure names the
  // missing one.
  const CRibbonIndex& ribbon = m_frame->GetRibbonIndex();
  for (int id : buttons) EXPECT_NE(ribbon.FindButtonBar(id), nullptr) << id;
  const int controls[] = {ID_PROPOGATE_POSITIONS_CHECK, ID_PRESERVE_ROTATION,     ID_LABELS,
                          ID_SELECTED_ANIMATION_COMBO,  ID_RENAME_ANIMATION_EDIT, ID_SET_FRAMES_EDIT,
                          ID_SET_PERCENTAGE_EDIT};
  for (int id : controls) {
    wxWindow* control = m_frame->FindRibbonControl(id);
    ASSERT_NE(control, nullptr) << id;
    // Each control's window id stays below 32767, and the ribbon index must translate that window
    // id back to the program's command.
    EXPECT_LT(control->GetId(), 32767) << id;
    EXPECT_EQ(ribbon.CommandOfWindow(control->GetId()), id);
  }
  EXPECT_EQ(static_cast<wxCheckBox*>(m_frame->FindRibbonControl(ID_PROPOGATE_POSITIONS_CHECK))->GetLabel(),
            "Propagate Positions");
  EXPECT_EQ(static_cast<wxCheckBox*>(m_frame->FindRibbonControl(ID_PRESERVE_ROTATION))->GetLabel(),
            "Propagate Rotations");
  EXPECT_EQ(static_cast<wxCheckBox*>(m_frame->FindRibbonControl(ID_LABELS))->GetLabel(), "Labels");
  // On a frame made from an emptied profile, the frames-per-second edit starts at 500.
  EXPECT_EQ(static_cast<wxTextCtrl*>(m_frame->FindRibbonControl(ID_SET_FRAMES_EDIT))->GetValue(), "500");

  struct Menu {
    int button;
    std::vector<int> items;
  };
  // Each drop-down is loaded from the resources for its button and must contain every listed
  // command, found through its mapped toolkit id.
  const Menu menus[] = {
      {ID_BUTTON_ALIGN,
       {ID_ALIGN_TOP, ID_ALIGN_BOTTOM, ID_ALIGN_RIGHT, ID_ALIGN_LEFT, ID_ALIGN_FRONT, ID_ALIGN_BACK}},
      {ID_GRID_SNAP_BUTTON, {ID_SNAP_X, ID_SNAP_Y, ID_SNAP_Z, ID_SNAP_XY, ID_SNAP_XYZ, ID_SNAP_TO_FLOOR}},
      {ID_BUTTON_FLIP_NORMALS, {ID_FLIP_NORMALS_ALL, ID_FLIP_NORMALS_SOME}},
      {ID_INSERT_SEQUENCE_BUTTON, {ID_INSERT_IN_PLACE_BUTTON, ID_INSERT_AT_END_BUTTON}}};
  for (const Menu& menu : menus) {
    std::unique_ptr<wxMenu> dropDown = DropDown(menu.button);
    ASSERT_NE(dropDown, nullptr) << menu.button;
    for (int id : menu.items) EXPECT_TRUE(MenuHas(dropDown.get(), id)) << id;
  }
  wxMenuBar* bar = m_frame->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  // The File commands, the five looks and About are looked up by mapped id; the recent-files
  // submenu is found by its own XRC name.
  for (int id :
       {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_PRINT, ID_FILE_PRINT_DIRECT,
        ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP, ID_APP_EXIT, ID_VIEW_APPLOOK_OFF_2007_BLUE,
        ID_VIEW_APPLOOK_OFF_2007_BLACK, ID_VIEW_APPLOOK_OFF_2007_SILVER, ID_VIEW_APPLOOK_OFF_2007_AQUA,
        ID_VIEW_APPLOOK_WINDOWS_7, ID_APP_ABOUT})
    EXPECT_NE(bar->FindItem(CCommandTable::ResourceId(id)), nullptr) << id;
  EXPECT_NE(bar->FindItem(XRCID("menu_recent")), nullptr);
}

// The labels are the command table's: the menus' items, the drop-downs'
// items, the check boxes and the captions beside the combo box and edits.
TEST_F(MainFrameTest, RibbonAndMenusShowTheCommandTablesLabels) {
  // Walks every drop-down and every menu of the bar with an explicit stack: submenus are pushed as
  // they are met, separators are passed over, and each other item's label is compared with the
  // table's.
  int checked = 0;
  std::vector<wxMenu*> menus;
  std::vector<std::unique_ptr<wxMenu>> dropDowns;
  for (int button :
       {ID_BUTTON_ALIGN, ID_GRID_SNAP_BUTTON, ID_BUTTON_FLIP_NORMALS, ID_INSERT_SEQUENCE_BUTTON}) {
    dropDowns.push_back(DropDown(button));
    ASSERT_NE(dropDowns.back(), nullptr) << button;
    menus.push_back(dropDowns.back().get());
  }
  for (size_t i = 0; i < m_frame->GetMenuBar()->GetMenuCount(); ++i)
    menus.push_back(m_frame->GetMenuBar()->GetMenu(i));
  while (!menus.empty()) {
    wxMenu* menu = menus.back();
    menus.pop_back();
    for (wxMenuItem* item : menu->GetMenuItems()) {
      if (item->IsSeparator()) continue;
      if (item->IsSubMenu()) {
        menus.push_back(item->GetSubMenu());
        continue;
      }
      const int command = CCommandTable::CommandOf(item->GetId());
      // The four recent-file slots, ID_FILE_MRU_FILE1 up to ID_FILE_MRU_FILE1 + 3, are left out of
      // the comparison and the count.
      if (command >= ID_FILE_MRU_FILE1 && command < ID_FILE_MRU_FILE1 + 4) continue;
      ASSERT_NE(CCommandTable::Find(command), nullptr) << item->GetItemLabel();
      EXPECT_EQ(item->GetItemLabel(), CCommandTable::LabelOf(command));
      ++checked;
    }
  }
  // 6 + 6 + 2 + 2 are the align, snap, flip-normals and insert-sequence drop-downs. 9 + 5 + 1
  // match the nine File commands, five looks and About in the previous test's list. An item added
  // or lost anywhere changes the total of 31.
  EXPECT_EQ(checked, 6 + 6 + 2 + 2 + 9 + 5 + 1) << "the items of the drop-downs and the menu bar";

  for (int id : {ID_PROPOGATE_POSITIONS_CHECK, ID_PRESERVE_ROTATION, ID_LABELS})
    EXPECT_EQ(static_cast<wxCheckBox*>(m_frame->FindRibbonControl(id))->GetLabel(),
              CCommandTable::LabelOf(id));
  for (int id :
       {ID_SELECTED_ANIMATION_COMBO, ID_RENAME_ANIMATION_EDIT, ID_SET_FRAMES_EDIT, ID_SET_PERCENTAGE_EDIT}) {
    // Each combo box or edit has a static-text caption whose XRC name is 'caption_' plus the
    // command's table name; dynamic_cast turns a window of another type into null, which the
    // ASSERT then catches.
    auto* caption = dynamic_cast<wxStaticText*>(
        m_frame->GetRibbonBar()->FindWindow(XRCID(("caption_" + CCommandTable::NameOf(id)).c_str())));
    ASSERT_NE(caption, nullptr) << id;
    EXPECT_EQ(caption->GetLabel(), CCommandTable::LabelOf(id));
  }
  EXPECT_EQ(CCommandTable::LabelOf(ID_SET_FRAMES_EDIT), "Set Frames Per Sec:");
}

// The document and the frame both handle ID_ADD_CUBE, but only the document's handler runs. So
// routing reaches the document before the frame, and a command stops at its first handler. The
// frame still gets ids nobody earlier handles, and an id nobody handles makes RouteCommand return
// false.
TEST_F(MainFrameTest, CommandsGoToTheFirstTargetInRoutingOrder) {
  std::vector<std::string> ran;
  CPlorvaneDoc* doc = m_frame->GetDocument();
  doc->AddCommand(ID_ADD_CUBE, [&] { ran.push_back("doc"); });
  m_frame->AddCommand(ID_ADD_CUBE, [&] { ran.push_back("frame"); });
  // Ids that neither the view nor the document handles.
  const int frameOnly = 98;
  const int unhandled = 99;
  m_frame->AddCommand(frameOnly, [&] { ran.push_back("frame only"); });
  EXPECT_TRUE(m_frame->RouteCommand(ID_ADD_CUBE));
  EXPECT_TRUE(m_frame->RouteCommand(frameOnly));
  EXPECT_EQ(ran, (std::vector<std::string>{"doc", "frame only"}));
  EXPECT_FALSE(m_frame->RouteCommand(unhandled));

  // The update pass: a command nobody handles is disabled, a handled one
  // enabled, and an update handler has the last word.
  m_frame->UpdateCommandUI();
  // A CCmdUI for the unhandled id goes through the router; value_or(true) makes the check fail
  // both when it was left unset and when it was enabled.
  CCmdUI nobody(unhandled);
  m_frame->GetRouter().Update(nobody);
  EXPECT_FALSE(nobody.GetEnabled().value_or(true));
  EXPECT_TRUE(m_frame->GetRibbonIndex().IsEnabled(ID_ADD_CUBE));
  // Handlers added after the first pass only take effect at the next UpdateCommandUI. That pass
  // disables the cube button and checks the check box.
  doc->AddUpdate(ID_ADD_CUBE, [](CCmdUI& ui) { ui.Enable(false); });
  doc->AddUpdate(ID_PROPOGATE_POSITIONS_CHECK, [](CCmdUI& ui) { ui.SetCheck(1); });
  doc->AddCommand(ID_PROPOGATE_POSITIONS_CHECK, [&] { ran.push_back("propagate"); });
  m_frame->UpdateCommandUI();
  EXPECT_FALSE(m_frame->GetRibbonIndex().IsEnabled(ID_ADD_CUBE));
  auto* check = static_cast<wxCheckBox*>(m_frame->FindRibbonControl(ID_PROPOGATE_POSITIONS_CHECK));
  // The check box is enabled because the document now has a command for it, and its value follows
  // SetCheck(1).
  EXPECT_TRUE(check->IsEnabled());
  EXPECT_TRUE(check->GetValue());

  // A control's event reaches the handler of the program's id.
  wxCommandEvent clicked(wxEVT_CHECKBOX, check->GetId());
  clicked.SetEventObject(check);
  check->GetEventHandler()->ProcessEvent(clicked);
  EXPECT_EQ(ran.back(), "propagate");
  // So does a menu item whose id had to be mapped.
  doc->AddCommand(ID_SNAP_X, [&] { ran.push_back("snap x"); });
  wxCommandEvent menu(wxEVT_MENU, CCommandTable::ResourceId(ID_SNAP_X));
  m_frame->GetEventHandler()->ProcessEvent(menu);
  EXPECT_EQ(ran.back(), "snap x");
}

// The single notebook pane must be shown and docked at the bottom; each page's caption, wrapper
// window and dialog id are compared in page order.
TEST_F(MainFrameTest, ThreePanesAreOneNotebookDockedAtTheBottom) {
  wxAuiNotebook* notebook = m_frame->GetPaneNotebook();
  ASSERT_NE(notebook, nullptr);
  const wxAuiPaneInfo& pane = m_frame->GetAuiManager().GetPane(notebook);
  ASSERT_TRUE(pane.IsOk());
  EXPECT_EQ(pane.dock_direction, wxAUI_DOCK_BOTTOM);
  EXPECT_TRUE(pane.IsShown());
  ASSERT_EQ(notebook->GetPageCount(), 3u);
  const struct {
    const char* caption;
    CDockableDialogWrapper* pane;
    unsigned int dialog;
  } pages[] = {{"Object Definition", m_frame->GetObjectDefinitionPane(), 500},
               {"Animation Controller", m_frame->GetAnimationControllerPane(), 1911},
               {"Paste Click", m_frame->GetPasteClickPane(), 521}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(notebook->GetPageText(i), pages[i].caption);
    EXPECT_EQ(notebook->GetPage(i), pages[i].pane);
    EXPECT_EQ(pages[i].pane->GetDialogID(), pages[i].dialog);
    ASSERT_NE(pages[i].pane->GetDialog(), nullptr);
  }
  EXPECT_NE(m_frame->GetObjectDefinitionDlg(), nullptr);
  EXPECT_NE(m_frame->GetAnimationControllerDlg(), nullptr);
  // A pane's dialog fills the pane.
  CDockableDialogWrapper* objects = m_frame->GetObjectDefinitionPane();
  // WaitFor lets the dialog reach the pane's client size through later events instead of requiring
  // it right after SetSize.
  objects->SetSize(420, 230);
  EXPECT_TRUE(WaitFor([&] { return objects->GetDialog()->GetSize() == objects->GetClientSize(); },
                      "the dialog to fill the pane"));
}

// Page 2 shows the Paste Click dialog. OK, Cancel, Return and Escape would end an ordinary
// wxDialog, but here they must leave it shown and still the pane's dialog.
TEST_F(MainFrameTest, PasteClickKeepsItsDialogShown) {
  m_frame->GetPaneNotebook()->SetSelection(2);
  Settle();
  wxWindow* dialog = m_frame->GetPasteClickPane()->GetDialog();
  ASSERT_TRUE(dialog->IsShown());
  for (int id : {wxID_OK, wxID_CANCEL}) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog->FindWindow(id));
    dialog->FindWindow(id)->GetEventHandler()->ProcessEvent(click);
  }
  for (int key : {WXK_RETURN, WXK_ESCAPE}) {
    // wxEVT_CHAR_HOOK is the key event a dialog sees first, before the focused control.
    wxKeyEvent press(wxEVT_CHAR_HOOK);
    press.m_keyCode = key;
    press.SetEventObject(dialog);
    dialog->GetEventHandler()->ProcessEvent(press);
  }
  Settle();
  EXPECT_TRUE(dialog->IsShown());
  EXPECT_EQ(m_frame->GetPasteClickPane()->GetDialog(), dialog);
  EXPECT_EQ(static_cast<wxStaticText*>(dialog->FindWindow(1001))->GetLabel(), CPasteBoxDlg::kText);
}

// No profile entry gives look 210. Choosing the 2007 Black look stores 216 under ApplicationLook,
// checks the menu item with id 216 and unchecks 215, and the next frame reads 216 back.
TEST_F(MainFrameTest, ChosenLookIsStoredAndReadByTheNextFrame) {
  EXPECT_EQ(m_frame->GetAppLook(), 210);  // first start, no profile
  EXPECT_FALSE(m_frame->IsWindows7Look());
  EXPECT_TRUE(m_frame->RouteCommand(ID_VIEW_APPLOOK_WINDOWS_7));
  EXPECT_TRUE(m_frame->IsWindows7Look());
  EXPECT_TRUE(m_frame->RouteCommand(ID_VIEW_APPLOOK_OFF_2007_BLACK));
  EXPECT_FALSE(m_frame->IsWindows7Look());
  EXPECT_EQ(wxConfigBase::Get()->ReadLong("ApplicationLook", 0), 216);
  wxMenuItem* black = m_frame->GetMenuBar()->FindItem(216);
  wxMenuItem* blue = m_frame->GetMenuBar()->FindItem(215);
  EXPECT_TRUE(black->IsChecked());
  EXPECT_FALSE(blue->IsChecked());

  // The old frame is deleted before the new one is built, so the new frame can only learn the look
  // from the profile.
  CloseFrame(m_frame);
  m_frame = MakeFrame();
  EXPECT_EQ(m_frame->GetAppLook(), 216);
}

// A pane layout in the profile that the toolkit cannot read, or that would
// lose the panes, is forgotten: the panes show where a first start puts them.
TEST_F(MainFrameTest, ADamagedPaneLayoutIsForgottenAndThePanesShow) {
  // Each string is written to the profile before a fresh frame is built. The first two carry text
  // the layout loader cannot read, and the third describes only a pane called 'nothing', leaving
  // no place for the notebook.
  const char* const damaged[] = {
      "layout2|name=panes;caption=Object Definition;dir=3;layer=1|not a pane|",
      "layout2|name=panes;caption=Object Definition;dir=3;layer=1;besth=280;colour=green|",
      "layout2|name=nothing;caption=Gone;dir=3|dock_size(3,1,0)=280|",
  };
  for (const char* layout : damaged) {
    CloseFrame(m_frame);
    wxConfigBase::Get()->Write("/Panes/Layout", layout);
    m_frame = MakeFrame();
    const wxAuiPaneInfo& group = m_frame->GetAuiManager().GetPane(m_frame->GetPaneNotebook());
    EXPECT_TRUE(group.IsShown()) << layout;
    EXPECT_EQ(group.dock_direction, wxAUI_DOCK_BOTTOM) << layout;
    EXPECT_TRUE(m_frame->GetObjectDefinitionPane()->IsShownOnScreen()) << layout;
    // The frame removes the rejected entry, so later starts do not read it again.
    EXPECT_FALSE(wxConfigBase::Get()->HasEntry("/Panes/Layout")) << layout;
  }
}

// The box closes itself when its timer, started at two seconds as the box
// is shown, fires; until then it stays up. How long the machine takes to
// get there does not matter.
TEST(AboutBoxTest, ClosesItselfWhenItsTwoSecondTimerFires) {
  CAboutDlg about(nullptr);
  EXPECT_EQ(static_cast<wxStaticText*>(about.FindWindow(1000))->GetLabel(), "Dromlet Version: 2.0");
  // The box's timer as it fires, seen before the box handles it.
  struct TimerWatch : wxEventFilter {
    // The filter is added for every event of the program in the constructor and removed in the
    // destructor, so it watches only while this test runs.
    explicit TimerWatch(const CAboutDlg& box) : box(box) { wxEvtHandler::AddFilter(this); }
    ~TimerWatch() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
      // Only ID_TIMER_ABOUT timer events are recorded: how often they fired, their interval, and
      // whether the box was still shown modally at that moment. Event_Skip lets the box handle the
      // event as usual.
      if (event.GetEventType() == wxEVT_TIMER && event.GetId() == ID_TIMER_ABOUT) {
        ++fired;
        interval = static_cast<wxTimerEvent&>(event).GetInterval();
        upWhenFired = box.IsShown() && box.IsModal();
      }
      return Event_Skip;
    }
    const CAboutDlg& box;
    int fired = 0;
    int interval = 0;
    bool upWhenFired = false;
  } watch(about);
  // A box that never closes fails the test rather than holding it.
  wxTimer fault;
  fault.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    ADD_FAILURE() << "the about box was still up after two minutes";
    about.EndModal(wxID_ABORT);
  });
  // 120000 ms is the two minutes named in the failure; Stop after ShowModal keeps the timer from
  // firing into a later test.
  fault.StartOnce(120000);
  const int result = about.ShowModal();
  fault.Stop();
  // One firing with kCloseAfterMs as its interval, together with wxID_CANCEL from ShowModal, shows
  // that the box ended on its own timer and not on the fault timer, which ends it with wxID_ABORT.
  EXPECT_EQ(watch.fired, 1);
  EXPECT_EQ(watch.interval, CAboutDlg::kCloseAfterMs);
  EXPECT_TRUE(watch.upWhenFired) << "closed before its timer fired";
  EXPECT_EQ(result, wxID_CANCEL);
  EXPECT_FALSE(about.IsShown());
}

// The document goes before the windows do; the view, losing the focus as
// the frame is destroyed, must not reach it (the sanitizer build sees it).
TEST_F(MainFrameTest, ClosingTheFrameWhileTheViewHasTheFocusReachesNoDocument) {
  // The view is given the focus, so destroying the frame sends it a focus loss after the document
  // is gone. A display that gives no focus skips the test instead of passing it untested.
  CPlorvaneView* view = m_frame->GetActiveView();
  m_frame->Raise();
  view->SetFocus();
  Settle();
  if (wxWindow::FindFocus() != view) GTEST_SKIP() << "the display gave the view no focus";
  CloseFrame(m_frame);

  // A view that has let go of its document loses the focus and is resized
  // without reaching for it.
  m_frame = MakeFrame();
  view = m_frame->GetActiveView();
  // Here the kill-focus event is built and processed by hand and the resize is requested directly,
  // so this half does not depend on the display moving the focus; the document pointer must stay
  // null throughout.
  view->ForgetDocument();
  wxFocusEvent lost(wxEVT_KILL_FOCUS, view->GetId());
  lost.SetEventObject(view);
  view->GetEventHandler()->ProcessEvent(lost);
  m_frame->SetSize(900, 600);
  Settle();
  EXPECT_EQ(view->GetDocument(), nullptr);
}

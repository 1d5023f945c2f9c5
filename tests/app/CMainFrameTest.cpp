#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/ribbon/bar.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <chrono>
#include <memory>

#include "AppFixture.h"
#include "CAboutDlg.h"
#include "CCommandIdMap.h"
#include "CDefinedObjectsDlg.h"
#include "CDockableDialogWrapper.h"
#include "CNewAnimationDefinitionDlg.h"
#include "CPasteBoxDlg.h"
#include "CPlorvaneDoc.h"
#include "CPlorvaneView.h"
#include "CommandIds.h"

namespace {

bool MenuHas(wxMenu* menu, int command) {
  return menu && menu->FindItem(CCommandIdMap::ToWx(command)) != nullptr;
}

std::unique_ptr<wxMenu> DropDown(int button) {
  return std::unique_ptr<wxMenu>(wxXmlResource::Get()->LoadMenu(wxString::Format("menu_%d", button)));
}

}  // namespace

using MainFrameTest = AppTest;

TEST_F(MainFrameTest, RibbonCarriesEveryCommandOfItsCategories) {
  const int buttons[] = {40004, 40005, 40006, 40026, 40027, 40009, 40007, 5305,  // Insert New Item
                         6020,  6022,  6025,  6023,  6024,  32856, 6029,         // Selected Object
                         6027,  32809, 32808, 32810, 32811,                      // View Reset
                         32812, 32813, 6030,  5311,  5329,                       // Views
                         32827, 5321,  32835, 32824, 32850, 32836,               // Animation Definition
                         32837, 32848, 32840, 32841, 32847, 32842, 5320};        // Sequence Definition
  const CRibbonIndex& ribbon = m_frame->GetRibbonIndex();
  for (int id : buttons) EXPECT_NE(ribbon.FindButtonBar(id), nullptr) << id;
  const int controls[] = {50101, 50100, 32830, 32832, 32833, 32834, 32839};
  for (int id : controls) {
    wxWindow* control = m_frame->FindRibbonControl(id);
    ASSERT_NE(control, nullptr) << id;
    EXPECT_LT(control->GetId(), 32767) << id;
    EXPECT_EQ(ribbon.CommandOfWindow(control->GetId()), id);
  }
  EXPECT_EQ(static_cast<wxCheckBox*>(m_frame->FindRibbonControl(50101))->GetLabel(), "Propagate Positions");
  EXPECT_EQ(static_cast<wxCheckBox*>(m_frame->FindRibbonControl(50100))->GetLabel(), "Propagate Rotations");
  EXPECT_EQ(static_cast<wxCheckBox*>(m_frame->FindRibbonControl(32830))->GetLabel(), "Labels");
  EXPECT_EQ(static_cast<wxTextCtrl*>(m_frame->FindRibbonControl(32834))->GetValue(), "500");

  struct Menu {
    int button;
    std::vector<int> items;
  };
  const Menu menus[] = {{6025, {5322, 5323, 5324, 5325, 5326, 5327}},
                        {32856, {32857, 32858, 32859, 32861, 32860, 32862}},
                        {6029, {6028, 32822}},
                        {32837, {32863, 32864}}};
  for (const Menu& menu : menus) {
    std::unique_ptr<wxMenu> dropDown = DropDown(menu.button);
    ASSERT_NE(dropDown, nullptr) << menu.button;
    for (int id : menu.items) EXPECT_TRUE(MenuHas(dropDown.get(), id)) << id;
  }
  wxMenuBar* bar = m_frame->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  for (int id :
       {57600, 57601, 57603, 57604, 57607, 57608, 57609, 57606, 57665, 215, 216, 217, 218, 219, 57664})
    EXPECT_NE(bar->FindItem(CCommandIdMap::ToWx(id)), nullptr) << id;
  EXPECT_NE(bar->FindItem(XRCID("menu_recent")), nullptr);
}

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
  CCmdUI nobody(unhandled);
  m_frame->GetRouter().Update(nobody);
  EXPECT_FALSE(nobody.GetEnabled().value_or(true));
  EXPECT_TRUE(m_frame->GetRibbonIndex().IsEnabled(ID_ADD_CUBE));
  doc->AddUpdate(ID_ADD_CUBE, [](CCmdUI& ui) { ui.Enable(false); });
  doc->AddUpdate(ID_PROPOGATE_POSITIONS_CHECK, [](CCmdUI& ui) { ui.SetCheck(1); });
  doc->AddCommand(ID_PROPOGATE_POSITIONS_CHECK, [&] { ran.push_back("propagate"); });
  m_frame->UpdateCommandUI();
  EXPECT_FALSE(m_frame->GetRibbonIndex().IsEnabled(ID_ADD_CUBE));
  auto* check = static_cast<wxCheckBox*>(m_frame->FindRibbonControl(ID_PROPOGATE_POSITIONS_CHECK));
  EXPECT_TRUE(check->IsEnabled());
  EXPECT_TRUE(check->GetValue());

  // A control's event reaches the handler of the program's id.
  wxCommandEvent clicked(wxEVT_CHECKBOX, check->GetId());
  clicked.SetEventObject(check);
  check->GetEventHandler()->ProcessEvent(clicked);
  EXPECT_EQ(ran.back(), "propagate");
  // So does a menu item whose id had to be mapped.
  doc->AddCommand(ID_SNAP_X, [&] { ran.push_back("snap x"); });
  wxCommandEvent menu(wxEVT_MENU, CCommandIdMap::ToWx(ID_SNAP_X));
  m_frame->GetEventHandler()->ProcessEvent(menu);
  EXPECT_EQ(ran.back(), "snap x");
}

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
  objects->SetSize(420, 230);
  Pump();
  EXPECT_EQ(objects->GetDialog()->GetSize(), objects->GetClientSize());
}

TEST_F(MainFrameTest, PasteClickKeepsItsDialogShown) {
  m_frame->GetPaneNotebook()->SetSelection(2);
  Pump();
  wxWindow* dialog = m_frame->GetPasteClickPane()->GetDialog();
  ASSERT_TRUE(dialog->IsShown());
  for (int id : {wxID_OK, wxID_CANCEL}) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog->FindWindow(id));
    dialog->FindWindow(id)->GetEventHandler()->ProcessEvent(click);
  }
  for (int key : {WXK_RETURN, WXK_ESCAPE}) {
    wxKeyEvent press(wxEVT_CHAR_HOOK);
    press.m_keyCode = key;
    press.SetEventObject(dialog);
    dialog->GetEventHandler()->ProcessEvent(press);
  }
  Pump();
  EXPECT_TRUE(dialog->IsShown());
  EXPECT_EQ(m_frame->GetPasteClickPane()->GetDialog(), dialog);
  EXPECT_EQ(static_cast<wxStaticText*>(dialog->FindWindow(1001))->GetLabel(), CPasteBoxDlg::kText);
}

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

  CloseFrame(m_frame);
  m_frame = MakeFrame();
  EXPECT_EQ(m_frame->GetAppLook(), 216);
}

TEST(AboutBoxTest, ClosesItselfAfterTwoSeconds) {
  CAboutDlg about(nullptr);
  EXPECT_EQ(static_cast<wxStaticText*>(about.FindWindow(1000))->GetLabel(), "Dromlet Version: 2.0");
  const auto start = std::chrono::steady_clock::now();
  about.ShowModal();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, 1.9);
  EXPECT_LT(seconds, 6.0);
  EXPECT_FALSE(about.IsShown());
}

// The document goes before the windows do; the view, losing the focus as
// the frame is destroyed, must not reach it (the sanitizer build sees it).
TEST_F(MainFrameTest, ClosingTheFrameWhileTheViewHasTheFocusReachesNoDocument) {
  CPlorvaneView* view = m_frame->GetActiveView();
  m_frame->Raise();
  view->SetFocus();
  Pump(100);
  if (wxWindow::FindFocus() != view) GTEST_SKIP() << "the display gave the view no focus";
  CloseFrame(m_frame);

  // A view that has let go of its document loses the focus and is resized
  // without reaching for it.
  m_frame = MakeFrame();
  view = m_frame->GetActiveView();
  view->ForgetDocument();
  wxFocusEvent lost(wxEVT_KILL_FOCUS, view->GetId());
  lost.SetEventObject(view);
  view->GetEventHandler()->ProcessEvent(lost);
  m_frame->SetSize(900, 600);
  Pump(50);
  EXPECT_EQ(view->GetDocument(), nullptr);
}

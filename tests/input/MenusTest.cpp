#include <gtest/gtest.h>

#include <wx/aui/auibar.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/gtk/print.h>
#include <wx/printdlg.h>
#include <wx/xrc/xmlres.h>

#include <filesystem>
#include <functional>

#include "CAboutDlg.h"
#include "CCommandTable.h"
#include "CDocShell.h"
#include "CRibbonBar.h"
#include "CSystemPrinters.h"
#include "CommandIds.h"
#include "InputFixture.h"
#include "MenuBarDriver.h"
#include "MessageBoxRecorder.h"
#include "ScratchFolder.h"

namespace {
// Answers every modal dialog with Cancel before it shows, and keeps what
// kind each was.
class DialogsCancelled : public wxModalDialogHook {
 public:
  explicit DialogsCancelled(std::function<void(wxDialog*)> seen = {}) : m_seen(std::move(seen)) {
    Register();
  }
  ~DialogsCancelled() override { Unregister(); }
  int Enter(wxDialog* dialog) override {
    m_shown.push_back(dialog->GetClassInfo()->GetClassName());
    if (m_seen) m_seen(dialog);
    return wxID_CANCEL;
  }
  void Exit(wxDialog*) override {}
  std::vector<wxString> m_shown;

 private:
  std::function<void(wxDialog*)> m_seen;
};
}  // namespace

// The menus of the menu bar, the quick-access toolbar, the help button and
// the key tips, used with the pointer and the keyboard.
class MenusTest : public InputTest {
 protected:
  void TearDown() override {
    CFileChooser::SetHandler({});
    InputTest::TearDown();
  }
  // The quick-access toolbar's button of the command, on the screen.
  wxPoint QuickAccessPoint(int command) {
    wxAuiToolBar* bar = m_frame->GetQuickAccessBar();
    const wxRect rect = bar->GetToolRect(CCommandTable::ResourceId(command));
    EXPECT_FALSE(rect.IsEmpty()) << command;
    EXPECT_TRUE(bar->IsShownOnScreen());
    return bar->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2);
  }
  std::string Document(const char* name) { return m_folder / name; }
  // Runs Quick Print with the action. With a printer set up it prints at
  // once: the toolkit's print dialog runs without showing itself (and is
  // cancelled here). With none, as on a machine without a print system, it
  // says so and prints nothing.
  void ExpectQuickPrint(const std::function<void()>& quickPrint) {
    MessageBoxRecorder boxes;
    std::vector<bool> shown;
    {
      DialogsCancelled dialogs([&](wxDialog* dialog) {
        if (auto* print = dynamic_cast<wxGtkPrintDialog*>(dialog)) shown.push_back(print->GetShowDialog());
      });
      quickPrint();
    }
    if (CSystemPrinters::AnyPrinter()) {
      EXPECT_EQ(shown, std::vector<bool>{false});
      EXPECT_TRUE(boxes.Shown().empty());
      return;
    }
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_NE(boxes.Shown()[0].text.Find("No printer is set up"), -1) << boxes.Shown()[0].text;
  }

  ScratchFolder m_folder;
};
INPUT_TEST_SIZES(MenusTest);

TEST_P(MenusTest, FileMenuSavesOpensAndStartsDocuments) {
  MessageBoxRecorder boxes;
  ASSERT_NE(AddWithRibbon(ID_ADD_CUBE), nullptr);
  const std::string first = Document("first.3DQorAnimation");
  {
    ChooserAnswer answer(first);
    ASSERT_TRUE(m_menus->Choose("File", ID_FILE_SAVE_AS));
  }
  ASSERT_TRUE(std::filesystem::exists(first));
  EXPECT_EQ(m_frame->GetDocShell()->GetPathName(), wxString(first));
  const auto saved = std::filesystem::file_size(first);

  ASSERT_NE(AddWithRibbon(ID_ADD_SPHERE), nullptr);
  ASSERT_TRUE(m_menus->Choose("File", ID_FILE_SAVE));
  EXPECT_GT(std::filesystem::file_size(first), saved) << "Save wrote the second object to the same file";

  ASSERT_TRUE(m_menus->Choose("File", ID_FILE_NEW));
  EXPECT_TRUE(Objects().empty());
  EXPECT_TRUE(m_frame->GetDocShell()->GetPathName().empty());
  {
    ChooserAnswer answer(first);
    ASSERT_TRUE(m_menus->Choose("File", ID_FILE_OPEN));
  }
  EXPECT_EQ(Objects().size(), 2u);

  // The recent documents: the file opened heads the list, and choosing it
  // opens it again.
  ASSERT_TRUE(m_menus->Choose("File", ID_FILE_NEW));
  ASSERT_GE(m_history.GetCount(), 1u);
  EXPECT_EQ(m_history.GetHistoryFile(0), wxString(first));
  ASSERT_TRUE(m_menus->ChooseInSubmenu("File", XRCID("menu_recent"), wxID_FILE1));
  EXPECT_EQ(Objects().size(), 2u);
  EXPECT_EQ(m_frame->GetDocShell()->GetPathName(), wxString(first));
  EXPECT_TRUE(boxes.Shown().empty());
}

// The file dialogs start in the document's folder, and while it is
// untitled in the folder of the last file chosen.
TEST_P(MenusTest, FileDialogsStartInTheDocumentsFolderElseTheLastOneUsed) {
  MessageBoxRecorder boxes;
  std::filesystem::create_directories(m_folder / "documents");
  std::filesystem::create_directories(m_folder / "models");
  const std::string document = m_folder / "documents/walk.3DQorAnimation";
  {
    ChooserAnswer answer(document);
    ASSERT_TRUE(m_menus->Choose("File", ID_FILE_SAVE_AS));
  }
  ASSERT_TRUE(std::filesystem::exists(document));
  std::vector<wxString> folders;
  auto startFolder = [&](const std::function<void()>& open) {
    DialogsCancelled dialogs([&](wxDialog* dialog) {
      if (auto* chooser = dynamic_cast<wxFileDialog*>(dialog)) folders.push_back(chooser->GetDirectory());
    });
    open();
  };
  startFolder([&] { ASSERT_TRUE(m_menus->Choose("File", ID_FILE_OPEN)); });
  startFolder([&] { ASSERT_TRUE(m_ribbon->Click(ID_ADD_IMPORT)); });
  ASSERT_TRUE(m_menus->Choose("File", ID_FILE_NEW));
  {
    // A model chosen from elsewhere while the new document is untitled.
    const std::string model = m_folder / "models/box.obj";
    ScratchFolder::Write(model, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    ChooserAnswer answer(model);
    ASSERT_TRUE(m_ribbon->Click(ID_ADD_IMPORT));
  }
  startFolder([&] { ASSERT_TRUE(m_menus->Choose("File", ID_FILE_OPEN)); });
  EXPECT_EQ(folders,
            (std::vector<wxString>{m_folder / "documents", m_folder / "documents", m_folder / "models"}));
}

// Print and Print Setup ask in their dialogs (cancelled here), Quick Print
// does not ask; Print Preview shows the preview and closes it the second
// time.
TEST_P(MenusTest, PrintMenuShowsItsDialogsAndThePreview) {
  MessageBoxRecorder boxes;
  {
    DialogsCancelled dialogs;
    ASSERT_TRUE(
        m_menus->ChooseInSubmenu("File", XRCID("menu_print"), CCommandTable::ResourceId(ID_FILE_PRINT)));
    ASSERT_TRUE(m_menus->ChooseInSubmenu("File", XRCID("menu_print"),
                                         CCommandTable::ResourceId(ID_FILE_PRINT_SETUP)));
    ASSERT_EQ(dialogs.m_shown.size(), 2u);
    EXPECT_TRUE(dialogs.m_shown[0].Contains("PrintDialog")) << dialogs.m_shown[0];
    EXPECT_TRUE(dialogs.m_shown[1].Contains("PageSetupDialog")) << dialogs.m_shown[1];
  }
  ExpectQuickPrint([&] {
    EXPECT_TRUE(m_menus->ChooseInSubmenu("File", XRCID("menu_print"),
                                         CCommandTable::ResourceId(ID_FILE_PRINT_DIRECT)));
  });
  ASSERT_TRUE(m_menus->ChooseInSubmenu("File", XRCID("menu_print"),
                                       CCommandTable::ResourceId(ID_FILE_PRINT_PREVIEW)));
  EXPECT_NE(m_view->GetPreviewFrame(), nullptr);
  // Back over the preview, for the menu bar's click (the X server has
  // raised it once settled).
  m_frame->Raise();
  m_input->Settle();
  ASSERT_TRUE(m_menus->ChooseInSubmenu("File", XRCID("menu_print"),
                                       CCommandTable::ResourceId(ID_FILE_PRINT_PREVIEW)));
  EXPECT_EQ(m_view->GetPreviewFrame(), nullptr);
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_P(MenusTest, ExitClosesTheFrame) {
  bool closing = false;
  m_frame->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
    closing = true;
    event.Veto();
  });
  ASSERT_TRUE(m_menus->Choose("File", ID_APP_EXIT));
  EXPECT_TRUE(closing);
}

// Each style is chosen and checked; the first start's look checks none.
TEST_P(MenusTest, StyleMenuChoosesTheLookAndChecksIt) {
  wxMenuBar* bar = m_frame->GetMenuBar();
  const int looks[] = {ID_VIEW_APPLOOK_OFF_2007_BLUE, ID_VIEW_APPLOOK_OFF_2007_BLACK,
                       ID_VIEW_APPLOOK_OFF_2007_SILVER, ID_VIEW_APPLOOK_OFF_2007_AQUA,
                       ID_VIEW_APPLOOK_WINDOWS_7};
  m_frame->UpdateCommandUI();
  for (int look : looks) EXPECT_FALSE(bar->FindItem(look)->IsChecked()) << look;
  for (int look : looks) {
    ASSERT_TRUE(m_menus->Choose("Style", look)) << look;
    EXPECT_EQ(m_frame->GetAppLook(), look);
    EXPECT_EQ(m_frame->IsWindows7Look(), look == ID_VIEW_APPLOOK_WINDOWS_7);
    m_frame->UpdateCommandUI();
    for (int other : looks)
      EXPECT_EQ(bar->FindItem(other)->IsChecked(), other == look) << look << "/" << other;
  }
}

// About, from the Help menu and from the ribbon's help button, shows the
// about box, which closes itself.
TEST_P(MenusTest, AboutFromTheHelpMenuAndTheHelpButton) {
  for (int way = 0; way < 2; ++way) {
    bool about = false, closedItself = false;
    m_input->WhileDialogOpen(
        [&] {
          if (way == 0)
            EXPECT_TRUE(m_menus->Choose("Help", ID_APP_ABOUT));
          else
            EXPECT_TRUE(m_ribbon->ClickHelp());
        },
        [&](wxDialog* dialog) {
          about = dynamic_cast<CAboutDlg*>(dialog) != nullptr;
          closedItself =
              m_input->WaitFor([&] { return !dialog->IsShown(); }, "the about box to close itself");
        });
    EXPECT_TRUE(about) << way;
    EXPECT_TRUE(closedItself) << way;
  }
}

// New, Open, Save and Quick Print from the toolbar in the tab row.
TEST_P(MenusTest, QuickAccessToolbarRunsItsCommands) {
  MessageBoxRecorder boxes;
  ASSERT_NE(AddWithRibbon(ID_ADD_CUBE), nullptr);
  const std::string path = Document("quick.3DQorAnimation");
  {
    ChooserAnswer answer(path);
    m_input->Click(QuickAccessPoint(ID_FILE_SAVE));
  }
  ASSERT_TRUE(std::filesystem::exists(path));
  m_input->Click(QuickAccessPoint(ID_FILE_NEW));
  EXPECT_TRUE(Objects().empty());
  {
    ChooserAnswer answer(path);
    m_input->Click(QuickAccessPoint(ID_FILE_OPEN));
  }
  EXPECT_EQ(Objects().size(), 1u);
  EXPECT_TRUE(boxes.Shown().empty());
  ExpectQuickPrint([&] { m_input->Click(QuickAccessPoint(ID_FILE_PRINT_DIRECT)); });
}

// Alt with a category's letter opens it; Alt with a menu's letter opens the
// menu.
TEST_P(MenusTest, KeyTipsOpenCategoriesAndMenus) {
  CRibbonBar* ribbon = m_frame->GetRibbonBar();
  ClickObject(AddWithRibbon(ID_ADD_CUBE));  // the keyboard is in the view
  m_input->Key('A', wxMOD_ALT);
  EXPECT_EQ(ribbon->GetActivePage(), 1);
  m_input->Key('H', wxMOD_ALT);
  EXPECT_EQ(ribbon->GetActivePage(), 0);
  wxMenuBar* bar = m_frame->GetMenuBar();
  EXPECT_EQ(m_menus->MenuOpenedBy([&] { m_input->Key('F', wxMOD_ALT); }), bar->GetMenu(0));
  EXPECT_EQ(m_menus->MenuOpenedBy([&] { m_input->Key('S', wxMOD_ALT); }), bar->GetMenu(1));
  // In the File menu, P opens Print.
  wxMenu* print = bar->FindItem(XRCID("menu_print"))->GetSubMenu();
  wxMenu* opened = nullptr;
  m_frame->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
    if (event.GetMenu() == print) opened = print;
    event.Skip();
  });
  EXPECT_TRUE(m_input->WhileMenuOpen(
      m_frame, [&] { m_input->Key('F', wxMOD_ALT); },
      [&](wxMenu*) {
        m_input->Key('P');
        m_input->WaitFor([&] { return opened != nullptr; }, "P to open the Print submenu");
        m_input->Key(WXK_ESCAPE);
        m_input->Key(WXK_ESCAPE);
      }));
  EXPECT_EQ(opened, print);
}

// The shortcuts the File menu shows, pressed while the keyboard is in the
// view: New, Open, Save and Print.
TEST_P(MenusTest, FileShortcutsRunTheirCommandsFromTheView) {
  MessageBoxRecorder boxes;
  ClickObject(AddWithRibbon(ID_ADD_CUBE));
  ASSERT_EQ(wxWindow::FindFocus(), m_view);
  const std::string path = Document("keys.3DQorAnimation");
  {
    ChooserAnswer answer(path);
    m_input->Key('S', wxMOD_CONTROL);
  }
  ASSERT_TRUE(std::filesystem::exists(path)) << "Ctrl+S saved";
  m_input->Key('N', wxMOD_CONTROL);
  EXPECT_TRUE(Objects().empty()) << "Ctrl+N started a new document";
  {
    ChooserAnswer answer(path);
    m_input->Key('O', wxMOD_CONTROL);
  }
  EXPECT_EQ(Objects().size(), 1u) << "Ctrl+O opened the saved one";
  std::vector<wxString> dialogs;
  {
    DialogsCancelled cancelled;
    m_input->Key('P', wxMOD_CONTROL);
    dialogs = cancelled.m_shown;
  }
  ASSERT_EQ(dialogs.size(), 1u) << "Ctrl+P asks in the print dialog";
  EXPECT_TRUE(dialogs[0].Contains("PrintDialog")) << dialogs[0];
  EXPECT_TRUE(boxes.Shown().empty());
}

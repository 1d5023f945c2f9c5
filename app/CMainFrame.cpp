/*
 * Builds the main window in a fixed order: the ribbon and menus from the XRC resources, the
 * optional splash, the docked panes, the document and its view, then the shell and the routing,
 * the saved look and the pane layout. Ribbon buttons, drop-down menus, menu items, ribbon controls
 * and accelerator keys all turn their window ids into command ids and run them through one router,
 * whose targets are set as view, document, shell, frame and application. After each routed
 * command, and on every idle event, the update pass asks that router about every ribbon element,
 * menu item and quick-access tool, and applies what it answers. The destructor saves the placement
 * and pane layout, then takes things down so that the document goes only after the router, the
 * shell, the view and the panes have let go of it.
 */
#include "CMainFrame.h"

#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>
#include <wx/combobox.h>
#include <wx/config.h>
#include <wx/filehistory.h>
#include <wx/menu.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/panel.h>
#include <wx/sizer.h>
#include <wx/weakref.h>
#include <wx/xrc/xmlres.h>

#include "CAboutDlg.h"
#include "CAppLook.h"
#include "CCommandTable.h"
#include "CDefinedObjectsDlg.h"
#include "CDocShell.h"
#include "CDocumentChange.h"
#include "CDockableDialogWrapper.h"
#include "CKeyAccelerators.h"
#include "CNewAnimationDefinitionDlg.h"
#include "CObjectDialogFactory.h"
#include "CPaneLayout.h"
#include "CPasteBoxDlg.h"
#include "CPlorvaneDoc.h"
#include "CPlorvaneView.h"
#include "CResources.h"
#include "CRibbonHoverCheck.h"
#include "CRibbonBar.h"
#include "CWindowPlacement.h"
#include "CommandIds.h"

// The opening size is the 1280 by 860 default as CWindowPlacement::Fit fits it to the work areas;
// a kept placement is applied later through RestorePlacement.
CMainFrame::CMainFrame(const Options& options)
    : wxFrame(
          nullptr, wxID_ANY, "Dromlet", wxDefaultPosition,
          CWindowPlacement::Fit(wxRect(0, 0, kDefaultWidth, kDefaultHeight), CWindowPlacement::WorkAreas())
              .GetSize(),
          wxDEFAULT_FRAME_STYLE),
      m_placement(std::make_unique<CWindowPlacement>(this)),
      m_pHistory(options.history) {
  // Get(false) creates no config object, so without one m_nAppLook keeps its initializer, 210;
  // with one, a missing key gives CAppLook::kDefault.
  if (wxConfigBase* profile = wxConfigBase::Get(false))
    m_nAppLook = static_cast<int>(profile->ReadLong("ApplicationLook", CAppLook::kDefault));
  SetIcon(wxArtProvider::GetIcon("dromlet", wxART_FRAME_ICON, wxSize(48, 48)));
  m_auiManager.SetManagedWindow(this);
  // Called before LoadRibbon, which reads the ribbon, the quick-access bar and the menu bar from
  // wxXmlResource.
  CResources::Load();

  LoadRibbon();
  if (options.showSplash) {
    // The splash is modal, so construction waits here until it is closed, before any pane or
    // document exists.
    CAboutDlg splash(this);
    splash.ShowModal();
  }
  // A pane whose dialog cannot be made leaves this false, but construction goes on; callers check
  // IsCreated.
  m_bCreated = CreateDockingWindows();

  m_pDoc = std::make_unique<CPlorvaneDoc>();
  m_pDoc->SetFrame(this);
  m_pDoc->AddListener(this);
  // The view is a child window the frame destroys, so only a raw pointer is kept; the document is
  // owned through m_pDoc.
  m_pView = new CPlorvaneView(this, m_pDoc.get());
  m_auiManager.AddPane(m_pView, wxAuiPaneInfo().Name("view").CenterPane());
  m_auiManager.Update();
  // Called after the AUI update, once the ribbon pane has its real width.
  SettleRibbonLayout();

  m_pShell = std::make_unique<CDocShell>(this, m_pDoc.get(), m_pHistory);
  // The shell is made after the document because it takes it; the router's targets can only be set
  // once all of them exist.
  m_router.SetTargets({m_pView, m_pDoc.get(), m_pShell.get(), this, options.app});
  AddCommandRange(ID_VIEW_APPLOOK_FIRST, ID_VIEW_APPLOOK_LAST, [this](int id) { OnApplicationLook(id); });
  AddUpdateRange(ID_VIEW_APPLOOK_FIRST, ID_VIEW_APPLOOK_LAST,
                 [this](CCmdUI& ui) { ui.SetRadio(ui.GetID() == m_nAppLook); });
  AddCommand(ID_APP_EXIT, [this] { Close(); });
  AddCommand(ID_BUTTON_PASTE_CLICK, [this] { ShowPane(m_wndPasteClickPane); });
  BindCommandEvents();
  OnApplicationLook(m_nAppLook);
  // The layout is restored last, after CreateDockingWindows has added every pane to it;
  // OnApplicationLook just before has written the look to the profile.
  if (m_paneLayout)
    if (wxConfigBase* profile = wxConfigBase::Get(false)) m_paneLayout->Restore(*profile);
}

const CDocumentReader* CMainFrame::Reader() const { return m_pDoc.get(); }

CMainFrame::~CMainFrame() {
  // Placement and layout are saved first, while every window still has its size and place.
  if (wxConfigBase* profile = wxConfigBase::Get(false)) {
    m_placement->Save(*profile);
    if (m_paneLayout) m_paneLayout->Save(*profile);
    profile->Flush();
  }
  // The document's objects hold display lists of the view's context: they
  // go while the view is still there.
  m_router.SetTargets({});
  m_pShell.reset();
  // The view may still get events while the windows are destroyed (the
  // focus leaving it): it must not reach the document after this.
  if (m_pView) m_pView->ForgetDocument();
  // The panes stop listening before the document goes.
  UpdatePanes(nullptr);
  // The document is destroyed only after the router, shell, view and panes have dropped their
  // references to it.
  m_pDoc.reset();
  // The history belongs to the caller and outlives the frame, so it is detached from the
  // recent-files submenu before the menu bar goes.
  if (m_pHistory) {
    if (wxMenuItem* recent = GetMenuBar() ? GetMenuBar()->FindItem(XRCID("menu_recent")) : nullptr)
      m_pHistory->RemoveMenu(recent->GetSubMenu());
  }
  // The AUI manager must stop managing the frame before the frame is destroyed.
  m_auiManager.UnInit();
}

namespace {
// A ribbon panel lays out a single child by itself; panels that hold buttons
// and controls side by side get a row.
void LayOutRibbonPanels(wxWindow* window) {
  // Children are laid out first, so panels nested anywhere below get rows too; a panel with one
  // button bar is left to lay it out itself.
  for (wxWindow* child : window->GetChildren()) LayOutRibbonPanels(child);
  auto* panel = dynamic_cast<wxRibbonPanel*>(window);
  if (!panel || panel->GetChildren().size() < 2) return;
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  for (wxWindow* child : panel->GetChildren())
    row->Add(child, wxSizerFlags().CenterVertical().Border(wxRIGHT, 4));
  // The panel takes ownership of the sizer.
  panel->SetSizer(row);
}
}  // namespace

void CMainFrame::LoadRibbon() {
  wxXmlResource* resources = wxXmlResource::Get();
  // A ribbon that cannot be loaded stays empty.
  m_wndRibbonBar = new CRibbonBar;
  // LoadObject fills the already constructed bar; when it fails or leaves no native window, the
  // bar is created empty so the frame still has one.
  if (!resources->LoadObject(m_wndRibbonBar, this, "ribbon", "wxRibbonBar") || !m_wndRibbonBar->GetHandle())
    m_wndRibbonBar->Create(this, wxID_ANY);
  m_wndRibbonBar->SetId(kRibbonBarId);
  // The help button on the tab row is About.
  m_wndRibbonBar->SetWindowStyleFlag(m_wndRibbonBar->GetWindowStyleFlag() | wxRIBBON_BAR_SHOW_HELP_BUTTON);
  LayOutRibbonPanels(m_wndRibbonBar);
  m_quickAccess =
      dynamic_cast<wxAuiToolBar*>(resources->LoadObject(m_wndRibbonBar, "quick_access", "wxAuiToolBar"));
  if (m_quickAccess) {
    // A tool's tip is its command's label.
    for (size_t i = 0; i < m_quickAccess->GetToolCount(); ++i) {
      // A tool's tip goes from its tool id to its command and then to that command's label, with
      // wxStripMenuCodes removing the mnemonic and accelerator, so "&Save\tCtrl+S" becomes "Save".
      const int tool = m_quickAccess->FindToolByIndex(static_cast<int>(i))->GetId();
      m_quickAccess->SetToolShortHelp(
          tool, wxStripMenuCodes(CCommandTable::LabelOf(CCommandTable::CommandOf(tool))));
    }
    m_wndRibbonBar->SetQuickAccessBar(m_quickAccess);
  }
  // Realize runs only after every panel and the quick-access bar are in place, and the index is
  // built from the realized bar.
  m_wndRibbonBar->Realize();
  m_ribbonIndex.Build(m_wndRibbonBar);
  // The ribbon's pane cannot float, move or close, its minimum height is the bar's best height,
  // and layer 2 keeps it outside the docked panes.
  m_auiManager.AddPane(m_wndRibbonBar, wxAuiPaneInfo()
                                           .Name("ribbon")
                                           .Top()
                                           .CaptionVisible(false)
                                           .Floatable(false)
                                           .Movable(false)
                                           .CloseButton(false)
                                           .PaneBorder(false)
                                           .MinSize(-1, m_wndRibbonBar->GetBestSize().y)
                                           .Layer(2));
  // Without a menu bar resource the frame has no menus, and the history gets no menu either.
  if (wxMenuBar* menus = resources->LoadMenuBar(this, "menubar")) {
    SetMenuBar(menus);
    wxMenuItem* recent = menus->FindItem(XRCID("menu_recent"));
    // The history fills the recent-files submenu with the files it already holds.
    if (m_pHistory && recent && recent->GetSubMenu()) {
      m_pHistory->UseMenu(recent->GetSubMenu());
      m_pHistory->AddFilesToMenu(recent->GetSubMenu());
    }
  }
}

void CMainFrame::SettleRibbonLayout() {
  // The ribbon was first laid out before it had its width: its panels were
  // squeezed to nothing then, and a panel keeps the size of its contents it
  // measured while squeezed until it is measured again at a width where it
  // fits. The first pass lets every panel fit, the second measures them.
  m_wndRibbonBar->Realize();
  m_wndRibbonBar->Realize();
}

// Returns false at the first dialog without a native window; panes added before it stay, and the
// later pane pointers stay null.
bool CMainFrame::CreateDockingWindows() {
  m_paneLayout = std::make_unique<CPaneLayout>(this, m_auiManager);
  wxAuiNotebook* group = m_paneLayout->GetGroup();
  struct PaneSpec {
    CDockableDialogWrapper** pane;
    int id;
    const char* caption;
  };
  // The table's order is the tab order, so selecting tab 0 shows Object Definition.
  const PaneSpec panes[] = {
      {&m_wndObjectDefinitionPane, CDefinedObjectsDlg::IDD, "Object Definition"},
      {&m_wndAnimationControllerPane, CNewAnimationDefinitionDlg::IDD, "Animation Controller"},
      {&m_wndPasteClickPane, CPasteBoxDlg::IDD, "Paste Click"},
  };
  for (const PaneSpec& spec : panes) {
    auto* pane = new CDockableDialogWrapper(group, spec.id, spec.caption);
    wxWindow* dialog = nullptr;
    if (spec.id == CDefinedObjectsDlg::IDD)
      dialog = new CDefinedObjectsDlg(pane);
    else if (spec.id == CNewAnimationDefinitionDlg::IDD)
      dialog = new CNewAnimationDefinitionDlg(pane);
    else
      dialog = new CPasteBoxDlg(pane);
    if (!dialog->GetHandle()) return false;  // the dialog's resource is missing
    pane->SetDialog(dialog);
    m_paneLayout->Add(pane, spec.caption);
    *spec.pane = pane;
  }
  group->SetSelection(0);
  // All three panes exist when the loop finishes, so the animation controller dialog handed to the
  // factory is not null here.
  CObjectDialogFactory::AttachTo(GetAnimationControllerDlg());
  m_wndObjectDefinitionPane->SetFocus();
  return true;
}

// Null before CreateDockingWindows has made the layout.
wxAuiNotebook* CMainFrame::GetPaneNotebook() const {
  return m_paneLayout ? m_paneLayout->GetGroup() : nullptr;
}

wxComboBox* CMainFrame::GetAnimationCombo() const {
  // Null when the control the index finds for that command is not a combo box.
  return dynamic_cast<wxComboBox*>(m_ribbonIndex.FindControl(ID_SELECTED_ANIMATION_COMBO));
}

CDefinedObjectsDlg* CMainFrame::GetObjectDefinitionDlg() const {
  return m_wndObjectDefinitionPane ? dynamic_cast<CDefinedObjectsDlg*>(m_wndObjectDefinitionPane->GetDialog())
                                   : nullptr;
}

CNewAnimationDefinitionDlg* CMainFrame::GetAnimationControllerDlg() const {
  return m_wndAnimationControllerPane
             ? dynamic_cast<CNewAnimationDefinitionDlg*>(m_wndAnimationControllerPane->GetDialog())
             : nullptr;
}

CDocumentView* CMainFrame::GetDocumentView() const { return m_pView; }

// A null document detaches both panes, which the destructor relies on before the document goes.
void CMainFrame::UpdatePanes(CPlorvaneDoc* doc) {
  if (CNewAnimationDefinitionDlg* controller = GetAnimationControllerDlg()) controller->SetDocument(doc);
  if (CDefinedObjectsDlg* objects = GetObjectDefinitionDlg()) objects->RefreshObjectList(doc);
}

// Before the shell exists in the constructor the title is set directly; after that the shell
// composes the whole frame title.
void CMainFrame::SetAppTitle(const wxString& title) {
  m_appTitle = title;
  if (m_pShell)
    m_pShell->UpdateFrameTitle();
  else
    SetTitle(title);
}

// A change of animations, of the current animation or of the whole document refills the animation
// combo box.
void CMainFrame::OnDocumentChanged(const CDocumentChange& change) {
  if (change.Has(CDocumentChange::kAnimations) || change.Has(CDocumentChange::kCurrentAnimation) ||
      change.Has(CDocumentChange::kDocument))
    ShowAnimations();
  if (change.Has(CDocumentChange::kModifiedMark) && m_pShell) m_pShell->UpdateFrameTitle();
}

void CMainFrame::OnClose(wxCloseEvent& event) {
  // Closing the window or Exit: unsaved work is offered for saving first,
  // and Cancel keeps the window open.
  if (event.CanVeto() && m_pShell && !m_pShell->SaveModified()) {
    event.Veto();
    return;
  }
  // Skipping lets the default close handling destroy the window.
  event.Skip();
}

void CMainFrame::BindCommandEvents() {
  Bind(wxEVT_MENU, &CMainFrame::OnMenu, this);
  Bind(wxEVT_RIBBONBUTTONBAR_CLICKED, &CMainFrame::OnRibbonButton, this);
  Bind(wxEVT_RIBBONBUTTONBAR_DROPDOWN_CLICKED, &CMainFrame::OnRibbonDropdown, this);
  Bind(wxEVT_CHECKBOX, &CMainFrame::OnRibbonControl, this);
  Bind(wxEVT_COMBOBOX, &CMainFrame::OnRibbonControl, this);
  Bind(wxEVT_TEXT_ENTER, &CMainFrame::OnRibbonControl, this);
  Bind(wxEVT_RIBBONBAR_HELP_CLICK, [this](wxRibbonBarEvent&) { RouteCommand(ID_APP_ABOUT); });
  Bind(wxEVT_IDLE, &CMainFrame::OnIdle, this);
  Bind(wxEVT_DROP_FILES, &CMainFrame::OnDropFiles, this);
  Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
  Bind(wxEVT_CHAR_HOOK, &CMainFrame::OnCharHook, this);
  // Skip keeps the focus event going on to the other handlers.
  Bind(wxEVT_CHILD_FOCUS, [this](wxChildFocusEvent& event) {
    if (m_paneLayout) m_paneLayout->OnFocusMoved();
    event.Skip();
  });
}

// The update pass runs right away, so the ribbon and menus show the command's effect without
// waiting for idle.
bool CMainFrame::RouteCommand(int id) {
  const bool handled = m_router.Route(id);
  UpdateCommandUI();
  return handled;
}

void CMainFrame::OnMenu(wxCommandEvent& event) {
  // Window ids go through CCommandTable first; an unhandled command is skipped on to the default
  // handling.
  if (!RouteCommand(CCommandTable::CommandOf(event.GetId()))) event.Skip();
}

namespace {
// A minimised panel that a person opened closes once one of its buttons or
// menu entries has been used, as a menu does. It closes after the event
// that the opened panel is still dispatching.
void CloseOpenedPanel(wxObject* element) {
  auto* window = dynamic_cast<wxWindow*>(element);
  auto* opened = window ? dynamic_cast<wxRibbonPanel*>(window->GetParent()) : nullptr;
  // The expanded copy of a minimised panel reports the minimised panel it stands for; a panel on a
  // full-width ribbon has none, and nothing is closed.
  wxRibbonPanel* minimised = opened ? opened->GetExpandedDummy() : nullptr;
  if (!minimised) return;
  // The weak reference becomes null when the panel is destroyed before the queued call runs.
  wxWeakRef<wxRibbonPanel> panel(minimised);
  minimised->CallAfter([panel] {
    if (panel) panel->HideExpanded();
  });
}

}  // namespace

void CMainFrame::OnRibbonButton(wxCommandEvent& event) {
  CloseOpenedPanel(event.GetEventObject());
  const int command = CCommandTable::CommandOf(event.GetId());
  // A split button open for its menu's sake does nothing itself while its
  // command is off.
  if (!m_ribbonIndex.IsEnabled(command)) return;
  // The hover state is noted before the command runs, because the command may change the ribbon
  // under the pointer.
  const CRibbonHoverCheck::Before before = m_hoverCheck.Note(event.GetEventObject());
  if (!RouteCommand(command)) event.Skip();
  m_hoverCheck.CheckIfMoved(before);
}

void CMainFrame::OnRibbonDropdown(wxCommandEvent& event) {
  auto& ribbonEvent = static_cast<wxRibbonButtonBarEvent&>(event);
  // The menu is owned here and deleted once the popup has returned; a command with no drop-down
  // menu is skipped.
  std::unique_ptr<wxMenu> menu(CResources::LoadDropDownMenu(CCommandTable::CommandOf(event.GetId())));
  if (!menu) {
    event.Skip();
    return;
  }
  // Entries get their enabled, checked and label state before the menu shows.
  UpdateMenu(menu.get());
  ribbonEvent.PopupMenu(menu.get());
  CloseOpenedPanel(event.GetEventObject());
  CRibbonHoverCheck::Check(event.GetEventObject());
}

void CMainFrame::OnRibbonControl(wxCommandEvent& event) {
  // Gives 0 for a window that is no indexed ribbon control, and the event is then skipped without
  // routing.
  const int id = m_ribbonIndex.CommandOfWindow(event.GetId());
  if (!id || !RouteCommand(id)) event.Skip();
  // Only a selection in the animation combo, not text entered in it, scrolls to the end of the
  // name.
  if (id == ID_SELECTED_ANIMATION_COMBO && event.GetEventType() == wxEVT_COMBOBOX) ShowAnimationNameEnd();
}

void CMainFrame::OnIdle(wxIdleEvent& event) {
  // The idle pass keeps the ribbon, menus and tools current after changes that came without a
  // routed command.
  UpdateCommandUI();
  if (m_pDoc) m_pDoc->OnIdle();
  event.Skip();
}

void CMainFrame::OnDropFiles(wxDropFilesEvent& event) {
  // Only one document is open at a time: the first file dropped.
  if (event.GetNumberOfFiles() > 0 && m_pShell && m_pShell->SaveModified())
    m_pShell->OpenDocumentFile(event.GetFiles()[0]);
}

void CMainFrame::OnCharHook(wxKeyEvent& event) {
  // An accelerator's key is not skipped, so the focused window never receives it.
  if (const int command = CKeyAccelerators::CommandOf(event)) {
    RouteCommand(command);
    return;
  }
  // A category's key tip with Alt opens it; the menus' key tips are their
  // mnemonics, which the toolkit handles.
  if (event.GetModifiers() == wxMOD_ALT) {
    const int page = m_wndRibbonBar->FindPageByKeyTip(event.GetKeyCode());
    if (page != wxNOT_FOUND) {
      m_wndRibbonBar->SetActivePage(static_cast<size_t>(page));
      return;
    }
  }
  event.Skip();
}

// A split button gets two answers: its own state, and whether any drop-down entry is enabled,
// where an entry whose handler sets nothing counts as enabled; with all entries disabled,
// entriesEnabled is false.
void CMainFrame::UpdateCommandUI() {
  for (int id : m_ribbonIndex.GetCommandIds()) {
    CCmdUI ui(id);
    m_router.Update(ui);
    bool entriesEnabled = false;
    for (int entry : m_ribbonIndex.GetDropDownEntries(id)) {
      CCmdUI entryUi(entry);
      m_router.Update(entryUi);
      entriesEnabled = entriesEnabled || entryUi.GetEnabled().value_or(true);
    }
    m_ribbonIndex.Apply(ui, entriesEnabled);
  }
  if (wxMenuBar* menus = GetMenuBar())
    for (size_t i = 0; i < menus->GetMenuCount(); ++i) UpdateMenu(menus->GetMenu(i));
  if (m_quickAccess) {
    for (size_t i = 0; i < m_quickAccess->GetToolCount(); ++i) {
      const int tool = m_quickAccess->FindToolByIndex(static_cast<int>(i))->GetId();
      CCmdUI ui(CCommandTable::CommandOf(tool));
      m_router.Update(ui);
      const bool enabled = ui.GetEnabled().value_or(true);
      // Only a tool whose state changed is enabled and refreshed, so an idle pass without changes
      // repaints nothing.
      if (m_quickAccess->GetToolEnabled(tool) != enabled) {
        m_quickAccess->EnableTool(tool, enabled);
        m_quickAccess->Refresh();
      }
    }
  }
}

// Only what a handler set is applied, and only where it differs: an unset state leaves the item as
// it is, and a check state is ignored for items that are not checkable.
void CMainFrame::UpdateMenu(wxMenu* menu) {
  for (wxMenuItem* item : menu->GetMenuItems()) {
    if (item->IsSeparator()) continue;
    if (item->IsSubMenu()) {
      UpdateMenu(item->GetSubMenu());
      continue;
    }
    CCmdUI ui(CCommandTable::CommandOf(item->GetId()));
    m_router.Update(ui);
    if (ui.GetEnabled() && item->IsEnabled() != *ui.GetEnabled()) item->Enable(*ui.GetEnabled());
    if (ui.GetChecked() && item->IsCheckable() && item->IsChecked() != *ui.GetChecked())
      item->Check(*ui.GetChecked());
    if (ui.GetText() && item->GetItemLabel() != *ui.GetText()) item->SetItemLabel(*ui.GetText());
  }
}

// The profile may be null when no config object exists; the default size is passed along with it.
void CMainFrame::RestorePlacement(const std::vector<wxRect>& workAreas) {
  m_placement->Restore(wxConfigBase::Get(false), wxSize(kDefaultWidth, kDefaultHeight), true, workAreas);
}

void CMainFrame::OnApplicationLook(int id) {
  wxBusyCursor wait;
  m_nAppLook = id;
  // The look is applied to the ribbon, which reports whether it is the Windows 7 look; the AUI
  // update and full refresh then repaint everything in it.
  m_bWindows7Look = CAppLook::Apply(m_wndRibbonBar, id);
  m_auiManager.Update();
  Refresh(true);
  if (wxConfigBase* profile = wxConfigBase::Get(false)) {
    // The choice is written and flushed at once, so it is kept even when the program does not
    // close normally.
    profile->Write("ApplicationLook", static_cast<long>(id));
    profile->Flush();
  }
}

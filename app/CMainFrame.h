#pragma once
// The program's main window: the ribbon, the three docked panes as one
// tabbed group at the bottom, the view, and the command routing and update
// pass for all of them. It creates the document and its view, which live as
// long as it does.

#include <wx/aui/aui.h>
#include <wx/frame.h>

#include <memory>
#include <vector>

#include "CCommandRouter.h"
#include "CCommandTarget.h"
#include "CDocumentFrame.h"
#include "CDocumentListener.h"
#include "CRibbonHoverCheck.h"
#include "CRibbonIndex.h"

class CDefinedObjectsDlg;
class CDocShell;
class CDockableDialogWrapper;
class CNewAnimationDefinitionDlg;
class CPaneLayout;
class CDocumentReader;
class CPlorvaneDoc;
class CPlorvaneView;
class CRibbonBar;
class CWindowPlacement;
class wxAuiNotebook;
class wxAuiToolBar;
class wxComboBox;
class wxFileHistory;

class CMainFrame : public wxFrame, public CCommandTarget, public CDocumentFrame, public CDocumentListener {
 public:
  static constexpr int kRibbonBarId = 59398;

  struct Options {
    bool showSplash = true;
    // The recent-file list the File menu shows; may be null.
    wxFileHistory* history = nullptr;
    // The application, last in the command routing; may be null.
    CCommandTarget* app = nullptr;
  };

  explicit CMainFrame(const Options& options);
  ~CMainFrame() override;

  CRibbonBar* GetRibbonBar() const { return m_wndRibbonBar; }
  // The quick-access toolbar: New, Open, Save and Quick Print.
  wxAuiToolBar* GetQuickAccessBar() const { return m_quickAccess; }
  const CRibbonIndex& GetRibbonIndex() const { return m_ribbonIndex; }
  CRibbonIndex& GetRibbonIndex() { return m_ribbonIndex; }
  // A ribbon check box, combo box or edit by its command id.
  wxWindow* FindRibbonControl(int id) const { return m_ribbonIndex.FindControl(id); }
  wxComboBox* GetAnimationCombo() const;

  CDockableDialogWrapper* GetObjectDefinitionPane() const { return m_wndObjectDefinitionPane; }
  CDockableDialogWrapper* GetAnimationControllerPane() const { return m_wndAnimationControllerPane; }
  CDockableDialogWrapper* GetPasteClickPane() const { return m_wndPasteClickPane; }
  CDefinedObjectsDlg* GetObjectDefinitionDlg() const override;
  CNewAnimationDefinitionDlg* GetAnimationControllerDlg() const override;
  // The tabbed group of the docked panes.
  wxAuiNotebook* GetPaneNotebook() const;
  // Where the panes are: docked, floating, auto-hidden or hidden.
  CPaneLayout& GetPaneLayout() { return *m_paneLayout; }
  wxAuiManager& GetAuiManager() { return m_auiManager; }
  void UpdatePanes(CPlorvaneDoc* doc) override;
  void ShowObjectDefinitionPane() override;
  void ShowAnimationControllerPane() override;

  // False when a pane could not be made: the frame is not usable.
  bool IsCreated() const { return m_bCreated; }

  CPlorvaneDoc* GetDocument() const { return m_pDoc.get(); }
  CPlorvaneView* GetActiveView() const { return m_pView; }
  CDocumentView* GetDocumentView() const override;
  wxWindow* GetDialogParent() override { return this; }
  CDocShell* GetDocShell() const { return m_pShell.get(); }
  CCommandRouter& GetRouter() { return m_router; }

  // The application title part of the window title.
  void SetAppTitle(const wxString& title) override;
  // The title shows the document's modified mark as it changes.
  void OnDocumentChanged(const CDocumentChange& change) override;
  const wxString& GetAppTitle() const { return m_appTitle; }
  void BlinkWindow() override;

  // The ribbon's controls as the document sees them (CMainFrameRibbonControls.cpp).
  int GetSelectedAnimationItem() const override;
  void SetAnimationItems(const std::vector<wxString>& names, int selected) override;
  // The animation box shows the end of its name when the name is longer
  // than the box.
  void ShowAnimationNameEnd();
  // The combo box lists the document's animations in list order, the
  // current one selected.
  void ShowAnimations();
  wxString GetRibbonText(int command) const override;
  void SetRibbonText(int command, const wxString& text) override;
  void SetButtonLabel(int command, const wxString& label) override;

  // Runs a command through the routing, then the update pass. False when no
  // target handles it.
  bool RouteCommand(int id);
  bool IsCommandHandled(int command) const override;
  // Asks the update handlers about every ribbon element and menu item.
  void UpdateCommandUI();
  // The same for the items of one menu (and its submenus).
  void UpdateMenu(wxMenu* menu) override;

  void OnApplicationLook(int id);
  int GetAppLook() const { return m_nAppLook; }
  bool IsWindows7Look() const { return m_bWindows7Look; }

  // The size the window opens at when no size is kept, fitted to the
  // screen's work area.
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 860;
  // The size and place the profile keeps, fitted to the work areas; the
  // first start shows the window maximised. The size and place the window
  // has when it goes are kept in the profile.
  void RestorePlacement(const std::vector<wxRect>& workAreas);
  CWindowPlacement& GetPlacement() { return *m_placement; }

 private:
  // The document as its readers see it; null without one.
  const CDocumentReader* Reader() const;
  void LoadRibbon();
  void SettleRibbonLayout();
  bool CreateDockingWindows();
  void BindCommandEvents();
  void OnMenu(wxCommandEvent& event);
  void OnRibbonButton(wxCommandEvent& event);
  void OnRibbonDropdown(wxCommandEvent& event);
  void OnRibbonControl(wxCommandEvent& event);
  void OnIdle(wxIdleEvent& event);
  void OnDropFiles(wxDropFilesEvent& event);
  void OnClose(wxCloseEvent& event);
  // The accelerators: their commands run, the key goes no further.
  void OnCharHook(wxKeyEvent& event);
  // Shows the pane where it is (back in the docked group when it was
  // hidden) and activates it.
  void ShowPane(wxWindow* pane);

  wxAuiManager m_auiManager;
  CRibbonBar* m_wndRibbonBar = nullptr;
  wxAuiToolBar* m_quickAccess = nullptr;
  std::unique_ptr<CPaneLayout> m_paneLayout;
  std::unique_ptr<CWindowPlacement> m_placement;
  CDockableDialogWrapper* m_wndObjectDefinitionPane = nullptr;
  CDockableDialogWrapper* m_wndPasteClickPane = nullptr;
  CDockableDialogWrapper* m_wndAnimationControllerPane = nullptr;
  CRibbonIndex m_ribbonIndex;
  CCommandRouter m_router;
  CRibbonHoverCheck m_hoverCheck;
  std::unique_ptr<CPlorvaneDoc> m_pDoc;
  CPlorvaneView* m_pView = nullptr;
  std::unique_ptr<CDocShell> m_pShell;
  wxFileHistory* m_pHistory = nullptr;
  wxString m_appTitle = "Dromlet";
  int m_nAppLook = 210;
  bool m_bCreated = false;
  bool m_bWindows7Look = false;
};

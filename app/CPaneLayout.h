#pragma once
// Where the docked panes are: each sits in a tab, of the tabbed group docked
// at the bottom of the frame or of a window of its own, and can be floated,
// docked back into the group, auto-hidden to a strip along the frame's
// bottom edge (from where it slides out while it is used) or hidden, one by
// one. A tab's menu (right click) and its close button do this; Show brings
// a pane back. The layout is kept in the profile. A pane that slides out
// takes the group's place while it is out.

#include <wx/aui/aui.h>
#include <wx/event.h>
#include <wx/string.h>

#include <vector>

class wxAuiNotebook;
class wxAuiToolBar;
class wxConfigBase;
class wxFrame;
class wxWindow;

class CPaneLayout : public wxEvtHandler {
 public:
  enum class State { kDocked, kFloating, kAutoHidden, kHidden };

  // Docks the (empty) group at the bottom of the frame that the manager
  // manages.
  CPaneLayout(wxFrame* frame, wxAuiManager& manager);
  ~CPaneLayout() override;
  CPaneLayout(const CPaneLayout&) = delete;
  CPaneLayout& operator=(const CPaneLayout&) = delete;

  // The group's notebook: the panes are made as its children and added.
  wxAuiNotebook* GetGroup() const { return m_group; }
  // Adds a pane as the last tab of the group, and shows it.
  void Add(wxWindow* pane, const wxString& caption);

  State GetState(const wxWindow* pane) const;
  // The notebook whose tab shows the pane: the group's, or the pane's own
  // while it floats or has slid out; null otherwise.
  wxAuiNotebook* NotebookOf(const wxWindow* pane) const;
  // The strip of the auto-hidden panes; hidden while there are none.
  wxAuiToolBar* GetAutoHideBar() const { return m_autoHideBar; }
  // The strip's button of an auto-hidden pane; wxID_NONE for others.
  int AutoHideButtonOf(const wxWindow* pane) const;
  bool IsSlidOut(const wxWindow* pane) const;

  void Float(wxWindow* pane);
  void Dock(wxWindow* pane);
  void AutoHide(wxWindow* pane);
  void Hide(wxWindow* pane);
  // Shows the pane where it is and gives it the focus: a docked pane's tab
  // is chosen, a floating pane raised, an auto-hidden one slides out, and a
  // hidden one comes back into the group.
  void Show(wxWindow* pane);
  void SlideOut(wxWindow* pane);
  // The pane that slid out goes back to the strip.
  void SlideIn();
  // An auto-hidden pane that slid out goes back once the keyboard focus has
  // left it.
  void OnFocusMoved();

  // The places of the panes, and the sizes of their windows and the group.
  void Save(wxConfigBase& profile);
  void Restore(wxConfigBase& profile);

 private:
  struct Entry {
    wxWindow* pane = nullptr;
    wxString caption;
    State state = State::kDocked;
    // The pane's own notebook while it floats or has slid out.
    wxAuiNotebook* own = nullptr;
    int button = wxID_NONE;
  };
  Entry* Find(const wxWindow* pane);
  const Entry* Find(const wxWindow* pane) const;
  Entry* FindByNotebook(const wxWindow* notebook);
  wxString NameOf(const Entry& entry) const;
  // Takes the pane out of wherever it is shown; it stays a hidden child of
  // the frame.
  void Detach(Entry& entry);
  wxAuiNotebook* MakeNotebook(Entry& entry);
  void InsertIntoGroup(Entry& entry);
  void RemoveButton(Entry& entry);
  void UpdateAutoHideBar();
  // The group shows again where a pane that slid out covered it.
  void UncoverGroup();
  void Activate(Entry& entry);
  // Loads a layout the profile kept; false, with the layout as it was,
  // when it cannot be read whole or would hide the group.
  bool LoadLayout(const wxString& layout);
  void OnPageClose(wxAuiNotebookEvent& event);
  void OnTabRightUp(wxAuiNotebookEvent& event);
  // The group's caption names the pane on its selected tab.
  void OnGroupPageChanged(wxAuiNotebookEvent& event);
  bool CaptionFollowsSelectedPage();
  void OnPaneClose(wxAuiManagerEvent& event);
  void OnAutoHideButton(wxCommandEvent& event);
  // Acts after the event that asked for it, whose window may go.
  void Later(wxWindow* pane, void (CPaneLayout::*action)(wxWindow*));

  wxFrame* m_frame;
  wxAuiManager& m_manager;
  wxAuiNotebook* m_group = nullptr;
  wxAuiToolBar* m_autoHideBar = nullptr;
  std::vector<Entry> m_entries;
  wxWindow* m_slidOut = nullptr;
  // The group is hidden under the pane that slid out.
  bool m_groupCovered = false;
};

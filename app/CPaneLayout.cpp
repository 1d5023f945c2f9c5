/*
 * Keeps one Entry per pane, in Add order, and moves a pane between states by Detach-ing it from
 * wherever it shows and rebuilding one place for it: a page of the group notebook, a notebook of
 * its own managed as a floating pane, or a button on the strip. A slid-out pane gets its own
 * notebook in the group's slot while the group is hidden, and m_slidOut and m_groupCovered carry
 * that between calls. Tab, pane-close and strip handlers defer each change with CallAfter. Save
 * and Restore write and replay each pane's state and the manager's perspective.
 */
#include "CPaneLayout.h"

#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>
#include <wx/config.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <memory>

#include "CCommandTable.h"
#include "CommandIds.h"

namespace {
// Saved perspectives find panes by name, so a layout in a profile applies to the group and the
// strip only while these names stay the same.
const char* const kGroupName = "panes";
const char* const kAutoHideName = "auto_hidden";
// A floating pane's first size: the size the group has at the start.
const wxSize kFloatingSize(700, 300);
const wxSize kGroupSize(600, 280);

// Group tabs can be split, dragged and each closed; a pane's own notebook holds only that pane, so
// one close button on its active tab is enough.
const long kGroupStyle = wxAUI_NB_TOP | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS |
                         wxAUI_NB_CLOSE_ON_ALL_TABS;
const long kOwnStyle = wxAUI_NB_TOP | wxAUI_NB_CLOSE_ON_ACTIVE_TAB;

// Save writes these words and Restore compares against them; a word it does not know, or no word
// at all, leaves the pane docked.
const char* StateName(CPaneLayout::State state) {
  switch (state) {
    case CPaneLayout::State::kFloating:
      return "floating";
    case CPaneLayout::State::kAutoHidden:
      return "auto-hidden";
    case CPaneLayout::State::kHidden:
      return "hidden";
    default:
      return "docked";
  }
}

// A window counts as within itself, and the walk does not stop at top-level windows.
bool IsWithin(const wxWindow* window, const wxWindow* ancestor) {
  for (const wxWindow* w = window; w; w = w->GetParent())
    if (w == ancestor) return true;
  return false;
}
}  // namespace

CPaneLayout::CPaneLayout(wxFrame* frame, wxAuiManager& manager) : m_frame(frame), m_manager(manager) {
  m_group = new wxAuiNotebook(frame, wxID_ANY, wxDefaultPosition, kGroupSize, kGroupStyle);
  m_group->Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &CPaneLayout::OnPageClose, this);
  m_group->Bind(wxEVT_AUINOTEBOOK_TAB_RIGHT_UP, &CPaneLayout::OnTabRightUp, this);
  m_group->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &CPaneLayout::OnGroupPageChanged, this);
  // Layer 1 at the bottom is the slot a slid-out pane later takes; there is no close button, since
  // only single panes are hidden, from their tabs.
  m_manager.AddPane(m_group, wxAuiPaneInfo()
                                 .Name(kGroupName)
                                 .Caption("Object Definition")
                                 .Bottom()
                                 .Layer(1)
                                 .BestSize(-1, kGroupSize.y)
                                 .MinSize(-1, 200)
                                 .FloatingSize(kFloatingSize)
                                 .CloseButton(false)
                                 .Floatable(true)
                                 .Dockable(true));
  m_autoHideBar = new wxAuiToolBar(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                   wxAUI_TB_TEXT | wxAUI_TB_HORZ_LAYOUT | wxAUI_TB_PLAIN_BACKGROUND);
  m_autoHideBar->Bind(wxEVT_TOOL, &CPaneLayout::OnAutoHideButton, this);
  m_manager.AddPane(m_autoHideBar, wxAuiPaneInfo()
                                       .Name(kAutoHideName)
                                       .Bottom()
                                       .Layer(3)
                                       .CaptionVisible(false)
                                       .Floatable(false)
                                       .Movable(false)
                                       .Gripper(false)
                                       .PaneBorder(false)
                                       .Hide());
  m_manager.Bind(wxEVT_AUI_PANE_CLOSE, &CPaneLayout::OnPaneClose, this);
}

CPaneLayout::~CPaneLayout() {
  m_manager.Unbind(wxEVT_AUI_PANE_CLOSE, &CPaneLayout::OnPaneClose, this);
  for (const Entry& entry : m_entries)
    if (entry.button != wxID_NONE) wxIdManager::UnreserveId(entry.button);
}

void CPaneLayout::Add(wxWindow* pane, const wxString& caption) {
  Entry entry;
  entry.pane = pane;
  entry.caption = caption;
  m_entries.push_back(entry);
  if (m_group->GetPageIndex(pane) == wxNOT_FOUND) m_group->AddPage(pane, caption, true);
}

CPaneLayout::Entry* CPaneLayout::Find(const wxWindow* pane) {
  auto it =
      std::find_if(m_entries.begin(), m_entries.end(), [pane](const Entry& e) { return e.pane == pane; });
  return it == m_entries.end() ? nullptr : &*it;
}

const CPaneLayout::Entry* CPaneLayout::Find(const wxWindow* pane) const {
  return const_cast<CPaneLayout*>(this)->Find(pane);
}

CPaneLayout::Entry* CPaneLayout::FindByNotebook(const wxWindow* notebook) {
  for (Entry& entry : m_entries)
    if (entry.own && entry.own == notebook) return &entry;
  return nullptr;
}

// Built from the window id, so id 5 gives "pane_5". Save keys states by the same id, so a profile
// applies only while the panes get the same ids from run to run.
wxString CPaneLayout::NameOf(const Entry& entry) const {
  return wxString::Format("pane_%d", entry.pane->GetId());
}

CPaneLayout::State CPaneLayout::GetState(const wxWindow* pane) const {
  const Entry* entry = Find(pane);
  return entry ? entry->state : State::kHidden;
}

wxAuiNotebook* CPaneLayout::NotebookOf(const wxWindow* pane) const {
  const Entry* entry = Find(pane);
  if (!entry) return nullptr;
  if (entry->own) return entry->own;
  return entry->state == State::kDocked ? m_group : nullptr;
}

int CPaneLayout::AutoHideButtonOf(const wxWindow* pane) const {
  const Entry* entry = Find(pane);
  return entry ? entry->button : wxID_NONE;
}

bool CPaneLayout::IsSlidOut(const wxWindow* pane) const { return pane && pane == m_slidOut; }

void CPaneLayout::Detach(Entry& entry) {
  // A slid-out pane that is taken away first gives the group its slot back.
  if (entry.pane == m_slidOut) {
    m_slidOut = nullptr;
    UncoverGroup();
  }
  const int page = m_group->GetPageIndex(entry.pane);
  if (page != wxNOT_FOUND) m_group->RemovePage(static_cast<size_t>(page));
  if (entry.own) {
    const int own = entry.own->GetPageIndex(entry.pane);
    if (own != wxNOT_FOUND) entry.own->RemovePage(static_cast<size_t>(own));
  }
  // Out of sight a pane stays a child of the group, where it comes back.
  // Parked on the frame instead, it went back and forth between two
  // parents, and the toolkit then told each focus change inside it three
  // times (a debug line on stderr for each repeat).
  if (entry.pane->GetParent() != m_group) entry.pane->Reparent(m_group);
  entry.pane->Hide();
  if (entry.own) {
    // The manager lets go before the notebook is destroyed; the pane was moved back to the group
    // above, so it is not destroyed along with the notebook's children.
    m_manager.DetachPane(entry.own);
    entry.own->Destroy();
    entry.own = nullptr;
  }
}

wxAuiNotebook* CPaneLayout::MakeNotebook(Entry& entry) {
  // Bound to the same handlers as the group, so its tab close and right click act alike; the
  // caller adds it to the manager.
  entry.own = new wxAuiNotebook(m_frame, wxID_ANY, wxDefaultPosition, kFloatingSize, kOwnStyle);
  entry.own->Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &CPaneLayout::OnPageClose, this);
  entry.own->Bind(wxEVT_AUINOTEBOOK_TAB_RIGHT_UP, &CPaneLayout::OnTabRightUp, this);
  entry.own->AddPage(entry.pane, entry.caption, true);
  entry.pane->Show();
  return entry.own;
}

void CPaneLayout::InsertIntoGroup(Entry& entry) {
  // Back at its place among the panes of the group.
  size_t index = 0;
  // Counts the entries before this one that are pages now: with A, B, C and D added and only A and
  // C docked, docking B gives index 1, between A and C, and docking D gives 2.
  for (const Entry& other : m_entries) {
    if (other.pane == entry.pane) break;
    if (m_group->GetPageIndex(other.pane) != wxNOT_FOUND) ++index;
  }
  m_group->InsertPage(index, entry.pane, entry.caption, true);
  entry.pane->Show();
  wxAuiPaneInfo& group = m_manager.GetPane(m_group);
  if (group.IsOk() && !group.IsShown()) group.Show();
}

void CPaneLayout::RemoveButton(Entry& entry) {
  if (entry.button == wxID_NONE) return;
  m_autoHideBar->DeleteTool(entry.button);
  wxIdManager::UnreserveId(entry.button);
  entry.button = wxID_NONE;
  UpdateAutoHideBar();
}

void CPaneLayout::UpdateAutoHideBar() {
  // Realize lays out the tools after a change; the strip is shown while it has at least one tool,
  // at the size the tools now need, and the caller's Update applies it.
  m_autoHideBar->Realize();
  wxAuiPaneInfo& strip = m_manager.GetPane(m_autoHideBar);
  strip.Show(m_autoHideBar->GetToolCount() > 0).BestSize(m_autoHideBar->GetBestSize());
}

void CPaneLayout::Activate(Entry& entry) {
  if (wxAuiNotebook* book = NotebookOf(entry.pane)) {
    const int page = book->GetPageIndex(entry.pane);
    if (page != wxNOT_FOUND) book->SetSelection(static_cast<size_t>(page));
  }
  entry.pane->SetFocus();
}

void CPaneLayout::Float(wxWindow* pane) {
  Entry* entry = Find(pane);
  if (!entry || entry->state == State::kFloating) return;
  // Over the middle of the frame, above the group: the group's tabs stay in
  // sight.
  const wxRect client(m_frame->ClientToScreen(wxPoint(0, 0)), m_frame->GetClientSize());
  // Example: client area at screen (100, 50), 1200 by 800, group top at y 600; then x = 100 +
  // (1200 - 700) / 2 = 350 and y = max(90, 600 - 300 - 40) = 260. With the group off screen,
  // bottom is 849 and y is 509.
  const int bottom = m_group->IsShownOnScreen() ? m_group->GetScreenPosition().y : client.GetBottom();
  const wxPoint at(client.x + std::max(0, (client.width - kFloatingSize.x) / 2),
                   std::max(client.y + 40, bottom - kFloatingSize.y - 40));
  // Detach empties the old place, and RemoveButton drops the strip button the pane had while
  // auto-hidden, before the new notebook takes the pane.
  Detach(*entry);
  RemoveButton(*entry);
  MakeNotebook(*entry);
  // Named by NameOf, so a saved perspective finds this window again and gives back its place and
  // size; not dockable, as docking goes through Dock into the group.
  m_manager.AddPane(entry->own, wxAuiPaneInfo()
                                    .Name(NameOf(*entry))
                                    .Caption(entry->caption)
                                    .Float()
                                    .FloatingPosition(at)
                                    .FloatingSize(kFloatingSize)
                                    .MinSize(200, 120)
                                    .Dockable(false));
  entry->state = State::kFloating;
  m_manager.Update();
  Activate(*entry);
}

void CPaneLayout::Dock(wxWindow* pane) {
  Entry* entry = Find(pane);
  if (!entry || entry->state == State::kDocked) return;
  Detach(*entry);
  RemoveButton(*entry);
  InsertIntoGroup(*entry);
  entry->state = State::kDocked;
  m_manager.Update();
  Activate(*entry);
}

void CPaneLayout::AutoHide(wxWindow* pane) {
  Entry* entry = Find(pane);
  if (!entry || entry->state == State::kAutoHidden) return;
  Detach(*entry);
  // A button exists only while the pane is auto-hidden, because Float, Dock and Hide remove it; a
  // newly reserved id keeps clear of ids already in use.
  entry->button = wxIdManager::ReserveId();
  m_autoHideBar->AddTool(entry->button, entry->caption, wxNullBitmap, entry->caption);
  entry->state = State::kAutoHidden;
  UpdateAutoHideBar();
  m_manager.Update();
}

void CPaneLayout::Hide(wxWindow* pane) {
  Entry* entry = Find(pane);
  if (!entry || entry->state == State::kHidden) return;
  Detach(*entry);
  RemoveButton(*entry);
  entry->state = State::kHidden;
  m_manager.Update();
}

void CPaneLayout::Show(wxWindow* pane) {
  Entry* entry = Find(pane);
  if (!entry) return;
  switch (entry->state) {
    case State::kHidden:
      Dock(pane);
      return;
    case State::kAutoHidden:
      SlideOut(pane);
      return;
    case State::kFloating: {
      // A loaded layout can hide the own notebook; GetPane gives an invalid info for a window the
      // manager does not know, hence the IsOk check.
      wxAuiPaneInfo& info = m_manager.GetPane(entry->own);
      if (info.IsOk() && !info.IsShown()) {
        info.Show();
        m_manager.Update();
      }
      if (wxWindow* top = wxGetTopLevelParent(entry->own)) top->Raise();
      break;
    }
    case State::kDocked: {
      wxAuiPaneInfo& group = m_manager.GetPane(m_group);
      if (group.IsOk() && !group.IsShown()) {
        group.Show();
        m_manager.Update();
      }
      break;
    }
  }
  Activate(*entry);
}

void CPaneLayout::SlideOut(wxWindow* pane) {
  Entry* entry = Find(pane);
  if (!entry || entry->state != State::kAutoHidden) return;
  if (m_slidOut == pane) {
    Activate(*entry);
    return;
  }
  // One pane is out at a time: any other pane slides in first, which also uncovers the group.
  SlideIn();
  MakeNotebook(*entry);
  // Over the group, at its size: the view keeps its height.
  wxAuiPaneInfo& group = m_manager.GetPane(m_group);
  const int height = m_group->IsShownOnScreen() ? m_group->GetSize().y : kGroupSize.y;
  // Records whether this call hid the group, so UncoverGroup later shows only a group it hid
  // itself and never one that was already hidden.
  m_groupCovered = group.IsOk() && group.IsShown();
  if (m_groupCovered) group.Hide();
  // Bottom, layer 1: the group's slot. While it is out, the pane keeps state kAutoHidden and its
  // button.
  m_manager.AddPane(entry->own, wxAuiPaneInfo()
                                    .Name(NameOf(*entry))
                                    .Caption(entry->caption)
                                    .Bottom()
                                    .Layer(1)
                                    .BestSize(-1, height)
                                    .CaptionVisible(false)
                                    .Floatable(false)
                                    .Movable(false)
                                    .CloseButton(false));
  m_slidOut = pane;
  m_manager.Update();
  Activate(*entry);
}

void CPaneLayout::SlideIn() {
  // Cleared first, so Detach does not treat the pane as slid out and the uncovering is done here.
  // With nothing out, Find(nullptr) finds no entry and nothing changes, not even Update.
  Entry* entry = Find(m_slidOut);
  m_slidOut = nullptr;
  if (!entry) return;
  Detach(*entry);
  UncoverGroup();
  m_manager.Update();
}

void CPaneLayout::UncoverGroup() {
  if (!m_groupCovered) return;
  m_groupCovered = false;
  wxAuiPaneInfo& group = m_manager.GetPane(m_group);
  if (group.IsOk()) group.Show();
}

void CPaneLayout::OnFocusMoved() {
  if (!m_slidOut) return;
  // After the focus event: the window that takes the focus is known then.
  m_frame->CallAfter([this] {
    const Entry* entry = Find(m_slidOut);
    if (!entry || !entry->own) return;
    wxWindow* focus = wxWindow::FindFocus();
    if (!focus || IsWithin(focus, entry->own) || IsWithin(focus, m_autoHideBar)) return;
    SlideIn();
  });
}

void CPaneLayout::Later(wxWindow* pane, void (CPaneLayout::*action)(wxWindow*)) {
  m_frame->CallAfter([this, pane, action] { (this->*action)(pane); });
}

void CPaneLayout::OnPageClose(wxAuiNotebookEvent& event) {
  auto* book = dynamic_cast<wxAuiNotebook*>(event.GetEventObject());
  if (!book) {
    event.Skip();
    return;
  }
  // The tab's close button hides the pane; the notebook must not delete it.
  event.Veto();
  if (event.GetSelection() < 0) return;
  // Deferred, because Hide destroys the pane's own notebook, which may be the one sending this
  // event.
  Later(book->GetPage(static_cast<size_t>(event.GetSelection())), &CPaneLayout::Hide);
}

void CPaneLayout::OnGroupPageChanged(wxAuiNotebookEvent& event) {
  event.Skip();
  // After the change: a page taken out or put in changes the selection
  // while the layout is being rebuilt.
  m_frame->CallAfter([this] {
    if (CaptionFollowsSelectedPage()) m_manager.Update();
  });
}

bool CPaneLayout::CaptionFollowsSelectedPage() {
  // Returns true only when the caption changed, so the caller updates the layout just then; with
  // no selected page, or a page that has no entry, the caption stays.
  wxAuiPaneInfo& group = m_manager.GetPane(m_group);
  const int page = m_group->GetSelection();
  if (!group.IsOk() || page == wxNOT_FOUND) return false;
  const Entry* entry = Find(m_group->GetPage(static_cast<size_t>(page)));
  if (!entry || group.caption == entry->caption) return false;
  group.Caption(entry->caption);
  return true;
}

void CPaneLayout::OnTabRightUp(wxAuiNotebookEvent& event) {
  // The tab control's own event, on its way to the notebook, which sends
  // it again as its own.
  auto* book = dynamic_cast<wxAuiNotebook*>(event.GetEventObject());
  if (!book) {
    event.Skip();
    return;
  }
  if (event.GetSelection() < 0) return;
  wxWindow* pane = book->GetPage(static_cast<size_t>(event.GetSelection()));
  const Entry* entry = Find(pane);
  std::unique_ptr<wxMenu> menu(wxXmlResource::Get()->LoadMenu("menu_pane"));
  if (!entry || !menu) return;
  const int floating = CCommandTable::ResourceId(ID_PANE_FLOATING);
  const int docking = CCommandTable::ResourceId(ID_PANE_DOCKING);
  const int autoHide = CCommandTable::ResourceId(ID_PANE_AUTO_HIDE);
  const int hide = CCommandTable::ResourceId(ID_PANE_HIDE);
  // Only the three places are checked: a pane that has a tab is never hidden, so the hide item
  // stays unchecked.
  menu->Check(floating, entry->state == State::kFloating);
  menu->Check(docking, entry->state == State::kDocked);
  menu->Check(autoHide, entry->state == State::kAutoHidden);
  const int chosen = book->GetPopupMenuSelectionFromUser(*menu);
  // Deferred: the chosen action may destroy the own notebook that showed this menu. A menu closed
  // without a choice matches none of the four.
  if (chosen == floating)
    Later(pane, &CPaneLayout::Float);
  else if (chosen == docking)
    Later(pane, &CPaneLayout::Dock);
  else if (chosen == autoHide)
    Later(pane, &CPaneLayout::AutoHide);
  else if (chosen == hide)
    Later(pane, &CPaneLayout::Hide);
}

void CPaneLayout::OnPaneClose(wxAuiManagerEvent& event) {
  event.Skip();
  // A floating pane's window closed: the pane is hidden, to come back into
  // the group.
  Entry* entry = event.GetPane() ? FindByNotebook(event.GetPane()->window) : nullptr;
  if (!entry) return;
  // The manager must not close the own notebook itself; the deferred Hide destroys it and moves
  // the pane back among the group's children.
  event.Veto();
  event.Skip(false);
  Later(entry->pane, &CPaneLayout::Hide);
}

void CPaneLayout::OnAutoHideButton(wxCommandEvent& event) {
  for (Entry& entry : m_entries) {
    if (entry.button != event.GetId()) continue;
    // The button of the pane that is out slides it back in; any other button slides its own pane
    // out, once the click is done.
    if (m_slidOut == entry.pane)
      m_frame->CallAfter([this] { SlideIn(); });
    else
      Later(entry.pane, &CPaneLayout::SlideOut);
    return;
  }
}

void CPaneLayout::Save(wxConfigBase& profile) {
  // What is kept is the layout with no pane slid out.
  if (m_slidOut) {
    // SlideIn also shows a group the pane had covered, so the saved perspective has the group
    // shown, as LoadLayout requires.
    SlideIn();
  }
  for (const Entry& entry : m_entries)
    profile.Write(wxString::Format("/Panes/%d", entry.pane->GetId()), StateName(entry.state));
  profile.Write("/Panes/Layout", m_manager.SavePerspective());
}

bool CPaneLayout::LoadLayout(const wxString& layout) {
  const wxString before = m_manager.SavePerspective();
  // The toolkit checks the layout's parts as it reads them; a part it
  // cannot read is a failed check, not an answer, so the check is caught
  // here while the layout loads.
  static bool s_unreadable = false;
  // Static because the handler must be a captureless lambda to convert to a wxAssertHandler_t
  // function pointer; it is reset before each load.
  s_unreadable = false;
  wxAssertHandler_t previous = wxSetAssertHandler(
      [](const wxString&, int, const wxString&, const wxString&, const wxString&) { s_unreadable = true; });
  const bool loaded = m_manager.LoadPerspective(layout, false);
  wxSetAssertHandler(previous);
  // The group is always shown in a layout that was saved; a layout that
  // loses it lost the panes.
  const wxAuiPaneInfo& group = m_manager.GetPane(m_group);
  // Any of the failures, for example a load that returns true but leaves the group hidden, brings
  // the old perspective back.
  if (loaded && !s_unreadable && group.IsOk() && group.IsShown()) return true;
  m_manager.LoadPerspective(before, false);
  return false;
}

void CPaneLayout::Restore(wxConfigBase& profile) {
  std::vector<wxWindow*> panes;
  for (const Entry& entry : m_entries) panes.push_back(entry.pane);
  // States are replayed first, so floating panes already have their named notebooks when the
  // perspective loads and gives them their places and sizes.
  for (wxWindow* pane : panes) {
    const wxString state = profile.Read(wxString::Format("/Panes/%d", pane->GetId()), "docked");
    if (state == StateName(State::kFloating))
      Float(pane);
    else if (state == StateName(State::kAutoHidden))
      AutoHide(pane);
    else if (state == StateName(State::kHidden))
      Hide(pane);
  }
  wxString layout;
  if (profile.Read("/Panes/Layout", &layout) && !layout.empty()) {
    // Only the panes' places and sizes come from the profile; the frame's
    // other panes keep what the frame gave them.
    std::vector<wxAuiPaneInfo> others;
    const wxAuiPaneInfoArray& all = m_manager.GetAllPanes();
    for (size_t i = 0; i < all.GetCount(); ++i) {
      const wxAuiPaneInfo& info = all.Item(i);
      // The group, the strip and the own notebooks are left to the profile; every other pane's
      // info is copied now and written back after the load.
      if (info.window != m_group && info.window != m_autoHideBar && !FindByNotebook(info.window))
        others.push_back(info);
    }
    // A layout that does not load (a damaged profile) is forgotten: the
    // panes stay where the frame put them.
    if (!LoadLayout(layout)) {
      profile.DeleteEntry("/Panes/Layout");
      profile.Flush();
    }
    for (const wxAuiPaneInfo& info : others) m_manager.GetPane(info.window) = info;
    // What the profile says of the strip follows the panes that are there.
    UpdateAutoHideBar();
  }
  CaptionFollowsSelectedPage();
  m_manager.Update();
}

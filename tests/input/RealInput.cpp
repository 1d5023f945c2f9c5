#include "RealInput.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "ProgramWait.h"

namespace {
// How far apart the pointer's stops are when it moves down a menu.
const int kMenuScanStep = 3;
const int kMenuScanDepth = 520;
// How far right of the menu's left edge the pointer moves down.
const int kMenuScanIndent = 16;
// How far below the edge where an entry is first highlighted the pointer
// clicks it: well within an entry's height.
const int kIntoEntry = 6;
// Longer and wider than the toolkit's double click.
const auto kDoubleClickTime = std::chrono::milliseconds(600);
// Longer than the toolkit's press-and-hold time: a menu takes a release
// that comes sooner after the press or key that opened it (by the X
// server's clock) for the end of that press, and chooses nothing.
const auto kMenuOpeningTime = std::chrono::milliseconds(600);
const int kDoubleClickDistance = 8;
// How long a state may take to come before the wait counts as a fault: far
// longer than any state takes on a machine loaded well past its cores (at
// eight runnable processes a core the tests take twenty times as long).
const auto kPatience = std::chrono::seconds(120);
// How often a menu's or a dialog's own loop looks whether it is ready.
const int kLookEveryMs = 5;
// Longer than a frame of the toolkit (60 a second), which hands the
// pointer's motion over and lays out once a frame.
const auto kFrame = std::chrono::milliseconds(20);
// How long the program may stay busy in one settling (a playing animation
// never stops).
const auto kBusyEnough = std::chrono::seconds(1);
// How long the program may stay busy before what it was given counts as
// handled all the same: far longer than the aftermath of any action on a
// loaded machine (a new look drawn whole), short beside a play.
const auto kBusyLong = std::chrono::seconds(15);

// Watches one window for the menus it opens and closes and their
// highlighted entries.
class MenuWatch : public wxEvtHandler {
 public:
  explicit MenuWatch(wxWindow* owner, int& highlighted) : m_owner(owner), m_highlighted(highlighted) {
    m_owner->Bind(wxEVT_MENU_OPEN, &MenuWatch::OnOpen, this);
    m_owner->Bind(wxEVT_MENU_CLOSE, &MenuWatch::OnClose, this);
    m_owner->Bind(wxEVT_MENU_HIGHLIGHT, &MenuWatch::OnHighlight, this);
  }
  ~MenuWatch() override {
    // A choice may close the window that owned the menu (a pane's tab menu
    // floats or hides the pane's notebook), so unbind only from one alive.
    if (!m_owner) return;
    m_owner->Unbind(wxEVT_MENU_OPEN, &MenuWatch::OnOpen, this);
    m_owner->Unbind(wxEVT_MENU_CLOSE, &MenuWatch::OnClose, this);
    m_owner->Unbind(wxEVT_MENU_HIGHLIGHT, &MenuWatch::OnHighlight, this);
  }
  // The first menu that opened.
  wxMenu* Opened() const { return m_opened.empty() ? nullptr : m_opened.front(); }
  bool HasOpened(const wxMenu* menu) const {
    return std::find(m_opened.begin(), m_opened.end(), menu) != m_opened.end();
  }
  // The first menu has closed again, or its window went with a choice.
  bool Closed() const { return m_closed || !m_owner; }

 private:
  void OnOpen(wxMenuEvent& event) {
    event.Skip();
    if (event.GetMenu()) m_opened.push_back(event.GetMenu());
  }
  void OnClose(wxMenuEvent& event) {
    event.Skip();
    if (event.GetMenu() && event.GetMenu() == Opened()) m_closed = true;
  }
  void OnHighlight(wxMenuEvent& event) {
    event.Skip();
    m_highlighted = event.GetMenuId();
  }
  wxWeakRef<wxWindow> m_owner;
  int& m_highlighted;
  std::vector<wxMenu*> m_opened;
  bool m_closed = false;
};
}  // namespace

RealInput::RealInput() {
  // Pending and Dispatch see the X server's events only through an active
  // loop.
  if (!wxEventLoopBase::GetActive()) {
    m_loop = std::make_unique<wxGUIEventLoop>();
    m_activator = std::make_unique<wxEventLoopActivator>(m_loop.get());
  }
}

RealInput::~RealInput() {
  if (m_display) XCloseDisplay(m_display);
}

void RealInput::Settle() { SettleRound(); }

bool RealInput::SettleUntil(const std::function<bool()>& state) {
  const auto end = std::chrono::steady_clock::now() + kBusyLong;
  for (;;) {
    const bool quiet = SettleRound();
    if (state()) return true;
    if (quiet || std::chrono::steady_clock::now() >= end) return false;
  }
}

bool RealInput::SettleRound() {
  const auto start = std::chrono::steady_clock::now();
  int idleRounds = 0;
  for (;;) {
    // The queue is looked at after each event, and the time too: a source
    // that is always ready (a play whose frames take longer than their
    // interval, an idle handler that always asks for more) keeps it full.
    const bool handled =
        HandleOneRound(idleRounds, [&] { return std::chrono::steady_clock::now() - start < kBusyEnough; });
    // The toolkit hands the pointer's motion over, and lays out and draws,
    // at its next frame: settled is at least a frame after the action, with
    // nothing left to do. Something that never stops (a playing animation)
    // gets a while.
    const auto now = std::chrono::steady_clock::now();
    if (!handled && now - start >= kFrame) return true;
    if (now - start >= kBusyEnough) return false;
    if (!handled) wxMilliSleep(1);
  }
}

bool RealInput::WaitFor(const std::function<bool()>& state, const std::string& what) {
  const auto end = std::chrono::steady_clock::now() + kPatience;
  for (;;) {
    Settle();
    if (state()) return true;
    if (std::chrono::steady_clock::now() >= end) {
      ADD_FAILURE() << "Waited " << std::chrono::duration_cast<std::chrono::seconds>(kPatience).count()
                    << " s for " << what << ", in vain";
      return false;
    }
    wxMilliSleep(1);
  }
}

void RealInput::MoveTo(const wxPoint& screen) {
  m_ok = m_sim.MouseMove(screen) && m_ok;
  Settle();
}

void RealInput::PauseAfterClickAt(const wxPoint& screen) {
  // Two clicks at one spot in quick succession are a double click to the
  // toolkit; a person who means two clicks pauses between them.
  if (std::abs(screen.x - m_lastClickAt.x) > kDoubleClickDistance ||
      std::abs(screen.y - m_lastClickAt.y) > kDoubleClickDistance)
    return;
  WaitFor([&] { return std::chrono::steady_clock::now() - m_lastClick >= kDoubleClickTime; },
          "the double-click time since the last click");
}

void RealInput::Press(const std::function<bool()>& down, std::function<bool()> up) {
  m_ok = down() && m_ok;
  m_lastPress = std::chrono::steady_clock::now();
  m_letGo = std::move(up);
  Settle();
  LetGo();
}

void RealInput::LetGo() {
  if (!m_letGo) return;
  const std::function<bool()> up = std::move(m_letGo);
  m_letGo = nullptr;
  m_ok = up() && m_ok;
  Settle();
}

void RealInput::Click(const wxPoint& screen, int button, int modifiers) {
  PauseAfterClickAt(screen);
  m_lastClickAt = screen;
  MoveTo(screen);
  m_ok = SendModifiers(modifiers, true) && m_ok;
  Settle();
  // Pressed and let go as a hand does, however long the program takes to
  // handle the press: the toolkit takes a release that comes long after
  // its press (by the X server's clock) for a button held, and a menu bar
  // closes the menu that the press opened.
  m_ok = m_sim.MouseDown(button) && m_ok;
  m_ok = m_sim.MouseUp(button) && m_ok;
  m_lastClick = m_lastPress = std::chrono::steady_clock::now();
  m_ok = SendModifiers(modifiers, false) && m_ok;
  Settle();
}

bool RealInput::SendModifiers(int modifiers, bool down) {
  const struct {
    int modifier, key;
  } keys[] = {{wxMOD_CONTROL, WXK_CONTROL}, {wxMOD_SHIFT, WXK_SHIFT}, {wxMOD_ALT, WXK_ALT}};
  bool ok = true;
  for (const auto& k : keys)
    if (modifiers & k.modifier) ok = (down ? m_sim.KeyDown(k.key) : m_sim.KeyUp(k.key)) && ok;
  return ok;
}

void RealInput::ClickMiddleOf(const wxWindow* window) {
  Click(window->GetScreenRect().GetPosition() + window->GetSize() / 2);
}

void RealInput::DoubleClick(const wxPoint& screen) {
  MoveTo(screen);
  m_ok = m_sim.MouseDblClick() && m_ok;
  Settle();
}

void RealInput::Drag(const wxPoint& from, const wxPoint& to, int steps, const std::function<void()>& midway) {
  // A press just after a click at the same spot would make a double click.
  PauseAfterClickAt(from);
  MoveTo(from);
  m_ok = m_sim.MouseDown() && m_ok;
  Settle();
  for (int i = 1; i <= steps; ++i) {
    MoveTo(from + (to - from) * i / steps);
  }
  if (midway) midway();
  m_ok = m_sim.MouseUp() && m_ok;
  // The press and the release are a click to the toolkit, where it was
  // pressed.
  m_lastClickAt = from;
  m_lastClick = std::chrono::steady_clock::now();
  Settle();
}

void RealInput::Wheel(const wxPoint& screen, int clicks) {
  MoveTo(screen);
  if (!m_display) m_display = XOpenDisplay(nullptr);
  if (!m_display) {
    m_ok = false;
    return;
  }
  // The wheel's steps are the X server's buttons 4 (up) and 5 (down).
  const unsigned button = clicks > 0 ? 4 : 5;
  for (int i = 0; i < std::abs(clicks); ++i) {
    m_ok = XTestFakeButtonEvent(m_display, button, True, CurrentTime) && m_ok;
    m_ok = XTestFakeButtonEvent(m_display, button, False, CurrentTime) && m_ok;
    // Our own connection: once the server has answered, it has taken the
    // steps.
    XSync(m_display, False);
    Settle();
  }
}

void RealInput::Key(int keyCode, int modifiers) {
  Press([&] { return m_sim.KeyDown(keyCode, modifiers); },
        [this, keyCode, modifiers] { return m_sim.KeyUp(keyCode, modifiers); });
}

void RealInput::Type(const char* text) {
  m_ok = m_sim.Text(text) && m_ok;
  Settle();
}

bool RealInput::WhileMenuOpen(wxWindow* owner, const std::function<void()>& open,
                              const std::function<void(wxMenu*)>& action) {
  MenuWatch watch(owner, m_highlighted);
  bool acted = false;
  // A popup menu runs a loop of its own until it closes: the action runs
  // from a timer, which that loop serves, once the menu is open. The key or
  // button that opened it is let go first, as a person's hand does (a menu
  // that opens on the press has its loop running before the release).
  // Settled, the X server has mapped the menu and given it the keyboard and
  // the pointer, which the program asked for while opening it.
  wxTimer look;
  look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (acted || !watch.Opened()) return;
    acted = true;
    look.Stop();
    LetGo();
    Settle();
    action(watch.Opened());
  });
  look.Start(kLookEveryMs);
  m_highlighted = 0;
  open();
  // A menu opens while the program handles the click or the key that
  // opens it: once that is handled, no menu means none opens. On a loaded
  // machine what an earlier action brought about may still keep the
  // program busy past a settling.
  if (!SettleUntil([&] { return watch.Opened() != nullptr; })) return false;
  // Closed, the menu has let the keyboard go; settled, the X server has
  // done so too: the next key goes to the window, not to a closed menu.
  return WaitFor([&] { return acted && watch.Closed(); }, "the menu to close");
}

bool RealInput::PointAtEntry(const wxPoint& from, int entryId) {
  // Down the menu until the entry is highlighted, then a little into it:
  // an entry's top edge may highlight it without taking a click. The
  // pointer does not go on through the entry: past the last entry of a
  // submenu it would leave the submenu, which then closes, on a slow
  // machine before the pointer is back.
  for (int y = 0; y < kMenuScanDepth; y += kMenuScanStep) {
    MoveTo(from + wxPoint(0, y));
    if (m_highlighted != entryId) continue;
    for (int into = kIntoEntry; into > 0; into -= kMenuScanStep) {
      MoveTo(from + wxPoint(0, y + into));
      if (m_highlighted == entryId) return true;
    }
    MoveTo(from + wxPoint(0, y));
    return m_highlighted == entryId;
  }
  return false;
}

void RealInput::ClickEntry() {
  WaitFor([&] { return std::chrono::steady_clock::now() - m_lastPress >= kMenuOpeningTime; },
          "the time a press that opens a menu may take");
  m_ok = m_sim.MouseClick() && m_ok;
  m_lastClick = m_lastPress = std::chrono::steady_clock::now();
  Settle();
}

bool RealInput::ChooseFromMenu(wxWindow* owner, const std::function<void()>& open, const wxPoint& anchor,
                               int entryId) {
  bool found = false;
  const bool opened = WhileMenuOpen(owner, open, [&](wxMenu*) {
    found = PointAtEntry(anchor + wxPoint(kMenuScanIndent, 2), entryId);
    if (!found) {
      Key(WXK_ESCAPE);
      return;
    }
    ClickEntry();
    Settle();
  });
  return opened && found;
}

bool RealInput::ChooseFromSubmenu(wxWindow* owner, const std::function<void()>& open, const wxPoint& anchor,
                                  int submenuId, int entryId) {
  bool found = false;
  MenuWatch submenus(owner, m_highlighted);
  const bool opened = WhileMenuOpen(owner, open, [&](wxMenu* menu) {
    if (PointAtEntry(anchor + wxPoint(kMenuScanIndent, 2), submenuId)) {
      // The submenu opens after a moment, its first entries level with its
      // parent entry: right of it, the pointer meets them.
      wxMenuItem* parent = menu->FindItem(submenuId);
      wxMenu* submenu = parent ? parent->GetSubMenu() : nullptr;
      WaitFor([&] { return submenu && submenus.HasOpened(submenu); }, "the submenu to open");
      const wxPoint at = wxGetMousePosition();
      for (int x = at.x; x < at.x + kMenuScanDepth && m_highlighted == submenuId; x += kMenuScanStep)
        MoveTo(wxPoint(x, at.y));
      found = PointAtEntry(wxPoint(wxGetMousePosition().x + kMenuScanIndent, at.y - 12), entryId);
    }
    if (!found) {
      Key(WXK_ESCAPE);
      Key(WXK_ESCAPE);
      return;
    }
    ClickEntry();
  });
  return opened && found;
}

namespace {
// Tells when a modal dialog opens and runs the action inside its loop once
// the dialog shows.
class DialogWatch : public wxModalDialogHook {
 public:
  DialogWatch(RealInput& input, std::function<void(wxDialog*)> action) : m_action(std::move(action)) {
    m_look.Bind(wxEVT_TIMER, [this, &input](wxTimerEvent&) {
      if (m_acted || !m_dialog || !m_dialog->IsShownOnScreen()) return;
      m_acted = true;
      m_look.Stop();
      input.Settle();
      m_action(m_dialog);
    });
    Register();
  }
  ~DialogWatch() override { Unregister(); }
  int Enter(wxDialog* dialog) override {
    if (!m_dialog) {
      m_dialog = dialog;
      m_look.Start(kLookEveryMs);
    }
    return wxID_NONE;
  }
  void Exit(wxDialog* dialog) override {
    if (dialog == m_dialog) m_closed = true;
  }
  wxDialog* Dialog() const { return m_dialog; }
  bool Done() const { return m_acted && m_closed; }

 private:
  std::function<void(wxDialog*)> m_action;
  wxTimer m_look;
  wxDialog* m_dialog = nullptr;
  bool m_acted = false;
  bool m_closed = false;
};
}  // namespace

bool RealInput::WhileDialogOpen(const std::function<void()>& open,
                                const std::function<void(wxDialog*)>& action) {
  DialogWatch watch(*this, action);
  open();
  // A modal dialog opens while the program handles what opens it: once
  // that is handled, no dialog means none opens.
  if (!SettleUntil([&] { return watch.Dialog() != nullptr; })) return false;
  WaitFor([&] { return watch.Done(); }, "the dialog to close");
  return true;
}

wxMenu* RealInput::MenuOpenedBy(wxWindow* owner, const std::function<void()>& open) {
  wxMenu* opened = nullptr;
  WhileMenuOpen(owner, open, [&](wxMenu* menu) {
    opened = menu;
    Key(WXK_ESCAPE);
  });
  return opened;
}

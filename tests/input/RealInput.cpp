#include "RealInput.h"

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

#include <chrono>
#include <cstdlib>

namespace {
// How far apart the pointer's stops are when it moves down a menu.
const int kMenuScanStep = 3;
const int kMenuScanDepth = 520;
// How far right of the menu's left edge the pointer moves down.
const int kMenuScanIndent = 16;
// Longer and wider than the toolkit's double click.
const auto kDoubleClickTime = std::chrono::milliseconds(600);
const int kDoubleClickDistance = 8;

// Watches one window for the opening of a menu and its highlighted entries.
class MenuWatch : public wxEvtHandler {
 public:
  explicit MenuWatch(wxWindow* owner, int& highlighted) : m_owner(owner), m_highlighted(highlighted) {
    m_owner->Bind(wxEVT_MENU_OPEN, &MenuWatch::OnOpen, this);
    m_owner->Bind(wxEVT_MENU_HIGHLIGHT, &MenuWatch::OnHighlight, this);
  }
  ~MenuWatch() override {
    // A choice may close the window that owned the menu (a pane's tab menu
    // floats or hides the pane's notebook), so unbind only from one alive.
    if (!m_owner) return;
    m_owner->Unbind(wxEVT_MENU_OPEN, &MenuWatch::OnOpen, this);
    m_owner->Unbind(wxEVT_MENU_HIGHLIGHT, &MenuWatch::OnHighlight, this);
  }
  std::function<void(wxMenu*)> onFirstOpen;
  wxMenu* opened = nullptr;

 private:
  void OnOpen(wxMenuEvent& event) {
    event.Skip();
    if (opened || !event.GetMenu()) return;
    opened = event.GetMenu();
    if (onFirstOpen) onFirstOpen(opened);
  }
  void OnHighlight(wxMenuEvent& event) {
    event.Skip();
    m_highlighted = event.GetMenuId();
  }
  wxWeakRef<wxWindow> m_owner;
  int& m_highlighted;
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

void RealInput::Settle(int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  for (;;) {
    wxTheApp->ProcessPendingEvents();
    while (loop && loop->Pending()) loop->Dispatch();
    wxTheApp->ProcessIdle();
    if (std::chrono::steady_clock::now() >= end && !(loop && loop->Pending())) break;
    wxMilliSleep(2);
  }
}

bool RealInput::WaitFor(const std::function<bool()>& condition, int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    Settle(5);
  }
  return true;
}

void RealInput::MoveTo(const wxPoint& screen) {
  m_ok = m_sim.MouseMove(screen) && m_ok;
  Settle(15);
}

void RealInput::PauseAfterClickAt(const wxPoint& screen) {
  // Two clicks at one spot in quick succession are a double click to the
  // toolkit; a person who means two clicks pauses between them.
  const auto since = std::chrono::steady_clock::now() - m_lastClick;
  if (std::abs(screen.x - m_lastClickAt.x) <= kDoubleClickDistance &&
      std::abs(screen.y - m_lastClickAt.y) <= kDoubleClickDistance && since < kDoubleClickTime)
    Settle(static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(kDoubleClickTime - since).count()));
}

void RealInput::Click(const wxPoint& screen, int button, int modifiers) {
  PauseAfterClickAt(screen);
  m_lastClickAt = screen;
  MoveTo(screen);
  HoldModifiers(modifiers, true);
  m_ok = m_sim.MouseDown(button) && m_ok;
  Settle(15);
  m_ok = m_sim.MouseUp(button) && m_ok;
  m_lastClick = std::chrono::steady_clock::now();
  HoldModifiers(modifiers, false);
  Settle();
}

void RealInput::HoldModifiers(int modifiers, bool down) {
  const struct {
    int modifier, key;
  } keys[] = {{wxMOD_CONTROL, WXK_CONTROL}, {wxMOD_SHIFT, WXK_SHIFT}, {wxMOD_ALT, WXK_ALT}};
  for (const auto& k : keys) {
    if (!(modifiers & k.modifier)) continue;
    m_ok = (down ? m_sim.KeyDown(k.key) : m_sim.KeyUp(k.key)) && m_ok;
    Settle(10);
  }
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
  Settle(20);
  for (int i = 1; i <= steps; ++i) {
    MoveTo(from + (to - from) * i / steps);
  }
  Settle(20);
  if (midway) midway();
  m_ok = m_sim.MouseUp() && m_ok;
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
    XFlush(m_display);
    Settle(30);
  }
}

void RealInput::Key(int keyCode, int modifiers) {
  m_ok = m_sim.KeyDown(keyCode, modifiers) && m_ok;
  Settle(10);
  m_ok = m_sim.KeyUp(keyCode, modifiers) && m_ok;
  Settle();
}

void RealInput::Type(const char* text) {
  m_ok = m_sim.Text(text) && m_ok;
  Settle();
}

bool RealInput::WhileMenuOpen(wxWindow* owner, const std::function<void()>& open,
                              const std::function<void(wxMenu*)>& action) {
  MenuWatch watch(owner, m_highlighted);
  bool done = false;
  // A popup menu runs a loop of its own until it closes: the action runs
  // from a timer, which that loop serves.
  wxTimer timer;
  wxMenu* menu = nullptr;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    action(menu);
    done = true;
  });
  watch.onFirstOpen = [&](wxMenu* opened) {
    menu = opened;
    timer.StartOnce(60);
  };
  m_highlighted = 0;
  open();
  // A menu that does not open within a moment will not.
  const auto start = std::chrono::steady_clock::now();
  WaitFor(
      [&] {
        return done ||
               (!watch.opened && std::chrono::steady_clock::now() - start > std::chrono::milliseconds(1500));
      },
      8000);
  if (!done) timer.Stop();
  return done;
}

bool RealInput::PointAtEntry(const wxPoint& from, int entryId) {
  // Down the menu until the entry is highlighted, on through its height,
  // and back to its middle: an entry's edge may highlight it without taking
  // a click.
  int first = -1, last = -1;
  for (int y = 0; y < kMenuScanDepth; y += kMenuScanStep) {
    MoveTo(from + wxPoint(0, y));
    if (m_highlighted == entryId) {
      if (first < 0) first = y;
      last = y;
    } else if (first >= 0) {
      break;
    }
  }
  if (first < 0) return false;
  MoveTo(from + wxPoint(0, (first + last) / 2));
  return m_highlighted == entryId;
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
    m_ok = m_sim.MouseClick() && m_ok;
    Settle();
  });
  return opened && found;
}

bool RealInput::ChooseFromSubmenu(wxWindow* owner, const std::function<void()>& open, const wxPoint& anchor,
                                  int submenuId, int entryId) {
  bool found = false;
  const bool opened = WhileMenuOpen(owner, open, [&](wxMenu*) {
    if (PointAtEntry(anchor + wxPoint(kMenuScanIndent, 2), submenuId)) {
      // The submenu opens after a moment, its first entries level with its
      // parent entry: right of it, the pointer meets them.
      Settle(500);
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
    m_ok = m_sim.MouseClick() && m_ok;
    Settle();
  });
  return opened && found;
}

namespace {
// Tells when a modal dialog opens and runs the action inside its loop.
class DialogWatch : public wxModalDialogHook {
 public:
  explicit DialogWatch(std::function<void(wxDialog*)> action) : m_action(std::move(action)) {
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      if (m_dialog) m_action(m_dialog);
      m_done = true;
    });
    Register();
  }
  ~DialogWatch() override { Unregister(); }
  int Enter(wxDialog* dialog) override {
    if (!m_dialog) {
      m_dialog = dialog;
      m_timer.StartOnce(150);
    }
    return wxID_NONE;
  }
  void Exit(wxDialog*) override {}
  wxDialog* Dialog() const { return m_dialog; }
  bool Done() const { return m_done; }

 private:
  std::function<void(wxDialog*)> m_action;
  wxTimer m_timer;
  wxDialog* m_dialog = nullptr;
  bool m_done = false;
};
}  // namespace

bool RealInput::WhileDialogOpen(const std::function<void()>& open,
                                const std::function<void(wxDialog*)>& action) {
  DialogWatch watch(action);
  open();
  const auto start = std::chrono::steady_clock::now();
  WaitFor(
      [&] {
        return watch.Done() || (!watch.Dialog() &&
                                std::chrono::steady_clock::now() - start > std::chrono::milliseconds(1500));
      },
      10000);
  return watch.Dialog() != nullptr;
}

wxMenu* RealInput::MenuOpenedBy(wxWindow* owner, const std::function<void()>& open) {
  wxMenu* opened = nullptr;
  WhileMenuOpen(owner, open, [&](wxMenu* menu) {
    opened = menu;
    Key(WXK_ESCAPE);
  });
  return opened;
}

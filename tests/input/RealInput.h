#pragma once
// A person's hands on the real program: the pointer and the keyboard driven
// through the X server's test extension, so that each press goes through the
// X server and GTK as a person's does (focus, key navigation, grabs, popups).
// After each action the program handles what it caused before the caller
// looks. What an action brings about later (a menu that opens, a window
// shown, the keyboard back after a menu) is waited for as a state, never for
// a time: a loaded machine only makes the wait longer.

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/uiaction.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class wxEventLoopActivator;
class wxGUIEventLoop;
class wxDialog;
class wxMenu;
class wxWindow;

class RealInput {
 public:
  RealInput();
  ~RealInput();
  RealInput(const RealInput&) = delete;
  RealInput& operator=(const RealInput&) = delete;

  // Lets the program handle what came in: until the X server has done all
  // that the program asked of it, the program has handled every event that
  // came back, every queued call and its idle work, and the toolkit has had
  // its next frame (where it hands motion over and lays out). A program
  // that never runs out of work (a play) is left after about a second,
  // however its events come.
  void Settle();
  // Runs the program until the state holds. A state that has not come after
  // a generous time (a fault, not a slow machine) fails the test, naming
  // what was waited for; false then.
  bool WaitFor(const std::function<bool()>& state, const std::string& what);

  void MoveTo(const wxPoint& screen);
  // A click with the modifiers (wxMOD_*) held.
  void Click(const wxPoint& screen, int button = wxMOUSE_BTN_LEFT, int modifiers = wxMOD_NONE);
  void DoubleClick(const wxPoint& screen);
  // A left click in the middle of the window as it shows on screen.
  void ClickMiddleOf(const wxWindow* window);
  // Presses at one point, moves to the other in steps and releases there;
  // midway, when given, runs with the button still down at the last step.
  void Drag(const wxPoint& from, const wxPoint& to, int steps = 10, const std::function<void()>& midway = {});
  // The wheel turned by clicks over the point: away from the person (up)
  // when positive, towards when negative.
  void Wheel(const wxPoint& screen, int clicks);
  // A key pressed and released with the modifiers (wxMOD_*) held.
  void Key(int keyCode, int modifiers = wxMOD_NONE);
  void Type(const char* text);

  // Opens a menu with the action (a click or a key) and chooses the entry of
  // the window id in it with the pointer: it moves down the menu from
  // 'anchor' (the menu's expected top-left) until the entry is highlighted,
  // and clicks it. The window that shows the menu gets its open and
  // highlight events. False when no menu opened or the entry was not found;
  // the menu is then closed with Escape.
  bool ChooseFromMenu(wxWindow* owner, const std::function<void()>& open, const wxPoint& anchor, int entryId);
  // The same for an entry of a submenu: the pointer moves down to the
  // submenu's entry (by its window id), waits for the submenu, moves right
  // into it and down to the entry.
  bool ChooseFromSubmenu(wxWindow* owner, const std::function<void()>& open, const wxPoint& anchor,
                         int submenuId, int entryId);
  // Opens a menu with the action and reports which one opened (null when
  // none did); the menu is then closed with Escape.
  wxMenu* MenuOpenedBy(wxWindow* owner, const std::function<void()>& open);

  // Runs the action while a modal dialog that the opening action shows is
  // up (shown on the screen), inside the dialog's own loop; false when none
  // opened. The action is expected to close the dialog, which may be gone
  // once this returns.
  bool WhileDialogOpen(const std::function<void()>& open, const std::function<void(wxDialog*)>& action);

  // Runs the action while a menu is open and has the keyboard and the
  // pointer, inside the menu's own loop when it has one; false when no menu
  // opened. Returns once the menu has closed and the X server has given the
  // keyboard back, so that the next key goes to the window again.
  bool WhileMenuOpen(wxWindow* owner, const std::function<void()>& open,
                     const std::function<void(wxMenu*)>& action);

  // Whether the X server took the last action.
  bool Ok() const { return m_ok; }

 private:
  // One settling: true when the program ran out of work, false when it was
  // still busy at the bound.
  bool SettleRound();
  // Settles until the state holds or the program has handled what came in
  // (it ran out of work, or stayed busy a long while, as a play keeps it);
  // whether the state holds.
  bool SettleUntil(const std::function<bool()>& state);
  // Presses, lets the program handle the press, and lets go unless a
  // menu's loop, which the press opened, let go first.
  void Press(const std::function<bool()>& down, std::function<bool()> up);
  void LetGo();
  bool SendModifiers(int modifiers, bool down);
  // Waits until a click at the point can no longer make a double click
  // with the last one.
  void PauseAfterClickAt(const wxPoint& screen);
  // Moves the pointer down from the point into the menu entry; false when
  // it meets no such entry.
  bool PointAtEntry(const wxPoint& from, int entryId);
  // Clicks the menu entry under the pointer, once the press that opened
  // the menu can no longer be taken for held.
  void ClickEntry();
  wxUIActionSimulator m_sim;
  std::unique_ptr<wxGUIEventLoop> m_loop;
  std::unique_ptr<wxEventLoopActivator> m_activator;
  bool m_ok = true;
  // What lets go of the key or button pressed last, until it is let go.
  std::function<bool()> m_letGo;
  int m_highlighted = 0;
  struct _XDisplay* m_display = nullptr;
  wxPoint m_lastClickAt;
  std::chrono::steady_clock::time_point m_lastClick;
  // When a key or button was last pressed.
  std::chrono::steady_clock::time_point m_lastPress;
};

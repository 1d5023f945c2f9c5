#pragma once
// Uses the frame's menu bar with the pointer: a menu is opened by clicking
// its title, an entry chosen by pointing down the menu until it is
// highlighted, and a submenu's entry by moving right from its parent entry.

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>
#include <map>

class CMainFrame;
class RealInput;
class wxMenu;

class MenuBarDriver {
 public:
  MenuBarDriver(CMainFrame* frame, RealInput& input) : m_frame(frame), m_input(input) {}

  // Where the title of the menu (as the menu bar labels it, without its
  // mnemonic) is; found by clicking along the bar. (-1, -1) when no click
  // opens it.
  wxPoint TitlePoint(const wxString& title);
  // Chooses the entry of the command in the menu.
  bool Choose(const wxString& title, int entryCommand);
  // Chooses an entry of a submenu; both are given by their window ids.
  bool ChooseInSubmenu(const wxString& title, int submenuId, int entryWindowId);
  // The menu that opens when the action runs; it is closed again.
  wxMenu* MenuOpenedBy(const std::function<void()>& action);

 private:
  int BarMiddle() const;

  CMainFrame* m_frame;
  RealInput& m_input;
  std::map<wxString, wxPoint> m_titles;
};
